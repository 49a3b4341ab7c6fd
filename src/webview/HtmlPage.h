#pragma once

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <functional>
#include <memory>
#include <optional>

class HtmlSchemeHandler;

// The engine page behind every HTML view (and the off-screen document): loads
// pages given as bytes, reports navigation to its owner before it happens,
// never reloads, and offers bounded synchronous waits over the engine's
// asynchronous calls. Page scripts are off: our pages are stored texts, and
// with scripts off a "javascript:" address can do nothing.
class HtmlPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // Bound of every wait; the local event loop keeps the program responsive.
    static constexpr int DefaultWaitMs = 5000;

    explicit HtmlPage(QObject *parent = nullptr);
    ~HtmlPage() override;

    void loadHtml(const QByteArray &utf8Html);
    void loadFile(const QString &path);
    // Shows the page in the document already there instead of navigating to
    // it: the old content stays on screen until the new one replaces it in one
    // step, so no blank frame is painted. The host style sheet goes in front of
    // it as with a load. The document is complete, and document complete comes,
    // once the new content has been painted (at once while the page is not on
    // screen). Without a holding document the first content is loaded as one;
    // prepareInPlace() loads an empty one ahead of time.
    // afterPlaced is a script statement run once the content is in place and
    // before its first frame (to scroll it, say); a content that has to be
    // loaded instead goes without it.
    void showInPlace(const QByteArray &utf8Html, const QString &hostStyleSheet, const QString &afterPlaced = {});
    void prepareInPlace();

    // True once the current document has finished loading; waits at most timeoutMs.
    bool waitForDocument(int timeoutMs = DefaultWaitMs);
    bool isDocumentComplete() const { return m_state == LoadState::Complete; }

    // Runs the script in a world of its own, apart from the page's scripts; an
    // invalid value when it failed or did not answer in time.
    QVariant evaluate(const QString &script, int timeoutMs = DefaultWaitMs);

    void triggerAction(WebAction action, bool checked = false) override;

signals:
    // The load state left Loading (finished, failed or given up).
    void loadSettled();
    // Asked for every navigation except the page's own loads; set cancel to refuse it.
    void beforeNavigate(const QUrl &url, bool &cancel);
    void documentComplete();
    // A reload was asked for (and refused: a page from bytes cannot be fetched again).
    void refreshRequested();
    // A script of ours in the page told something: the console line after ReportPrefix.
    void reported(const QString &report);

public:
    static const QString ReportPrefix;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override;

private:
    enum class LoadState { Empty, Loading, Complete, Failed };

    void startOwnLoad(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void releaseServedPage();
    void setState(LoadState state);
    void swapInPlace();
    void awaitLoadPaint();
    static QString paintToken(quint64 swap);
    // Runs a script that ends by reporting the paint, under a new swap number.
    void runPaintScript(const QString &script, const std::function<void()> &onFailure);
    void onHolderLoaded(QWebEngineLoadingInfo::LoadStatus status);
    void onPaintScriptAnswered(quint64 swap);
    void reportPainted(quint64 swap);

    // The document that in-place contents replace each other in.
    enum class Holder { None, Loading, Ready };
    Holder m_holder = Holder::None;
    bool m_holderShowsContent = false;
    QByteArray m_holderContent;
    QString m_holderStyleSheet;
    std::optional<QByteArray> m_pendingInPlace;
    QString m_pendingStyleSheet;
    QString m_pendingAfterPlaced;
    quint64 m_swap = 0;
    quint64 m_awaitingPaint = 0;
    quint64 m_paintedSwap = 0;
    QUrl m_paintedLoad;
    QTimer m_paintFallback;
    QTimer m_collectGarbage;
    const std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);

    LoadState m_state = LoadState::Empty;
    LoadState m_stateBeforeLoad = LoadState::Empty;
    QUrl m_loadingUrl;
    QUrl m_ownUrl;
    bool m_ownLoadAwaitingAccept = false;
    bool m_ownLoadAwaitingStart = false;
    QUrl m_servedPage;
    QPointer<HtmlSchemeHandler> m_handler;
};
