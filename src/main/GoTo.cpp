/*
 * Turns typed text into suggested places in the canon, and an anchor into a paragraph of the text
 * on show. suggestions folds the input once and has it read as a rule reference, as a number and
 * as a title, in that order, then drops repeated places. Rule references go through RuleBook,
 * which counts the rules marked in each unit of a chapter when the chapter is first needed and
 * keeps the counts. Titles are folded once, when GoToFinder is built, so that typing only compares
 * strings.
 */
#include "GoTo.h"

#include "MainTexts.h"
#include "search/TextFolding.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString CaptionDash = QStringLiteral(" — ");
const QString NunsName = QStringLiteral("Bhikkhunī");
constexpr int MaxRuleNumber = 999;
constexpr int MaxTypedInMessage = 40;
// Deeper than any tree the canon has; damaged data with a loop ends there.
constexpr int MaxTreeDepth = 32;

// Gives "Pācittiya 12", or "Bhikkhunī Pācittiya 12" for the nuns' rule.
QString ruleCaption(const RuleBook::RuleClass &ruleClass, bool nuns, int number)
{
    return (nuns ? NunsName + QLatin1Char(' ') : QString()) + ruleClass.name + QLatin1Char(' ')
           + QString::number(number);
}

// The class a typed word names: one of its keys whole, or the beginning (three
// letters at least) of its full name.
std::optional<int> classNamed(const QString &key)
{
    // Whole keys of all classes are tried before any beginning, so a short key such as "pc" is
    // never taken for the start of a name.
    const QList<RuleBook::RuleClass> &classes = RuleBook::Classes();
    for (int index = 0; index < classes.size(); ++index) {
        if (classes.at(index).keys.contains(key))
            return index;
    }
    // Three letters tell the names in the table apart ("par", "pac", "pat"); two would not.
    if (key.size() < 3)
        return std::nullopt;
    for (int index = 0; index < classes.size(); ++index) {
        if (classes.at(index).keys.first().startsWith(key))
            return index;
    }
    return std::nullopt;
}

// How well a folded title answers the typed words; lower is better, none when it does not.
std::optional<int> titleScore(const QString &title, const QString &phrase, const QStringList &words)
{
    if (title.isEmpty())
        return std::nullopt;
    if (title == phrase)
        return 0;
    if (title.startsWith(phrase))
        return 1;
    const qsizetype at = title.indexOf(phrase);
    // For "vagga", the title "vagga" scores 0, "vagga sutta" 1, "maha vagga" 2 and "mahavagga" 3:
    // a match inside a word ranks below one at the start of a word.
    if (at > 0)
        return title.at(at - 1).isLetterOrNumber() ? 3 : 2;
    // The phrase does not occur as typed, but a title that holds all its words in some other order
    // or place still counts, as the weakest match.
    for (const QString &word : words) {
        if (!title.contains(word))
            return std::nullopt;
    }
    return 4;
}

} // namespace

// Typed text and titles must both pass through here before they are compared; simplified() also
// trims the ends and makes each run of blanks a single one.
QString FoldForReference(const QString &text)
{
    return QString::fromUtf8(TextFolding::FoldedUtf8Of(text, TextFolding::Diacritics::Ignore)).simplified();
}

int ParagraphOfAnchor(const GoToAnchor &anchor, ContentLanguage layout, const TextParagraphs &shown, const ParallelRows &rows)
{
    switch (anchor.kind) {
    case GoToAnchor::Kind::Top:
        return 0;
    case GoToAnchor::Kind::Paragraph: {
        // In the Vietnamese layout the number is resolved through the parallel rows, in the others
        // through the numbers of the shown text itself.
        const int paragraph = layout == ContentLanguage::Vietnamese ? rows.paragraphForNumber(anchor.value, layout)
                                                                 : shown.paragraphNumbered(anchor.value);
        // A negative result, for a number that was not found, becomes 0, the top of the text.
        return std::max(paragraph, 0);
    }
    case GoToAnchor::Kind::Rule: {
        QList<int> starts;
        if (layout == ContentLanguage::Pali)
            starts = shown.ruleStarts(TextParagraphs::Script::Pali);
        else if (layout == ContentLanguage::Vietnamese)
            starts = shown.ruleStarts(TextParagraphs::Script::Vietnamese);
        else if (layout == ContentLanguage::PaliVietnamese)
            starts = shown.ruleStarts(TextParagraphs::Script::Pali, 0);
        // The English layout fills no list, so it opens at the top, as does a text without marked
        // rules.
        if (starts.isEmpty())
            return 0;
        // A text that marks fewer rules than the Pali counted: its last one.
        return starts.at(std::clamp(anchor.value, 1, static_cast<int>(starts.size())) - 1);
    }
    }
    return 0;
}

