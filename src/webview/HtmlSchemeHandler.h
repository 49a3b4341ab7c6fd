#pragma once

#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <map>

class QWebEngineProfile;

// Serves pages handed over as bytes under our own URL scheme, so a page of any
// size loads the same way as a small one (setHtml stops at about 2 MB).
class HtmlSchemeHandler : public QWebEngineUrlSchemeHandler
{
public:
    static const QByteArray &schemeName();

    // The engine accepts new schemes only before the application object exists.
    static void registerScheme();

    // The one handler of the profile, installed on first use.
    static HtmlSchemeHandler *forProfile(QWebEngineProfile *profile);

    QUrl addPage(const QByteArray &utf8Html);
    void removePage(const QUrl &url);

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    explicit HtmlSchemeHandler(QObject *parent);

    std::map<quint64, QByteArray> m_pages;
    quint64 m_nextId = 1;
};
