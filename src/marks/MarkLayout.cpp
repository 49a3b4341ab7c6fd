/*
 * Translates a mark's layout between its stored code, its name in a marks file and its caption,
 * and works out a layout for marks that have none recorded. That last search compares the passage
 * with the unit's text in one layout after another, both brought to the same comparable form
 * first.
 */
#include "MarkLayout.h"

#include "MarksTexts.h"
#include "PassageText.h"

namespace MarkLayout {

const QVector<ContentLanguage> &All()
{
    static const QVector<ContentLanguage> layouts{ContentLanguage::Pali, ContentLanguage::Vietnamese,
                                                  ContentLanguage::PaliVietnamese, ContentLanguage::English};
    return layouts;
}

std::optional<ContentLanguage> OfCode(int code)
{
    // The code is looked up in the table before it is handed on, so a caller never gets a layout
    // without a row.
    if (!RowOf(ContentLanguageOf(code)))
        return std::nullopt;
    return ContentLanguageOf(code);
}

QString FileName(ContentLanguage layout)
{
    switch (layout) {
    case ContentLanguage::Pali: return QStringLiteral("pali");
    case ContentLanguage::Vietnamese: return QStringLiteral("vietnamese");
    case ContentLanguage::English: return QStringLiteral("english");
    case ContentLanguage::PaliVietnamese: return QStringLiteral("bilingual");
    }
    return {};
}

std::optional<ContentLanguage> FromFileName(const QString &name)
{
    // Searches through FileName itself, so reading and writing cannot drift apart. The match is
    // exact, case included.
    for (const ContentLanguage layout : All()) {
        if (FileName(layout) == name)
            return layout;
    }
    return std::nullopt;
}

QString Caption(ContentLanguage layout, InterfaceLanguage language)
{
    switch (layout) {
    case ContentLanguage::Pali: return MarksTexts::PaliLayout.in(language);
    case ContentLanguage::Vietnamese: return MarksTexts::VietnameseLayout.in(language);
    case ContentLanguage::English: return MarksTexts::EnglishLayout.in(language);
    case ContentLanguage::PaliVietnamese: return MarksTexts::BilingualLayout.in(language);
    }
    return {};
}

ContentLanguage ForOlderMark(const QString &passageHtml, ContentLanguage shown,
                             const std::function<QString(ContentLanguage layout)> &unitText)
{
    const QString passage = PassageText::Comparable(PassageText::Of(passageHtml));
    // Empty text is contained in every text, so it would prove nothing about the layout.
    if (passage.isEmpty())
        return shown;
    // With Vietnamese shown the order is Vietnamese, Pali, bilingual, English. unitText is called
    // for one layout at a time and no further once the passage is found.
    QVector<ContentLanguage> order{shown};
    for (const ContentLanguage layout : All()) {
        if (layout != shown)
            order << layout;
    }
    for (const ContentLanguage layout : order) {
        if (PassageText::Comparable(PassageText::Of(unitText(layout))).contains(passage))
            return layout;
    }
    return shown;
}

} // namespace MarkLayout
