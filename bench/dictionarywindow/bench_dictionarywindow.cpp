// The look-up from the reading pane: SearchingText on an open dictionary window,
// from the call until the entry's page has been handed to the view, and until
// the view has it on screen.
//   bench_dictionarywindow [--dpd DIR] [--db EXISTING.FDB]
#include "BuildError.h"
#include "BenchLimit.h"
#include "DictionaryBenchFolder.h"
#include "DictionaryBuilder.h"
#include "PageAnswers.h"
#include "shared/Context.h"
#include "app/WebEngineProcesses.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/WordListModel.h"
#include "fb/FbError.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Repeats = 5;

QTextStream out(stdout);

struct Sample
{
    int direction;
    const char *word;   // as the reading pane hands it over: trimmed, lower case
};

// Found at once, switched within the pair, shortened plurals, in neither, and
// short words that list many headwords.
constexpr Sample Samples[] = {
    {1, "dhamma"}, {1, "cats"}, {1, "the"}, {1, "a"}, {1, "nhà"}, {1, "qqqx"},
    {5, "bhikkhu"}, {5, "evaṃ"}, {5, "tăng"}, {5, "saṅgha"}, {6, "pháp"}, {6, "a"},
    {7, "monk"}, {8, "bhikkhave"},
};

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    DictionaryBenchFolder::addOptions(parser);
    parser.process(app);

    try {
        const DictionaryBenchFolder folder(parser, out);
        Context context;
        context.gAppPath = folder.path();
        TfrmDictionaryDM dm(context, QString());
        if (!dm.vIsOKDictionary) {
            out << "The dictionary database does not open.\n";
            return 1;
        }
        context.options.gFontName = QStringLiteral("Times New Roman");
        context.options.gDictionaryType = 1;
        TfrmDictionary window(context, dm);
        window.show();
        PageAnswers::waitForDocument(*window.ebContentWord);

        out << "SearchingText on an open window, best and worst of " << Repeats << " (ms): handed to the view / shown\n";
        double worstShown = 0;
        QString worstWord;
        for (const Sample &sample : Samples) {
            const QString word = QString::fromUtf8(sample.word);
            double bestHanded = 1e9, bestShown = 1e9, slowestShown = 0;
            for (int i = 0; i < Repeats; ++i) {
                window.vTypeDict = sample.direction;
                QElapsedTimer timer;
                timer.start();
                window.SearchingText(word);
                const double handed = elapsedMs(timer);
                PageAnswers::waitForDocument(*window.ebContentWord);
                const double shown = elapsedMs(timer);
                bestHanded = std::min(bestHanded, handed);
                bestShown = std::min(bestShown, shown);
                slowestShown = std::max(slowestShown, shown);
            }
            out << "  " << sample.direction << " \"" << word << "\" -> " << window.vTypeDict << " \""
                << context.options.gLastWord << "\": " << QString::number(bestHanded, 'f', 1) << " / "
                << QString::number(bestShown, 'f', 1) << ", worst shown " << QString::number(slowestShown, 'f', 1)
                << '\n';
            if (slowestShown > worstShown) {
                worstShown = slowestShown;
                worstWord = word;
            }
        }
        out << "slowest look-up to the entry shown: \"" << worstWord << "\" " << QString::number(worstShown, 'f', 1)
            << " ms\n";

        // Opening the window on the remembered word, the last headword of each
        // direction: to the list positioned and the entry handed over, and to
        // the entry painted.
        double worstPainted = 0;
        for (int direction : {1, 2, 5, 6, 7, 8}) {
            const auto whole = dm.openWordList(direction, QString(), QString());
            QString last;
            for (QVector<DictionaryWordRow> rows; !(rows = whole->fetch(4096)).isEmpty();)
                last = rows.last().wordName;
            if (last.isEmpty())
                continue;
            context.options.gDictionaryType = direction;
            context.options.gLastWord = last;
            QElapsedTimer timer;
            timer.start();
            auto *reopened = new TfrmDictionary(context, dm);
            const double positioned = elapsedMs(timer);
            QEventLoop loop;
            bool painted = false;
            QObject::connect(reopened->ebContentWord, &HtmlView::documentComplete, &loop, [&] {
                painted = true;
                loop.quit();
            });
            QTimer::singleShot(5000, &loop, &QEventLoop::quit);
            reopened->show();
            if (!painted)
                loop.exec();
            const double shown = painted ? elapsedMs(timer) : -1;
            out << "opening direction " << direction << " on its last headword \"" << last << "\": positioned "
                << QString::number(positioned, 'f', 1) << " ms, painted " << QString::number(shown, 'f', 1) << " ms, "
                << reopened->qryWords->rowCount() << " rows read, on \"" << context.options.gLastWord << "\"\n";
            worstPainted = std::max(worstPainted, painted ? shown : 1e9);
            delete reopened;
        }
        out << "dict_open_remembered_ms=" << QString::number(worstPainted, 'f', 0) << '\n';
    } catch (const fb::FbError &e) {
        out << "database error: " << e.text() << '\n';
        return 1;
    } catch (const BuildError &e) {
        out << "build error: " << e.text() << '\n';
        return 1;
    }
    return 0;
}
