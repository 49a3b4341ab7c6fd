#pragma once

#include <QString>
#include <QStringList>

class TfrmDictionaryDM;

// The Pali terms a Vietnamese term stands for, read from its Vietnamese-Pali
// entry: the Pali headwords whose gloss gives the term among its first
// equivalents (before the gloss's first full stop or colon), or, when none
// does, the first headword listed, which holds the term in its shortest gloss.
namespace PaliEquivalents {

constexpr int MaxTerms = 6;

// From the marker text of a Vietnamese-Pali entry ("*pali" lines, each
// followed by its "-gloss" line).
QStringList InEntry(const QString &term, const QString &entry);
// Looked up in the dictionary database; none when the term is no headword
// or the dictionary cannot be read.
QStringList Of(TfrmDictionaryDM &dictionary, const QString &term);

} // namespace PaliEquivalents
