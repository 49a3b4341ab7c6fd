#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// How the Vietnamese-Pali direction is read out of the Pali-Vietnamese glosses.
namespace VietnamesePali {

// The Vietnamese words and phrases of one gloss, lower-cased, in their order:
// the gloss split at commas, semicolons, full stops and numbering, without
// brackets, markup, grammar abbreviations and Pali words. A piece that names a
// Pali word after its Vietnamese ones (a cross-reference) gives nothing.
QStringList glossPhrases(const QString &gloss);

// Longest phrase that becomes a headword; longer ones are explanations.
constexpr int MaxHeadwordSyllables = 6;

} // namespace VietnamesePali
