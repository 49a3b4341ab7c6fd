#pragma once

#include <QString>

class ScreenWatch;
class XTestInput;

// Goes back to a fixture of marks on the real canon of a copied program folder
// through the marks browser, with a click on its button, and prints how many
// land highlighted in view, and how long until the pane on the screen settles.
int RunMarksReturn(const QString &programDir, ScreenWatch &screen, XTestInput &input);

// Makes an empty user database and its account settings in folder (ending
// with a separator), so a run never touches the reader's marks.
bool MakeScratchUserDatabase(const QString &folder);
