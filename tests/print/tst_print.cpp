/*
 * Prints pages shown in an HtmlView and checks what comes out: PDF bytes, a file written by a
 * printer, the preview window and the suggested file names. A test loads its HTML through show(),
 * asks PageAnswers for the PDF or the print, and reads the result back with outside readers,
 * pdftotext for the words and QPdfDocument for the pixels. An empty error text means success
 * throughout. init() builds a new view for each test and cleanup() drops it, so the tests share no
 * page.
 */
#include "PageAnswers.h"
#include "shared/Context.h"
#include "main/ReadingPage.h"
#include "webview/HtmlView.h"
#include "webview/print/PageStamp.h"
#include "webview/print/PdfOutput.h"
#include "webview/print/PdfPagesView.h"
#include "webview/print/PrintPreviewWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Given as the title by both tests of the long unit; the PDF test then looks for it on each page.
const QString LongUnitTitle = QStringLiteral("Musāvādavaggo");

// The largest unit of the data pack, bilingual, as the reading pane shows it.
QByteArray longUnitPage()
{
    // The folder comes from the environment. A unit that cannot be opened gives an empty array,
    // which the PDF test checks before it shows anything.
    QFile stored(qEnvironmentVariable("KELMORA_CORPUS_DIR") + QStringLiteral("/canon/units/2101.pli-vie.html"));
    if (!stored.open(QIODevice::ReadOnly))
        return {};
    return ReadingPage::UnitPage(stored.readAll(), ContentLanguage::PaliVietnamese, 0, QStringLiteral("Noto Sans"));
}

// The text of every page, as a PDF reader extracts it.
QStringList pdfPageTexts(const QByteArray &pdf)
{
    // The folder and the PDF in it are removed when this function returns, so pdftotext has to be
    // done with them by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pages.pdf"));
    QFile file(path);
    // A short write counts as a failure too. Failures give an empty list, so it is the page count
    // check of the caller that fails.
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closed first so that buffered bytes are on disk before another process reads the file.
    file.close();
    QProcess extract;
    // The last argument sends the text to standard output, and UTF-8 keeps the Pali and Vietnamese
    // letters intact for fromUtf8 below.
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!extract.waitForFinished(30000) || extract.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // one empty. Only that last piece is dropped below; a blank page in the middle still counts.
    QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Peak resident memory since the last reset, in megabytes.
qint64 peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line such as "VmHWM:   123456 kB" loses its six-character label and its unit, and
        // 123456 / 1024 gives 120.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    }
    return -1;
}

void resetPeakRss()
{
    // Writing 5 here makes Linux lower the recorded peak to the memory in use now. Where the file
    // cannot be opened, the old peak stands.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QImage firstPageImage(const QByteArray &pdf)
{
    // Declared before the document so that it is destroyed after it: the document reads from this
    // buffer while it renders.
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // The proportions of A4, one pixel to a millimetre. A PDF that did not load gives a null
    // image, which the caller tests for.
    return document.render(0, QSize(210, 297));
}

} // namespace

class TstPrint : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void longUnitPdfHasTextAndPageNumbers();
    void emptyUnitPrintsItsPageInTheInterfaceLanguage_data();
    void emptyUnitPrintsItsPageInTheInterfaceLanguage();
    void backgroundPrintsOnlyWhenAsked();
    void printToFileWritesTheSamePdf();
    void printerFailureIsReported();
    void previewOfALongUnitTwiceKeepsMemoryBounded();
    void previewClosedWhileLayingOutLeavesPrintingUsable();
    void fileNames_data();
    void fileNames();

private:
    void show(const QByteArray &html);

    // Declared before m_view, so it outlives the view built on it. The empty unit test changes it
    // while the view exists and expects the footer in the new language.
    InterfaceLanguage m_language = InterfaceLanguage::Vietnamese;
    std::unique_ptr<HtmlView> m_view;
};

void TstPrint::init()
{
    // Set back here because the empty unit test may have left it at English.
    m_language = InterfaceLanguage::Vietnamese;
    m_view = std::make_unique<HtmlView>(m_language);
    m_view->resize(900, 700);
}

void TstPrint::cleanup()
{
    // Qt Test runs this after a failed test as well, so a view left half way does not live on into
    // the next one.
    m_view.reset();
}

