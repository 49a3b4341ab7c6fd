/*
 * Runs the options dialog modally and returns how it ended.
 */
#include "OptionsCommand.h"

#include "OptionsDialog.h"

bool RunOptionsDialog(SettingsRecord &settings, QWidget *over)
{
    TfrmOptions dialog(settings, over);
    return dialog.exec() == QDialog::Accepted;
}
