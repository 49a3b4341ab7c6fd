// Prints what the reader waits for and what the preview costs, opening the print
// preview of the largest unit in the bilingual layout through the main window.
#include "Controls.h"
#include "BenchLimit.h"
#include "Headless.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "shared/Functions.h"
#include "webview/HtmlView.h"
#include "webview/print/PdfPagesView.h"
#include "webview/print/PrintPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// The field is passed with its colon and matched as a line prefix: "VmRSS:    2048 kB" loses the
// six characters of "VmRSS:", is trimmed, and its first word gives 2048. A status file that cannot
// be opened, or one without the field, gives -1.
qint64 statusKb(const char *field, const QString &process = QStringLiteral("self"))
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// The peak resident size starts again from the present one.
void resetPeakRss(const QString &process = QStringLiteral("self"))
{
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(process));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The engine's helper processes (zygote, renderer and the like) under this one.
QStringList descendantsOf(const QString &process)
{
    QStringList found;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(process));
    // The kernel lists children per thread, so the file of each thread is read, and each child is
    // followed down in turn. A thread whose list cannot be opened, having ended meanwhile, adds
    // nothing.
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QString &child : QString::fromLatin1(list.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            found << child << descendantsOf(child);
    }
    return found;
}

// The event loop runs inside the wait, in slices of at most 5 ms, because the loading and painting
// waited for are reported on this same thread. The condition is tested before the clock, so one
// that already holds succeeds at once.
bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

struct LargestUnit
{
    int id = 0;
    QByteArray text;
};

LargestUnit largestBilingualUnit(TfrmVinayaDM &canon)
{
    // octet_length counts bytes, not characters, so accented letters weigh more in choosing the
    // largest unit.
    fb::FbQuery query(*canon.trVinaya,
                      "select first 1 ID_VIC, CONTENT_VIC_PAL_VIE from VINAYA_CONTENT "
                      "order by octet_length(CONTENT_VIC_PAL_VIE) desc");
    const auto rows = query.fetchAll();
    if (rows.isEmpty())
        return {};
    return {rows.first().at(0).toInt(), rows.first().at(1).toByteArray()};
}

// The unit's text up to the end of its first sentence, blanks folded.
QString firstSentence(const QByteArray &html)
{
    const QString text = QString::fromUtf8(StripHtmlTagsUtf8(html)).simplified();
    const qsizetype end = text.indexOf(QLatin1Char('.'));
    // The full stop is kept: in "Ab cd. Ef" it stands at 5, and left(6) gives "Ab cd.". A text
    // without one is taken whole.
    return end < 0 ? text : text.left(end + 1);
}

