#pragma once

#include <QString>

// The application's title, "Kelmora 1.0": the caption of its information and
// error boxes. Not Qt's display name, which Qt would append to every window's caption.
QString ApplicationTitle();

// An information box: the application title, the text, one OK button, no icon.
void ShowPlainMessage(const QString &text);
