/*
 * Runs the about window modally on the stack, so it is gone on return.
 */
#include "AboutBox.h"

#include "AboutWindow.h"

void ShowAboutBox(QWidget *over, const InterfaceLanguage &language)
{
    TfrmGioithieu about(language, over);
    about.exec();
}
