#include "HtmlPage.h"

#include "HtmlSchemeHandler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <limits>
#include <memory>
#include <vector>

namespace {

// The document in-place contents are shown in: no doctype, so contents render
// in the same mode as when they were loaded as pages of their own.
const QByteArray HolderPage = QByteArrayLiteral("<html><head><meta charset=\"utf-8\"></head><body></body></html>");

// A page that is never painted (a window minimized meanwhile) still completes.
constexpr int PaintFallbackMs = 1000;

const QString PaintedToken = QStringLiteral("kelmora-painted:");

// Contents replaced in place leave their documents to the renderer's garbage
// collector, which may keep hundreds of megabytes of them for a long time.
// Once a few units' worth has been replaced, a pause after the last paint is
// when a collection costs the reader nothing; small entries never wait for
// one. One renderer serves every page, so the count is the program's.
constexpr int CollectAfterMs = 300;
constexpr qsizetype CollectAfterBytes = 2 * 1024 * 1024;
qsizetype replacedSinceCollection = 0;
const char CollectScript[] = "typeof gc === 'function' && gc()";

// Reports the paint of what the document shows now: a message posted from the
// next animation frame arrives once that frame has been rendered (timers do not
// run with the page's scripts off; frame callbacks and messages do). A page off
// screen paints nothing, so it reports at once.
const char PaintReportFunction[] = R"JS(
function kelmoraReportPaint(token) {
    var report = function () { console.log(token); };
    if (document.visibilityState !== 'visible')
        report();
    else
        requestAnimationFrame(function () {
            var channel = new MessageChannel();
            channel.port1.onmessage = report;
            channel.port2.postMessage(0);
        });
    return true;
}
)JS";

// A loaded document reports its first paint itself, from its first frame
// after parsing: the frame is not missed while the end of the load travels
// here and a script travels back.
const QString LoadPaintedToken = QStringLiteral("kelmora-load-painted:");
const QString LoadPaintScriptName = QStringLiteral("kelmora-load-paint");
const char LoadPaintCall[] = "kelmoraReportPaint('kelmora-load-painted:' + location.href);";

// Parsed apart and put in place in one step: the frame before shows the old
// content, the next one the new.
const char SwapScript[] = R"JS(
(function (html, css, token) {
    var root = document.adoptNode(new DOMParser().parseFromString(html, 'text/html').documentElement);
    if (css) {
        var style = document.createElement('style');
        style.textContent = css;
        root.insertBefore(style, root.firstChild);
    }
    document.replaceChild(root, document.documentElement);
    window.scrollTo(0, 0);
    try {
        %4;
    } catch (e) {
    }
    return kelmoraReportPaint(token);
})(%1, %2, %3)
)JS";

QString jsLiteral(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

} // namespace

HtmlPage::HtmlPage(QObject *parent)
    : QWebEnginePage(parent)
    , m_handler(HtmlSchemeHandler::forProfile(profile()))
{
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    connect(this, &QWebEnginePage::loadingChanged, this, &HtmlPage::onLoadingChanged);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, &HtmlPage::onRendererLost);
    // No second windows: a link meant for one is asked about like any other.
    connect(this, &QWebEnginePage::newWindowRequested, this,
            [this](QWebEngineNewWindowRequest &request) { load(request.requestedUrl()); });
    QWebEngineScript loadPaint;
    loadPaint.setName(LoadPaintScriptName);
    loadPaint.setInjectionPoint(QWebEngineScript::DocumentReady);
    loadPaint.setWorldId(QWebEngineScript::ApplicationWorld);
    loadPaint.setRunsOnSubFrames(false);
    loadPaint.setSourceCode(QString::fromLatin1(PaintReportFunction) + QString::fromLatin1(LoadPaintCall));
    scripts().insert(loadPaint);
    m_paintFallback.setSingleShot(true);
    m_paintFallback.setInterval(PaintFallbackMs);
    connect(&m_paintFallback, &QTimer::timeout, this, [this] { reportPainted(m_awaitingPaint); });
    m_documentWaitLimit.setSingleShot(true);
    connect(&m_documentWaitLimit, &QTimer::timeout, this, &HtmlPage::answerExpiredDocumentWaits);
    m_collectGarbage.setSingleShot(true);
    m_collectGarbage.setInterval(CollectAfterMs);
    connect(&m_collectGarbage, &QTimer::timeout, this, [this] {
        if (replacedSinceCollection < CollectAfterBytes)
            return;
        replacedSinceCollection = 0;
        runJavaScript(QString::fromLatin1(CollectScript), QWebEngineScript::ApplicationWorld);
    });
}

