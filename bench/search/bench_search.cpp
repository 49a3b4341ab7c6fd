// Text search as the reader waits for it, on the built program folder (the
// real canon) with the real main window and search window: Enter to the
// result list painted, Enter to the first hit painted highlighted in the
// reading pane, and the scan beside grep -c -i -F of the same phrase over the
// same texts exported as plain-text files, run side by side.
//   bench_search [PROGRAM_DIR] [--runs N] [--shot FILE.png]
#include "BenchTiming.h"
#include "Controls.h"
#include "Headless.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "main/MainWindow.h"
#include "search/SearchResultTable.h"
#include "search/SutasScanner.h"
#include "search/VisibleText.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <optional>

namespace {

struct Language
{
    int code;
    const char *name;
    const char *suffix; // of the printed keys
    QString phrase;
};

// The search window as the reader works it: the search box and the result list.
struct SearchWindow
{
    QWidget &window;
    QLineEdit &text = control<QLineEdit>(window, "edSearchText");
    QAbstractItemView &list = control<QAbstractItemView>(window, "gtvSutas");
    SearchResultTable &results = *qobject_cast<SearchResultTable *>(list.model());
};

// Records when the result list is first painted with the new results: the
// paint that follows the model's reset to a non-empty list.
class ListPaintWatch : public QObject
{
public:
    ListPaintWatch(SearchWindow &search, const QElapsedTimer &clock) : m_clock(clock)
    {
        search.list.viewport()->installEventFilter(this);
        QObject::connect(&search.results, &QAbstractItemModel::modelReset, this,
                         [this, &search] { m_armed = search.results.rowCount() > 0; });
    }
    std::optional<double> paintedAt;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_armed && !paintedAt) {
            // Painted, then measured.
            static_cast<QWidget *>(watched)->removeEventFilter(this);
            QCoreApplication::sendEvent(watched, event);
            paintedAt = m_clock.nsecsElapsed() / 1e6;
            return true;
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    bool m_armed = false;
};

// Waits until the reading pane paints its next frame: the engine's frames
// reach the screen through the view's render widget.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(HtmlView &view) : m_view(view) {}

    bool waitForFrame(int timeoutMs = 5000)
    {
        QWidget *render = m_view.focusProxy() ? m_view.focusProxy() : &m_view;
        render->installEventFilter(this);
        m_painted = false;
        QTimer::singleShot(timeoutMs, &m_loop, &QEventLoop::quit);
        m_loop.exec();
        render->removeEventFilter(this);
        if (!m_painted)
            std::printf("the reading pane painted no frame\n");
        return m_painted;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            // After this paint has been done.
            QTimer::singleShot(0, &m_loop, &QEventLoop::quit);
        }
        return false;
    }

private:
    HtmlView &m_view;
    QEventLoop m_loop;
    bool m_painted = false;
};

int highlightedHits(HtmlView &view)
{
    return view.highlighter().hitCount(HighlightLayer::Search);
}

QStringList exportPlainTexts(int contentLang, const QString &folder)
{
    QDir(folder).mkpath(QStringLiteral("."));
    const QString field = FoldedCanon::ContentField(ContentLanguageOf(contentLang));
    fb::FbQuery query(*frmVinayaDM->trVinaya,
                      QStringLiteral("select ID_VIC, %1 from VINAYA_CONTENT order by ID_VIC").arg(field));
    query.execute();
    QStringList files;
    while (query.next()) {
        QFile file(QStringLiteral("%1/%2.txt").arg(folder).arg(query.value(0).toInt()));
        if (!file.open(QIODevice::WriteOnly))
            continue;
        try {
            file.write(VisibleText::Of(query.value(1).toByteArray()).toUtf8());
        } catch (const std::exception &) {
        }
        files.append(file.fileName());
    }
    return files;
}

void grepCount(const QString &phrase, const QStringList &files)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), QStringList{"-c", "-i", "-F", "--", phrase} + files);
    grep.waitForFinished(-1);
    grep.readAllStandardOutput();
}

void pressEnter(SearchWindow &search)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(&search.text, &press);
}

} // namespace

