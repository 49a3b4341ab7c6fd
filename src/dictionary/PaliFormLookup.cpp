#include "PaliFormLookup.h"

#include "DictionaryDM.h"
#include "DictionaryTexts.h"

namespace {

constexpr int PaliVietnamese = 5;
constexpr int PaliEnglish = 8;

// An entry without its headword line, to follow a title of its own.
QString entryBody(const QString &content)
{
    if (!content.startsWith(QLatin1Char('@')))
        return content;
    const qsizetype lineEnd = content.indexOf(QLatin1Char('\n'));
    return lineEnd < 0 ? QString() : content.mid(lineEnd + 1);
}

QString entryContent(TfrmDictionaryDM &dm, int code, const QString &wordName, bool multiDict)
{
    const auto entry = dm.wordContent(code, wordName, multiDict);
    return entry ? entry->content : QString();
}

// The line over the Vietnamese entries a lemma's family led to, saying how.
QString familyLine(const PaliFormHeadword &first, const QStringList &headwords, InterfaceLanguage language)
{
    const QString built = first.construction.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(first.construction);
    const Wording &how = first.relation == 2   ? DictionaryTexts::EntriesOfItsParts
                         : first.relation == 3 ? DictionaryTexts::EntryOfItsVerb
                                               : DictionaryTexts::EntryOfItsBase;
    const QString text = DictionaryTexts::NotInPaliVietnamese.in(language).arg(first.lemma, built)
                         + how.in(language).arg(headwords.join(QStringLiteral(" + ")));
    return QStringLiteral("<p class=\"kelmora-via\">%1</p>").arg(text.toHtmlEscaped());
}

// The Vietnamese entries of the form's lemmas, each titled "form → headword";
// reached through the lemma's family, under a line saying how, and followed
// by the form's own English entry.
std::optional<PaliFormLookup> throughIndex(TfrmDictionaryDM &dm, const QString &form, bool multiDict,
                                           InterfaceLanguage language)
{
    const QVector<PaliFormHeadword> found = dm.formHeadwords(form);
    if (found.isEmpty())
        return std::nullopt;
    QStringList headwords;
    for (const PaliFormHeadword &headword : found)
        headwords.append(headword.wordName);
    const bool family = found.first().relation != 0;
    QStringList lines;
    for (const QString &headword : std::as_const(headwords)) {
        lines.append(QStringLiteral("@%1 → %2").arg(form, headword));
        if (family && lines.size() == 1)
            lines.append(familyLine(found.first(), headwords, language));
        lines.append(entryBody(entryContent(dm, PaliVietnamese, headword, false)));
    }
    if (multiDict || family) {
        const QString english = entryContent(dm, PaliEnglish, DictionarySpelling(PaliEnglish, form), false);
        if (!english.isEmpty())
            lines.append(QStringLiteral("#Pāli-Anh\n") + entryBody(english));
    }
    return PaliFormLookup{PaliVietnamese, headwords.first(), lines.join(QLatin1Char('\n'))};
}

// A headword of direction 5, a form leading to one, or a Pali-English form.
std::optional<PaliFormLookup> knownForm(TfrmDictionaryDM &dm, const QString &word, bool multiDict,
                                        InterfaceLanguage language)
{
    if (dm.checkWord(PaliVietnamese, word.toUpper()))
        return PaliFormLookup{PaliVietnamese, DictionarySpelling(PaliVietnamese, word), std::nullopt};
    if (auto found = throughIndex(dm, word, multiDict, language))
        return found;
    if (dm.checkWord(PaliEnglish, word.toUpper()))
        return PaliFormLookup{PaliEnglish, DictionarySpelling(PaliEnglish, word), std::nullopt};
    return std::nullopt;
}

// The entry of a word offered in place of the one looked up, under a title line.
std::optional<PaliFormLookup> offeredUnder(TfrmDictionaryDM &dm, const QString &title, const QString &word,
                                           bool multiDict, InterfaceLanguage language)
{
    auto offered = knownForm(dm, word, multiDict, language);
    if (!offered)
        return std::nullopt;
    // The title names the word; a plain entry's own headword line would repeat it.
    const QString shown = offered->entry ? *offered->entry
                                         : entryBody(entryContent(dm, offered->code, offered->headword, multiDict));
    offered->entry = QStringLiteral("@") + title + QLatin1Char('\n') + shown;
    return offered;
}

// A niggahita before a short enclitic is written as the nasal that begins it:
// "…”nti" is ṃ + ti, "…”mpi" ṃ + pi.
std::optional<QString> encliticAfterNiggahita(const QString &word)
{
    constexpr qsizetype LongestEnclitic = 4;
    if (word.size() < 3 || word.size() > LongestEnclitic + 1)
        return std::nullopt;
    if (word.front() != u'n' && word.front() != u'm' && word.front() != u'ñ')
        return std::nullopt;
    return word.mid(1);
}

} // namespace

std::optional<PaliFormLookup> LookUpPaliForm(TfrmDictionaryDM &dm, const QString &word, bool multiDict,
                                             InterfaceLanguage language)
{
    if (word.isEmpty())
        return std::nullopt;
    if (auto found = throughIndex(dm, word, multiDict, language))
        return found;
    if (dm.checkWord(PaliEnglish, word.toUpper()))
        return PaliFormLookup{PaliEnglish, word, std::nullopt};
    if (const auto enclitic = encliticAfterNiggahita(word)) {
        if (auto found = offeredUnder(dm, QStringLiteral("%1 → %2").arg(word, *enclitic), *enclitic, multiDict,
                                      language))
            return found;
    }
    // A compound the index does not know: its longest known beginning.
    const auto prefix = dm.knownPrefix(word, MinKnownPrefixLength);
    if (!prefix)
        return std::nullopt;
    return offeredUnder(dm, DictionaryTexts::DidYouMean.in(language).arg(prefix->wordName), prefix->wordName, multiDict,
                        language);
}
