#pragma once

#include <QString>

// An information box: the application title, the text, one OK button, no icon.
void ShowPlainMessage(const QString &text);
