#pragma once

#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>

class HtmlSchemeHandler;
class QWebEngineLoadingInfo;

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

    // True once the current document has finished loading; waits at most timeoutMs.
    bool waitForDocument(int timeoutMs = DefaultWaitMs);
    bool isDocumentComplete() const { return m_state == LoadState::Complete; }

    // Runs the script in a world of its own, apart from the page's scripts; an
    // invalid value when it failed or did not answer in time.
    QVariant evaluate(const QString &script, int timeoutMs = DefaultWaitMs);

    void triggerAction(WebAction action, bool checked = false) override;

signals:
    // Asked for every navigation except the page's own loads; set cancel to refuse it.
    void beforeNavigate(const QUrl &url, bool &cancel);
    void documentComplete();
    // A reload was asked for (and refused: a page from bytes cannot be fetched again).
    void refreshRequested();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    enum class LoadState { Empty, Loading, Complete, Failed };

    void startOwnLoad(const QUrl &url);
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void releaseServedPage();

    LoadState m_state = LoadState::Empty;
    LoadState m_stateBeforeLoad = LoadState::Empty;
    QUrl m_loadingUrl;
    QUrl m_ownUrl;
    bool m_ownLoadAwaitingAccept = false;
    bool m_ownLoadAwaitingStart = false;
    QUrl m_servedPage;
    QPointer<HtmlSchemeHandler> m_handler;
};
