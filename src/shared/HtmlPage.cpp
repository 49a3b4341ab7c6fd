/*
 * Shows pages the program makes or picks itself and puts other navigation to its listeners.
 * loadHtml and loadFile both go through startOwnLoad, which notes the URL before the engine is
 * asked; acceptNavigationRequest and onLoadingChanged then compare against it. The load state they
 * share is what waitForDocument waits on.
 */
#include "HtmlPage.h"

#include "HtmlSchemeHandler.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <memory>

HtmlPage::HtmlPage(QObject *parent)
    : QWebEnginePage(parent)
    , m_handler(HtmlSchemeHandler::forProfile(profile()))
{
    // This is for scripts of the page itself; evaluate() runs its own in ApplicationWorld, apart
    // from them.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(this, &QWebEnginePage::loadingChanged, this, &HtmlPage::onLoadingChanged);
    // No second windows: a link meant for one is asked about like any other.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { load(request.requestedUrl()); });
}

HtmlPage::~HtmlPage()
{
    releaseServedPage();
}

void HtmlPage::loadHtml(const QByteArray &utf8Html)
{
    // Released before the next page is added, so the handler holds at most one page for this
    // object.
    releaseServedPage();
    m_servedPage = m_handler->addPage(utf8Html);
    startOwnLoad(m_servedPage);
}

void HtmlPage::loadFile(const QString &path)
{
    releaseServedPage();
    startOwnLoad(QUrl::fromLocalFile(path));
}

void HtmlPage::startOwnLoad(const QUrl &url)
{
    // All of this is set before load(), so the engine's callbacks find it ready and a
    // waitForDocument() right after does not take the old page for the new one.
    m_ownUrl = url;
    m_ownLoadAwaitingAccept = true;
    m_ownLoadAwaitingStart = true;
    m_loadingUrl = url;
    // Keeps the last settled state over loads in a row: Complete, load A, load B, then B stopped
    // gives Complete again, not Loading.
    if (m_state != LoadState::Loading)
        m_stateBeforeLoad = m_state;
    m_state = LoadState::Loading;
    load(url);
}

void HtmlPage::releaseServedPage()
{
    if (m_handler && !m_servedPage.isEmpty())
        m_handler->removePage(m_servedPage);
    m_servedPage.clear();
}

void HtmlPage::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        // A load we replaced before the engine got to it may still report its start.
        if (m_ownLoadAwaitingStart) {
            if (info.url() != m_ownUrl)
                return;
            m_ownLoadAwaitingStart = false;
        }
        if (m_state != LoadState::Loading)
            m_stateBeforeLoad = m_state;
        m_loadingUrl = info.url();
        m_state = LoadState::Loading;
        return;
    }
    // Only the latest load counts: one replaced by a newer load ends late.
    if (info.url() != m_loadingUrl)
        return;
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        // Set before the signal, so that its slots already see the new state.
        m_state = LoadState::Complete;
        emit documentComplete();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // Refused or abandoned: the page shown before is still there.
        m_state = m_stateBeforeLoad;
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_state = LoadState::Failed;
        break;
    case QWebEngineLoadingInfo::LoadStartedStatus:
        break;
    }
}

bool HtmlPage::waitForDocument(int timeoutMs)
{
    if (m_state != LoadState::Loading)
        return isDocumentComplete();
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    // onLoadingChanged was connected in the constructor and so runs first; this slot sees the
    // updated state. With the loop as context, the connection ends when the loop does.
    connect(this, &QWebEnginePage::loadingChanged, &loop, [this, &loop] {
        if (m_state != LoadState::Loading)
            loop.quit();
    });
    loop.exec();
    return isDocumentComplete();
}

QVariant HtmlPage::evaluate(const QString &script, int timeoutMs)
{
    // The answer may come after we gave up waiting: it must not touch this frame.
    struct Answer
    {
        QVariant value;
        bool arrived = false;
        QEventLoop loop;
    };
    auto answer = std::make_shared<Answer>();
    runJavaScript(script, QWebEngineScript::ApplicationWorld,
                  [answer](const QVariant &value) {
                      answer->value = value;
                      answer->arrived = true;
                      answer->loop.quit();
                  });
    // If the answer came during runJavaScript, its quit() had no running loop to stop, and exec()
    // would wait out the whole timeout.
    if (!answer->arrived) {
        QTimer::singleShot(timeoutMs, &answer->loop, &QEventLoop::quit);
        answer->loop.exec();
    }
    // Still an invalid QVariant if the time ran out.
    return answer->value;
}

void HtmlPage::triggerAction(WebAction action, bool checked)
{
    if (action == Reload || action == ReloadAndBypassCache) {
        emit refreshRequested();
        return;
    }
    QWebEnginePage::triggerAction(action, checked);
}

bool HtmlPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    // Must come first: loading the same file again would otherwise count as a refetch below. The
    // pass holds for one request.
    if (isMainFrame && m_ownLoadAwaitingAccept && url == m_ownUrl) {
        m_ownLoadAwaitingAccept = false;
        return true;
    }
    // Fetching the shown page again is a reload, whatever asked for it.
    const bool refetch = isMainFrame && !url.hasFragment() && url == this->url().adjusted(QUrl::RemoveFragment);
    if (type == NavigationTypeReload || refetch) {
        emit refreshRequested();
        return false;
    }
    bool cancel = false;
    // Listeners answer through the reference, so they must be connected directly. With none, the
    // navigation goes ahead.
    emit beforeNavigate(url, cancel);
    return !cancel;
}
