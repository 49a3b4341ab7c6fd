/*
 * Turns the text of the search box into a SearchQuery. Plain text without a word distance becomes
 * one phrase at once; otherwise tokens() cuts it up, wordTerm() splits each unquoted word at its
 * wildcards, and Parse sorts the terms into sought and excluded ones. The sought terms then stay
 * separate for Near or are joined into one Pattern term. Input with nothing to search for is
 * reported through `problem`.
 */
#include "SearchQuery.h"

#include "VisibleText.h"

#include <algorithm>

namespace {

using Piece = SearchQuery::Piece;
using Term = SearchQuery::Term;

bool isBlank(QChar c)
{
    return VisibleText::IsBlank(c.unicode());
}

// A "-" that starts a word leaves out the units holding it; one inside a word
// (cha-āpatti) or standing alone is text.
bool startsExclusion(const QString &typed, qsizetype at)
{
    return typed.at(at) == u'-' && (at == 0 || isBlank(typed.at(at - 1))) && at + 1 < typed.size()
           && !isBlank(typed.at(at + 1)) && typed.at(at + 1) != u'-';
}

// One sign anywhere makes Parse read the entire text as words instead of a plain phrase.
bool hasPatternSign(const QString &typed)
{
    for (qsizetype at = 0; at < typed.size(); ++at) {
        const QChar c = typed.at(at);
        if (c == u'*' || c == u'?' || c == u'"' || startsExclusion(typed, at))
            return true;
    }
    return false;
}

// Keeps a term free of empty texts and of two texts in a row; Parse relies on it too when joining
// words.
void appendText(Term &term, const QString &text)
{
    if (text.isEmpty())
        return;
    if (!term.isEmpty() && term.last().kind == Piece::Kind::Text)
        term.last().text += text;
    else
        term.append({Piece::Kind::Text, text});
}

// One typed word: its letters, with `*` and `?` as wildcards.
Term wordTerm(const QString &word)
{
    Term term;
    QString text;
    for (const QChar c : word) {
        if (c != u'*' && c != u'?') {
            text += c;
            continue;
        }
        appendText(term, text);
        text.clear();
        const auto kind = c == u'*' ? Piece::Kind::AnyLetters : Piece::Kind::OneLetter;
        if (kind == Piece::Kind::OneLetter || term.isEmpty() || term.last().kind != kind)
            term.append({kind, QString()});
    }
    appendText(term, text);
    return term;
}

struct Token
{
    Term term;
    bool excluded = false;
};

// Words part at blanks; a quoted phrase is one token whose signs are text;
// a quote left open runs to the end.
QVector<Token> tokens(const QString &typed)
{
    QVector<Token> found;
    qsizetype at = 0;
    while (at < typed.size()) {
        if (isBlank(typed.at(at))) {
            ++at;
            continue;
        }
        Token token;
        if (startsExclusion(typed, at)) {
            token.excluded = true;
            // startsExclusion has made sure that a character follows, so the read below stays in
            // range.
            ++at;
        }
        if (typed.at(at) == u'"') {
            const qsizetype close = typed.indexOf(u'"', at + 1);
            const qsizetype stop = close < 0 ? typed.size() : close;
            // Runs of white space inside the quotes become one space. An empty pair of quotes
            // yields an empty term, which is dropped below.
            appendText(token.term, typed.mid(at + 1, stop - at - 1).simplified());
            at = close < 0 ? stop : stop + 1;
        } else {
            qsizetype stop = at;
            // A quote also ends a word: abc"d e" gives the tokens abc and d e.
            while (stop < typed.size() && !isBlank(typed.at(stop)) && typed.at(stop) != u'"')
                ++stop;
            token.term = wordTerm(typed.mid(at, stop - at));
            at = stop;
        }
        if (!token.term.isEmpty())
            found.append(std::move(token));
    }
    return found;
}

} // namespace

SearchQuery SearchQuery::Parse(const QString &typed, int nearWords)
{
    SearchQuery query;
    if (typed.trimmed().isEmpty()) {
        query.problem = Problem::NothingToFind;
        return query;
    }
    if (nearWords <= 0 && !hasPatternSign(typed))
        return Phrase(typed);
    QVector<Term> words;
    for (Token &token : tokens(typed))
        (token.excluded ? query.excluded : words).append(std::move(token.term));
    if (words.isEmpty()) {
        // A lone -dhamma gives OnlyExclusions, a lone "" gives NothingToFind.
        query.problem = query.excluded.isEmpty() ? Problem::NothingToFind : Problem::OnlyExclusions;
        return query;
    }
    // Distance needs two terms; a single word falls through to Pattern even when one is chosen. A
    // distance of 80 is cut to 50.
    if (nearWords > 0 && words.size() > 1) {
        query.form = Form::Near;
        query.nearWords = std::clamp(nearWords, MinNearWords, MaxNearWords);
        query.terms = std::move(words);
        return query;
    }
    query.form = Form::Pattern;
    Term phrase;
    for (const Term &word : std::as_const(words)) {
        // One space parts the words and merges with neighbouring text: dham* sutta becomes "dham",
        // AnyLetters, " sutta".
        if (!phrase.isEmpty())
            appendText(phrase, QStringLiteral(" "));
        for (const Piece &piece : word) {
            if (piece.kind == Piece::Kind::Text)
                appendText(phrase, piece.text);
            else
                phrase.append(piece);
        }
    }
    query.terms.append(std::move(phrase));
    return query;
}

// Leaves `problem` at None even for blank text, which Parse has ruled out before calling.
SearchQuery SearchQuery::Phrase(const QString &text)
{
    SearchQuery query;
    query.terms.append(Term{{Piece::Kind::Text, text}});
    return query;
}

SearchQuery SearchQuery::AnyOf(const QStringList &phrases)
{
    SearchQuery query;
    query.form = Form::AnyOf;
    for (const QString &phrase : phrases) {
        // Blank entries are skipped one by one; only a list with nothing else in it is a problem.
        if (!phrase.trimmed().isEmpty())
            query.terms.append(Term{{Piece::Kind::Text, phrase}});
    }
    if (query.terms.isEmpty())
        query.problem = Problem::NothingToFind;
    return query;
}
