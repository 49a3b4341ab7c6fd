#pragma once

#include "CanonIndex.h"
#include "Citation.h"
#include "GoTo.h"
#include "PlaceStore.h"
#include "ReadingHistory.h"
#include "TextParagraphs.h"

#include <functional>
#include <memory>
#include <optional>

// What the reading pane knows of where the reader is and has been: the unit
// and layout it shows with that text's paragraphs, the place in every unit
// (kept for the next run), the history of unit switches, and what a typed
// reference or a copied passage points at. The window asks it where to put
// each text it shows and tells it where the reader scrolls; no widgets here.
class ReadingPlaces
{
public:
    // The stored text of a unit in a layout (content language code); empty when there is none.
    using TextSource = std::function<QByteArray(int unit, ContentLanguage layout)>;

    ReadingPlaces(TextSource texts, PlaceStore store, ReadingHistory history);
    ~ReadingPlaces();

    void setCanon(CanonIndex canon);
    const CanonIndex &canon() const { return m_canon; }

    // How the next showing of a unit is to place it.
    struct Request
    {
        enum class Kind { Resume, Top, Anchor, Place };
        Kind kind = Kind::Resume;
        int unit = 0;
        GoToAnchor anchor;    // Anchor
        ReadingPlace place;   // Place: a place of the history
    };
    void request(const Request &request) { m_request = request; }
    void dropRequest() { m_request.reset(); }

    // A text is being shown: unit 0 for none (a heading). now is where the
    // pane was in what it showed up to here. Returns where to put the text:
    // as requested; for the unit shown already (another layout, a new
    // margin), the same stretch of text; for another unit, where the reader
    // left it. A switch to another unit is a step of the history.
    TextPosition show(int unit, ContentLanguage layout, const TextParagraphs &text, TextPosition now);
    // Where to move in the unit shown for a request about it (a history
    // step back into it, a reference in it); none when the request is about another unit.
    std::optional<TextPosition> moveWithin(const Request &request, TextPosition now);
    // The reader scrolled.
    void moved(TextPosition now);

    int shownUnit() const { return m_shown.unit; }
    ContentLanguage shownLayout() const { return m_shown.layout; }
    const TextParagraphs &shownText() const { return m_shown.text; }
    std::optional<ReadingPlace> shownPlace(TextPosition now) const;

    // The place `steps` away in the history, as a request; none when there is none.
    std::optional<Request> historyStep(int steps, TextPosition now);
    const ReadingHistory &history() const { return m_history; }
    PlaceStore &store() { return m_store; }

    QList<GoToTarget> suggestions(const QString &typed, InterfaceLanguage interfaceLang);
    // One step of reading the rules' chapters ahead of time; false when there is nothing left.
    bool readAhead();
    static Request requestFor(const GoToTarget &target);

    // The source line of paragraphs first..last of the text shown. Titles are
    // Pali or Vietnamese as the tree shows them.
    CitationSource sourceOf(int first, int last, bool paliTitles);
    // "Phẩm đức vua — §494", "Phẩm đức vua — đoạn 13" for the menus.
    QString caption(const ReadingPlace &place, bool paliTitles, InterfaceLanguage interfaceLang) const;

private:
    struct Shown
    {
        int unit = 0;
        ContentLanguage layout = ContentLanguage::Vietnamese;
        TextParagraphs text;
    };
    TextPosition positionOf(const Request &request, ContentLanguage layout, const TextParagraphs &text);
    TextPosition translated(TextPosition at, ContentLanguage fromLayout, int unit, ContentLanguage toLayout, const TextParagraphs &toText);
    const ParallelRows &rowsOf(int unit);
    GoToFinder &finder();

    TextSource m_texts;
    PlaceStore m_store;
    ReadingHistory m_history;
    CanonIndex m_canon;
    std::unique_ptr<RuleBook> m_rules;
    std::unique_ptr<GoToFinder> m_finder;
    std::optional<Request> m_request;
    Shown m_shown;
    bool m_started = false;
    struct UnitRows
    {
        int unit = 0;
        ParallelRows rows;
    };
    std::optional<UnitRows> m_rows;
    // The paragraph numbers of the unit last asked about (the Pali text's).
    struct UnitNumbers
    {
        int unit = 0;
        QList<int> numbers;
    };
    std::optional<UnitNumbers> m_numbers;
};