// A failed check in here marks the test as failed but returns from this helper only; the calling
// test runs on.
void TstPrint::show(const QByteArray &html)
{
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    m_view->loadFromString(html);
    QVERIFY(PageAnswers::waitForDocument(*m_view));
}

void TstPrint::longUnitPdfHasTextAndPageNumbers()
{
    const QByteArray unit = longUnitPage();
    QVERIFY(!unit.isEmpty());
    show(unit);
    const PdfResult result = PageAnswers::documentPdf(*m_view, LongUnitTitle);
    QCOMPARE(result.error, QString());
    const QStringList pages = pdfPageTexts(result.pdf);
    // A lower bound, so that changes of font or layout do not break the test. The preview test
    // relies on the same 20 pages when it jumps to page 20.
    QVERIFY2(pages.size() >= 20, qPrintable(QString::number(pages.size())));
    // simplified() turns line breaks into single blanks, so the sentence is found even where the
    // page wraps it.
    QVERIFY(pages.constFirst().simplified().contains(QStringLiteral("namo tassa bhagavato arahato sammāsambuddhassa.")));
    for (int i = 0; i < pages.size(); ++i) {
        // Pages count from zero here and from one on paper: with 20 pages, index 0 needs "Trang 1
        // / 20" and index 19 "Trang 20 / 20".
        const QString footer = QStringLiteral("Trang %1 / %2").arg(i + 1).arg(pages.size());
        QVERIFY2(pages[i].contains(footer), qPrintable(footer));
        QVERIFY2(pages[i].contains(LongUnitTitle), qPrintable(footer));
    }
}

void TstPrint::emptyUnitPrintsItsPageInTheInterfaceLanguage_data()
{
    QTest::addColumn<int>("interfaceLang");
    QTest::addColumn<QString>("footer");
    QTest::newRow("Vietnamese") << 0 << QStringLiteral("Trang 1 / 1");
    QTest::newRow("English") << 1 << QStringLiteral("Page 1 of 1");
}

void TstPrint::emptyUnitPrintsItsPageInTheInterfaceLanguage()
{
    QFETCH(int, interfaceLang);
    QFETCH(QString, footer);
    m_language = InterfaceLanguageAt(interfaceLang);
    const QString message = ReadingPage::EmptyPageMessage(101, {}, {}, InterfaceLanguageAt(interfaceLang));
    show(ReadingPage::EmptyPage(message));
    const PdfResult result = PageAnswers::documentPdf(*m_view, QStringLiteral("Điều Pārājika thứ nhất"));
    QCOMPARE(result.error, QString());
    const QStringList pages = pdfPageTexts(result.pdf);
    QCOMPARE(pages.size(), 1);
    // Compared without simplified(), so the message has to come out on one line.
    QVERIFY(pages[0].contains(message));
    QVERIFY(pages[0].contains(footer));
    QVERIFY(pages[0].contains(QStringLiteral("Điều Pārājika thứ nhất")));
}

void TstPrint::backgroundPrintsOnlyWhenAsked()
{
    // Set before the page loads. The colour is the one compared channel by channel at the end: 20,
    // 40 and 80 in hexadecimal.
    m_view->setHostStyleSheet(ReadingPage::HostStyleSheet(QStringLiteral("#204080")));
    show("<p>Uposatha</p>");
    const QImage plain = firstPageImage(PageAnswers::documentPdf(*m_view, QStringLiteral("x"), false).pdf);
    const QImage coloured = firstPageImage(PageAnswers::documentPdf(*m_view, QStringLiteral("x"), true).pdf);
    QVERIFY(!plain.isNull() && !coloured.isNull());
    // For an image of 210 by 297 this is the point (105, 198), well below the single line of text
    // and above the foot of the page, so only paper or background can be there.
    const QPoint empty(plain.width() / 2, plain.height() * 2 / 3);
    QCOMPARE(QColor(plain.pixel(empty)), QColor(Qt::white));
    QCOMPARE(QColor(coloured.pixel(empty)), QColor(0x20, 0x40, 0x80));
}

