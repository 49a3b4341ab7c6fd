#pragma once

#include <QByteArray>
#include <QString>

// A page as shown, made into a document any browser opens correctly on its own:
// doctype, UTF-8 declared first, the title, the host style sheet, then the page.
QByteArray CompleteHtmlDocument(const QByteArray &utf8Page, const QString &title, const QString &hostStyleSheet);
