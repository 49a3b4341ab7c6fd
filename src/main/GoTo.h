#pragma once

#include "CanonIndex.h"
#include "ParallelRows.h"
#include "TextParagraphs.h"
#include "shared/InterfaceLanguage.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// Where a reference leads inside its unit.
struct GoToAnchor
{
    enum class Kind { Top, Rule, Paragraph };
    Kind kind = Kind::Top;
    // Rule: the rule's place among the unit's rule starts, from 1;
    // Paragraph: the paragraph number.
    int value = 0;
    bool operator==(const GoToAnchor &) const = default;
};

struct GoToTarget
{
    int unit = 0;
    GoToAnchor anchor;
    QString caption;
};

// The paragraph of a layout's text an anchor names; 0 (the top) when the
// text does not mark it. shown is the text of that layout; rows pair the
// layouts (the Vietnamese text has no paragraph numbers of its own).
int ParagraphOfAnchor(const GoToAnchor &anchor, ContentLanguage layout, const TextParagraphs &shown, const ParallelRows &rows);

// The training rules of the two analyses of the rules (the monks' and the
// nuns'), counted from the Pali text of their chapters.
class RuleBook
{
public:
    struct RuleClass
    {
        QString name;      // as captions write it: "Pācittiya"
        QStringList keys;  // folded, without blanks: full names and the usual abbreviations
        QString chapterStem;  // the folded Pali title of its chapter begins with it
        int unmarkedRules = 0;  // rules the text does not set apart (read from the chapter's top)
    };
    static const QList<RuleClass> &Classes();

    // paliText gives the stored Pali text of a unit; it is asked for a
    // chapter's units the first time one of its rules is looked for.
    RuleBook(const CanonIndex &canon, std::function<QByteArray(int idVic)> paliText);

    struct Rule
    {
        int unit = 0;
        GoToAnchor anchor;
    };
    // Rule `number` of a class; nuns picks the nuns' analysis. None when the
    // text has no such rule.
    std::optional<Rule> find(int classIndex, bool nuns, int number);
    // Reads the next chapter not read yet, ahead of the first look-up that
    // would wait for it; false once every chapter has been read.
    bool readNextChapter();

private:
    struct UnitRules
    {
        int unit = 0;
        int count = 0;
    };
    const QList<UnitRules> &chapter(int classIndex, bool nuns);
    std::optional<int> chapterHeading(int classIndex, bool nuns) const;

    const CanonIndex &m_canon;
    std::function<QByteArray(int)> m_paliText;
    QHash<int, QList<UnitRules>> m_chapters;  // by classIndex * 2 + nuns
};

// Turns what the reader types into the places it may mean, best first: a rule
// by class and number ("pācittiya 84", "pc 84", "bhikkhunī pācittiya 5"), a
// paragraph number of the current unit ("§84", "84"), a unit id ("2101"), or
// a unit's title or part of it (Vietnamese, Pali or English; diacritics and
// letter case count for nothing).
class GoToFinder
{
public:
    static constexpr int MaxSuggestions = 10;

    GoToFinder(const CanonIndex &canon, RuleBook &rules);

    struct Context
    {
        int currentUnit = 0;
        QList<int> currentNumbers;  // the current unit's paragraph numbers
        InterfaceLanguage interfaceLang = InterfaceLanguage::Vietnamese;
    };
    QList<GoToTarget> suggestions(const QString &typed, const Context &context,
                                  int limit = MaxSuggestions) const;

    // What is shown beside the field when nothing matches.
    static QString NothingFound(const QString &typed, InterfaceLanguage interfaceLang);

private:
    struct FoldedTitles
    {
        const CanonEntry *unit = nullptr;
        QString titles[3];  // Vietnamese, Pali, English
    };
    std::optional<GoToTarget> rule(const QString &folded, const Context &context) const;
    QList<GoToTarget> numbered(const QString &folded, const Context &context) const;
    QList<GoToTarget> titled(const QString &folded, const Context &context, int limit) const;
    QString unitTitle(const CanonEntry &unit, InterfaceLanguage interfaceLang) const;

    const CanonIndex &m_canon;
    RuleBook &m_rules;
    QList<FoldedTitles> m_titles;
};

// Letter case and diacritics folded away, blanks collapsed: how references compare.
QString FoldForReference(const QString &text);