void TstPrint::printToFileWritesTheSamePdf()
{
    QTemporaryDir dir;
    // The forced breaks give exactly three pages whatever the fonts, one word on each.
    show("<p style=\"break-after: page\">Kathina</p><p style=\"break-after: page\">Uposatha</p><p>Pavarana</p>");
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // A reference to the printer of the view: settings made on it hold for both prints below,
    // including the file name.
    QPrinter &printer = m_view->printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QCOMPARE(PageAnswers::printDocument(*m_view, QStringLiteral("Kathina")), QString());
    QFile printed(path);
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QStringList pages = pdfPageTexts(printed.readAll());
    // Closed because the second print writes to the same path; the file is then opened again to
    // read the new content from the start.
    printed.close();
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[0].contains(QStringLiteral("Kathina")));
    QVERIFY(pages[0].contains(QStringLiteral("Trang 1 / 3")));

    // Chosen pages keep their numbers.
    printer.setPrintRange(QPrinter::PageRange);
    // Counted from one, both ends included: 2 to 3 gives a file of two pages, whose footers still
    // count against the total of 3.
    printer.setFromTo(2, 3);
    QCOMPARE(PageAnswers::printDocument(*m_view, QStringLiteral("Kathina")), QString());
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QStringList chosen = pdfPageTexts(printed.readAll());
    QCOMPARE(chosen.size(), 2);
    QVERIFY(chosen[0].contains(QStringLiteral("Uposatha")));
    QVERIFY(chosen[0].contains(QStringLiteral("Trang 2 / 3")));
    QVERIFY(chosen[1].contains(QStringLiteral("Trang 3 / 3")));
}

void TstPrint::printerFailureIsReported()
{
    show("<p>Kathina</p>");
    // Made before the printers are touched, so the errors below come from printing alone.
    const QByteArray pdf = PageAnswers::documentPdf(*m_view, QStringLiteral("Kathina")).pdf;
    QPrinter unwritable;
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    // No folder can be created under /proc, even by root, so this path fails for whoever runs the
    // test.
    unwritable.setOutputFileName(QStringLiteral("/proc/kelmora/printed.pdf"));
    QVERIFY(PdfOutput::Print(pdf, unwritable, InterfaceLanguage::Vietnamese).contains(QStringLiteral("Không ghi được vào thư mục")));
    QVERIFY(PdfOutput::Print(pdf, unwritable, InterfaceLanguage::English).contains(QStringLiteral("cannot be written to")));
    // A device that cannot start printing.
    QPrinter broken;
    broken.setOutputFormat(QPrinter::PdfFormat);
    broken.setOutputFileName(QString());
    QCOMPARE(PdfOutput::Print(pdf, broken, InterfaceLanguage::English), QStringLiteral("The printer reported an error; the text was not printed."));
}

