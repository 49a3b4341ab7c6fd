#pragma once

#include <QHash>
#include <QStringList>
#include <QVector>

// A run of Pali paragraphs beside the run of Vietnamese paragraphs that
// translates it; either run may be empty where the other text has no
// counterpart.
struct AlignedGroup
{
    int paliFirst = 0;
    int paliCount = 0;
    int vieFirst = 0;
    int vieCount = 0;

    bool operator==(const AlignedGroup &) const = default;
};

// A stretch of both texts known to translate each other (a rule, a section):
// groups never cross its ends.
struct AlignmentSection
{
    int paliCount = 0;
    int vieCount = 0;
};

// Words the Vietnamese keeps in Pali spelling (names, terms) that the unit's
// Pali text holds too, paragraph by paragraph.
class SharedWords
{
public:
    SharedWords(const QStringList &paliParagraphs, const QStringList &vieParagraphs);

    int count() const { return int(m_names.size()); }
    // Sorted word ids of one paragraph.
    const QVector<int> &pali(int paragraph) const { return m_pali.at(paragraph); }
    const QVector<int> &vie(int paragraph) const { return m_vie.at(paragraph); }
    // Proper names: written with a capital in the Vietnamese.
    const QVector<int> &vieNames(int paragraph) const { return m_vieNames.at(paragraph); }
    QString text(int word) const { return m_names.at(word); }

private:
    QStringList m_names;
    QVector<QVector<int>> m_pali;
    QVector<QVector<int>> m_vie;
    QVector<QVector<int>> m_vieNames;
};

// Beginnings of Pali words and the Vietnamese syllables that translate them,
// learnt from paragraphs already paired: the translator's own vocabulary.
class TranslationLexicon
{
public:
    struct Entry
    {
        QString pali;
        QString vie;
        double strength = 0; // how surely the two stand together, 0..1
    };

    // One Pali paragraph and the Vietnamese translating it (HTML).
    void addPair(const QString &pali, const QString &vie);
    // Pairs the words that keep company across the pairs added.
    void learn();
    const QVector<Entry> &entries() const { return m_entries; }

    static QStringList paliKeys(const QString &html);
    static QStringList vieSyllables(const QString &html);

private:
    static QVector<int> intern(const QStringList &tokens, QHash<QString, int> &vocabulary, QStringList &words);

    QHash<QString, int> m_paliIds, m_vieIds;
    QStringList m_paliWords, m_vieWords;
    QVector<QVector<int>> m_paliPairs, m_viePairs;
    QVector<Entry> m_entries;
};

namespace ParagraphAligner {

// Aligns the paragraphs (HTML blocks) of a Pali text with those of its
// Vietnamese translation: the groups cover both texts in order, each
// paragraph exactly once. An empty `sections` is one section of the whole.
QVector<AlignedGroup> align(const QStringList &pali, const QStringList &vie,
                            const QVector<AlignmentSection> &sections = {},
                            const TranslationLexicon *lexicon = nullptr);

} // namespace ParagraphAligner