const QList<RuleBook::RuleClass> &RuleBook::Classes()
{
    // Keys and chapter stems are compared with folded text as they stand, so a new one must be
    // written in folded form. The first key has to be the full name, because classNamed matches
    // beginnings against it alone. The last value is the number of rules for a class whose rules
    // are not marked one by one, and 0 for the others.
    static const QList<RuleClass> classes = {
        {QStringLiteral("Pārājika"), {QStringLiteral("parajika"), QStringLiteral("pj")},
         QStringLiteral("parajikakanda"), 0},
        {QStringLiteral("Saṅghādisesa"), {QStringLiteral("sanghadisesa"), QStringLiteral("ss")},
         QStringLiteral("sanghadisesakanda"), 0},
        {QStringLiteral("Aniyata"), {QStringLiteral("aniyata"), QStringLiteral("ay")},
         QStringLiteral("aniyatakanda"), 0},
        {QStringLiteral("Nissaggiya"),
         {QStringLiteral("nissaggiyapacittiya"), QStringLiteral("nissaggiya"), QStringLiteral("np")},
         QStringLiteral("nissaggiyakanda"), 0},
        {QStringLiteral("Pācittiya"), {QStringLiteral("pacittiya"), QStringLiteral("pc")},
         QStringLiteral("pacittiyakanda"), 0},
        {QStringLiteral("Pāṭidesanīya"), {QStringLiteral("patidesaniya"), QStringLiteral("pd")},
         QStringLiteral("patidesaniyakanda"), 0},
        {QStringLiteral("Sekhiya"), {QStringLiteral("sekhiya"), QStringLiteral("sk")},
         QStringLiteral("sekhiyakanda"), 0},
        // The seven ways of settling are given together, at the chapter's top.
        {QStringLiteral("Adhikaraṇasamatha"), {QStringLiteral("adhikaranasamatha"), QStringLiteral("as")},
         QStringLiteral("adhikaranasamatha"), 7},
    };
    return classes;
}

RuleBook::RuleBook(const CanonIndex &canon, std::function<QByteArray(int)> paliText)
    : m_canon(canon)
    , m_paliText(std::move(paliText))
{
}

// The same chapter title may stand in both the monks' and the nuns' part, so a matching stem is
// not enough. The headings above decide: one whose folded Pali title starts with
// "bhikkhunivibhang" puts the chapter on the nuns' side. The first heading in tree order on the
// wanted side is taken.
std::optional<int> RuleBook::chapterHeading(int classIndex, bool nuns) const
{
    const QString stem = Classes().at(classIndex).chapterStem;
    for (const CanonEntry *heading : m_canon.headings()) {
        if (!FoldForReference(heading->titlePal).startsWith(stem))
            continue;
        bool underNuns = false;
        const CanonEntry *above = m_canon.heading(heading->parent);
        for (int depth = 0; above && depth < MaxTreeDepth; ++depth, above = m_canon.heading(above->parent)) {
            if (FoldForReference(above->titlePal).startsWith(QLatin1String("bhikkhunivibhang")))
                underNuns = true;
        }
        if (underNuns == nuns)
            return heading->id;
    }
    return std::nullopt;
}

// Reads a chapter on the first request and answers from m_chapters afterwards. The reference
// returned points into that container.
const QList<RuleBook::UnitRules> &RuleBook::chapter(int classIndex, bool nuns)
{
    // Two keys per class: class 2 has 4 for the monks and 5 for the nuns. readNextChapter works
    // out the same key and must stay in step.
    const int key = classIndex * 2 + (nuns ? 1 : 0);
    const auto known = m_chapters.constFind(key);
    if (known != m_chapters.cend())
        return *known;
    QList<UnitRules> units;
    if (const std::optional<int> heading = chapterHeading(classIndex, nuns)) {
        for (const CanonEntry *unit : m_canon.unitsUnder(*heading)) {
            // The rules are counted in the Pali text whatever layout is on show, so a rule number
            // leads to the same unit in all of them.
            const TextParagraphs text = TextParagraphs::parse(m_paliText(unit->id));
            units.append({unit->id, static_cast<int>(text.ruleStarts(TextParagraphs::Script::Pali).size())});
        }
    }
    // A chapter that was not found is stored as an empty list, so it is not searched for again and
    // readNextChapter can move past it.
    return *m_chapters.insert(key, units);
}

