#include "DictionaryReadable.h"

#include <QRegularExpression>
#include <QSet>

namespace {

// A grammar label before "--" names a form of the headword (aor., pp., pr.p.).
bool followsFormLabel(const QString &text, qsizetype at)
{
    static const QRegularExpression label(QStringLiteral(
        "(?:^|[\\s>(])(?:aor|oar|pp|pr\\.p|pt\\.p|abs|ger|inf|caus|pass|fut|opt|imp|ptp|p\\.p|pres|3\\.)\\.(?:\\s|<[^>]*>)*$"));
    return label.match(QStringView(text).left(at)).hasMatch();
}

QString wordOfHeadword(const QString &headword)
{
    // "anatiritta (bhojana)": the word before its qualifier.
    const qsizetype qualifier = headword.indexOf(QStringLiteral(" ("));
    return qualifier > 0 ? headword.left(qualifier) : headword;
}

bool isVerb(const QString &headword)
{
    return headword.endsWith(QLatin1String("ti")) && headword.size() > 4;
}

// The headword with the form's ending put in place of its own: the longest
// beginning of the form, of at least `shortest` letters, found inside the
// headword past its first letter.
QString verbForm(const QString &headword, const QString &fragment, qsizetype shortest)
{
    for (qsizetype length = std::min<qsizetype>(fragment.size(), 4); length >= shortest; --length) {
        const qsizetype at = headword.indexOf(QStringView(fragment).left(length), 1);
        if (at > 0)
            return headword.left(at) + fragment;
    }
    return QString();
}

// A derived word: the headword joined to the fragment, a verb without its ending.
QString compound(const QString &headword, const QString &fragment)
{
    if (isVerb(headword))
        return headword.chopped(2) + fragment;
    return headword + fragment;
}

} // namespace

namespace DictionaryReadable {

QString writeOutRepetitions(const QString &headword, const QString &text)
{
    static const QRegularExpression repetition(QStringLiteral("--(\\p{L}[\\p{L}\\p{M}]*)"));
    if (!text.contains(QLatin1String("--")))
        return text;
    const QString head = wordOfHeadword(headword);
    QString result;
    qsizetype at = 0;
    auto it = repetition.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(text).mid(at, match.capturedStart() - at);
        const QString fragment = match.captured(1);
        // After a label one shared letter places the ending; a verb's other
        // forms share at least two.
        QString word;
        if (followsFormLabel(text, match.capturedStart()))
            word = verbForm(head, fragment, 1);
        else if (isVerb(head))
            word = verbForm(head, fragment, 2);
        result += word.isEmpty() ? compound(head, fragment) : word;
        at = match.capturedEnd();
    }
    result += QStringView(text).mid(at);
    return result;
}

QString withoutRepeatedSenses(const QString &meaning)
{
    if (!meaning.contains(QLatin1Char(',')) || meaning.contains(QLatin1Char('<')))
        return meaning;
    static const QRegularExpression comma(QStringLiteral(",\\s*"));
    const QStringList senses = meaning.split(comma);
    QStringList kept;
    QSet<QString> seen;
    for (const QString &sense : senses) {
        const QString key = sense.trimmed().toLower();
        if (!key.isEmpty() && seen.contains(key))
            continue;
        seen.insert(key);
        kept.append(sense);
    }
    return kept.size() == senses.size() ? meaning : kept.join(QStringLiteral(", "));
}

void makeReadable(DictionaryDirection &paliVietnamese)
{
    paliVietnamese.rewriteEntries([](const DictionaryRecord &record) {
        QStringList lines;
        QSet<QString> section;
        for (const QString &line : record.entry.split(QLatin1Char('\n'))) {
            if (!line.startsWith(QLatin1Char('-'))) {
                if (line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char('@')))
                    section.clear();
                lines.append(line);
                continue;
            }
            const QString meaning = QLatin1Char('-')
                                    + withoutRepeatedSenses(writeOutRepetitions(record.headword, line.mid(1)));
            if (section.contains(meaning))
                continue;
            section.insert(meaning);
            lines.append(meaning);
        }
        return lines.join(QLatin1Char('\n'));
    });
}

} // namespace DictionaryReadable
