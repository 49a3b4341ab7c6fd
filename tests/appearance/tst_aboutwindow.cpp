/*
 * Opens the about dialog and checks its texts, credits, links, keys and colours. Before each test
 * init builds a new dialog, replaces the page's openExternally hook with one that collects
 * addresses in m_opened, and waits for the document, so a test can query the page at once and no
 * browser is started. Page content is read by running JavaScript through PageAnswers::evaluate.
 * Tests that must prove the page was not loaded again set a flag on its window object and look for
 * it afterwards.
 */
#include "PageAnswers.h"
#include "about/AboutText.h"
#include "about/AboutWindow.h"
#include "settings/IconTheme.h"
#include "shared/ProjectLinks.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <QtTest>
#include <memory>

namespace {

// Reading the HTML as a document fragment drops tags and resolves entities; simplified() then
// folds all white space, so line breaks in the markup cannot spoil a search.
QString plainText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

// The attribution lines the data pack asks the about box to carry, as written there.
QStringList dataPackAttributions()
{
    // With the variable unset this is "/dict/". When either file cannot be opened the list is
    // returned empty, which the calling test takes as a reason to skip.
    const QString dict = qEnvironmentVariable("KELMORA_CORPUS_DIR") + QStringLiteral("/dict/");
    QStringList lines;
    QFile sources(dict + QStringLiteral("SOURCES.md"));
    QFile dpd(dict + QStringLiteral("DPD-FORMAT.md"));
    if (!sources.open(QIODevice::ReadOnly) || !dpd.open(QIODevice::ReadOnly))
        return lines;
    // The text ends at a quote that closes its line and is followed by a new list item or an empty
    // line, so quotes inside an attribution do not cut it short. The dot has to match line breaks
    // too, or a wrapped attribution would not be found.
    static const QRegularExpression aboutBox(QStringLiteral("\\*\\*About box:\\*\\* \"(.*?)\"\\n(?=- |\\n)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    for (const QRegularExpressionMatch &match : aboutBox.globalMatch(QString::fromUtf8(sources.readAll())))
        lines.append(match.captured(1));
    static const QRegularExpression suggested(QStringLiteral("Suggested about-box text: \"(.*?)\""),
                                              QRegularExpression::DotMatchesEverythingOption);
    lines.append(suggested.match(QString::fromUtf8(dpd.readAll())).captured(1));
    // Removes the Markdown asterisks and folds white space the same way as plainText, so both
    // sides of the later search have one form.
    for (QString &line : lines)
        line = line.remove(QLatin1Char('*')).simplified();
    return lines;
}

} // namespace

class TstAboutWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsItsTexts();
    void creditsEverySourceAsTheDataPackStatesIt();
    void webLinkOpensOutsideAndPageStays();
    void f5KeepsThePage();
    void newsLinkOpensTheNewsPage();
    void closeAcceptsTheDialog();
    void designedColoursGiveWayOnADarkSkin();

private:
    QString pageText() const
    {
        return PageAnswers::evaluate(*m_about->wbAbout, QStringLiteral("document.body.innerText")).toString();
    }
    // A mark only this document carries: a page loaded again, or another one, has none.
    void markShownDocument() const
    {
        PageAnswers::evaluate(*m_about->wbAbout, QStringLiteral("window.kelmoraShown = true"));
    }
    // On a document without the mark the property is undefined; the strict comparison turns that
    // into a plain false.
    bool shownDocumentIsMarked() const
    {
        return PageAnswers::evaluate(*m_about->wbAbout, QStringLiteral("window.kelmoraShown === true")).toBool();
    }

    InterfaceLanguage m_language = InterfaceLanguage::Vietnamese;
    std::unique_ptr<TfrmGioithieu> m_about;
    QList<QUrl> m_opened;
};

void TstAboutWindow::init()
{
    m_opened.clear();
    m_about = std::make_unique<TfrmGioithieu>(m_language);
    m_about->wbAbout->openExternally = [this](const QUrl &url) { m_opened.append(url); };
    m_about->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_about.get()));
    QVERIFY(PageAnswers::waitForDocument(*m_about->wbAbout));
}

// The dark skin test changes the palette of the whole application. Without the reset here the next
// dialog would be built on dark colours and the check of the designed ones could fail.
void TstAboutWindow::cleanup()
{
    m_about.reset();
    QApplication::setPalette(QPalette());
}

