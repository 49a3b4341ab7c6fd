#include "DictionaryWindowLogic.h"

#include "DictionaryDM.h"
#include "shared/Functions.h"

#include <QStringList>
#include <QtCore/qnamespace.h>

#include <algorithm>
#include <array>

namespace {

constexpr int VietnameseInterface = 0;
constexpr int EnglishInterface = 1;

struct DirectionNames
{
    const char16_t *vietnamese;
    const char16_t *english;
};

// By direction code, 1 to 8.
constexpr std::array<DirectionNames, 8> DirectionNameTable{{
    {u"Anh-Việt", u"English-Vietnamese"},
    {u"Việt-Anh", u"Vietnamese-English"},
    {u"Pháp-Việt", u"French-Vietnamese"},
    {u"Việt-Pháp", u"Vietnamese-French"},
    {u"Pāli-Việt", u"Pāli-Vietnamese"},
    {u"Việt-Pāli", u"Vietnamese-Pāli"},
    {u"Anh-Pāli", u"English-Pāli"},
    {u"Pāli-Anh", u"Pāli-English"},
}};

QString directionName(int code, int interfaceLang)
{
    if (code < 1 || code > static_cast<int>(DirectionNameTable.size()))
        return QString();
    const DirectionNames &names = DirectionNameTable[code - 1];
    switch (interfaceLang) {
    case VietnameseInterface:
        return QString::fromUtf16(names.vietnamese);
    case EnglishInterface:
        return QString::fromUtf16(names.english);
    default:
        return QString();
    }
}

// The dictionaries the multi-dictionary entry adds, by the pair of the code.
std::optional<QString> addedDictionaries(int code, int interfaceLang)
{
    using namespace DirectionCode;
    if (code == EnglishVietnamese || code == VietnameseEnglish)
        return QStringLiteral("+ Pāli");
    if (interfaceLang != VietnameseInterface && interfaceLang != EnglishInterface)
        return std::nullopt;
    const bool vietnamese = interfaceLang == VietnameseInterface;
    if (code == PaliVietnamese || code == VietnamesePali)
        return vietnamese ? QStringLiteral("+ Anh") : QStringLiteral("+ English");
    if (code == EnglishPali || code == PaliEnglish)
        return vietnamese ? QStringLiteral("+ Việt") : QStringLiteral("+ Vietnamese");
    return std::nullopt;
}

} // namespace

namespace DirectionCode {

bool isSelectable(int code)
{
    switch (code) {
    case EnglishVietnamese:
    case VietnameseEnglish:
    case FrenchVietnamese:
    case VietnameseFrench:
    case PaliVietnamese:
    case VietnamesePali:
    case EnglishPali:
    case PaliEnglish:
        return true;
    default:
        return false;
    }
}

bool hasVietnameseSource(int code)
{
    return code == VietnameseEnglish || code == VietnameseFrench || code == VietnamesePali;
}

} // namespace DirectionCode

DirectionCaptions DirectionCaption(int code, int interfaceLang, bool multiDictionary)
{
    DirectionCaptions captions;
    if (!multiDictionary) {
        if (interfaceLang == VietnameseInterface)
            captions.multiDictionarySwitch = QStringLiteral("Hiển thị nhiều từ điển");
        else if (interfaceLang == EnglishInterface)
            captions.multiDictionarySwitch = QStringLiteral("Multi Dictionary");
    }
    captions.direction = directionName(code, interfaceLang);
    if (multiDictionary)
        captions.multiDictionarySwitch = addedDictionaries(code, interfaceLang);
    return captions;
}

WordListFilter WordListFilter::fromTyped(const QString &typed)
{
    WordListFilter filter{DictionaryStatements::searchText(typed), QString()};
    if (filter.isActive())
        filter.searchTextMixer = DictionaryStatements::searchTextMixer(typed);
    return filter;
}

void RememberedSearchTexts::RememberSearchText(int typeDict, const QString &text)
{
    using namespace DirectionCode;
    switch (typeDict) {
    case EnglishVietnamese:
        vSTextEV = text;
        break;
    case VietnameseEnglish:
        vSTextVE = text;
        break;
    case FrenchVietnamese:
        vSTextFV = text;
        break;
    case VietnameseFrench:
        vSTextVF = text;
        break;
    default:
        break;
    }
}

