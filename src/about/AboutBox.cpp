/*
 * Runs the about window modally from the stack, destroying it on return.
 */
#include "AboutBox.h"

#include "AboutWindow.h"

void ShowAboutBox(QWidget *over)
{
    TfrmGioithieu about(over);
    about.exec();
}