void TstAboutWindow::showsItsTexts()
{
    QCOMPARE(m_about->windowTitle(), QStringLiteral("Kelmora"));
    QCOMPARE(m_about->size(), QSize(444, 528));
    QCOMPARE(m_about->lbNikaya->text(), QStringLiteral("Kelmora"));
    QCOMPARE(m_about->lbVersion->text(), QStringLiteral("Version 1.1"));
    QVERIFY(m_about->lbNotice->text().contains(QStringLiteral("Brekkan")));
    QCOMPARE(m_about->lbProjectNews->text(), QStringLiteral("Thông tin thêm..."));
    QCOMPARE(m_about->btnClose->text(), QStringLiteral("Đó&ng"));
    // The program's own icon, not a stand-in.
    QCOMPARE(m_about->Image1->pixmap().toImage(), IconTheme::ProgramIcon().pixmap(32, 32).toImage());
    QVERIFY(!m_about->Image1->pixmap().isNull());
    QCOMPARE(m_about->wbAbout->parentWidget(), m_about->pnAboutContent);
    QCOMPARE(m_about->pnAboutContent->geometry(), QRect(27, 128, 390, 342));
    // The text box is hidden but still holds the HTML source of the about text.
    QVERIFY(m_about->mmAbout->isHidden());
    QCOMPARE(m_about->mmAbout->toPlainText(), AboutHtml());

    const QString shown = pageText();
    QVERIFY2(shown.startsWith(QStringLiteral("Kelmora là chương trình đọc và đối chiếu Tạng Luật")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("Tỳ khưu Indacanda")));
    QVERIFY(shown.contains(QStringLiteral("kelmora@brekkan.org")));
}

void TstAboutWindow::creditsEverySourceAsTheDataPackStatesIt()
{
    const QStringList attributions = dataPackAttributions();
    if (attributions.isEmpty())
        QSKIP("the data pack is not here");
    // The format note always adds one line, so six means that SOURCES.md gave five.
    QCOMPARE(attributions.size(), 6);
    const QString text = plainText(AboutHtml());
    for (const QString &line : attributions)
        QVERIFY2(text.contains(line), qPrintable(line));
    for (const char *credit : {"Chaṭṭha Saṅgāyana Tipiṭaka", "GNU GPL phiên bản 2", "Translated by Bhikkhu Brahmali",
                               "CC BY-NC 3.0", "Used by kind permission of the translator", "tamtangpaliviet.net"})
        QVERIFY2(text.contains(QString::fromUtf8(credit)), credit);
}

// The navigation is decided when the address goes to the browser: once it has
// gone, the document that asked for it is still the one shown.
void TstAboutWindow::webLinkOpensOutsideAndPageStays()
{
    const QString before = pageText();
    markShownDocument();
    PageAnswers::evaluate(*m_about->wbAbout,
        QStringLiteral("document.querySelector('a[href^=\"http://tamtangpaliviet\"]').click()"));
    // The click only starts a navigation, so the address is awaited instead of being read straight
    // away.
    QTRY_COMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first(), QUrl(QStringLiteral("http://tamtangpaliviet.net/")));
    QVERIFY(shownDocumentIsMarked());
    QCOMPARE(pageText(), before);
}

void TstAboutWindow::f5KeepsThePage()
{
    const QString before = pageText();
    const QUrl shown = m_about->wbAbout->url();
    markShownDocument();
    QSignalSpy refreshes(m_about->wbAbout, &HtmlView::refreshRequested);
    // Keyboard input for the web view is taken by its focus proxy, a child widget, so the key is
    // sent there and not to the view.
    QTest::keyClick(m_about->wbAbout->focusProxy(), Qt::Key_F5);
    // F5 is passed on as a signal; the checks below show that the dialog leaves the page as it is.
    QTRY_COMPARE(refreshes.count(), 1);
    QVERIFY(shownDocumentIsMarked());
    QCOMPARE(m_about->wbAbout->url(), shown);
    QCOMPARE(pageText(), before);
    QVERIFY(m_opened.isEmpty());
}

void TstAboutWindow::newsLinkOpensTheNewsPage()
{
    // The label uses the same hook as the links in the page, but the address arrives during the
    // click, so nothing has to be awaited.
    QTest::mouseClick(m_about->lbProjectNews, Qt::LeftButton);
    QCOMPARE(m_opened, QList<QUrl>{QUrl(ProjectNewsAddress)});
}

void TstAboutWindow::closeAcceptsTheDialog()
{
    m_about->btnClose->click();
    QCOMPARE(m_about->result(), int(QDialog::Accepted));
    QVERIFY(m_about->isHidden());
}

void TstAboutWindow::designedColoursGiveWayOnADarkSkin()
{
    QCOMPARE(m_about->lbNikaya->styleSheet(), QStringLiteral("color: #800000;"));
    // The two colours are for buttons and for the window background. Text and link colours are set
    // apart from each other below, so each label shows which one it took.
    QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Link, QColor(0x88, 0xbb, 0xff));
    QApplication::setPalette(dark);
    // Built after the palette change: the check is for a dialog that starts on a dark skin, not
    // for one that is restyled while open.
    TfrmGioithieu about(m_language);
    QCOMPARE(about.lbNikaya->styleSheet(), QStringLiteral("color: #eeeeee;"));
    QCOMPARE(about.lbNotice->styleSheet(), QStringLiteral("color: #eeeeee;"));
    // The news label takes the link colour, while the other two take the window text colour.
    QCOMPARE(about.lbProjectNews->styleSheet(), QStringLiteral("color: #88bbff;"));
}

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TstAboutWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_aboutwindow.moc"
