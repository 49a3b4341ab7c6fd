#include "DictionaryVietnamesePali.h"

#include "DictionaryReadable.h"
#include "DictionarySources.h"
#include "dictionary/VietnameseSyllable.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {

const QSet<QString> &grammarAbbreviations()
{
    static const QSet<QString> abbreviations{
        QStringLiteral("a"),    QStringLiteral("m"),    QStringLiteral("f"),    QStringLiteral("n"),
        QStringLiteral("nt"),   QStringLiteral("ad"),   QStringLiteral("adv"),  QStringLiteral("pp"),
        QStringLiteral("aor"),  QStringLiteral("abs"),  QStringLiteral("in"),   QStringLiteral("ind"),
        QStringLiteral("intj"), QStringLiteral("pron"), QStringLiteral("v"),    QStringLiteral("caus"),
        QStringLiteral("pass"), QStringLiteral("fut"),  QStringLiteral("ger"),  QStringLiteral("inf"),
        QStringLiteral("opt"),  QStringLiteral("imp"),  QStringLiteral("pr"),   QStringLiteral("p"),
        QStringLiteral("pt"),   QStringLiteral("ptp"),  QStringLiteral("adj"),  QStringLiteral("num"),
        QStringLiteral("der"),  QStringLiteral("cf"),   QStringLiteral("coi"),  QStringLiteral("xem")};
    return abbreviations;
}

QString withoutBrackets(const QString &text)
{
    QString result;
    int depth = 0;
    for (const QChar c : text) {
        if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
            result += u' ';
        } else if (c == u')' || c == u']' || c == u'}') {
            depth = std::max(0, depth - 1);
        } else if (depth == 0) {
            result += c;
        }
    }
    return result;
}

// Entities stay: a "+" in a stored line would split it at the renderer.
QString withoutTags(QString text)
{
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    return text.replace(tag, QStringLiteral(" "));
}

QString plainText(QString text)
{
    text = withoutTags(text);
    text.replace(QStringLiteral("&#43;"), QStringLiteral("+"));
    text.replace(QStringLiteral("&lt;"), QStringLiteral(" "));
    return text.replace(QStringLiteral("&gt;"), QStringLiteral(" "));
}

// The Vietnamese tokens of one piece, or none when it is no Vietnamese phrase.
// A transliteration written with hyphens ("A-la-hán"): Vietnamese syllables joined.
bool isHyphenatedWord(const QString &token)
{
    const QStringList syllables = token.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    return syllables.size() > 1 && std::all_of(syllables.cbegin(), syllables.cend(), IsVietnameseSyllable);
}

bool isVietnameseToken(const QString &token)
{
    return IsVietnameseSyllable(token) || isHyphenatedWord(token);
}

QStringList phraseTokens(const QString &piece)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression edgePunctuation(QStringLiteral("^[\"'“”‘’!?…*]+|[\"'“”‘’!?…*]+$"));
    QStringList tokens;
    for (QString token : piece.toLower().split(blanks, Qt::SkipEmptyParts)) {
        token.remove(edgePunctuation);
        if (!token.isEmpty())
            tokens.append(token);
    }
    const auto isLabel = [](const QString &token) {
        return grammarAbbreviations().contains(token) || !isVietnameseToken(token);
    };
    // A gloss may open with the Pali word again or with a grammar label.
    while (!tokens.isEmpty() && isLabel(tokens.first()))
        tokens.removeFirst();
    // ... and a label or the number of the next sense may end it.
    static const QRegularExpression number(QStringLiteral("^\\d+$"));
    while (!tokens.isEmpty() && (grammarAbbreviations().contains(tokens.last()) || number.match(tokens.last()).hasMatch()))
        tokens.removeLast();
    if (!std::all_of(tokens.cbegin(), tokens.cend(), isVietnameseToken))
        return QStringList();
    // The hyphenated word is listed by its syllables, as the text's words are looked up.
    QStringList syllables;
    for (const QString &token : std::as_const(tokens))
        syllables.append(token.split(QLatin1Char('-'), Qt::SkipEmptyParts));
    return syllables;
}

