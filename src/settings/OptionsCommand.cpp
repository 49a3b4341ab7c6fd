#include "OptionsCommand.h"

#include "OptionsDialog.h"

bool RunOptionsDialog(SettingsRecord &settings, Context &context, QWidget *over)
{
    TfrmOptions dialog(settings, context, over);
    return dialog.exec() == QDialog::Accepted;
}