// Reads at most one chapter per call, so a caller can spread the work over many calls; false means
// that all are known.
bool RuleBook::readNextChapter()
{
    for (int classIndex = 0; classIndex < Classes().size(); ++classIndex) {
        for (const bool nuns : {false, true}) {
            if (!m_chapters.contains(classIndex * 2 + (nuns ? 1 : 0))) {
                chapter(classIndex, nuns);
                return true;
            }
        }
    }
    return false;
}

std::optional<RuleBook::Rule> RuleBook::find(int classIndex, bool nuns, int number)
{
    if (classIndex < 0 || classIndex >= Classes().size() || number <= 0)
        return std::nullopt;
    const QList<UnitRules> &units = chapter(classIndex, nuns);
    if (units.isEmpty())
        return std::nullopt;
    // These rules have no starts to count, so each valid number leads to the top of the chapter's
    // first unit; with 7 unmarked rules, 8 gives nothing.
    const int unmarked = Classes().at(classIndex).unmarkedRules;
    if (unmarked > 0) {
        if (number > unmarked)
            return std::nullopt;
        return Rule{units.first().unit, GoToAnchor{}};
    }
    // Rules are numbered through the chapter, anchors within a unit. With units of 3 and 4 rules,
    // rule 5 passes the first (before = 3) and becomes rule 2 of the second. A unit without rules
    // is passed over, and a number beyond the total gives nothing.
    int before = 0;
    for (const UnitRules &unit : units) {
        if (number <= before + unit.count)
            return Rule{unit.unit, GoToAnchor{GoToAnchor::Kind::Rule, number - before}};
        before += unit.count;
    }
    return std::nullopt;
}

GoToFinder::GoToFinder(const CanonIndex &canon, RuleBook &rules) : m_canon(canon), m_rules(rules)
{
    // The stored entries point into the canon index, which must outlive this finder. units() gives
    // reading order, and titled relies on that order for equal scores.
    for (const CanonEntry *unit : canon.units()) {
        FoldedTitles titles;
        titles.unit = unit;
        titles.titles[0] = FoldForReference(unit->titleVie);
        titles.titles[1] = FoldForReference(unit->titlePal);
        titles.titles[2] = FoldForReference(unit->titleEng);
        m_titles.append(titles);
    }
}

QString GoToFinder::unitTitle(const CanonEntry &unit, InterfaceLanguage interfaceLang) const
{
    // The tree's titles: Vietnamese for the Vietnamese interface, Pali for the others.
    const QString &title = interfaceLang == InterfaceLanguage::Vietnamese ? unit.titleVie : unit.titlePal;
    // A unit without a Pali title is shown by its Vietnamese one.
    return title.isEmpty() ? unit.titleVie : title;
}