HtmlPage::~HtmlPage()
{
    releaseServedPage();
}

void HtmlPage::loadHtml(const QByteArray &utf8Html)
{
    releaseServedPage();
    m_servedPage = m_handler->addPage(utf8Html);
    startOwnLoad(m_servedPage);
}

void HtmlPage::prepareInPlace()
{
    if (m_holder != Holder::None)
        return;
    loadHtml(HolderPage);
    m_holder = Holder::Loading;
    m_holderShowsContent = false;
}

const QString HtmlPage::ReportPrefix = QStringLiteral("kelmora-report:");

void HtmlPage::showInPlace(const QByteArray &utf8Html, const QString &hostStyleSheet, const QString &afterPlaced)
{
    if (m_holder == Holder::None) {
        // The first content is loaded as the document the next ones go into.
        loadHtml(utf8Html);
        m_holder = Holder::Loading;
        m_holderShowsContent = true;
        m_holderContent = utf8Html;
        m_holderStyleSheet = hostStyleSheet;
        return;
    }
    // The same content again while it is still loading: its load shows it.
    if (m_holder == Holder::Loading && m_holderShowsContent && utf8Html == m_holderContent
        && hostStyleSheet == m_holderStyleSheet) {
        m_pendingInPlace.reset();
        return;
    }
    m_pendingInPlace = utf8Html;
    m_pendingStyleSheet = hostStyleSheet;
    m_pendingAfterPlaced = afterPlaced;
    if (m_state != LoadState::Loading)
        m_stateBeforeLoad = m_state;
    setState(LoadState::Loading);
    if (m_holder == Holder::Ready)
        swapInPlace();
}

void HtmlPage::swapInPlace()
{
    const QByteArray content = *m_pendingInPlace;
    m_pendingInPlace.reset();
    replacedSinceCollection += content.size();
    const QString script = QString::fromLatin1(SwapScript).arg(
        jsLiteral(QString::fromUtf8(content)), jsLiteral(m_pendingStyleSheet), jsLiteral(paintToken(m_swap + 1)),
        m_pendingAfterPlaced);
    runPaintScript(script, [this, content] {
        // The document refused the content: show it the ordinary way.
        loadHtml(content);
    });
}

void HtmlPage::awaitLoadPaint()
{
    m_awaitingPaint = ++m_swap;
    if (m_paintedLoad == m_loadingUrl)
        reportPainted(m_swap);
    else
        m_paintFallback.start();
}

QString HtmlPage::paintToken(quint64 swap)
{
    return PaintedToken + QString::number(swap);
}

void HtmlPage::runPaintScript(const QString &script, const std::function<void()> &onFailure)
{
    const quint64 swap = ++m_swap;
    // The engine answers pending scripts while it is being destroyed, after
    // this part of the page is gone.
    const std::weak_ptr<const bool> alive = m_alive;
    runJavaScript(QString::fromLatin1(PaintReportFunction) + script, QWebEngineScript::ApplicationWorld,
                  [this, alive, swap, onFailure](const QVariant &done) {
                      if (alive.expired() || swap != m_swap)
                          return;
                      if (done.toBool()) {
                          onPaintScriptAnswered(swap);
                          return;
                      }
                      setState(LoadState::Complete);
                      onFailure();
                  });
}

void HtmlPage::onPaintScriptAnswered(quint64 swap)
{
    m_awaitingPaint = swap;
    // The paint report and the script's answer travel apart; either may come first.
    if (m_paintedSwap == swap)
        reportPainted(swap);
    else
        m_paintFallback.start();
}

// The document counts as complete once it is painted, as a loaded page does
// when its load finishes: whoever waits for it resumes after the owner's
// document-complete handler has run.
void HtmlPage::reportPainted(quint64 swap)
{
    if (swap == 0 || swap != m_swap || swap != m_awaitingPaint)
        return;
    m_awaitingPaint = 0;
    m_paintFallback.stop();
    // Reported from inside the engine's own callbacks: the handlers, which
    // start new work on the page, run from the event loop instead.
    QMetaObject::invokeMethod(
        this,
        [this, swap] {
            if (swap != m_swap)
                return;
            setState(LoadState::Complete);
            if (replacedSinceCollection >= CollectAfterBytes)
                m_collectGarbage.start();
            emitDocumentComplete();
        },
        Qt::QueuedConnection);
}

void HtmlPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                        int lineNumber, const QString &sourceID)
{
    if (message.startsWith(LoadPaintedToken)) {
        m_paintedLoad = QUrl(message.mid(LoadPaintedToken.size()));
        if (m_holder == Holder::Ready && m_holderShowsContent && m_paintedLoad == m_loadingUrl)
            reportPainted(m_awaitingPaint);
        return;
    }
    if (message.startsWith(ReportPrefix)) {
        emit reported(message.mid(ReportPrefix.size()));
        return;
    }
    if (!message.startsWith(PaintedToken)) {
        QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceID);
        return;
    }
    bool ok = false;
    const quint64 swap = message.mid(PaintedToken.size()).toULongLong(&ok);
    if (!ok || swap != m_swap)
        return;
    m_paintedSwap = swap;
    if (m_awaitingPaint == swap)
        reportPainted(swap);
}

void HtmlPage::loadFile(const QString &path)
{
    releaseServedPage();
    startOwnLoad(QUrl::fromLocalFile(path));
}

void HtmlPage::startOwnLoad(const QUrl &url)
{
    // A page of its own replaces the holding document; a swap still under way is void.
    m_holder = Holder::None;
    m_pendingInPlace.reset();
    ++m_swap;
    m_awaitingPaint = 0;
    m_paintFallback.stop();
    m_ownUrl = url;
    m_ownLoadAwaitingAccept = true;
    m_ownLoadAwaitingStart = true;
    m_loadingUrl = url;
    if (m_state != LoadState::Loading)
        m_stateBeforeLoad = m_state;
    setState(LoadState::Loading);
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
        } else if (m_holder != Holder::None) {
            // Something else is taking the place of the holding document.
            m_holder = Holder::None;
            m_pendingInPlace.reset();
            ++m_swap;
        }
        if (m_state != LoadState::Loading)
            m_stateBeforeLoad = m_state;
        m_loadingUrl = info.url();
        setState(LoadState::Loading);
        return;
    }
    // Only the latest load counts: one replaced by a newer load ends late.
    if (info.url() != m_loadingUrl)
        return;
    if (m_holder == Holder::Loading) {
        onHolderLoaded(info.status());
        return;
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        setState(LoadState::Complete);
        emitDocumentComplete();
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // Refused or abandoned: the page shown before is still there.
        setState(m_stateBeforeLoad);
        break;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        setState(LoadState::Failed);
        break;
    case QWebEngineLoadingInfo::LoadStartedStatus:
        break;
    }
}

void HtmlPage::onHolderLoaded(QWebEngineLoadingInfo::LoadStatus status)
{
    const std::optional<QByteArray> pending = m_pendingInPlace;
    if (status != QWebEngineLoadingInfo::LoadSucceededStatus) {
        // Without a holding document the content is loaded the ordinary way.
        m_holder = Holder::None;
        if (pending)
            loadHtml(*pending);
        else
            setState(status == QWebEngineLoadingInfo::LoadFailedStatus ? LoadState::Failed : m_stateBeforeLoad);
        return;
    }
    m_holder = Holder::Ready;
    if (pending) {
        swapInPlace();
        return;
    }
    if (m_holderShowsContent)
        awaitLoadPaint();
    else
        setState(LoadState::Complete);
}

void HtmlPage::onRendererLost()
{
    // Its document, and any content on the way into it, died with it.
    m_holder = Holder::None;
    m_pendingInPlace.reset();
    ++m_swap;
    m_awaitingPaint = 0;
    m_paintFallback.stop();
    m_paintedLoad.clear();
    m_loadingUrl.clear();
    setState(LoadState::Failed);
    emit rendererLost();
}

void HtmlPage::setState(LoadState state)
{
    const bool settled = m_state == LoadState::Loading && state != LoadState::Loading;
    m_state = state;
    if (!settled)
        return;
    answerDocumentWaitsSoon();
    emit loadSettled();
}

void HtmlPage::emitDocumentComplete()
{
    const std::weak_ptr<const bool> alive = m_alive;
    m_handlerWaitsAt = 0;
    emit documentComplete();
    if (!alive.expired())
        m_handlerWaitsAt.reset();
}

