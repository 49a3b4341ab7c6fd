#include "MainWindow.h"

#include "canon/VinayaDM.h"

#include "marks/MarksHost.h"
#include "search/SearchSutasHost.h"
#include "webview/HtmlView.h"

SearchSutasHost TfrmMain::searchHost()
{
    SearchSutasHost host;
    host.setFindText = [this](const QString &text, bool ignoreDiacritics) {
        vFindSuttaStr = text;
        vFindSuttaOptions.ignoreDiacritics = ignoreDiacritics;
        // A blank search takes the last one's highlights off the page.
        if (text.isEmpty())
            ebContent->highlighter().clear(HighlightLayer::Search);
    };
    host.locateUnit = [this](int idVic) { LocateVinayaAtTop(idVic); };
    host.highlight = [this](const QString &text, bool ignoreDiacritics) {
        // Highlighting is optional: a failure leaves the page as loaded.
        try {
            MatchOptions options;
            options.ignoreDiacritics = ignoreDiacritics;
            ebContent->highlighter().highlight(HighlightLayer::Search, text,
                                               HighlightStyle::Background(QStringLiteral("Yellow")), options);
        } catch (...) {
        }
    };
    host.shownUnit = [this] { return CurrentTreeIdVic(); };
    host.hitCount = [this] { return ebContent->highlighter().hitCount(HighlightLayer::Search); };
    host.showHit = [this](int hit) { ebContent->highlighter().scrollToHit(HighlightLayer::Search, hit); };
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
    host.unitText = [this](int idVic, ContentLanguage layout) { return QString::fromUtf8(UnitText(idVic, layout)); };
    return host;
}
