/*
 * Builds an in-memory canon of four generated units under six headings and hands it out as a tree
 * index or as the HTML of one unit in one layout. corpus() makes a unit's rules with rules(),
 * whose paragraphs take their words from filler(), and passes them to unit(), which writes the
 * Pali, Vietnamese and bilingual texts from that same list. index() and text() read the finished
 * corpus without changing it. The paragraph counter goes by reference through the calls of
 * rules(), so the order in which corpus() builds the units decides the numbers in their text.
 */
#pragma once

#include "CanonCorpus.h"
#include "main/CanonIndex.h"
#include "main/ParallelRows.h"

#include <QHash>

// A small canon shaped like the real one where references and places matter:
// a book of rules with a Pācittiya chapter of two units (ten rules each, rules
// set apart by numbered titles, numbered Pali paragraphs running on from unit to
// unit), a Sekhiya chapter whose Pali marks its rules only by paragraph
// numbers and end lines, and the nuns' analysis with a Pācittiya chapter of
// its own. Each rule has more Vietnamese paragraphs than Pali ones, and the
// bilingual text pairs them rule by rule, as the data pack does.
namespace RuleCorpus {

// Unit ids, as text() takes them. They stay clear of the heading ids 1 to 6, because index() puts
// both kinds into one list.
constexpr int Musavada = 2101;
constexpr int Bhutagama = 2102;
constexpr int Sekhiya = 2301;
constexpr int Nuns = 3401;

// Long enough that a unit is many screens high.
inline QString filler(int seed)
{
    static const QStringList words = {QStringLiteral("tena"),   QStringLiteral("samayena"), QStringLiteral("buddho"),
                                      QStringLiteral("bhagavā"), QStringLiteral("sāvatthiyaṃ"), QStringLiteral("viharati"),
                                      QStringLiteral("jetavane"), QStringLiteral("anāthapiṇḍikassa"), QStringLiteral("ārāme")};
    QStringList text;
    // Starts at the word numbered `seed` and wraps round the nine words: seed 8 opens with "ārāme
    // tena samayena". Neighbouring seeds thus open differently, while seeds nine apart give the
    // same text. The seed must not be negative, or the remainder would be a negative index.
    for (int word = 0; word < 70; ++word)
        text << words.at((seed + word) % words.size());
    return text.join(QLatin1Char(' '));
}

// One rule as two lists of ready HTML paragraphs. The lists may differ in length, since unit()
// joins each into a single table cell.
struct Rule
{
    QStringList pali;        // <p> elements
    QStringList vietnamese;
};

// The rules of one unit; `firstNumber` is the paragraph number its first rule opens with.
inline QList<Rule> rules(int count, int &nextNumber, bool titled, bool vietnameseGlobalNumbers, int firstRuleNumber)
{
    // `nextNumber` belongs to the caller and is left at the next free paragraph number. Ten rules
    // use 13 numbers: ten openings and a second numbered paragraph at index 2, 5 and 8.
    QList<Rule> made;
    static const QStringList ordinals = {QStringLiteral("paṭhama"), QStringLiteral("dutiya"), QStringLiteral("tatiya"),
                                         QStringLiteral("catuttha"), QStringLiteral("pañcama")};
    for (int index = 0; index < count; ++index) {
        Rule rule;
        const int inUnit = index + 1;
        // One arg() fills both places of %1. The title counts within the unit while the paragraph
        // below it runs on, so the first rule of the second unit has title 1 and paragraph 14.
        if (titled)
            rule.pali << QStringLiteral("<p style=\"font-size:120%\"><b>%1. Sikkhāpadaṃ%1</b></p>").arg(inUnit);
        rule.pali << QStringLiteral("<p><b>%1.</b> %2</p>").arg(nextNumber++).arg(filler(index));
        rule.pali << QStringLiteral("<p>%1</p>").arg(filler(index + 1));
        // Now and then a rule runs over two numbered paragraphs.
        if (index % 3 == 2)
            rule.pali << QStringLiteral("<p><b>%1.</b> %2</p>").arg(nextNumber++).arg(filler(index + 2));
        // Added after the possible second numbered paragraph, so that the end line stays the last
        // element of its rule. The five ordinals repeat: the sixth rule is "paṭhama" again.
        if (!titled)
            rule.pali << QStringLiteral("<p align=\"center\">%1sikkhāpadaṃ niṭṭhitaṃ.</p>")
                             .arg(ordinals.at(index % ordinals.size()));
        // With `firstRuleNumber` 11, index 2 shows 13 when the numbers run on and 3 when they
        // count within the unit.
        const int shownNumber = vietnameseGlobalNumbers ? firstRuleNumber + index : inUnit;
        rule.vietnamese << QStringLiteral("<p style=\"font-size:150%\"><b>%1. ĐIỀU HỌC THỨ %1:</b></p>").arg(shownNumber);
        // With its title a rule gets five Vietnamese paragraphs against three or four Pali ones,
        // so the two sides cannot be matched paragraph by paragraph.
        for (int paragraph = 0; paragraph < 4; ++paragraph)
            rule.vietnamese << QStringLiteral("<p>Lúc bấy giờ %1</p>").arg(filler(index + paragraph));
        made << rule;
    }
    return made;
}

inline CanonUnit unit(int heading, int id, int number, const QString &pali, const QString &vietnamese,
                      const QStringList &paliHead, const QStringList &vietnameseHead, const QList<Rule> &rules)
{
    CanonUnit unit;
    unit.headingId = heading;
    unit.id = id;
    unit.number = number;
    unit.namePal = pali;
    unit.nameVie = vietnamese;
    QString paliText = QStringLiteral("<font face=\"Segoe UI\">\n") + paliHead.join('\n') + '\n';
    QString vietnameseText = QStringLiteral("<font face=\"Segoe UI\">\n") + vietnameseHead.join('\n') + '\n';
    // The opening lines take a table row of their own, so a unit of ten rules has eleven rows.
    QString bilingual = QStringLiteral("<font face=\"Segoe UI\">\n<table width=\"100%\">\n<tr><td>") + paliHead.join('\n')
                        + QStringLiteral("</td><td>") + vietnameseHead.join('\n') + QStringLiteral("</td></tr>\n");
    // A rule becomes one row with its whole Pali in the left cell and its whole Vietnamese in the
    // right. The next rule therefore starts level on both sides, however long this one is.
    for (const Rule &rule : rules) {
        paliText += rule.pali.join('\n') + '\n';
        vietnameseText += rule.vietnamese.join('\n') + '\n';
        bilingual += QStringLiteral("<tr><td>") + rule.pali.join('\n') + QStringLiteral("</td><td>")
                     + rule.vietnamese.join('\n') + QStringLiteral("</td></tr>\n");
    }
    // The tags opened above are closed here, after the last rule. The contents are kept as UTF-8
    // bytes, which hold both the Pali and the Vietnamese letters.
    unit.contentPal = (paliText + QStringLiteral("</font>")).toUtf8();
    unit.contentVie = (vietnameseText + QStringLiteral("</font>")).toUtf8();
    unit.contentPalVie = (bilingual + QStringLiteral("</table>\n</font>")).toUtf8();
    return unit;
}

inline CanonCorpus corpus()
{
    CanonCorpus corpus;
    // The root has parent -1. Headings 3 and 6 carry the same three names and differ in id and
    // parent, so a chapter cannot be told by its name alone.
    corpus.headings = {
        {1, -1, QStringLiteral("Tạng Luật"), QStringLiteral("Vinayapiṭaka"), QStringLiteral("Vinaya Piṭaka")},
        {2, 1, QStringLiteral("Bộ Pācittiya"), QStringLiteral("Pācittiyapāḷi"), QStringLiteral("Pācittiya")},
        {3, 2, QStringLiteral("Chương Pācittiya"), QStringLiteral("Pācittiyakaṇḍaṃ"), QStringLiteral("Pācittiyakaṇḍaṃ")},
        {4, 2, QStringLiteral("Chương Sekhiya"), QStringLiteral("Sekhiyakaṇḍaṃ"), QStringLiteral("Sekhiyakaṇḍaṃ")},
        {5, 1, QStringLiteral("Phân tích giới tỳ khưu ni"), QStringLiteral("Bhikkhunīvibhaṅgo"),
         QStringLiteral("Bhikkhunīvibhaṅga")},
        {6, 5, QStringLiteral("Chương Pācittiya"), QStringLiteral("Pācittiyakaṇḍaṃ"), QStringLiteral("Pācittiyakaṇḍaṃ")},
    };
    // Shared by the first three units, whose paragraphs run 1 to 13, 14 to 26 and 27 to 39. Moving
    // or resizing one of them renumbers those after it.
    int number = 1;
    const QStringList vietnameseHead = {QStringLiteral("<p style=\"font-size:120%\"><b>PHÂN TÍCH GIỚI TỲ KHƯU</b></p>"),
                                        QStringLiteral("<p style=\"font-size:120%\"><b>1. PHẨM NÓI DỐI:</b></p>")};
    corpus.units << unit(3, Musavada, 1, QStringLiteral("Musāvādavaggo"), QStringLiteral("Phẩm nói dối"),
                         {QStringLiteral("<p style=\"font-size:150%\"><b>5. Pācittiyakaṇḍaṃ</b></p>"),
                          QStringLiteral("<p style=\"font-size:120%\"><b>1. Musāvādavaggo</b></p>")},
                         vietnameseHead, rules(10, number, true, false, 1));
    corpus.units << unit(3, Bhutagama, 2, QStringLiteral("Bhūtagāmavaggo"), QStringLiteral("Phẩm thảo mộc"),
                         {QStringLiteral("<p style=\"font-size:150%\"><b>2. Bhūtagāmavaggo</b></p>")},
                         {QStringLiteral("<p style=\"font-size:120%\"><b>2. PHẨM THẢO MỘC:</b></p>")},
                         rules(10, number, true, false, 1));
    corpus.units << unit(4, Sekhiya, 3, QStringLiteral("Parimaṇḍalavaggo"), QStringLiteral("Phẩm tròn đều"),
                         {QStringLiteral("<p style=\"font-size:150%\"><b>7. Sekhiyakaṇḍaṃ</b></p>"),
                          QStringLiteral("<p style=\"font-size:120%\"><b>1. Parimaṇḍalavaggo</b></p>")},
                         {QStringLiteral("<p style=\"font-size:120%\"><b>CHƯƠNG SEKHIYA:</b></p>")},
                         rules(10, number, false, true, 1));
    // A counter of its own, so the nuns' paragraphs start at 1 again and repeat numbers of the
    // first unit. Five rules use 1 to 6, the extra one coming at index 2.
    int nunsNumber = 1;
    corpus.units << unit(6, Nuns, 4, QStringLiteral("Lasuṇavaggo"), QStringLiteral("Phẩm tỏi"),
                         {QStringLiteral("<p style=\"font-size:150%\"><b>4. Pācittiyakaṇḍaṃ (bhikkhunīvibhaṅgo)</b></p>")},
                         {QStringLiteral("<p style=\"font-size:120%\"><b>1. PHẨM TỎI:</b></p>")},
                         rules(5, nunsNumber, true, false, 1));
    return corpus;
}

// The tree as the window reads it from the tree query.
inline CanonIndex index(const CanonCorpus &corpus)
{
    // Headings go in first, so a unit's parent stands before it in the list. Headings get number
    // 0, and a unit repeats its Pali name in the place where a heading has its English one.
    QList<CanonEntry> entries;
    for (const CanonHeading &heading : corpus.headings)
        entries.append({true, heading.id, heading.parentId, 0, heading.nameVie, heading.namePal, heading.nameEng});
    for (const CanonUnit &unit : corpus.units)
        entries.append({false, unit.id, unit.headingId, unit.number, unit.nameVie, unit.namePal, unit.namePal});
    return CanonIndex(entries);
}

inline QByteArray text(const CanonCorpus &corpus, int id, ContentLanguage layout)
{
    // An id that no unit has, a heading's id included, ends in an empty array, as does a layout
    // other than these three.
    for (const CanonUnit &unit : corpus.units) {
        if (unit.id != id)
            continue;
        switch (layout) {
        case ContentLanguage::Pali:
            return unit.contentPal;
        case ContentLanguage::Vietnamese:
            return unit.contentVie;
        case ContentLanguage::PaliVietnamese:
            return unit.contentPalVie;
        default:
            return {};
        }
    }
    return {};
}

} // namespace RuleCorpus