QString RememberedSearchTexts::textForCommand(int code) const
{
    using namespace DirectionCode;
    switch (code) {
    case EnglishVietnamese:
    case EnglishPali:
    case PaliEnglish:
        return vSTextEV;
    case VietnameseEnglish:
        return vSTextVE;
    case FrenchVietnamese:
        return vSTextFV;
    case VietnameseFrench:
        return vSTextVF;
    case PaliVietnamese:
        return vSTextPV;
    case VietnamesePali:
        return vSTextVP;
    default:
        return QString();
    }
}

bool TypingPause::tick()
{
    vDeltaT += TickMs;
    if (vDeltaT > CycleTopMs)
        vDeltaT = CycleRestartMs;
    return vDeltaT == SearchAtMs;
}

SearchBoxKey ClassifySearchBoxKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
    case Qt::Key_Space:
    case Qt::Key_Delete:
        return SearchBoxKey::Edit;
    case Qt::Key_Down:
        return SearchBoxKey::NextRow;
    case Qt::Key_Up:
        return SearchBoxKey::PreviousRow;
    case Qt::Key_PageDown:
        return SearchBoxKey::PageForward;
    case Qt::Key_PageUp:
        return SearchBoxKey::PageBack;
    default:
        break;
    }
    // Qt codes a character key by its character; the named keys lie above.
    const bool characterKey = qtKey > Qt::Key_Space && qtKey < Qt::Key_Escape;
    return characterKey ? SearchBoxKey::Edit : SearchBoxKey::Ignored;
}

std::optional<LookupSwitch> ResolveLookupPair(int typeDict, const QString &word,
                                              const std::function<bool(int, const QString &)> &checkWord)
{
    using namespace DirectionCode;
    const auto firstFound = [&](int first, int second) -> std::optional<LookupSwitch> {
        const QString upper = word.toUpper();
        for (const int code : {first, second}) {
            if (checkWord(code, upper))
                return LookupSwitch{code, word};
        }
        return std::nullopt;
    };
    switch (typeDict) {
    case EnglishVietnamese:
    case VietnameseEnglish:
        if (checkWord(EnglishVietnamese, LowerAsciiLetters(word)))
            return LookupSwitch{EnglishVietnamese, word};
        // An English plural is looked up by its singular, without a further test.
        if (!word.isEmpty() && word.back().toLower() == QLatin1Char('s'))
            return LookupSwitch{EnglishVietnamese, word.chopped(1)};
        if (checkWord(VietnameseEnglish, word.toUpper()))
            return LookupSwitch{VietnameseEnglish, word};
        return std::nullopt;
    case FrenchVietnamese:
    case VietnameseFrench:
        return firstFound(FrenchVietnamese, VietnameseFrench);
    case PaliVietnamese:
    case VietnamesePali:
        return firstFound(PaliVietnamese, VietnamesePali);
    case EnglishPali:
    case PaliEnglish:
        return firstFound(EnglishPali, PaliEnglish);
    default:
        return std::nullopt;
    }
}

QPoint PlaceBeside(const QRect &word, const QSize &frame, const QRect &available)
{
    constexpr int Gap = 12;
    const auto clampY = [&](int y) {
        return std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    };
    const auto clampX = [&](int x) {
        return std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    };
    const int top = clampY(word.center().y() - frame.height() / 2);
    if (word.right() + Gap + frame.width() <= available.right() + 1)
        return {word.right() + Gap, top};
    if (word.left() - Gap - frame.width() >= available.left())
        return {word.left() - Gap - frame.width(), top};
    const int left = clampX(word.center().x() - frame.width() / 2);
    if (word.bottom() + Gap + frame.height() <= available.bottom() + 1)
        return {left, word.bottom() + Gap};
    return {left, std::max(available.top(), word.top() - Gap - frame.height())};
}

QString LookedUpCaption(const LookedUp &lookedUp, int interfaceLang)
{
    const bool english = interfaceLang == 1;
    if (lookedUp.text.isEmpty())
        return english ? QStringLiteral("No dictionary holds “%1”.").arg(lookedUp.clicked)
                       : QStringLiteral("Không từ điển nào có «%1».").arg(lookedUp.clicked);
    if (!lookedUp.wholeRun)
        return english ? QStringLiteral("Looked up “%1”: no longer word around it is in the dictionaries.").arg(lookedUp.text)
                       : QStringLiteral("Đã tra «%1»: các từ điển không có từ dài hơn quanh nó.").arg(lookedUp.text);
    return english ? QStringLiteral("Looked up “%1”.").arg(lookedUp.text)
                   : QStringLiteral("Đã tra «%1».").arg(lookedUp.text);
}