// One string per page, read back by pdftotext from a temporary file. An empty list means that
// writing or extracting failed, and main then reports both PDF checks as 0.
QStringList pdfPageTexts(const QByteArray &pdf)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("unit.pdf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    // Closing flushes the buffered bytes, so the other process reads the whole PDF.
    file.close();
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file.fileName(),
                                                QStringLiteral("-")});
    if (!extract.waitForFinished(60000) || extract.exitCode() != 0)
        return {};
    // pdftotext ends each page with a form feed, so two pages split into three parts, the last one
    // blank. Only that one part is dropped, so a blank last page still counts.
    QStringList pages = QString::fromUtf8(extract.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.constLast().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    UseOffscreenUnlessDisplayed();
    // Called before the application object is built; Qt settles its platform while constructing
    // it.
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    const QString programDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(KELMORA_PROGRAM_DIR);
    // Settings and the autostart entry are redirected to this folder before the session starts,
    // keeping the run off the user's own. Declared ahead of the session, the folder is also
    // removed after it.
    QTemporaryDir registry;
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, registry.filePath("HKCU.reg"));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, registry.filePath("HKLM.reg"));
    Autostart::setFilePath(registry.filePath("Kelmora.desktop"));

    Session session;
    if (!session.start(programDir + "/Kelmora")) {
        std::fprintf(stderr, "the program folder %s did not start\n", qPrintable(programDir));
        return 1;
    }
    TfrmMain &main = *session.mainWindow();
    HtmlView &pane = control<HtmlView>(main, "ebContent");
    main.SetContentLanguage(ContentLanguage::PaliVietnamese);
    const LargestUnit unit = largestBilingualUnit(*session.context().frmVinayaDM);
    if (!main.LocateVinaya(unit.id) || !waitFor([&pane] { return pane.isDocumentComplete(); }, 20000)) {
        std::fprintf(stderr, "the largest unit (%d) did not load\n", unit.id);
        return 1;
    }
    QTest::qWait(500);

    QAction &previewCommand = control<QAction>(main, "acPrintPreview");
    // Peaks are reset only now, so the cost of starting up and loading the unit stays out of the
    // figures.
    resetPeakRss();
    const qint64 beforeKb = statusKb("VmRSS:");
    // The list is taken once, so the same processes are summed before and after the preview.
    const QStringList helpers = descendantsOf(QStringLiteral("self"));
    qint64 helpersBeforeKb = 0;
    for (const QString &helper : helpers) {
        resetPeakRss(helper);
        helpersBeforeKb += statusKb("VmRSS:", helper);
    }
    QElapsedTimer clock;
    // Started before the command, so both times below include opening the window.
    clock.start();
    previewCommand.trigger();
    PrintPreviewWindow *preview = nullptr;
    int firstPainted = -1;
    const bool shown = waitFor(
        [&] {
            // The window is looked for on each pass until it is the active modal one, then
            // connected once. Another modal widget leaves the pointer null and the search goes on.
            if (!preview) {
                preview = qApp->activeModalWidget() ? qobject_cast<PrintPreviewWindow *>(qApp->activeModalWidget())
                                                    : nullptr;
                if (preview)
                    QObject::connect(preview->pagesView(), &PdfPagesView::pagePainted, preview,
                                     [&firstPainted](int page) {
                                         if (firstPainted < 0 && page == 0)
                                             firstPainted = 0;
                                     });
            }
            return firstPainted == 0;
        },
        60000);
    const qint64 firstPageMs = clock.elapsed();
    if (!shown) {
        std::fprintf(stderr, "the preview showed no page\n");
        return 1;
    }

    // The rest of the pages follow the first one.
    if (!waitFor([preview] { return !preview->isLayingOut(); }, 60000)) {
        std::fprintf(stderr, "the preview did not finish laying out\n");
        return 1;
    }
    const qint64 allPagesMs = clock.elapsed();
    bool twentiethPainted = false;
    // Pages count from 0, so 19 is page 20. The connection comes before the jump, so the paint it
    // causes is seen. The result of the wait is not tested: after 20 seconds without that paint
    // the run goes on and prints NOT painted.
    QObject::connect(preview->pagesView(), &PdfPagesView::pagePainted, preview,
                     [&twentiethPainted](int page) { twentiethPainted = twentiethPainted || page == 19; });
    preview->pagesView()->goToPage(19);
    waitFor([&] { return twentiethPainted; }, 20000);
    QTest::qWait(200);
    const qint64 peakKb = statusKb("VmHWM:");
    // The helpers may peak at different moments, so this sum can exceed what they held together at
    // any one time.
    qint64 helpersPeakKb = 0;
    for (const QString &helper : helpers)
        helpersPeakKb += statusKb("VmHWM:", helper);
    // The PDF and page count are taken while the window is open; nothing uses the pointer after
    // close().
    const QByteArray pdf = preview->pdf();
    const int pageCount = preview->pageCount();
    preview->close();

    const QStringList pages = pdfPageTexts(pdf);
    const QString sentence = firstSentence(unit.text);
    // Blanks are folded on both sides, so line wrapping in the PDF cannot hide the sentence. An
    // empty sentence is ruled out first, since every text contains it.
    bool hasText = !sentence.isEmpty() && !pages.isEmpty() && pages.join(QLatin1Char(' ')).simplified().contains(sentence);
    bool hasNumbers = !pages.isEmpty() && pages.size() == pageCount;
    // Of three pages, the first must contain "1 / 3" and the last "3 / 3"; the loop stops at the
    // first page that fails.
    for (int i = 0; hasNumbers && i < pages.size(); ++i)
        hasNumbers = pages[i].contains(QStringLiteral("%1 / %2").arg(i + 1).arg(pages.size()));

    std::printf("largest unit %d, bilingual: %d pages laid out in %lld ms, PDF %lld KB, page 20 %s\n", unit.id,
                pageCount, allPagesMs, qint64(pdf.size()) / 1024, twentiethPainted ? "painted" : "NOT painted");
    std::printf("first sentence: %s\n", qPrintable(sentence));
    std::printf("engine helper processes (%lld): peak growth %lld MB while laying out and showing the pages\n",
                qint64(helpers.size()), (helpersPeakKb - helpersBeforeKb) / 1024);
    std::printf("preview_extra_mb=%lld\n", (peakKb - beforeKb) / 1024);
    std::printf("preview_first_page_ms=%lld\n", firstPageMs);
    // A failed check shows only as 0 here; the exit code stays 0.
    std::printf("pdf_has_text=%d\n", hasText ? 1 : 0);
    std::printf("pdf_has_page_numbers=%d\n", hasNumbers ? 1 : 0);
    return 0;
}