enum class Source { Vinaya = 0, Abhidhamma = 1, Concise = 2, Unknown = 3 };

Source sourceOfTitle(const QString &title)
{
    if (title.contains(QStringLiteral("Giác Nguyên")))
        return Source::Vinaya;
    if (title.contains(QStringLiteral("Tịnh Sự")))
        return Source::Abhidhamma;
    if (title.contains(QStringLiteral("Bửu Chơn")))
        return Source::Concise;
    return Source::Unknown;
}

// One meaning of a Pali headword: the gloss text it is listed with.
struct Sense
{
    QString pali;
    QString gloss;
    QStringList phrases;
};

// The senses of one "-" line. The concise dictionary appends sub-entries
// ("<b> --kathā </b>f. …"), each a sense of the compound; the Vinaya terms
// explain at length, so only their first sentence glosses.
QVector<Sense> sensesOfLine(const QString &pali, const QString &line, Source source)
{
    static const QRegularExpression subEntry(QStringLiteral("<b>\\s*(--[^<]*)</b>"));
    static const QRegularExpression trailingPunctuation(QStringLiteral("[\\s,.;:]+$"));
    static const QRegularExpression sentenceEnd(QStringLiteral("[.:](\\s|$)"));
    QVector<Sense> senses;
    const auto add = [&](const QString &name, const QString &text) {
        const QString gloss = DictionaryReadable::withoutRepeatedSenses(
            DictionaryReadable::writeOutRepetitions(pali, withoutTags(text).simplified()));
        const QStringList phrases = VietnamesePali::glossPhrases(text);
        if (!phrases.isEmpty())
            senses.append({name, gloss.left(300), phrases});
    };
    if (source == Source::Vinaya) {
        const QString plain = withoutTags(line);
        const auto end = sentenceEnd.match(plain);
        add(pali, end.hasMatch() ? plain.left(end.capturedStart()) : plain);
        return senses;
    }
    if (source != Source::Concise) {
        add(pali, line);
        return senses;
    }
    qsizetype at = 0;
    QString name = pali;
    auto it = subEntry.globalMatch(line);
    while (it.hasNext()) {
        const auto match = it.next();
        add(name, line.mid(at, match.capturedStart() - at));
        // "--pādapa, " under bodhi is the compound bodhipādapa.
        name = DictionaryReadable::writeOutRepetitions(pali, match.captured(1).simplified());
        name.remove(trailingPunctuation);
        at = match.capturedEnd();
    }
    add(name, line.mid(at));
    return senses;
}

// A Vietnamese-English headword as a word: lower-cased, without the
// pronunciation in brackets or a gloss after a dash ("thế tôn - sakya muni").
QString lexiconWord(const QString &headword)
{
    QString word = headword.toLower();
    for (const QString &cut : {QStringLiteral(" ["), QStringLiteral(" - "), QStringLiteral(" (")}) {
        const qsizetype at = word.indexOf(cut);
        if (at > 0)
            word.truncate(at);
    }
    return word.simplified();
}

// Inner words longer than this are rarely words.
constexpr qsizetype MaxInnerWordSyllables = 4;

struct SourcedSense
{
    Source source;
    Sense sense;
};

QVector<SourcedSense> readSenses(const DictionaryDirection &paliVietnamese)
{
    QVector<SourcedSense> senses;
    for (const DictionaryRecord &record : paliVietnamese.records()) {
        Source source = Source::Unknown;
        for (const QString &line : record.entry.split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1Char('#')))
                source = sourceOfTitle(line);
            else if (line.startsWith(QLatin1Char('-')) && source != Source::Unknown)
                for (Sense &sense : sensesOfLine(record.headword, line.mid(1), source))
                    senses.append({source, std::move(sense)});
        }
    }
    return senses;
}

