#pragma once

#include "PhrasePattern.h"
#include "SearchQuery.h"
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
    // Folded-byte offset and length of the first occurrence; -1 for none.
    qsizetype first = -1;
    qsizetype firstLength = 0;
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

// A query, folded as the texts are, found in folded texts.
class SutasMatcher
{
public:
    static constexpr int ExcerptLength = 127;
    static constexpr int ContextBefore = 40;

    SutasMatcher(const SearchQuery &query, TextFolding::Diacritics diacritics);
    // A phrase found anywhere as typed.
    SutasMatcher(const QString &phrase, TextFolding::Diacritics diacritics);

    // A query that folds to nothing, or broken UTF-16, is found nowhere.
    bool findsNothing() const { return m_folded.terms.isEmpty(); }
    SearchQuery::Form form() const { return m_folded.form; }

    UnitHits match(const FoldedText &text) const;
    // The excerpt around hits.first, from the unit's stored bytes folded into text.
    Excerpt excerpt(QByteArrayView html, const FoldedText &text, const UnitHits &hits) const;
    // Each different text of the unit that a hit covers, folded, in the order first met.
    QStringList hitTexts(const FoldedText &text) const;

private:
    struct Folded
    {
        SearchQuery::Form form = SearchQuery::Form::Phrase;
        QVector<PhrasePattern> terms;
        QVector<PhrasePattern> excluded;
        int nearWords = 0;
    };
    static Folded Fold(const SearchQuery &query, TextFolding::Diacritics diacritics);
    static bool IsExcluded(const Folded &folded, QByteArrayView text);
    // Calls found(span) for each hit, none overlapping; found returns false to stop.
    static void ForEachHit(const Folded &folded, QByteArrayView text,
                           const std::function<bool(const TextSpan &)> &found);

    TextFolding::Diacritics m_diacritics;
    Folded m_folded;
    // With diacritics ignored: the query with them as typed.
    Folded m_exact;
};
