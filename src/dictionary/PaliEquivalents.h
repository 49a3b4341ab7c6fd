#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TfrmDictionaryDM;

// The Pali terms a Vietnamese term stands for, read from the Vietnamese-Pali
// dictionary: the Pali headwords of its entry whose gloss gives the term among
// its first equivalents (or the first one listed, which holds it in its
// shortest gloss); for a term that is no headword, those of the shortest
// headwords that hold it as whole words ("bất cộng trụ" in "người phạm tội
// bất cộng trụ"); failing that, the words of the term that are written in
// Pali ("kathina" in "y kathina").
class PaliEquivalents
{
public:
    static constexpr int MaxTerms = 6;
    // Headwords holding a term that are looked at.
    static constexpr int MaxHolders = 3;

    explicit PaliEquivalents(TfrmDictionaryDM &dictionary) : m_dictionary(dictionary) {}

    // None when nothing is known or the dictionary cannot be read.
    QStringList of(const QString &term);

    // From the marker text of a Vietnamese-Pali entry ("*pali" lines, each
    // followed by its "-gloss" line).
    static QStringList InEntry(const QString &term, const QString &entry);

private:
    QStringList ofHeadword(const QString &headword);
    // The Vietnamese-Pali headwords, read once.
    const QStringList &headwords();

    TfrmDictionaryDM &m_dictionary;
    std::optional<QStringList> m_headwords;
};
