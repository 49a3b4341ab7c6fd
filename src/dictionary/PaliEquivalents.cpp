/*
 * Finds Pali words for a term in three steps, each tried only when the one before gave nothing:
 * the term's own entry, the entries of longer headwords that contain it, and last the term's own
 * words. The first two read entries through ofHeadword and InEntry; the second also needs the full
 * headword list, which is loaded on first use and then kept. Dictionary exceptions raised along
 * the way are caught in PaliEquivalents::of and give an empty result.
 */
#include "PaliEquivalents.h"

#include "DictionaryDM.h"
#include "VietnameseSyllable.h"

#include <QRegularExpression>

namespace {

// The direction code passed to the dictionary for both the word list and the entries.
constexpr int VietnamesePali = 6;

// Both sides of a comparison go through this, so case, extra blanks and composed or decomposed
// accents make no difference.
QString normalizedTerm(const QString &text)
{
    return text.simplified().toLower().normalized(QString::NormalizationForm_C);
}

// The equivalents a gloss opens with: without markup, brackets and grammar
// abbreviations ("m.", "nt.", "3."), up to its first full stop or colon.
QStringList openingEquivalents(QString gloss)
{
    static const QRegularExpression tags(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression brackets(QStringLiteral("\\([^()]*\\)|\\[[^\\[\\]]*\\]"));
    static const QRegularExpression abbreviation(QStringLiteral("^\\s*(?:[a-z]{1,5}|\\d+)\\.\\s*"));
    static const QRegularExpression stop(QStringLiteral("[.:]"));
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    gloss.replace(tags, QStringLiteral(" ")).replace(brackets, QStringLiteral(" "));
    // Must come before the split, as the semicolon of the entity would otherwise count as a
    // separator.
    gloss.replace(QStringLiteral("&#43;"), QStringLiteral("+"));
    // The pattern is tied to the start, so each pass removes one abbreviation. They must go before
    // the search for a full stop, or "m. nt. su, tang. x" would end at "m"; this way it gives "su"
    // and "tang".
    while (gloss.contains(abbreviation))
        gloss.remove(abbreviation);
    const qsizetype end = gloss.indexOf(stop);
    QStringList equivalents;
    for (const QString &piece : gloss.left(end < 0 ? gloss.size() : end).split(separators))
        equivalents.append(normalizedTerm(piece));
    return equivalents;
}

// Without its markup; "bhikkhu --nī" is the compound bhikkhunī; a headword
// with other signs is no search term.
QString searchableHeadword(QString headword)
{
    static const QRegularExpression tags(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression compound(QStringLiteral("\\s*--\\s*"));
    // Tags are replaced by nothing rather than a blank, so a word with markup inside it stays one
    // word.
    headword = headword.replace(tags, QString()).replace(compound, QString()).simplified();
    for (const QChar c : std::as_const(headword)) {
        if (!c.isLetter() && !c.isMark() && c != u' ' && c != u'-')
            return QString();
    }
    return headword;
}

} // namespace

// Headwords whose opening equivalents include the term are preferred, up to MaxTerms. If there are
// none, the first usable headword of the entry is returned alone.
QStringList PaliEquivalents::InEntry(const QString &term, const QString &entry)
{
    const QString wanted = normalizedTerm(term);
    QStringList exact;
    QStringList listed;
    QString headword;
    for (const QString &line : entry.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('*'))) {
            headword = searchableHeadword(line.mid(1));
            if (!headword.isEmpty() && !listed.contains(headword))
                listed.append(headword);
        } else if (line.startsWith(QLatin1Char('-')) && !headword.isEmpty()) {
            if (openingEquivalents(line.mid(1)).contains(wanted) && !exact.contains(headword))
                exact.append(headword);
            // Only the first "-" line after a headword is compared; clearing it makes further ones
            // count for nothing. A headword rejected by searchableHeadword is empty already, so
            // its gloss is skipped.
            headword.clear();
        }
    }
    return exact.isEmpty() ? listed.mid(0, 1) : exact.mid(0, MaxTerms);
}

const QStringList &PaliEquivalents::headwords()
{
    if (!m_headwords) {
        QStringList words;
        const auto list = m_dictionary.openWordList(VietnamesePali, QString(), QString());
        while (!list->atEnd()) {
            for (const DictionaryWordRow &row : list->fetch(4096))
                words.append(row.wordName);
        }
        // Stored only once the whole list is read, so an exception on the way leaves it unset and
        // the next call starts over.
        m_headwords = std::move(words);
    }
    return *m_headwords;
}

// The headword is also the term looked for in the glosses, so a longer headword is matched as a
// whole, not by the part that was searched.
QStringList PaliEquivalents::ofHeadword(const QString &headword)
{
    const std::optional<DictionaryEntry> entry = m_dictionary.wordContent(VietnamesePali, headword, false);
    return entry ? InEntry(headword, entry->content) : QStringList();
}

QStringList PaliEquivalents::of(const QString &term)
{
    const QString word = normalizedTerm(term);
    if (!m_dictionary.vIsOKDictionary || word.isEmpty())
        return {};
    try {
        if (QStringList pali = ofHeadword(word); !pali.isEmpty())
            return pali;
        // The shortest headwords that hold the term as whole words.
        const QString padded = QLatin1Char(' ') + word + QLatin1Char(' ');
        QStringList holders;
        for (const QString &headword : headwords()) {
            // The added blanks make the match fall on whole words: "tru" is found in "bat tru" but
            // not in "truc".
            if ((QLatin1Char(' ') + headword + QLatin1Char(' ')).contains(padded, Qt::CaseInsensitive))
                holders.append(headword);
        }
        // A stable sort keeps headwords of equal length in the order of the dictionary's list.
        std::stable_sort(holders.begin(), holders.end(),
                         [](const QString &a, const QString &b) { return a.size() < b.size(); });
        QStringList pali;
        for (const QString &holder : holders.mid(0, MaxHolders)) {
            for (const QString &equivalent : ofHeadword(holder)) {
                // Several holders can lead to the same Pali word; it is kept once, at the place of
                // the shortest holder.
                if (!pali.contains(equivalent))
                    pali.append(equivalent);
            }
        }
        if (!pali.isEmpty())
            return pali.mid(0, MaxTerms);
        // A Vietnamese term often writes the Pali word itself.
        const QStringList words = word.split(QLatin1Char(' '));
        // A single word gets no result from this step, even when it is Pali itself.
        if (words.size() < 2)
            return {};
        for (const QString &each : words) {
            // A word counts as Pali when it is no Vietnamese syllable and searchableHeadword
            // returns it unchanged, which rules out digits and other signs.
            if (!IsVietnameseSyllable(each) && searchableHeadword(each) == each)
                pali.append(each);
        }
        return pali.mid(0, MaxTerms);
    } catch (const std::exception &) {
        // Optional help: the search goes on with the typed text.
        return {};
    }
}