int main(int argc, char *argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Headless machines have no display to paint on.
    UseOffscreenUnlessDisplayed();
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName("Kelmora 1.0");
    QCommandLineParser parser;
    parser.addPositionalArgument("program", "Built program folder.");
    parser.addOption({"runs", "Runs per figure.", "n", "7"});
    parser.addOption({"shot", "Saves the search window after the Vietnamese search.", "file"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());
    const QString programDir = parser.positionalArguments().value(0, QStringLiteral(KELMORA_PROGRAM_DIR));

    QTemporaryDir scratch;
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, scratch.filePath("HKCU.reg"));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, scratch.filePath("HKLM.reg"));
    Autostart::setFilePath(scratch.filePath("Kelmora.desktop"));
    Session session;
    if (!session.start(programDir + "/Kelmora")) {
        std::printf("cannot start the program in %s\n", qPrintable(programDir));
        return 1;
    }
    TfrmMain &main = *session.mainWindow();
    main.resize(1200, 800);
    main.show();
    HtmlView &pane = control<HtmlView>(main, "ebContent");
    control<QAction>(main, "acSearchSutas").trigger();
    SearchWindow window{control<QWidget>(main, "frmSearchSutas")};
    QApplication::processEvents();

    const QVector<Language> languages{
        {1, "Vietnamese", "", QStringLiteral("Thế Tôn")},
        {0, "Pali", "_pali", QStringLiteral("bhagavā")},
        {10, "Pali-Vietnamese", "_bilingual", QStringLiteral("Thế Tôn")},
    };
    std::printf("runs per figure: %d (medians; best in brackets)\n", runs);
    for (const Language &language : languages) {
        main.SetContentLanguage(ContentLanguageOf(language.code));
        window.text.setText(language.phrase);

        // The first search of a language folds every unit it has not folded yet.
        QElapsedTimer first;
        ListPaintWatch firstList(window, first);
        first.start();
        pressEnter(window);
        const qint64 firstMs = first.elapsed();

        // Another unit between runs, so that each search opens its first hit afresh.
        const int firstHit = window.results.rowCount() > 0 ? window.results.at(0).idVic : 0;
        const int elsewhere = firstHit == 1101 ? 1102 : 1101;
        QVector<double> listMs;
        QVector<double> hitMs;
        int marks = 0;
        FrameWatch frames(pane);
        for (int run = 0; run < runs; ++run) {
            main.LocateVinaya(elsewhere);
            pane.waitForDocument();
            // Its frames painted and the engine idle again.
            QTest::qWait(200);
            QElapsedTimer clock;
            ListPaintWatch list(window, clock);
            clock.start();
            // Handled through to the first hit highlighted in the pane.
            pressEnter(window);
            frames.waitForFrame();
            hitMs.append(clock.nsecsElapsed() / 1e6);
            listMs.append(list.paintedAt.value_or(-1));
            marks = highlightedHits(pane);
        }
        if (language.code == 1 && parser.isSet("shot"))
            window.window.grab().save(parser.value("shot"));

        // The scan against grep, taking turns.
        const auto canon = std::make_shared<FoldedCanon>(CanonSource::Of(*frmVinayaDM->dbVinaya));
        SearchNow(canon, language.phrase, ContentLanguageOf(language.code));
        const QStringList files = exportPlainTexts(language.code, scratch.filePath(QLatin1String(language.name)));
        QVector<double> scanMs;
        QVector<double> grepMs;
        for (int run = 0; run < runs; ++run) {
            scanMs.append(timeRuns(1, [&](int) { SearchNow(canon, language.phrase, ContentLanguageOf(language.code)); }).median);
            grepMs.append(timeRuns(1, [&](int) { grepCount(language.phrase, files); }).median);
        }
        const auto median = [](QVector<double> values) {
            std::sort(values.begin(), values.end());
            return values.at(values.size() / 2);
        };
        const auto best = [](const QVector<double> &values) { return *std::min_element(values.begin(), values.end()); };

        std::printf("%s \"%s\": %d units found, first hit %d with %d hits listed and %d highlighted; first search, which folds the"
                    " units: list painted %.0f ms, Enter handled %lld ms; folded text held: %.1f MB\n",
                    language.name, qPrintable(language.phrase), int(window.results.rowCount()), firstHit,
                    window.results.rowCount() > 0 ? window.results.at(0).hitCount : 0, marks,
                    firstList.paintedAt.value_or(-1), firstMs, canon->held(ContentLanguageOf(language.code))->heldBytes() / 1e6);
        std::printf("  list painted %.1f [%.1f] ms, first hit painted %.1f [%.1f] ms, scan %.1f [%.1f] ms,"
                    " grep %.1f [%.1f] ms over %d files\n",
                    median(listMs), best(listMs), median(hitMs), best(hitMs), median(scanMs), best(scanMs),
                    median(grepMs), best(grepMs), int(files.size()));
        std::printf("search_list_painted_ms%s=%.0f\n", language.suffix, median(listMs));
        std::printf("search_first_hit_painted_ms%s=%.0f\n", language.suffix, median(hitMs));
        std::printf("search_vs_grep_ratio%s=%.2f\n", language.suffix, median(scanMs) / median(grepMs));
        std::fflush(stdout);
    }
    window.window.close();
    return 0;
}
