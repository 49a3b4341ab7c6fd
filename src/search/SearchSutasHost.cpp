#include "SearchSutasHost.h"

#include "HtmlView.h"
#include "main/MainWindow.h"

SearchSutasHost SearchSutasHost::ForMainWindow(TfrmMain &main)
{
    SearchSutasHost host;
    host.setFindText = [&main](const QString &text) {
        main.vFindSuttaStr = text;
        // A blank search takes the last one's highlights off the page.
        if (text.isEmpty())
            main.ebContent->highlighter().clear(HighlightLayer::Search);
    };
    host.locateUnit = [&main](int idVic) { main.LocateVinaya(idVic); };
    host.highlight = [&main](const QString &text) {
        // Highlighting is optional: a failure leaves the page as loaded.
        try {
            main.ebContent->searchAndHighlight(text, QStringLiteral("Yellow"));
        } catch (...) {
        }
    };
    return host;
}