// The gloss phrases short enough to be words, in the order first met.
QStringList glossHeadwords(const QVector<SourcedSense> &senses)
{
    QStringList headwords;
    QSet<QString> known;
    for (const SourcedSense &sourced : senses) {
        for (const QString &phrase : sourced.sense.phrases) {
            if (phrase.count(QLatin1Char(' ')) < VietnamesePali::MaxHeadwordSyllables && !known.contains(phrase)) {
                known.insert(phrase);
                headwords.append(phrase);
            }
        }
    }
    return headwords;
}

// Words that stand inside longer glosses ("thế tôn" in "đức thế tôn"): runs
// that at least two glosses hold and the Vietnamese-English dictionary has.
QStringList innerWords(const QVector<SourcedSense> &senses, const DictionaryDirection &vietnameseEnglish,
                       const QSet<QString> &known)
{
    QSet<QString> lexicon;
    for (const DictionaryRecord &record : vietnameseEnglish.records())
        lexicon.insert(lexiconWord(record.headword));
    QHash<QString, QSet<const Sense *>> holders;
    for (const SourcedSense &sourced : senses) {
        for (const QString &phrase : sourced.sense.phrases) {
            const QStringList syllables = phrase.split(QLatin1Char(' '));
            for (qsizetype length = 2; length <= std::min<qsizetype>(syllables.size() - 1, MaxInnerWordSyllables); ++length)
                for (qsizetype start = 0; start + length <= syllables.size(); ++start)
                    holders[syllables.mid(start, length).join(QLatin1Char(' '))].insert(&sourced.sense);
        }
    }
    QStringList words;
    for (auto it = holders.cbegin(); it != holders.cend(); ++it) {
        if (it.value().size() >= 2 && lexicon.contains(it.key()) && !known.contains(it.key()))
            words.append(it.key());
    }
    // The same database from the same data.
    words.sort();
    return words;
}

// Terms the glosses mark as such: runs of two to four syllables written in
// capitals inside a sentence ("tụng Giới Bổn", "Ba La Di"), met at least
// twice, and marked written with hyphens ("ngọc ma-ni"), met once.
QStringList markedTerms(const DictionaryDirection &paliVietnamese, const QSet<QString> &known)
{
    static const QRegularExpression hyphenated(QStringLiteral("[\\p{L}\\p{M}]+(?:-[\\p{L}\\p{M}]+)+"));
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?:;]"));
    static const QRegularExpression tokenBreak(QStringLiteral("[\\s,()\\[\\]\"“”‘’'-]+"));
    QHash<QString, int> uses;
    QSet<QString> marked;
    const auto count = [&](QStringList &run) {
        if (run.size() >= 2 && run.size() <= MaxInnerWordSyllables)
            ++uses[run.join(QLatin1Char(' ')).toLower().normalized(QString::NormalizationForm_C)];
        run.clear();
    };
    for (const DictionaryRecord &record : paliVietnamese.records()) {
        for (const QString &line : record.entry.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1Char('-')))
                continue;
            const QString text = plainText(line.mid(1));
            auto words = hyphenated.globalMatch(text);
            while (words.hasNext()) {
                const QString word = words.next().captured().toLower();
                if (isHyphenatedWord(word))
                    marked.insert(word.split(QLatin1Char('-')).join(QLatin1Char(' ')).normalized(QString::NormalizationForm_C));
            }
            for (const QString &sentence : text.split(sentenceEnd)) {
                const QStringList tokens = sentence.split(tokenBreak, Qt::SkipEmptyParts);
                QStringList run;
                // The first word of a sentence is capitalised anyway.
                for (qsizetype i = 1; i < tokens.size(); ++i) {
                    const QString &token = tokens.at(i);
                    if (token.front().isUpper() && IsVietnameseSyllable(token))
                        run.append(token);
                    else
                        count(run);
                }
                count(run);
            }
        }
    }
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        if (it.value() >= 2)
            marked.insert(it.key());
    }
    QStringList terms;
    for (const QString &term : std::as_const(marked)) {
        if (!known.contains(term))
            terms.append(term);
    }
    terms.sort();
    return terms;
}

