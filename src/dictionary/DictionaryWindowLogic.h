#pragma once

#include "shared/InterfaceLanguage.h"

#include <QString>
#include <QPoint>
#include <QRect>
#include <QStringList>

#include <functional>
#include <optional>

// The dictionary window's decisions, kept apart from its widgets.
namespace DirectionCode {

constexpr int None = 0;
constexpr int EnglishVietnamese = 1;
constexpr int VietnameseEnglish = 2;
constexpr int FrenchVietnamese = 3;
constexpr int VietnameseFrench = 4;
constexpr int PaliVietnamese = 5;
constexpr int VietnamesePali = 6;
constexpr int EnglishPali = 7;
constexpr int PaliEnglish = 8;

// The directions a direction command or a lookup can open.
bool isSelectable(int code);
// Vietnamese-English, Vietnamese-French and Vietnamese-Pali.
bool hasVietnameseSource(int code);

} // namespace DirectionCode

// What DirectionCaption gives: the direction's caption for the submenu, and the
// multi-dictionary switch's new caption when it changes.
struct DirectionCaptions
{
    QString direction;
    std::optional<QString> multiDictionarySwitch;
};

DirectionCaptions DirectionCaption(int code, InterfaceLanguage language, bool multiDictionary);

// The word-list filter values of a search box text; no filter for a blank text.
struct WordListFilter
{
    QString searchText;        // SEARCHTEXT
    QString searchTextMixer;   // SEARCHTEXT_MIXER

    static WordListFilter fromTyped(const QString &typed);
    bool isActive() const { return !searchText.isEmpty(); }
};

// The search box texts remembered per direction while the window is open.
class RememberedSearchTexts
{
public:
    // Stores the text in the slot of the direction being left; directions
    // without a slot store nothing.
    void RememberSearchText(int typeDict, const QString &text);
    // The text a direction command puts into the search box.
    QString textForCommand(int code) const;

    QString vSTextEV;
    QString vSTextVE;
    QString vSTextFV;
    QString vSTextVF;
    QString vSTextPV;
    QString vSTextVP;
};

// The pause after the last editing key: the search runs once, on the tenth
// 20 ms tick, and the count then cycles clear of that tick until the next key.
class TypingPause
{
public:
    static constexpr int TickMs = 20;

    void restart() { vDeltaT = 0; }
    // One tick; true when the search is due.
    bool tick();
    int elapsed() const { return vDeltaT; }

private:
    static constexpr int SearchAtMs = 200;
    static constexpr int CycleTopMs = 400;
    static constexpr int CycleRestartMs = 220;

    int vDeltaT = 0;
};

// What a key pressed in the search box does.
enum class SearchBoxKey { Ignored, Edit, NextRow, PreviousRow, PageForward, PageBack };

// By the key codes of Qt::Key: character keys, Backspace, Space and Delete edit.
SearchBoxKey ClassifySearchBoxKey(int qtKey);

// Rows a Page Up or Page Down moves the word list.
constexpr int WordListPageRows = 24;

// The outcome of testing a word against the dictionaries of the current pair.
struct LookupSwitch
{
    int code = DirectionCode::None;
    QString text;   // what the search box holds after the switch
};

// Decides where a looked-up word belongs: `checkWord(code, word)` runs the word
// check for one direction. No result means the direction stays as it is.
std::optional<LookupSwitch> ResolveLookupPair(int typeDict, const QString &word,
                                              const std::function<bool(int, const QString &)> &checkWord);

// Where a window of `frame` size goes so that it does not cover a word at
// `word` (both in screen coordinates): beside it on the right, else on the
// left, else below, else above, kept inside `available`.
QPoint PlaceBeside(const QRect &word, const QSize &frame, const QRect &available);

// What the window's caption line says of a look-up from the text: the text
// looked up, and when it had to fall back to the clicked word alone, that no
// longer word around it is a headword; or that nothing holds the word.
struct LookedUp
{
    QString clicked;
    QString text;            // looked up; empty when no dictionary holds the word
    bool wholeRun = true;
};

QString LookedUpCaption(const LookedUp &lookedUp, InterfaceLanguage language);
