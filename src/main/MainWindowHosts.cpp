/*
 * Paints search hits on the page shown in the reading pane, and builds the two bundles of
 * callbacks through which the search and marks windows act on the main window. The callbacks
 * capture the window itself, so they can be called only while it lives. What they answer, such as
 * the current unit or layout, is read at the moment of the call and not when the bundle is made.
 */
#include "MainWindow.h"

#include "canon/VinayaDM.h"
#include "marks/MarksHost.h"
#include "search/FoldedCanon.h"
#include "search/SearchSutasHost.h"
#include "webview/HtmlView.h"

namespace {

QList<HighlightItem> highlightItems(const QStringList &texts, const HighlightStyle &style)
{
    QList<HighlightItem> items;
    for (const QString &text : texts)
        items.append({text, style});
    return items;
}

} // namespace

void TfrmMain::highlightSearch(const QStringList &texts, bool ignoreDiacritics, const HighlightStyle &style,
                               bool scroll, QObject *context, std::function<void(int)> hits)
{
    // Highlighting is a courtesy: the page stays as loaded when it fails.
    MatchOptions options;
    options.ignoreDiacritics = ignoreDiacritics;
    ebContent->highlighter().highlight(HighlightLayer::Search, highlightItems(texts, style), options, context,
                                       std::move(hits));
    // The emptiness test must stay, because first() on an empty list is undefined.
    if (scroll && !texts.isEmpty())
        ebContent->highlighter().scrollToText(texts.first(), options);
}

SearchSutasHost TfrmMain::searchHost()
{
    SearchSutasHost host;
    // A new text is only stored here and leaves the page as it is; an empty one acts on the page
    // at once.
    host.setFindText = [this](const SearchHighlight &highlight) {
        vFindSuttaStr = highlight.text;
        vFindSuttaOptions.ignoreDiacritics = highlight.ignoreDiacritics;
        vFindSuttaHits = highlight.hitTextsIn;
        // A blank search takes the last one's highlights off the page.
        if (highlight.text.isEmpty())
            ebContent->highlighter().clear(HighlightLayer::Search);
    };
    host.locateUnit = [this](int idVic) { LocateVinayaAtTop(idVic); };
    // The texts are taken for the unit current in the tree, so locateUnit has to come first when
    // the hit lies elsewhere. The page does not scroll here; showHit does that.
    host.highlight = [this](const SearchHighlight &highlight, QObject *context, SearchSutasHost::Hits hits) {
        highlightSearch(highlight.textsIn(CurrentTreeIdVic()), highlight.ignoreDiacritics,
                        HighlightStyle::Background(QStringLiteral("Yellow")), false, context, std::move(hits));
    };
    host.shownUnit = [this] { return CurrentTreeIdVic(); };
    host.hitCount = [this](QObject *context, std::function<void(int)> count) {
        ebContent->highlighter().hitCount(HighlightLayer::Search, context, std::move(count));
    };
    host.showHit = [this](int hit) { ebContent->highlighter().scrollToHit(HighlightLayer::Search, hit); };
    host.chosenInTree = [this] { return CurrentTreeChoice(); };
    // Readiness is asked at each call, so a host made before the dictionary is ready gives its
    // terms later on.
    host.paliEquivalents = [this](const QString &term) {
        return isDictionaryReady() ? paliEquivalents(term) : QStringList();
    };
    // Made on the first request only; later hosts share the same object.
    if (!m_searchCanon)
        m_searchCanon = std::make_shared<FoldedCanon>(CanonSource::Of(*m_canon.dbVinaya));
    host.canon = m_searchCanon;
    return host;
}

MarksHost TfrmMain::marksHost()
{
    MarksHost host;
    host.window = this;
    host.readingPane = ebContent;
    host.windows = &m_windows;
    host.shownUnit = [this] { return CurrentTreeIdVic(); };
    host.locateUnit = [this](int idVic) { LocateVinayaAtTop(idVic); };
    host.shownLayout = [this] { return ContentLanguageOf(m_canon.vLanguageSutta); };
    host.showUnitInLayout = [this](int idVic, ContentLanguage layout) { ShowUnitInLayout(idVic, layout); };
    // Both a missing text and an unreadable one arrive as an empty string.
    host.unitText = [this](int idVic, ContentLanguage layout) { return QString::fromUtf8(UnitText(idVic, layout)); };
    return host;
}
