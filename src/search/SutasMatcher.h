#pragma once

#include "TextFolding.h"
#include "VisibleText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

#include <functional>

// A unit's text as the reader sees it (VisibleText), folded both ways
// (TextFolding) as UTF-8, made in one pass over the stored bytes.
struct FoldedText
{
    // Where the walk over the stored bytes stood, and how far each fold had come.
    struct Checkpoint
    {
        VisibleText::WalkState walk;
        qsizetype keep = 0;
        qsizetype ignore = 0;
    };
    static constexpr qsizetype CheckpointSpacing = 4096;

    QByteArray keep;   // letter case folded
    QByteArray ignore; // letter case and diacritics folded
    // So that an excerpt deep in a long unit needs no walk from its start.
    QVector<Checkpoint> checkpoints;

    // Throws VisibleText::InvalidText when the bytes are not UTF-8.
    static FoldedText Of(QByteArrayView html);
    const QByteArray &in(TextFolding::Diacritics diacritics) const
    {
        return diacritics == TextFolding::Diacritics::Ignore ? ignore : keep;
    }
};

// What a unit's text holds of the searched words.
struct UnitHits
{
    // Occurrences, none overlapping.
    int count = 0;
    // Found with the diacritics as typed (with diacritics ignored, those units come first).
    bool exact = false;
    // Folded-byte offset of the first occurrence; -1 for none.
    qsizetype first = -1;
};

// The excerpt of a result row: up to ContextBefore characters before the
// first occurrence (from a word's start), then the occurrence and what
// follows, at most ExcerptLength characters in all, in the text's own case.
struct Excerpt
{
    QString text;
    int hitStart = 0;
    int hitLength = 0;
};

// A typed word or phrase, folded as the texts are, found in folded texts.
class SutasMatcher
{
public:
    static constexpr int ExcerptLength = 127;
    static constexpr int ContextBefore = 40;

    SutasMatcher(const QString &searchText, TextFolding::Diacritics diacritics);
    // The searchers point into the needles.
    SutasMatcher(const SutasMatcher &) = delete;
    SutasMatcher &operator=(const SutasMatcher &) = delete;

    // A text that folds to nothing, or broken UTF-16, is found nowhere.
    bool findsNothing() const { return m_needle.isEmpty(); }

    UnitHits match(const FoldedText &text) const;
    // The excerpt around hits.first, from the unit's stored bytes folded into text.
    Excerpt excerpt(QByteArrayView html, const FoldedText &text, const UnitHits &hits) const;

private:
    TextFolding::Diacritics m_diacritics;
    QByteArray m_needle;      // folded as m_diacritics says
    QByteArray m_exactNeedle; // letter case folded only
    using Searcher = std::boyer_moore_horspool_searcher<QByteArray::const_iterator>;
    Searcher m_search;
    Searcher m_searchExact;
};
