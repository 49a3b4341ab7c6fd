#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// What the reader asks the text search for, read from the search box.
//
// Plain text is a phrase, found anywhere as typed. A text with a pattern sign
// is read as words: `*` stands for any letters inside a word and `?` for one,
// "..." for an exact phrase, -word for a word whose units are left out; each
// word then stands for whole words only. The typed words make one phrase, or,
// with "within N words" chosen, are found in any order at most N words apart.
struct SearchQuery
{
    static constexpr int MinNearWords = 1;
    static constexpr int MaxNearWords = 50;

    enum class Form {
        Phrase,  // plain text: one term found anywhere
        Pattern, // one term of whole words
        Near,    // every term, within nearWords words of each other
        AnyOf,   // any of the terms, each found anywhere
    };
    enum class Problem { None, NothingToFind, OnlyExclusions };

    struct Piece
    {
        enum class Kind { Text, AnyLetters, OneLetter };
        Kind kind = Kind::Text;
        QString text;
        bool operator==(const Piece &) const = default;
    };
    using Term = QVector<Piece>;

    Form form = Form::Phrase;
    QVector<Term> terms;
    QVector<Term> excluded;
    int nearWords = 0;
    Problem problem = Problem::None;

    // The box's text (trimmed); nearWords 0 when "within N words" is not chosen.
    static SearchQuery Parse(const QString &typed, int nearWords = 0);
    // Text found anywhere as typed, whatever signs it holds.
    static SearchQuery Phrase(const QString &text);
    // Units holding any of the phrases, as the Vietnamese-Pali terms are searched.
    static SearchQuery AnyOf(const QStringList &phrases);
};
