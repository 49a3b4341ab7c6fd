/*
 * Turns direction codes, typed text, key codes, timer ticks and screen rectangles into plain
 * values for the caller to apply, touching no widget itself. The direction code is the common
 * thread: it picks the captions, the remembered search text and the dictionaries a word is tested
 * against. State lives only in RememberedSearchTexts and TypingPause; the other functions work
 * from their arguments, and the word test comes in as a callback. On a change of direction, the
 * text being left has to be stored before the new one is read, because several directions can
 * share one slot.
 */
#include "DictionaryWindowLogic.h"

#include "DictionaryDM.h"
#include "DictionaryTexts.h"
#include "shared/Functions.h"

#include <QStringList>
#include <QtCore/qnamespace.h>

#include <algorithm>
#include <iterator>

namespace {

QString directionName(int code, InterfaceLanguage language)
{
    // Codes count from 1 and the table from 0, so code 1 reads entry 0; None and codes past the
    // table give an empty name.
    if (code < 1 || code > static_cast<int>(std::size(DictionaryTexts::DirectionNames)))
        return QString();
    return DictionaryTexts::DirectionNames[code - 1].in(language);
}

// The dictionaries the multi-dictionary entry adds, by the pair of the code.
std::optional<QString> addedDictionaries(int code, InterfaceLanguage language)
{
    using namespace DirectionCode;
    if (code == EnglishVietnamese || code == VietnameseEnglish)
        return DictionaryTexts::AddsPali.in(language);
    if (code == PaliVietnamese || code == VietnamesePali)
        return DictionaryTexts::AddsEnglish.in(language);
    if (code == EnglishPali || code == PaliEnglish)
        return DictionaryTexts::AddsVietnamese.in(language);
    // The French pair and unknown codes add nothing, which leaves the switch's caption unchanged.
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

DirectionCaptions DirectionCaption(int code, InterfaceLanguage language, bool multiDictionary)
{
    DirectionCaptions captions;
    captions.direction = directionName(code, language);
    // With the switch off, the plain caption is always supplied, so an earlier "adds" caption is
    // replaced whatever the direction.
    captions.multiDictionarySwitch =
        multiDictionary ? addedDictionaries(code, language) : DictionaryTexts::MultiDictionary.in(language);
    return captions;
}

WordListFilter WordListFilter::fromTyped(const QString &typed)
{
    WordListFilter filter{DictionaryStatements::searchText(typed), QString()};
    // The mixer value is built only for an active filter; otherwise both values stay empty.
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
    // Both English-Pali directions read the English-Vietnamese slot, so a word stored there
    // carries over to them.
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
    // After 400 the next tick makes 420, which drops to 220, so 200 is not met again before
    // restart(). The equality test needs SearchAtMs to be a multiple of TickMs.
    if (vDeltaT > CycleTopMs)
        vDeltaT = CycleRestartMs;
    return vDeltaT == SearchAtMs;
}

SearchBoxKey ClassifySearchBoxKey(int qtKey)
{
    switch (qtKey) {
    // Backspace and Delete are named keys, above the character range tested below, so they must be
    // listed here.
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

// The order of the tests is fixed by the pair, not by the direction now open: from
// VietnameseEnglish, a word the English check accepts still switches to EnglishVietnamese. The
// result keeps the word's own letter case; only the tested copy is converted.
std::optional<LookupSwitch> ResolveLookupPair(int typeDict, const QString &word,
                                              const std::function<bool(int, const QString &)> &checkWord)
{
    using namespace DirectionCode;
    // Tests the upper-cased word in the first direction, and in the second only if the first
    // fails.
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
        // Reached only by words not ending in s: "cats", when the English check fails, has already
        // returned as "cat".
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
    // QRect's right() and bottom() are the last pixel inside, hence the + 1 wherever an edge is
    // compared with a width or height.
    constexpr int Gap = 12;
    const auto clampY = [&](int y) {
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow; a frame taller than the available area sits at its top.
        return std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - frame.height()));
    };
    const auto clampX = [&](int x) {
        return std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - frame.width()));
    };
    const int top = clampY(word.center().y() - frame.height() / 2);
    // With x from 0 to 1919 available, a word from 1500 to 1600 and a frame 400 wide, the right
    // side needs 1600 + 12 + 400 = 2012, over 1920, so the frame goes left at 1500 - 12 - 400 =
    // 1088.
    if (word.right() + Gap + frame.width() <= available.right() + 1)
        return {word.right() + Gap, top};
    if (word.left() - Gap - frame.width() >= available.left())
        return {word.left() - Gap - frame.width(), top};
    const int left = clampX(word.center().x() - frame.width() / 2);
    if (word.bottom() + Gap + frame.height() <= available.bottom() + 1)
        return {left, word.bottom() + Gap};
    // If there is too little room above as well, the top edge wins and the frame may overlap the
    // word.
    return {left, std::max(available.top(), word.top() - Gap - frame.height())};
}

QString LookedUpCaption(const LookedUp &lookedUp, InterfaceLanguage language)
{
    // An empty text is decided first, so wholeRun counts only when something was looked up; this
    // caption names the clicked word instead.
    if (lookedUp.text.isEmpty())
        return DictionaryTexts::NoDictionaryHolds.in(language).arg(lookedUp.clicked);
    const Wording &caption = lookedUp.wholeRun ? DictionaryTexts::LookedUp : DictionaryTexts::LookedUpAlone;
    return caption.in(language).arg(lookedUp.text);
}
