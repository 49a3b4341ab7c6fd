/*
 * Runs a small script in the shown page that measures and sets the scroll position, and keeps the
 * last known position on this side. The page answers through console lines that reach onReport by
 * way of HtmlPage::reported. Each placement made by showAt takes a new generation number, which
 * the page repeats in its reports, so that a late report about replaced content is recognised and
 * dropped. confirm reuses the number and place already stored, so it belongs after showAt. Reading
 * the selection is a separate path that shares only the view.
 */
#include "PanePlace.h"

#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString PlaceScriptName = QStringLiteral("kelmora-pane-place");
// place.report in the script spells the same word after a prefix of its own; what reaches onReport
// has to begin here, so the two must change together.
const QString PlaceReport = QStringLiteral("place:");

// The paragraph at the top is the first (in document order) whose bottom is
// below the top edge; a page not scrolled at all is at its top. Reports come
// from the frame after a scroll, at most one a frame (timers do not run with
// the page's scripts off; frame callbacks and events do).
const char PlaceFunctions[] = R"JS(
(function () {
    if (window.kelmoraPlace)
        return;
    var place = {generation: 0, pending: false};
    var paragraphs = function () { return document.getElementsByTagName('p'); };
    place.top = function () {
        if (window.scrollY <= 0)
            return [0, 0];
        var all = paragraphs();
        for (var i = 0; i < all.length; ++i) {
            var box = all[i].getBoundingClientRect();
            if (box.height > 0 && box.bottom > 2)
                return [i, box.top < 0 ? Math.min(1, -box.top / box.height) : 0];
        }
        return [0, 0];
    };
    place.report = function () {
        var top = place.top();
        console.log('kelmora-report:place:' + place.generation + ':' + top[0] + ':' + top[1].toFixed(4));
    };
    place.schedule = function () {
        if (place.pending)
            return;
        place.pending = true;
        requestAnimationFrame(function () {
            place.pending = false;
            place.report();
        });
    };
    place.show = function (generation, index, offset) {
        place.generation = generation;
        var target = paragraphs()[index];
        if (!target || (index === 0 && offset === 0)) {
            window.scrollTo(0, 0);
        } else {
            var box = target.getBoundingClientRect();
            window.scrollTo(0, window.scrollY + box.top + offset * box.height);
        }
        place.report();
    };
    place.confirm = function (generation, index, offset) {
        if (place.generation !== generation)
            place.show(generation, index, offset);
    };
    window.addEventListener('scroll', place.schedule, {passive: true});
    window.addEventListener('resize', place.schedule);
    window.kelmoraPlace = place;
})();
)JS";

// The selected text and markup, and the first and last paragraph that hold
// some of the selected text (not merely the point where it ends).
const char SelectionScript[] = R"JS(
(function () {
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.toString() === '')
        return null;
    var holder = document.createElement('div');
    for (var i = 0; i < selection.rangeCount; ++i)
        holder.appendChild(selection.getRangeAt(i).cloneContents());
    var range = selection.getRangeAt(0);
    var all = document.getElementsByTagName('p'), first = -1, last = -1;
    for (var k = 0; k < all.length; ++k) {
        if (!range.intersectsNode(all[k]))
            continue;
        var inside = document.createRange();
        inside.selectNodeContents(all[k]);
        if (range.compareBoundaryPoints(Range.START_TO_START, inside) > 0)
            inside.setStart(range.startContainer, range.startOffset);
        if (range.compareBoundaryPoints(Range.END_TO_END, inside) < 0)
            inside.setEnd(range.endContainer, range.endOffset);
        if (inside.toString().trim() === '')
            continue;
        if (first < 0)
            first = k;
        last = k;
    }
    return [selection.toString(), holder.innerHTML, first, last];
})()
)JS";

// The offset is written in fixed notation with a decimal point, as a script needs it: "show", 3
// and {12, 0.25} give kelmoraPlace.show(3, 12, 0.2500).
QString showCall(const char *function, int generation, TextPosition at)
{
    return QStringLiteral("kelmoraPlace.%1(%2, %3, %4)")
        .arg(QLatin1String(function))
        .arg(generation)
        .arg(at.paragraph)
        .arg(at.offset, 0, 'f', 4);
}

} // namespace

PanePlace::PanePlace(HtmlView &view) : m_view(&view)
{
    QWebEngineScript script;
    // The script runs once the document's elements exist. Its world keeps kelmoraPlace apart from
    // the page's own scripts, and every runJavaScript call here must name the same world to find
    // it.
    script.setName(PlaceScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentReady);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(QString::fromLatin1(PlaceFunctions));
    view.htmlPage()->scripts().insert(script);
    connect(view.htmlPage(), &HtmlPage::reported, this, &PanePlace::onReport);
}

// The functions go in front of the call so that the statement also works in a page that has not
// run them; where they exist already, they return at once. The place is stored before the page has
// moved, so current() answers with it immediately.
QString PanePlace::showAt(TextPosition at)
{
    m_current = at;
    return QString::fromLatin1(PlaceFunctions) + showCall("show", ++m_generation, at);
}

// The generation is not raised here. A freshly loaded page stands at 0 while showAt counts from 1,
// so it is moved; a page that already carries the number is left where the reader has scrolled.
void PanePlace::confirm()
{
    if (m_view)
        m_view->htmlPage()->runJavaScript(QString::fromLatin1(PlaceFunctions)
                                              + showCall("confirm", m_generation, m_current),
                                          QWebEngineScript::ApplicationWorld);
}

// Counts as a new placement, so reports sent before the move no longer match. Without a view,
// neither the place nor the generation changes.
void PanePlace::moveTo(TextPosition at)
{
    if (m_view)
        m_view->htmlPage()->runJavaScript(showAt(at), QWebEngineScript::ApplicationWorld);
}

void PanePlace::onReport(const QString &report)
{
    if (!report.startsWith(PlaceReport))
        return;
    // "place:3:12:0.2500" leaves three parts: generation 3, paragraph 12, offset 0.25.
    const QStringList parts = report.mid(PlaceReport.size()).split(QLatin1Char(':'));
    if (parts.size() != 3 || parts.at(0).toInt() != m_generation)
        return;
    bool paragraphOk = false;
    bool offsetOk = false;
    const TextPosition at{parts.at(1).toInt(&paragraphOk), parts.at(2).toDouble(&offsetOk)};
    if (!paragraphOk || !offsetOk || at.paragraph < 0 || at == m_current)
        return;
    // Stored before the signal, so that a receiver calling current() gets the new place. A report
    // that repeats the known place has already returned above, without a signal.
    m_current = at;
    emit moved();
}

void PanePlace::readSelection(std::function<void(const std::optional<Selection> &)> answer)
{
    // Here the answer is given before this method returns, otherwise later from the page's
    // callback; callers must cope with both.
    if (!m_view || !m_view->isDocumentComplete()) {
        answer(std::nullopt);
        return;
    }
    // The callback can outlive this object, in which case the answer is not called at all.
    const QPointer<PanePlace> self(this);
    m_view->htmlPage()->runJavaScript(QString::fromLatin1(SelectionScript), QWebEngineScript::ApplicationWorld,
                                      [self, answer](const QVariant &value) {
                                          if (!self)
                                              return;
                                          // With nothing selected the script returns null, which
                                          // becomes an empty list and so an empty answer.
                                          const QVariantList parts = value.toList();
                                          if (parts.size() != 4) {
                                              answer(std::nullopt);
                                              return;
                                          }
                                          answer(Selection{parts.at(0).toString(), parts.at(1).toString(),
                                                           parts.at(2).toInt(), parts.at(3).toInt()});
                                      });
}
