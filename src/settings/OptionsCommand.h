#pragma once

class QWidget;
struct Context;
struct SettingsRecord;

// Edits the options in the options dialog over `over`; true when the reader
// accepted them.
bool RunOptionsDialog(SettingsRecord &settings, Context &context, QWidget *over);
