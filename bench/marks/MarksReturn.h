#pragma once

#include <QString>

class ScreenWatch;

// Goes back to a fixture of marks on the real canon through the marks browser
// and prints how many land highlighted in view, and how fast on the screen.
int RunMarksReturn(const QString &programDir, ScreenWatch &screen);

// Makes an empty user database and its account settings in folder (ending
// with a separator), so a run never touches the reader's marks.
bool MakeScratchUserDatabase(const QString &folder);
