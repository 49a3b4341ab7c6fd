#pragma once

#include <QString>

class ScreenWatch;
class XTestInput;

// Marks carried to another machine and back, through the marks browser on
// the screen: an import of a file of 5,000 marks into an empty marks
// database and the export of them all, each from the Enter that accepts its
// file dialog to the last change on the screen; then whether an export,
// imported into another empty database and exported again, gives the same file.
int RunMarksTravel(const QString &programDir, ScreenWatch &screen, XTestInput &input);
