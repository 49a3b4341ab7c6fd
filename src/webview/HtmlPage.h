#pragma once

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class HtmlSchemeHandler;

// The engine page behind every HTML view (and the off-screen document): loads
// pages given as bytes, reports navigation to its owner before it happens,
// never reloads, and answers questions about the page through continuations.
// Page scripts are off: our pages are stored texts, and with scripts off a
// "javascript:" address can do nothing.
//
// Nothing here waits. A continuation runs once, later, from the event loop
// (never inside the call that asks for it), and only while both this page and
// its context object still exist: a window closed meanwhile is never called
// back. A null context ties it to the page alone; an empty continuation asks
// for nothing back.
class HtmlPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // How long an answer may take before the continuation hears of a failure.
    static constexpr int DefaultWaitMs = 5000;

    using DocumentReady = std::function<void(bool complete)>;
    using Answer = std::function<void(const QVariant &value)>;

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

    // Once the current document has settled: true when it is complete, false
    // when it failed or did not settle within timeoutMs. Continuations waiting
    // on the document run in the order they were asked for, except that what
    // the document-complete handlers ask for (the page's own follow-up, such as
    // the find text highlighted after every load) comes before the waits asked
    // for earlier, which resume after them.
    void whenDocumentReady(QObject *context, DocumentReady then, int timeoutMs = DefaultWaitMs);
    bool isDocumentComplete() const { return m_state == LoadState::Complete; }

    // Runs the script in a world of its own, apart from the page's scripts;
    // the answer is an invalid value when it failed or did not come in time.
    void evaluate(const QString &script, QObject *context = nullptr, Answer then = {},
                  int timeoutMs = DefaultWaitMs);
    // The same once the document is ready; an invalid value when it never became complete.
    void evaluateWhenReady(const QString &script, QObject *context = nullptr, Answer then = {},
                           int timeoutMs = DefaultWaitMs);

    void triggerAction(WebAction action, bool checked = false) override;

signals:
    // The load state left Loading (finished, failed or given up).
    void loadSettled();
    // Asked for every navigation except the page's own loads; set cancel to refuse it.
    void beforeNavigate(const QUrl &url, bool &cancel);
    void documentComplete();
    // A reload was asked for (and refused: a page from bytes cannot be fetched again).
    void refreshRequested();
    // The renderer went (killed, crashed): the page shows nothing until a new load.
    void rendererLost();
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

    // Who a continuation belongs to; it is dropped once that object is gone.
    struct Guard
    {
        explicit Guard(QObject *context)
            : object(context)
            , tied(context != nullptr)
        {
        }
        bool holds() const { return !tied || object; }
        QPointer<QObject> object;
        bool tied;
    };
    struct DocumentWait
    {
        Guard guard;
        DocumentReady then;
        QDeadlineTimer deadline;
    };

    void startOwnLoad(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void releaseServedPage();
    void setState(LoadState state);
    void onRendererLost();
    void emitDocumentComplete();
    void answerDocumentWaitsSoon();
    void answerDocumentWaits();
    void answerExpiredDocumentWaits();
    void armDocumentWaitLimit();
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
    std::deque<DocumentWait> m_documentWaits;
    QTimer m_documentWaitLimit;
    bool m_documentWaitsPosted = false;
    // While document complete is being handled: where the handlers' waits go.
    std::optional<std::size_t> m_handlerWaitsAt;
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