void TstPrint::previewOfALongUnitTwiceKeepsMemoryBounded()
{
    show(longUnitPage());
    // Each round is measured from its own baseline and the worse one is judged, so a second
    // preview may cost no more than the limit either.
    qint64 worstGrowth = 0;
    for (int round = 0; round < 2; ++round) {
        resetPeakRss();
        const qint64 before = peakRssMb();
        // Turns null once the window is destroyed, which is how the end of the round knows that
        // closing really freed it.
        QPointer<PrintPreviewWindow> preview = m_view->printPreview(LongUnitTitle);
        QVERIFY(preview);
        QVERIFY(preview->isLayingOut());
        QVERIFY(QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        // The event loop has not run since the window was returned still laying out, so the signal
        // cannot have been missed.
        QSignalSpy laidOut(preview.data(), &PrintPreviewWindow::laidOut);
        QVERIFY(laidOut.wait(30000));
        QVERIFY(QTest::qWaitForWindowExposed(preview.data()));
        const int count = preview->pageCount();
        QVERIFY(count >= 20);

        PdfPagesView *pages = preview->pagesView();
        // Set up before any page is turned, so that the painting of page index 19 is on record
        // whenever it happens.
        QSignalSpy painted(pages, &PdfPagesView::pagePainted);
        preview->findChild<QToolButton *>(QStringLiteral("previewNext"))->click();
        // The view counts pages from zero and the spin box from one: after one step the view is at
        // 1 and the box shows 2.
        QTRY_COMPARE(pages->currentPage(), 1);
        auto *number = preview->findChild<QSpinBox *>(QStringLiteral("previewPageNumber"));
        QCOMPARE(number->value(), 2);
        number->setValue(20);
        QTRY_COMPARE(pages->currentPage(), 19);
        // Waits until the page has been painted, not merely scrolled to; the memory figures below
        // would otherwise miss its image.
        QTRY_VERIFY(painted.contains(QVariantList{19}));
        preview->findChild<QToolButton *>(QStringLiteral("previewPrevious"))->click();
        QTRY_COMPARE(number->value(), 19);

        if (round == 0) {
            // Ctrl + wheel zooms and leaves fit width; the page keys turn pages.
            const qreal fitted = pages->zoom();
            // 120 is one notch of a wheel turned away from the user. sendEvent handles it before
            // returning, so the zoom can be checked on the next line.
            QWheelEvent wheel(QPointF(50, 50), pages->viewport()->mapToGlobal(QPointF(50, 50)), {}, {0, 120},
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(pages->viewport(), &wheel);
            QVERIFY(pages->zoom() > fitted);
            QVERIFY(!preview->findChild<QToolButton *>(QStringLiteral("previewFitWidth"))->isChecked());
            // A scroll position, hiding the memory figure of the same name inside this block only.
            const int before = pages->verticalScrollBar()->value();
            QTest::keyClick(pages, Qt::Key_PageDown);
            QCOMPARE(pages->verticalScrollBar()->value(), before + pages->verticalScrollBar()->pageStep());
        }

        // Only what is in view stays rendered, whatever the page count.
        const qint64 onePage = qint64(pages->viewport()->width()) * pages->viewport()->width() * 3 / 2 * 4;
        // One page is reckoned as the view's width by one and a half times that width, at four
        // bytes a pixel. A view 800 wide gives 800 * 1200 * 4 = 3840000 bytes, and two such pages
        // may be held.
        QVERIFY2(pages->renderedBytes() <= 2 * onePage, qPrintable(QString::number(pages->renderedBytes())));
        worstGrowth = qMax(worstGrowth, peakRssMb() - before);

        preview->findChild<QToolButton *>(QStringLiteral("previewClose"))->click();
        QTRY_VERIFY(!preview);
        // The wait cursor is set for the whole application, so one left behind would outlast the
        // window.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }
    QVERIFY2(worstGrowth < 300, qPrintable(QString::number(worstGrowth)));
}

void TstPrint::previewClosedWhileLayingOutLeavesPrintingUsable()
{
    show("<p>Kathina</p>");
    QPointer<PrintPreviewWindow> preview = m_view->printPreview(QStringLiteral("Kathina"));
    // Makes sure the close below really falls in the middle of the layout.
    QVERIFY(preview->isLayingOut());
    preview->close();
    QTRY_VERIFY(!preview);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // The answer still on its way finds no window, and the next print goes through.
    QTRY_COMPARE(PageAnswers::documentPdf(*m_view, QStringLiteral("Kathina")).error, QString());
}

void TstPrint::fileNames_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    QTest::newRow("unit title") << QStringLiteral("Điều Pārājika thứ nhất") << QStringLiteral("Điều Pārājika thứ nhất.html");
    // The slash becomes a blank, each run of refused characters and blanks shrinks to one, and
    // none is left at the end: "1 2 Ni".
    QTest::newRow("refused characters") << QStringLiteral("1/2: \"Ni\" <*?|>\\") << QStringLiteral("1 2 Ni.html");
    QTest::newRow("hidden file") << QStringLiteral("..Mahāvagga") << QStringLiteral("Mahāvagga.html");
    QTest::newRow("no title") << QString() << QStringLiteral("Kelmora.html");
    // 300 letters are cut to 120 and the suffix comes on top, which makes 125 characters.
    QTest::newRow("long title") << QString(300, QChar(0x1EA5)) << QString(120, QChar(0x1EA5)) + QStringLiteral(".html");
}

void TstPrint::fileNames()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QCOMPARE(PdfOutput::FileNameFor(title, QStringLiteral("html"), QStringLiteral("Kelmora")), name);
    const QString html = QStringLiteral("html");
    // The dot in the folder name does not count as a suffix, so one is added; a suffix already
    // typed is kept even when it differs from the default.
    QCOMPARE(PdfOutput::WithDefaultSuffix(QStringLiteral("/tmp/v1.2/unit"), html), QStringLiteral("/tmp/v1.2/unit.html"));
    QCOMPARE(PdfOutput::WithDefaultSuffix(QStringLiteral("/tmp/unit.htm"), html), QStringLiteral("/tmp/unit.htm"));
}

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    // Declared after the application, so it is destroyed first, while widgets may still be
    // destroyed.
    TstPrint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_print.moc"