std::optional<GoToTarget> GoToFinder::rule(const QString &folded, const Context &context) const
{
    // "ni pc 12" gives "ni", "pc" and "12"; "rule ss5" gives "ss" and "5". The name is matched
    // lazily so that blanks, dots and hyphens before the number stay out of it.
    static const QRegularExpression pattern(QStringLiteral(
        "^(?:(bhikkhuni|bi|ni)[\\s-]+)?(?:(?:dieu|rule|gioi)\\s+)?([a-z][a-z ]*?)[\\s.-]*(\\d{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(folded);
    if (!match.hasMatch())
        return std::nullopt;
    // Blanks are removed because the keys have none: "nissaggiya pacittiya" becomes
    // "nissaggiyapacittiya".
    const std::optional<int> classIndex = classNamed(match.captured(2).remove(QLatin1Char(' ')));
    const int number = match.captured(3).toInt();
    if (!classIndex || number > MaxRuleNumber)
        return std::nullopt;
    const bool nuns = match.capturedLength(1) > 0;
    // This may read the chapter's Pali texts if the chapter is not known yet.
    const std::optional<RuleBook::Rule> found = m_rules.find(*classIndex, nuns, number);
    const CanonEntry *unit = found ? m_canon.unit(found->unit) : nullptr;
    if (!unit)
        return std::nullopt;
    return GoToTarget{unit->id, found->anchor,
                      ruleCaption(RuleBook::Classes().at(*classIndex), nuns, number) + CaptionDash
                          + unitTitle(*unit, context.interfaceLang)};
}

QList<GoToTarget> GoToFinder::numbered(const QString &folded, const Context &context) const
{
    static const QRegularExpression pattern(QStringLiteral("^(§|doan|para|p\\.?)?\\s*(\\d{1,5})$"));
    const QRegularExpressionMatch match = pattern.match(folded);
    if (!match.hasMatch())
        return {};
    const int number = match.captured(2).toInt();
    // With a prefix, as in "p. 24", the number can only be a paragraph of the current unit; a bare
    // 24 may also be a unit's id.
    const bool paragraphOnly = match.capturedLength(1) > 0;
    QList<GoToTarget> found;
    const CanonEntry *current = m_canon.unit(context.currentUnit);
    if (current && context.currentNumbers.contains(number)) {
        found.append({current->id, GoToAnchor{GoToAnchor::Kind::Paragraph, number},
                      QStringLiteral("§%1").arg(number) + CaptionDash + unitTitle(*current, context.interfaceLang)});
    }
    const CanonEntry *unit = paragraphOnly ? nullptr : m_canon.unit(number);
    if (unit) {
        const GoToTarget byId{unit->id, GoToAnchor{},
                              QString::number(number) + CaptionDash + unitTitle(*unit, context.interfaceLang)};
        // A four-digit number is rather a unit than a paragraph.
        if (number >= 1000)
            found.prepend(byId);
        else
            found.append(byId);
    }
    return found;
}

QList<GoToTarget> GoToFinder::titled(const QString &folded, const Context &context, int limit) const
{
    const QStringList words = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // The limit can arrive as 0 or less when the earlier readings have used it up.
    if (folded.size() < 2 || limit <= 0)
        return {};
    struct Match
    {
        int score;
        int language;
        const CanonEntry *unit;
    };
    QList<Match> matches;
    // Ties go to the titles the tree shows.
    const int preferred = context.interfaceLang == InterfaceLanguage::Vietnamese ? 0 : 1;
    // Indexes into the folded titles: 0 Vietnamese, 1 Pali, 2 English. A Pali preference gives 1,
    // 0, 2.
    const int order[3] = {preferred, 1 - preferred, 2};
    for (const FoldedTitles &titles : m_titles) {
        std::optional<Match> best;
        for (const int language : order) {
            const std::optional<int> score = titleScore(titles.titles[language], folded, words);
            // The strict comparison lets the earlier language in `order` keep a tie.
            if (score && (!best || *score < best->score))
                best = Match{*score, language, titles.unit};
        }
        if (best)
            matches.append(*best);
    }
    // A stable sort leaves units of equal score in reading order.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match &a, const Match &b) { return a.score < b.score; });
    QList<GoToTarget> found;
    for (const Match &match : matches) {
        if (found.size() >= limit)
            break;
        const CanonEntry &unit = *match.unit;
        // The caption shows the title that matched, so the reader can see why the unit is offered.
        const QString &shown = match.language == 0 ? unit.titleVie : match.language == 1 ? unit.titlePal : unit.titleEng;
        QString caption = shown;
        if (const CanonEntry *chapter = m_canon.heading(unit.parent)) {
            // A match on the English title takes the chapter's Pali title.
            const QString &chapterTitle = match.language == 0 ? chapter->titleVie : chapter->titlePal;
            if (!chapterTitle.isEmpty())
                caption += CaptionDash + chapterTitle;
        }
        found.append({unit.id, GoToAnchor{}, caption});
    }
    return found;
}

QList<GoToTarget> GoToFinder::suggestions(const QString &typed, const Context &context, int limit) const
{
    const QString folded = FoldForReference(typed);
    if (folded.isEmpty())
        return {};
    QList<GoToTarget> found;
    if (const std::optional<GoToTarget> byRule = rule(folded, context))
        found.append(*byRule);
    found += numbered(folded, context);
    // Titles fill only the places left. "para 3" can be read both as Pārājika 3 and as paragraph
    // 3, so with a limit of 1 the remainder may be -1.
    found += titled(folded, context, limit - static_cast<int>(found.size()));
    // One suggestion per place.
    QList<GoToTarget> distinct;
    // The first of two equal places stays, so a unit found by its number keeps that caption when
    // its title matches too. The limit is applied here again, since the rule and number readings
    // do not know it.
    for (const GoToTarget &target : found) {
        const bool seen = std::any_of(distinct.cbegin(), distinct.cend(), [&target](const GoToTarget &other) {
            return other.unit == target.unit && other.anchor == target.anchor;
        });
        if (!seen && distinct.size() < limit)
            distinct.append(target);
    }
    return distinct;
}

QString GoToFinder::NothingFound(const QString &typed, InterfaceLanguage interfaceLang)
{
    QString shown = typed.simplified();
    // A longer text is cut to 39 characters and an ellipsis, 40 in all.
    if (shown.size() > MaxTypedInMessage)
        shown = shown.left(MaxTypedInMessage - 1) + QChar(0x2026);
    return MainTexts::NothingFound.arg(shown).in(interfaceLang);
}
