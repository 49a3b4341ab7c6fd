#include "InertPassage.h"

#include "webview/HtmlView.h"

#include <QWebEngineSettings>

namespace InertPassage {

namespace {

const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");

// Where the policy goes: after the byte-order mark and a document type, which
// must stay first for the text to be decoded and laid out as before.
qsizetype PolicyPosition(const QByteArray &stored)
{
    qsizetype at = stored.startsWith(ByteOrderMark) ? ByteOrderMark.size() : 0;
    qsizetype first = at;
    while (first < stored.size() && QChar::isSpace(static_cast<uchar>(stored.at(first))))
        ++first;
    if (stored.mid(first, 9).toLower() == "<!doctype") {
        const qsizetype end = stored.indexOf('>', first);
        if (end >= 0)
            at = end + 1;
    }
    return at;
}

} // namespace

QByteArray Document(const QByteArray &stored)
{
    const QByteArray meta = "<meta http-equiv=\"Content-Security-Policy\" content=\"" + Policy + "\">";
    QByteArray document = stored;
    return document.insert(PolicyPosition(stored), meta);
}

void MakeInert(HtmlView &view)
{
    QWebEngineSettings *settings = view.settings();
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    // Our own loads never ask; everything else is refused.
    QObject::connect(&view, &HtmlView::beforeNavigate, &view, [](const QUrl &, bool &cancel) { cancel = true; },
                     Qt::DirectConnection);
}

} // namespace InertPassage
