/*
 * Works out where each text is to be placed and records where the reader was. A pending m_request
 * is used up by the next show(), and positionOf() turns it into a position; moveWithin() does the
 * same for a jump inside the unit shown, and moved() records a scroll. m_shown is the state these
 * calls measure against, so the place being left has to be read before m_shown is replaced.
 * Parallel rows, Pali numbers, the rule book and the finder are built when first needed and then
 * kept.
 */
#include "ReadingPlaces.h"

#include "MainTexts.h"

#include <algorithm>

ReadingPlaces::ReadingPlaces(TextSource texts, PlaceStore store, ReadingHistory history)
    : m_texts(std::move(texts))
    , m_store(std::move(store))
    , m_history(std::move(history))
{
}

ReadingPlaces::~ReadingPlaces() = default;

void ReadingPlaces::setCanon(CanonIndex canon)
{
    m_canon = std::move(canon);
    // The finder was built on the old rule book, so it is dropped before that one is destroyed;
    // finder() builds a new one on demand.
    m_finder.reset();
    // The callback captures this, so the rule book depends on this object staying at its address.
    m_rules = std::make_unique<RuleBook>(m_canon, [this](int unit) { return m_texts(unit, ContentLanguage::Pali); });
}

GoToFinder &ReadingPlaces::finder()
{
    // With no canon set yet, this builds a rule book over the default one. setCanon() takes its
    // argument by value, so passing m_canon hands over a copy.
    if (!m_rules)
        setCanon(m_canon);
    if (!m_finder)
        m_finder = std::make_unique<GoToFinder>(m_canon, *m_rules);
    return *m_finder;
}

const ParallelRows &ReadingPlaces::rowsOf(int unit)
{
    // One unit is kept at a time. A call for another unit replaces the rows, so a returned
    // reference holds only until then.
    if (!m_rows || m_rows->unit != unit)
        m_rows = UnitRows{unit, ParallelRows(TextParagraphs::parse(m_texts(unit, ContentLanguage::PaliVietnamese)))};
    return m_rows->rows;
}

TextPosition ReadingPlaces::translated(TextPosition at, ContentLanguage fromLayout, int unit, ContentLanguage toLayout,
                                       const TextParagraphs &toText)
{
    if (fromLayout == toLayout)
        return at;
    const ParallelRows &rows = rowsOf(unit);
    // Without bilingual rows, or with English on either side, the paragraph count of the layout
    // being left is needed too. In other cases it is passed as 0, which saves parsing that text.
    const bool byShare = rows.isEmpty() || fromLayout == ContentLanguage::English || toLayout == ContentLanguage::English;
    const int fromCount = byShare ? TextParagraphs::parse(m_texts(unit, fromLayout)).size() : 0;
    return rows.translate(at, fromLayout, toLayout, fromCount, toText.size());
}

TextPosition ReadingPlaces::positionOf(const Request &request, ContentLanguage layout, const TextParagraphs &text)
{
    switch (request.kind) {
    case Request::Kind::Top:
        return {};
    case Request::Kind::Resume:
        return m_store.place(request.unit, layout).value_or(TextPosition{});
    case Request::Kind::Anchor: {
        // The rows are fetched only to find a paragraph number in the Vietnamese text; other
        // anchors get an empty set, so the bilingual text need not be parsed for them.
        const bool needsRows = layout == ContentLanguage::Vietnamese && request.anchor.kind == GoToAnchor::Kind::Paragraph;
        return {ParagraphOfAnchor(request.anchor, layout, text, needsRows ? rowsOf(request.unit) : ParallelRows()), 0};
    }
    case Request::Kind::Place:
        return translated(request.place.at, request.place.layout, request.unit, layout, text);
    }
    return {};
}

std::optional<ReadingPlace> ReadingPlaces::shownPlace(TextPosition now) const
{
    if (m_shown.unit <= 0)
        return std::nullopt;
    ReadingPlace place{m_shown.unit, m_shown.layout, now, 0};
    // In the bilingual layout only a paragraph of the Pali cell gets a number. An index out of
    // range yields a default paragraph with column -1, and so none.
    const bool paliSide = m_shown.layout == ContentLanguage::Pali
                          || (m_shown.layout == ContentLanguage::PaliVietnamese
                              && m_shown.text.paragraphs().value(now.paragraph).column == 0);
    if (paliSide)
        place.number = m_shown.text.numberInForce(now.paragraph);
    return place;
}

TextPosition ReadingPlaces::show(int unit, ContentLanguage layout, const TextParagraphs &text, TextPosition now)
{
    // Read while m_shown still describes the old text; the number in force comes from its
    // paragraphs.
    const std::optional<ReadingPlace> left = shownPlace(now);
    if (left)
        m_store.setPlace(left->unit, left->layout, left->at);
    // The request is cleared even when it names another unit, so it cannot take effect at some
    // later showing.
    std::optional<Request> request = std::exchange(m_request, std::nullopt);
    if (request && request->unit != unit)
        request.reset();
    TextPosition at;
    // A request comes first, then the stretch being read if only the layout or margin changed,
    // then the stored place. Going from paragraph 12 of the Vietnamese text to the Pali of the
    // same unit translates 12; going to another unit looks that unit up in the store. A heading
    // keeps the default position.
    if (request)
        at = positionOf(*request, layout, text);
    else if (left && left->unit == unit)
        at = translated(left->at, left->layout, unit, layout, text);
    else if (unit > 0)
        at = m_store.place(unit, layout).value_or(TextPosition{});
    // The unit is also 0 after a heading, so m_started is needed to tell the first text of the run
    // from a later one.
    const bool firstShow = m_shown.unit == 0 && !m_started;
    m_shown = Shown{std::max(unit, 0), layout, text};
    const std::optional<ReadingPlace> arrived = shownPlace(at);
    if (!arrived)
        return at;
    m_started = true;
    // A history step has already moved the current place; a visit here would drop the places ahead
    // of it.
    const bool historyStep = request && request->kind == Request::Kind::Place;
    if (left && left->unit != unit && !historyStep) {
        m_history.visit(*left, *arrived);
    } else if (firstShow) {
        // The run begins where the last one left off, or one step further.
        const std::optional<ReadingPlace> last = m_history.current();
        if (last && last->unit != unit)
            m_history.visit(*last, *arrived);
    }
    return at;
}

