/*
 * Connects the text search to one main window by filling the host's callbacks with lambdas. Some
 * act on the window's find settings and tree, the others on the Search highlight layer of its
 * page. The lambdas hold the window by reference, so neither the host nor a copy of it may be
 * called once the window is gone.
 */
#include "SearchSutasHost.h"

#include "HtmlView.h"
#include "main/MainWindow.h"

SearchSutasHost SearchSutasHost::ForMainWindow(TfrmMain &main)
{
    SearchSutasHost host;
    host.setFindText = [&main](const QString &text, bool ignoreDiacritics) {
        main.vFindSuttaStr = text;
        main.vFindSuttaOptions.ignoreDiacritics = ignoreDiacritics;
        // A blank search takes the last one's highlights off the page.
        if (text.isEmpty())
            main.ebContent->highlighter().clear(HighlightLayer::Search);
    };
    host.locateUnit = [&main](int idVic) { main.LocateVinaya(idVic); };
    host.highlight = [&main](const QString &text, bool ignoreDiacritics) {
        // Highlighting is optional: a failure leaves the page as loaded.
        try {
            MatchOptions options;
            options.ignoreDiacritics = ignoreDiacritics;
            main.ebContent->highlighter().highlight(HighlightLayer::Search, text,
                                                    HighlightStyle::Background(QStringLiteral("Yellow")), options);
        } catch (...) {
        }
    };
    host.shownUnit = [&main] { return main.CurrentTreeIdVic(); };
    // Counts the Search layer alone, the one highlight() fills and showHit scrolls through, so hit
    // numbers run from 0 to this count less one.
    host.hitCount = [&main] { return main.ebContent->highlighter().hitCount(HighlightLayer::Search); };
    host.showHit = [&main](int hit) { main.ebContent->highlighter().scrollToHit(HighlightLayer::Search, hit); };
    return host;
}
