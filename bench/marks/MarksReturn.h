#pragma once

#include <QString>

// Goes back to a fixture of marks on the real canon through the marks browser
// and prints how many land highlighted in view, and how fast.
int RunMarksReturn(const QString &programDir);

// Makes an empty user database and its account settings in folder (ending
// with a separator), so a run never touches the reader's marks.
bool MakeScratchUserDatabase(const QString &folder);
