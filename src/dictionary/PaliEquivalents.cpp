#include "PaliEquivalents.h"

#include "DictionaryDM.h"

#include <QRegularExpression>

namespace PaliEquivalents {

namespace {

constexpr int VietnamesePali = 6;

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
    gloss.replace(QStringLiteral("&#43;"), QStringLiteral("+"));
    while (gloss.contains(abbreviation))
        gloss.remove(abbreviation);
    const qsizetype end = gloss.indexOf(stop);
    QStringList equivalents;
    for (const QString &piece : gloss.left(end < 0 ? gloss.size() : end).split(separators))
        equivalents.append(normalizedTerm(piece));
    return equivalents;
}

// "bhikkhu --nī" is the compound bhikkhunī; a headword with other signs is no search term.
QString searchableHeadword(QString headword)
{
    static const QRegularExpression compound(QStringLiteral("\\s*--\\s*"));
    headword = headword.replace(compound, QString()).simplified();
    for (const QChar c : std::as_const(headword)) {
        if (!c.isLetter() && !c.isMark() && c != u' ' && c != u'-')
            return QString();
    }
    return headword;
}

} // namespace

QStringList InEntry(const QString &term, const QString &entry)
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
            headword.clear();
        }
    }
    return exact.isEmpty() ? listed.mid(0, 1) : exact.mid(0, MaxTerms);
}

QStringList Of(TfrmDictionaryDM &dictionary, const QString &term)
{
    const QString word = normalizedTerm(term);
    if (!dictionary.vIsOKDictionary || word.isEmpty())
        return {};
    try {
        const std::optional<DictionaryEntry> entry = dictionary.wordContent(VietnamesePali, word, false);
        return entry ? InEntry(word, entry->content) : QStringList();
    } catch (const std::exception &) {
        // Optional help: the search goes on with the typed text.
        return {};
    }
}

} // namespace PaliEquivalents
