/*
 * Checks the text that HtmlToPlainText hands to its callback for small HTML documents. The
 * plainText helper turns that callback into a return value, which the table test compares exactly
 * and the line test compares after splitting.
 */
#include "webview/HtmlToPlainText.h"
#include "webview/HtmlView.h"

#include "PageAnswers.h"

#include <QApplication>
#include <QtTest>

namespace {

// PageAnswers adds an optional layer around the one the conversion delivers. value_or merges them,
// so no answer and an answer without text both come back as nullopt.
std::optional<QString> plainText(const QString &html)
{
    return PageAnswers::answer<std::optional<QString>>(
               [&](QObject *context, auto then) { HtmlToPlainText(html, context, then); })
        .value_or(std::nullopt);
}

} // namespace

class TstHtmlToPlainText : public QObject
{
    Q_OBJECT

private slots:
    void rendersBodyText_data();
    void rendersBodyText();
    void keepsLinesApart();
};

void TstHtmlToPlainText::rendersBodyText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::newRow("entities decoded")
        << QStringLiteral("<p>a &amp; b &lt;c&gt; &quot;d&quot; &eacute; &#7879; &#x1E43;</p>")
        << QStringLiteral("a & b <c> \"d\" é ệ ṃ");
    QTest::newRow("scripts and styles gone")
        << QStringLiteral("<style>p{}</style><script>var hidden = 1;</script><p>Vinaya</p>")
        << QStringLiteral("Vinaya");
    // Neither the leading byte order mark nor the title in the head may reach the text.
    QTest::newRow("tags gone, stored utf-8 document")
        << QStringLiteral("\xFEFF<html><head><meta charset='utf-8'><title>t</title></head>"
                          "<body><b>Tỳ-khưu</b> <i>pārājika</i></body></html>")
        << QStringLiteral("Tỳ-khưu pārājika");
    QTest::newRow("empty") << QString() << QString();
}

void TstHtmlToPlainText::rendersBodyText()
{
    QFETCH(QString, html);
    QFETCH(QString, text);
    // Comparing optionals keeps failure apart from empty text: the empty row wants an empty
    // string, and nullopt would fail it.
    QCOMPARE(plainText(html), std::optional<QString>(text));
}

void TstHtmlToPlainText::keepsLinesApart()
{
    const QString text = plainText(QStringLiteral("<p>one</p><p>two</p>three<br>four")).value_or(QString());
    // Empty parts are skipped, so the number of blank lines between paragraphs is left open.
    QCOMPARE(text.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")}));
}

// Written out so that prepareEngine runs before the application exists.
int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TstHtmlToPlainText test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_htmltoplaintext.moc"
