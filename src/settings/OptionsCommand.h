#pragma once

class QWidget;
struct SettingsRecord;

// Edits the options in the options dialog over `over`; true when the reader
// accepted them.
bool RunOptionsDialog(SettingsRecord &settings, QWidget *over);