void HtmlPage::whenDocumentReady(QObject *context, DocumentReady then, int timeoutMs)
{
    DocumentWait wait{Guard(context), std::move(then), QDeadlineTimer(timeoutMs)};
    if (m_handlerWaitsAt) {
        const auto at = m_documentWaits.begin() + static_cast<std::ptrdiff_t>((*m_handlerWaitsAt)++);
        m_documentWaits.insert(at, std::move(wait));
    } else {
        m_documentWaits.push_back(std::move(wait));
    }
    if (m_state != LoadState::Loading)
        answerDocumentWaitsSoon();
    armDocumentWaitLimit();
}

void HtmlPage::answerDocumentWaitsSoon()
{
    if (m_documentWaitsPosted || m_documentWaits.empty())
        return;
    m_documentWaitsPosted = true;
    // From the event loop: after the handlers of the load's end (document
    // complete among them) have run, and outside the engine's own callbacks.
    QMetaObject::invokeMethod(this, &HtmlPage::answerDocumentWaits, Qt::QueuedConnection);
}

void HtmlPage::answerDocumentWaits()
{
    m_documentWaitsPosted = false;
    const std::weak_ptr<const bool> alive = m_alive;
    // A continuation may start a new load: the ones after it wait for that.
    while (!m_documentWaits.empty() && m_state != LoadState::Loading) {
        DocumentWait wait = std::move(m_documentWaits.front());
        m_documentWaits.pop_front();
        if (wait.guard.holds() && wait.then)
            wait.then(isDocumentComplete());
        if (alive.expired())
            return;
    }
    armDocumentWaitLimit();
}

void HtmlPage::answerExpiredDocumentWaits()
{
    const std::weak_ptr<const bool> alive = m_alive;
    std::vector<DocumentWait> expired;
    for (auto wait = m_documentWaits.begin(); wait != m_documentWaits.end();) {
        if (wait->deadline.hasExpired()) {
            expired.push_back(std::move(*wait));
            wait = m_documentWaits.erase(wait);
        } else {
            ++wait;
        }
    }
    for (DocumentWait &wait : expired) {
        if (wait.guard.holds() && wait.then)
            wait.then(false);
        if (alive.expired())
            return;
    }
    armDocumentWaitLimit();
}

void HtmlPage::armDocumentWaitLimit()
{
    if (m_documentWaits.empty()) {
        m_documentWaitLimit.stop();
        return;
    }
    qint64 soonest = std::numeric_limits<int>::max();
    for (const DocumentWait &wait : m_documentWaits) {
        if (!wait.deadline.isForever())
            soonest = qMin(soonest, wait.deadline.remainingTime());
    }
    m_documentWaitLimit.start(static_cast<int>(qBound(qint64(0), soonest, qint64(std::numeric_limits<int>::max()))));
}

void HtmlPage::evaluate(const QString &script, QObject *context, Answer then, int timeoutMs)
{
    if (!then) {
        runJavaScript(script, QWebEngineScript::ApplicationWorld);
        return;
    }
    // Answered once: by the page, or by the time limit with an invalid value.
    struct PendingAnswer
    {
        Guard guard;
        Answer then;
    };
    auto pending = std::make_shared<PendingAnswer>(PendingAnswer{Guard(context), std::move(then)});
    const auto deliver = [this, pending](const QVariant &value) {
        if (!pending->then)
            return;
        Answer answer = std::move(pending->then);
        pending->then = nullptr;
        // From the event loop, never from inside the engine's own callback.
        QMetaObject::invokeMethod(
            this,
            [guard = pending->guard, answer = std::move(answer), value] {
                if (guard.holds())
                    answer(value);
            },
            Qt::QueuedConnection);
    };
    // The engine answers pending scripts while it is being destroyed, after
    // this part of the page is gone.
    const std::weak_ptr<const bool> alive = m_alive;
    runJavaScript(script, QWebEngineScript::ApplicationWorld, [alive, deliver](const QVariant &value) {
        if (!alive.expired())
            deliver(value);
    });
    QTimer::singleShot(timeoutMs, this, [deliver] { deliver(QVariant()); });
}

void HtmlPage::evaluateWhenReady(const QString &script, QObject *context, Answer then, int timeoutMs)
{
    QPointer<QObject> owner(context);
    const bool tied = context != nullptr;
    whenDocumentReady(
        context,
        [this, script, owner, tied, then = std::move(then), timeoutMs](bool complete) {
            if (complete) {
                evaluate(script, tied ? owner.data() : nullptr, then, timeoutMs);
                return;
            }
            if (then)
                then(QVariant());
        },
        timeoutMs);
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
    emit beforeNavigate(url, cancel);
    return !cancel;
}
