#pragma once

#include <QString>

#include <functional>

class QMessageBox;
class QWidget;

// The application's title, "Kelmora 1.0": the caption of its information and
// error boxes. Not Qt's display name, which Qt would append to every window's caption.
QString ApplicationTitle();

// An information box: the application title, the text, one OK button, no icon.
void ShowPlainMessage(const QString &text);

// A warning over `window` that holds nothing up: the caller goes on at once,
// the box is modal to the window and goes with it. The box is returned open,
// for a caller that goes on once it is answered.
QMessageBox *OpenWarning(QWidget *window, const QString &title, const QString &text);

// A Yes/No question over `window`, asked the same way; `yes` runs on Yes, and
// only while the window exists.
void AskOver(QWidget *window, const QString &title, const QString &text, std::function<void()> yes);