struct Listing
{
    int rank;   // syllables of the gloss phrase beyond the headword: 0 for the phrase itself
    Source source;
    int order;
    const Sense *sense;
};

// For each headword, the senses whose phrases hold it syllable for syllable.
QHash<QString, QVector<Listing>> listingsOf(const QVector<SourcedSense> &senses, const QStringList &headwords)
{
    QHash<QString, QVector<Listing>> listings;
    for (const QString &headword : headwords)
        listings.insert(headword, {});
    for (int order = 0; order < senses.size(); ++order) {
        const SourcedSense &sourced = senses.at(order);
        QHash<QString, int> best;
        for (const QString &phrase : sourced.sense.phrases) {
            const QStringList syllables = phrase.split(QLatin1Char(' '));
            const qsizetype longest = std::min<qsizetype>(syllables.size(), VietnamesePali::MaxHeadwordSyllables);
            for (qsizetype length = 1; length <= longest; ++length) {
                for (qsizetype start = 0; start + length <= syllables.size(); ++start) {
                    const QString run = syllables.mid(start, length).join(QLatin1Char(' '));
                    if (!listings.contains(run))
                        continue;
                    const int rank = static_cast<int>(syllables.size() - length);
                    best.insert(run, std::min(best.value(run, rank), rank));
                }
            }
        }
        for (auto it = best.cbegin(); it != best.cend(); ++it)
            listings[it.key()].append({it.value(), sourced.source, order, &sourced.sense});
    }
    return listings;
}

// The exact glosses first, then those holding least else, then by source.
QString entryOf(const QString &headword, QVector<Listing> list)
{
    std::stable_sort(list.begin(), list.end(), [](const Listing &a, const Listing &b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.source != b.source ? a.source < b.source : a.order < b.order;
    });
    QStringList lines{QStringLiteral("@") + headword};
    QSet<QString> listed;
    for (const Listing &listing : std::as_const(list)) {
        if (listed.contains(listing.sense->pali))
            continue;
        listed.insert(listing.sense->pali);
        lines.append(QStringLiteral("*<b>") + listing.sense->pali + QStringLiteral("</b>"));
        lines.append(QStringLiteral("-") + listing.sense->gloss);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

namespace VietnamesePali {

QStringList glossPhrases(const QString &gloss)
{
    static const QRegularExpression separators(QStringLiteral("[,;:.!?/–—=+]|\\s-+\\s|\\s\\d+\\s|^\\d+\\s"));
    QStringList phrases;
    for (const QString &piece : withoutBrackets(plainText(gloss)).split(separators, Qt::SkipEmptyParts)) {
        const QStringList tokens = phraseTokens(piece);
        if (!tokens.isEmpty())
            phrases.append(tokens.join(QLatin1Char(' ')).normalized(QString::NormalizationForm_C));
    }
    return phrases;
}

} // namespace VietnamesePali

namespace DictionarySources {

DictionaryDirection deriveVietnamesePali(const DictionaryDirection &paliVietnamese,
                                         const DictionaryDirection &vietnameseEnglish)
{
    const QVector<SourcedSense> senses = readSenses(paliVietnamese);
    QStringList headwords = glossHeadwords(senses);
    headwords.append(innerWords(senses, vietnameseEnglish, QSet<QString>(headwords.cbegin(), headwords.cend())));
    const qsizetype listedOnly = headwords.size();
    headwords.append(markedTerms(paliVietnamese, QSet<QString>(headwords.cbegin(), headwords.cend())));
    const QHash<QString, QVector<Listing>> listings = listingsOf(senses, headwords);
    DictionaryDirection direction(6);
    for (qsizetype i = 0; i < headwords.size(); ++i) {
        const QString &headword = headwords.at(i);
        // A marked term is a headword only where a gloss lists it.
        if (i >= listedOnly && listings.value(headword).isEmpty())
            continue;
        direction.add(headword, entryOf(headword, listings.value(headword)));
    }
    return direction;
}

} // namespace DictionarySources
