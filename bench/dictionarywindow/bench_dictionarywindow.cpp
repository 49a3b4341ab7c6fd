// The look-up as the reader sees it, on a private X display and a copy of the
// built program folder: Ctrl + right click on words of a Pali unit in the
// reading pane, to the last change of the dictionary window's entry; beside
// it the floor, a bare engine view in the entry's place showing the same
// entry pages on a right click.
#include "Controls.h"
#include "ReaderSettings.h"
#include "ScreenBench.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "app/WebEngineProcesses.h"
#include "main/MainWindow.h"
#include "webview/HtmlView.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <cstdio>

namespace {

constexpr int Lookups = 12;
constexpr int StartUnit = 1101;
constexpr StillFor Settled{300, 20000};

// Words of five letters or more inside the visible page, spread over it: their
// centres in view coordinates, and the words.
const char VisibleWordsScript[] = R"JS(
(function (count) {
    var found = [], walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    var range = document.createRange();
    for (var node; (node = walker.nextNode()) && found.length < 2000;) {
        var word = /[\p{L}\p{M}]{5,}/gu, match;
        while ((match = word.exec(node.data))) {
            range.setStart(node, match.index);
            range.setEnd(node, match.index + match[0].length);
            var r = range.getBoundingClientRect();
            if (r.width > 0 && r.top > 10 && r.bottom < window.innerHeight - 10 && r.right < window.innerWidth - 30)
                found.push([Math.round(r.left + r.width / 2), Math.round(r.top + r.height / 2), match[0]]);
        }
    }
    var chosen = [], step = Math.max(1, Math.floor(found.length / count));
    for (var i = 0; i < found.length && chosen.length < count; i += step)
        chosen.push(found[i]);
    return chosen;
})(%1)
)JS";

QRect screenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Waits in this benchmark's own loop for an answer of the engine.
template <typename Ask>
QVariant answerOf(Ask ask)
{
    QVariant answer;
    bool answered = false;
    QEventLoop loop;
    ask([&](const QVariant &value) {
        answer = value;
        answered = true;
        loop.quit();
    });
    QTimer::singleShot(Settled.limitMs, &loop, &QEventLoop::quit);
    if (!answered)
        loop.exec();
    if (!answered) {
        std::fprintf(stderr, "the page did not answer\n");
        std::_Exit(1);
    }
    return answer;
}

struct Word
{
    QPoint at;
    QString text;
};

QVector<Word> visibleWords(HtmlView &pane)
{
    const QVariant found = answerOf([&](const std::function<void(const QVariant &)> &done) {
        pane.page()->runJavaScript(QString::fromLatin1(VisibleWordsScript).arg(Lookups + 1),
                                   QWebEngineScript::ApplicationWorld, done);
    });
    QVector<Word> words;
    for (const QVariant &item : found.toList()) {
        const QVariantList word = item.toList();
        words.append({pane.mapToGlobal(QPoint(word.value(0).toInt(), word.value(1).toInt())), word.value(2).toString()});
    }
    return words;
}

QByteArray shownDocument(HtmlView &view)
{
    return answerOf([&](const std::function<void(const QVariant &)> &done) {
               view.page()->toHtml([done](const QString &html) { done(html); });
           })
        .toString()
        .toUtf8();
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    ReaderHome home;
    PrivateDisplay display;
    ProgramCopy program;
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    // A Pali unit: its words are looked up Pali–Vietnamese.
    WriteReaderSettings(StartUnit, ContentLanguage::Pali);

    ScreenWatch screen;
    XTestInput input;
    Session session;
    if (!session.start(program.executable()))
        return 1;
    TfrmMain &main = *session.mainWindow();
    HtmlView &pane = control<HtmlView>(main, "ebContent");
    // On the left, so that the dictionary window finds room beside it.
    main.setGeometry(0, 0, 1000, 730);
    screen.waitStill(main.frameGeometry(), AfterStart, "the main window");
    const QVector<Word> words = visibleWords(pane);
    if (words.size() < Lookups + 1) {
        std::fprintf(stderr, "unit %d shows %lld words, not %d\n", StartUnit, qint64(words.size()), Lookups + 1);
        return 1;
    }

    // The first look-up opens the window; it then stands beside the main window.
    const ScreenChange opening = screen.untilStill(QRect(QPoint(0, 0), PrivateDisplay::ScreenSize),
                                                   [&] { input.click(words.first().at, 3, true); }, AfterSwitch,
                                                   "the first look-up");
    QWidget *dictionary = main.windows().find(QStringLiteral("frmDictionary"));
    if (!dictionary) {
        std::fprintf(stderr, "Ctrl + right click opened no dictionary window\n");
        return 1;
    }
    const QRect besideMain(main.frameGeometry().right() + 4, 0,
                           PrivateDisplay::ScreenSize.width() - main.frameGeometry().right() - 4,
                           PrivateDisplay::ScreenSize.height() - 40);
    dictionary->setGeometry(besideMain);
    HtmlView &entry = control<HtmlView>(*dictionary, "ebContentWord");
    screen.waitStill(besideMain, Settled, "the dictionary window");
    const QRect entryArea = screenRect(entry);

    QVector<double> lookups;
    // The floor starts blank: on the entry shown now it would change nothing on the screen.
    QList<QByteArray> pages{QByteArrayLiteral("<html><body></body></html>"), shownDocument(entry)};
    for (int i = 1; i <= Lookups; ++i) {
        const Word &word = words.at(i);
        const ScreenChange shown =
            screen.untilStill(entryArea, [&] { input.click(word.at, 3, true); }, AfterSwitch, "look-up");
        lookups.append(shown.lastMs);
        pages.append(shownDocument(entry));
        std::printf("\"%s\": %.0f ms, first change %.0f ms, %lld frames\n", qPrintable(word.text), shown.lastMs,
                    shown.firstMs, qint64(shown.frames.size()));
    }

    FloorProgram floor(entryArea, pages, FloorSwap::Load, home.environment());
    screen.untilStill(entryArea, [&] { floor.start(); }, AfterStart, "floor start");
    screen.untilStill(entryArea, [&] { input.click(entryArea.center(), 3); }, AfterSwitch, "the floor's first entry");
    QVector<double> floorLookups;
    for (int i = 1; i <= Lookups; ++i) {
        floorLookups.append(
            screen.untilStill(entryArea, [&] { input.click(entryArea.center(), 3); }, AfterSwitch, "floor look-up")
                .lastMs);
    }

    PrintPollPeriod(screen);
    std::printf("first_lookup_ms=%.0f\n", opening.lastMs);
    std::printf("lookup_median_ms=%.0f\n", Median(lookups));
    std::printf("lookup_worst_ms=%.0f\n", *std::max_element(lookups.cbegin(), lookups.cend()));
    std::printf("floor_lookup_median_ms=%.0f\n", Median(floorLookups));
    PrintRatio("lookup_vs_floor", Median(lookups), Median(floorLookups));
    std::fflush(stdout);
    return 0;
}
