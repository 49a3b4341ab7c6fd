#pragma once

#include "DictionaryFamily.h"
#include "DictionarySources.h"

#include <QString>
#include <QStringList>
#include <QVector>

// An inflected or sandhi form of the Pali-English index and the
// Pali-Vietnamese headwords of its lemmas, in the index's order, or of their
// family when no lemma has an entry.
struct PaliFormHeadwords
{
    QString form;          // in the Pali-Vietnamese spelling (ṃ)
    PaliFamilyLink link;   // its headwords and how they were reached
};

namespace DictionarySources {

// The Pali-Vietnamese spelling of a Pali word: the niggahita as ṃ.
QString paliVietnameseSpelling(QString word);

// Every index form that is not itself a Pali-Vietnamese headword but whose
// lemmas (homonym numbers dropped) are, or are there under another of their
// forms, with those headwords; a sandhi form without such a lemma leads to the
// headwords of the words it joins.
QVector<PaliFormHeadwords> paliVietnameseForms(const DpdData &dpd, const DictionaryDirection &paliVietnamese);

} // namespace DictionarySources
