#include "MarkLayout.h"

#include "PassageText.h"

namespace MarkLayout {

const QVector<int> &All()
{
    static const QVector<int> layouts{Pali, Vietnamese, Bilingual, English};
    return layouts;
}

bool IsLayout(int code)
{
    return All().contains(code);
}

QString FileName(int code)
{
    switch (code) {
    case Pali: return QStringLiteral("pali");
    case Vietnamese: return QStringLiteral("vietnamese");
    case English: return QStringLiteral("english");
    case Bilingual: return QStringLiteral("bilingual");
    }
    return {};
}

std::optional<int> FromFileName(const QString &name)
{
    for (const int code : All()) {
        if (FileName(code) == name)
            return code;
    }
    return std::nullopt;
}

QString Caption(int code, int interfaceLang)
{
    const bool english = interfaceLang == 1;
    switch (code) {
    case Pali: return QStringLiteral("Pāli");
    case Vietnamese: return english ? QStringLiteral("Vietnamese") : QStringLiteral("Việt");
    case English: return english ? QStringLiteral("English") : QStringLiteral("Anh");
    case Bilingual: return QStringLiteral("Pāli-Việt");
    }
    return {};
}

int ForOlderMark(const QString &passageHtml, int shownLayout, const std::function<QString(int layout)> &unitText)
{
    const QString passage = PassageText::Comparable(PassageText::Of(passageHtml));
    if (passage.isEmpty())
        return shownLayout;
    QVector<int> order{shownLayout};
    for (const int code : All()) {
        if (code != shownLayout)
            order << code;
    }
    for (const int code : order) {
        if (PassageText::Comparable(PassageText::Of(unitText(code))).contains(passage))
            return code;
    }
    return shownLayout;
}

} // namespace MarkLayout
