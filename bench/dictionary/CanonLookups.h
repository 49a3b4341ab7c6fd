#pragma once

#include <QString>

class QTextStream;
class TfrmDictionaryDM;

// The Ctrl + right click look-up of every running word of the canon's Pali and
// Vietnamese texts, through a dictionary window, as the main window hands the
// words over. Each distinct look-up runs once and counts for all its
// occurrences.
namespace CanonLookups {

void run(TfrmDictionaryDM &dm, const QString &canonDir, QTextStream &out);

} // namespace CanonLookups
