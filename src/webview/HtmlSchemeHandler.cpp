/*
 * Holds pages in memory under numeric ids and serves them to the engine at addresses like
 * "kelmora:page/7". registerScheme() has to run before forProfile() can be of use. addPage()
 * stores the bytes and returns their address, requestStarted() looks that address up when the
 * engine asks, and removePage() makes it unknown again.
 */
#include "HtmlSchemeHandler.h"

#include <QBuffer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

namespace {

const QString PagePathPrefix = QStringLiteral("page/");

// 0 for an address that is not one of ours.
quint64 pageIdOf(const QUrl &url)
{
    // "kelmora:page/7" gives 7; another scheme, another path or a tail that is no number gives 0.
    // Ids start at 1, so 0 finds no page.
    if (url.scheme() != QLatin1String(HtmlSchemeHandler::schemeName()))
        return 0;
    const QString path = url.path();
    if (!path.startsWith(PagePathPrefix))
        return 0;
    bool ok = false;
    const quint64 id = path.mid(PagePathPrefix.size()).toULongLong(&ok);
    return ok ? id : 0;
}

} // namespace

const QByteArray &HtmlSchemeHandler::schemeName()
{
    static const QByteArray name = QByteArrayLiteral("kelmora");
    return name;
}

void HtmlSchemeHandler::registerScheme()
{
    // An unregistered name yields a scheme with an empty name, so a second call returns here.
    if (QWebEngineUrlScheme::schemeByName(schemeName()).name() == schemeName())
        return;
    QWebEngineUrlScheme scheme(schemeName());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    // Local: web content cannot pull our pages in; secure: no mixed-content noise.
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

HtmlSchemeHandler *HtmlSchemeHandler::forProfile(QWebEngineProfile *profile)
{
    const QWebEngineUrlSchemeHandler *installed = profile->urlSchemeHandler(schemeName());
    if (installed)
        return const_cast<HtmlSchemeHandler *>(static_cast<const HtmlSchemeHandler *>(installed));
    auto *handler = new HtmlSchemeHandler(profile);
    profile->installUrlSchemeHandler(schemeName(), handler);
    return handler;
}

HtmlSchemeHandler::HtmlSchemeHandler(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
}

QUrl HtmlSchemeHandler::addPage(const QByteArray &utf8Html)
{
    const quint64 id = m_nextId++;
    m_pages.emplace(id, utf8Html);
    return QUrl(QString::fromLatin1(schemeName()) + QLatin1Char(':') + PagePathPrefix
                + QString::number(id));
}

void HtmlSchemeHandler::removePage(const QUrl &url)
{
    m_pages.erase(pageIdOf(url));
}

void HtmlSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const auto page = m_pages.find(pageIdOf(job->requestUrl()));
    if (page == m_pages.end()) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // The job owns the buffer, so the body lives as long as the request, even if removePage()
    // drops the entry meanwhile.
    auto *body = new QBuffer(job);
    body->setData(page->second);
    body->open(QIODevice::ReadOnly);
    job->reply(QByteArrayLiteral("text/html;charset=utf-8"), body);
}