std::optional<TextPosition> ReadingPlaces::moveWithin(const Request &request, TextPosition now)
{
    if (m_shown.unit <= 0 || request.unit != m_shown.unit)
        return std::nullopt;
    const TextPosition at = positionOf(request, m_shown.layout, m_shown.text);
    const std::optional<ReadingPlace> left = shownPlace(now);
    // A jump inside the unit joins the history only if it changes the position and is not itself a
    // history step. The unit check above ensures that shownPlace(at) has a value.
    if (request.kind != Request::Kind::Place && left && !(left->at == at))
        m_history.visit(*left, *shownPlace(at));
    m_store.setPlace(m_shown.unit, m_shown.layout, at);
    return at;
}

void ReadingPlaces::moved(TextPosition now)
{
    if (m_shown.unit > 0)
        m_store.setPlace(m_shown.unit, m_shown.layout, now);
}

std::optional<ReadingPlaces::Request> ReadingPlaces::historyStep(int steps, TextPosition now)
{
    const std::optional<ReadingPlace> here = shownPlace(now);
    // Under a heading there is no place to keep, so the history's own current place is handed back
    // to it.
    const std::optional<ReadingPlace> current = here ? here : m_history.current();
    if (!current)
        return std::nullopt;
    const std::optional<ReadingPlace> place = m_history.go(steps, *current);
    if (!place)
        return std::nullopt;
    Request request;
    request.kind = Request::Kind::Place;
    request.unit = place->unit;
    request.place = *place;
    return request;
}

QList<GoToTarget> ReadingPlaces::suggestions(const QString &typed, InterfaceLanguage interfaceLang)
{
    GoToFinder::Context context;
    context.currentUnit = m_shown.unit;
    context.interfaceLang = interfaceLang;
    if (m_shown.unit > 0) {
        // The paragraph numbers are the Pali text's, whichever layout is shown.
        if (!m_numbers || m_numbers->unit != m_shown.unit)
            m_numbers = UnitNumbers{m_shown.unit, TextParagraphs::parse(m_texts(m_shown.unit, ContentLanguage::Pali)).numbers()};
        context.currentNumbers = m_numbers->numbers;
    }
    return finder().suggestions(typed, context);
}

bool ReadingPlaces::readAhead()
{
    // Called for its side effect: it makes sure m_rules exists before the next line uses it.
    finder();
    return m_rules->readNextChapter();
}

ReadingPlaces::Request ReadingPlaces::requestFor(const GoToTarget &target)
{
    Request request;
    request.unit = target.unit;
    request.anchor = target.anchor;
    request.kind = target.anchor.kind == GoToAnchor::Kind::Top ? Request::Kind::Top : Request::Kind::Anchor;
    return request;
}

CitationSource ReadingPlaces::sourceOf(int first, int last, bool paliTitles)
{
    CitationSource source;
    source.layout = m_shown.layout;
    for (const CanonEntry *entry : m_canon.path(m_shown.unit)) {
        const QString &title = paliTitles ? entry->titlePal : entry->titleVie;
        source.path.append(title.isEmpty() ? entry->titleVie : title);
    }
    // With no unit shown or no paragraph given, the source carries the layout and titles but no
    // numbers.
    if (m_shown.unit <= 0 || first < 0)
        return source;
    last = std::max(first, last);
    const ParallelRows &rows = rowsOf(m_shown.unit);
    if (rows.isEmpty() || m_shown.layout == ContentLanguage::Pali) {
        if (m_shown.layout == ContentLanguage::Pali || m_shown.layout == ContentLanguage::PaliVietnamese) {
            // Numbers in force of 0, 12, 12, 13 give first 12 and last 13: zeros before the first
            // number are passed over. A Vietnamese or English text without rows gets no numbers.
            for (int paragraph = first; paragraph <= last; ++paragraph) {
                const int number = m_shown.text.numberInForce(paragraph);
                if (number > 0 && source.firstNumber == 0)
                    source.firstNumber = number;
                source.lastNumber = std::max(source.lastNumber, number);
            }
        }
        return source;
    }
    const ParallelRows::NumberSpan span = rows.numbersOf(m_shown.layout, first, last);
    source.firstNumber = span.first;
    source.lastNumber = span.last;
    return source;
}

QString ReadingPlaces::caption(const ReadingPlace &place, bool paliTitles, InterfaceLanguage interfaceLang) const
{
    QString title;
    if (const CanonEntry *unit = m_canon.unit(place.unit))
        title = paliTitles && !unit->titlePal.isEmpty() ? unit->titlePal : unit->titleVie;
    // A unit missing from the canon, or one without a title, is shown by its id.
    if (title.isEmpty())
        title = QString::number(place.unit);
    QString where;
    if (place.number > 0)
        where = QStringLiteral("§%1").arg(place.number);
    else
        where = MainTexts::ParagraphOrdinal.arg(place.at.paragraph + 1).in(interfaceLang);
    return title + QStringLiteral(" — ") + where;
}
