// Figures under load, one run per load so that each peak of resident memory is its own:
//   bench_load dictionary [HEADWORDS]  one direction of 1,000,000 generated headwords:
//                                      the word-list rebuild while typing, and look-ups
//                                      (measured by "dictionary-read FOLDER HEADWORDS")
//   bench_load canon                   the full canon: start-up with the tree, filter
//                                      rebuilds, and the text search over every unit
#include "BuildError.h"
#include "BenchLimit.h"
#include "Controls.h"
#include "CanonBuilder.h"
#include "CanonCorpus.h"
#include "DictionaryBuilder.h"
#include "app/KelmoraApplication.h"
#include "canon/VinayaDM.h"
#include "shared/Context.h"
#include "db/DataSet.h"
#include "dictionary/DictionaryDM.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "main/MainWindow.h"
#include "search/SutasScanner.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlView.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// A timed rebuild fetches only these first rows, so its figure covers opening the filtered list
// and filling one screen, not fetching the whole list.
constexpr int Screenful = 40;
constexpr int Repeats = 3;
// Prefixes slower than this are counted in the report. Going over the budget does not change the
// exit code.
constexpr double RebuildBudgetMs = 30;

QTextStream out(stdout);

double elapsedMs(const QElapsedTimer &timer)
{
    // Nanoseconds keep the fraction that whole milliseconds would drop: 1,250,000 ns gives 1.25
    // ms.
    return timer.nsecsElapsed() / 1e6;
}

// The high-water mark of this process image: unlike getrusage, it starts
// afresh after exec.
long peakRssMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The kernel gives the value in kB, padded with blanks: "VmHWM:   204800 kB" loses its
    // six-character label, is trimmed to "204800 kB", and its first word divided by 1024 gives
    // 200. The result is -1 if the file does not open or has no such line.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong() / 1024;
    }
    return -1;
}

// A program folder in a temporary place, with its own settings files.
class ProgramFolder
{
public:
    ProgramFolder()
    {
        // The client library is linked under the name FbClient expects, in the folder client()
        // loads from. The settings and autostart paths are redirected through static calls, so
        // they hold for the whole process and a run leaves the user's own files alone.
        QFile::link(QStringLiteral(KELMORA_FBCLIENT), filePath(QLatin1String(fb::FbClient::LibraryFileName)));
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, filePath(QStringLiteral("hkcu.reg")));
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, filePath(QStringLiteral("hklm.reg")));
        Autostart::setFilePath(filePath(QStringLiteral("autostart/Kelmora.desktop")));
    }
    // Ends in a slash, so file names can be appended directly.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString filePath(const QString &name) const { return path() + name; }
    std::shared_ptr<fb::FbClient> client() const { return fb::FbClient::load(path()); }

private:
    // The folder is deleted with this object, so the object has to outlive the databases inside it
    // and the reader process that opens them.
    QTemporaryDir m_dir;
};

// The index-th of the generated headwords: up to eight letters drawn from the
// index, then the index itself in four letters, so that no two are alike.
QString generatedHeadword(int index)
{
    // With these 39 letters the four-letter ending can tell 39^4 = 2,313,441 indexes apart. Larger
    // indexes repeat endings, so headwords would no longer be sure to differ.
    static const QString letters = QStringLiteral("aăâbcdđeêghiklmnoôơpqrstuưvxyáàảãạếềểễệ");
    const int base = static_cast<int>(letters.size());
    // Seeding with the index makes the word depend on nothing else. The reader process can
    // therefore regenerate headwords the builder wrote without being handed a list.
    QRandomGenerator random(static_cast<quint32>(index));
    QString word;
    for (int i = random.bounded(9); i > 0; --i)
        word += letters.at(random.bounded(base));
    // Writes the index in base 39, lowest digit first: index 40 leaves 1, 1, 0, 0 and ends the
    // word in "ăăaa".
    for (int i = 0, rest = index; i < 4; ++i, rest /= base)
        word += letters.at(rest % base);
    return word;
}

void writeDictionaryCorpus(const QString &folder, int count)
{
    // Files for all five directions are created, but the row loop runs only for direction 1, so
    // the other four stay empty.
    for (int dictType = 1; dictType <= 5; ++dictType) {
        QFile file(folder + QLatin1Char('/') + DictionaryBuilder::tsvFileName(dictType));
        if (!file.open(QIODevice::WriteOnly))
            throw BuildError(file.fileName(), 0, QStringLiteral("cannot be written"));
        for (int i = 0; dictType == 1 && i < count; ++i) {
            const QString word = generatedHeadword(i);
            // The doubled backslashes write a backslash and an "n" as two characters, not a line
            // break. The whole article thus stays on the headword's line, and only the last
            // character ends the row.
            file.write((word + QStringLiteral("\t@") + word + QStringLiteral("\\n*danh từ\\n-nghĩa của ") + word
                        + QLatin1Char('\n')).toUtf8());
        }
    }
}

// Returns the fastest of the repeats, which keeps a cold cache or a passing disturbance out of the
// figure. If rows is given, it receives the number of rows fetched, at most Screenful.
double rebuildMs(TfrmDictionaryDM &dm, const QString &typed, int *rows = nullptr)
{
    double best = 1e9;
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto list = dm.openWordList(1, DictionaryStatements::searchText(typed),
                                    DictionaryStatements::searchTextMixer(typed));
        const auto fetched = list->fetch(Screenful);
        // Read before the list goes out of scope, so closing it is not timed.
        best = std::min(best, elapsedMs(timer));
        if (rows)
            *rows = static_cast<int>(fetched.size());
    }
    return best;
}

// Builds the direction, then measures it in a fresh process, so that the peak
// of resident memory is the reader's and not the builder's.
int dictionaryLoad(const QString &program, int count)
{
    ProgramFolder folder;
    QTemporaryDir corpus;
    writeDictionaryCorpus(corpus.path(), count);
    QElapsedTimer build;
    build.start();
    DictionaryBuilder::build(folder.client(), corpus.path(), QString(),
                             folder.filePath(QLatin1String(TfrmDictionaryDM::DatabaseFileName)));
    // Qt::endl flushes as well: the reader writes to the same output, and text still buffered here
    // would appear after the reader's lines. The build time is cut to whole seconds, so 61,900 ms
    // prints as 61.
    out << count << " headwords in direction 1, built in " << build.elapsed() / 1000 << " s; builder's peak RSS "
        << peakRssMb() << " MB" << Qt::endl;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedChannels);
    // The reader needs the same count, because it draws its sample from the indexes below it.
    reader.start(program, {QStringLiteral("dictionary-read"), folder.path(), QString::number(count)});
    // Without -1 the wait would end after Qt's default of 30 seconds, and the temporary folder
    // would be deleted under a reader still at work.
    reader.waitForFinished(-1);
    return reader.exitCode();
}

int dictionaryRead(const QString &programFolder, int count)
{
    QElapsedTimer opening;
    opening.start();
    Context context;
    context.gAppPath = programFolder;
    TfrmDictionaryDM dm(context, QString());
    if (!dm.vIsOKDictionary) {
        out << "The dictionary database does not open.\n";
        return 1;
    }
    out << "open: " << QString::number(elapsedMs(opening), 'f', 1) << " ms\n";

    // Typing a word letter by letter, as the 20 ms timer rebuilds the list, for a sample of headwords.
    QRandomGenerator random(7);
    // The empty prefix stands for the unfiltered list. It also keeps the list of times from being
    // empty when the percentiles are read.
    QStringList prefixes{QString()};
    for (int i = 0; i < 60; ++i) {
        // The fixed seed gives the same sample on each run with the same count. A headword has 4
        // to 12 letters, so 60 of them add between 240 and 720 prefixes.
        const QString word = generatedHeadword(random.bounded(count));
        for (qsizetype length = 1; length <= word.size(); ++length)
            prefixes.append(word.left(length));
    }
    // Cases off the usual path: "z" is not among the generator's letters, and 64 letters are
    // longer than any generated headword.
    prefixes += {QStringLiteral("zzzz"), QStringLiteral("qqqx"), QString(64, QLatin1Char('a'))};
    QVector<double> times;
    double worst = 0;
    QString worstPrefix;
    int worstRows = 0;
    for (const QString &prefix : std::as_const(prefixes)) {
        int rows = 0;
        const double ms = rebuildMs(dm, prefix, &rows);
        times.append(ms);
        if (ms > worst) {
            worst = ms;
            worstPrefix = prefix;
            worstRows = rows;
        }
    }
    // The percentiles below are read by position, so the times must be sorted first: of 500 times,
    // index 250 is the median and index 475 the 95th percentile.
    std::sort(times.begin(), times.end());
    const int overBudget = static_cast<int>(std::count_if(times.cbegin(), times.cend(),
                                                          [](double ms) { return ms > RebuildBudgetMs; }));
    out << "word-list rebuild (open with the filter, first " << Screenful << " rows), best of " << Repeats << ", "
        << times.size() << " prefixes: median " << QString::number(times.at(times.size() / 2), 'f', 2)
        << " ms, 95th " << QString::number(times.at(times.size() * 95 / 100), 'f', 2) << " ms, worst "
        << QString::number(worst, 'f', 2) << " ms (\"" << worstPrefix.left(20) << "\", " << worstRows << " rows); "
        << overBudget << " over " << RebuildBudgetMs << " ms\n";

    QElapsedTimer lookups;
    lookups.start();
    int found = 0;
    // The indexes are below count, so each headword was written to the corpus and all 200 should
    // be found. The time includes generating the words.
    for (int i = 0; i < 200; ++i)
        found += dm.checkWord(1, generatedHeadword(random.bounded(count))) ? 1 : 0;
    out << "200 checks of random headwords: " << QString::number(elapsedMs(lookups), 'f', 1) << " ms, " << found
        << " found\n";
    out << "reader's peak RSS: " << peakRssMb() << " MB\n";
    return 0;
}

int canonLoad(int argc, char *argv[])
{
    // Comes before the application object, the place for Qt WebEngine's process-wide set-up.
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    ProgramFolder folder;
    QElapsedTimer build;
    build.start();
    const CanonCorpus corpus = CanonCorpus::read(QStringLiteral(KELMORA_CANON_DIR));
    CanonBuilder::build(folder.client(), corpus, folder.filePath(QLatin1String(TfrmVinayaDM::DatabaseFileName)));
    out << corpus.headings.size() << " headings, " << corpus.units.size() << " units, built in " << build.elapsed()
        << " ms\n";

    Context context;
    TfrmVinayaDM dm(context);
    context.frmVinayaDM = &dm;
    // The path names a program file in the folder that holds the canon database. This run does not
    // create that program file.
    if (!dm.open(folder.filePath(QStringLiteral("Kelmora")))) {
        out << "The canon database does not open.\n";
        return 1;
    }
    QElapsedTimer creating;
    creating.start();
    auto main = std::make_unique<TfrmMain>(context);
    out << "main window with the whole tree: " << creating.elapsed() << " ms, " << main->qryTreeSutas->rowCount()
        << " rows; peak RSS " << peakRssMb() << " MB\n";

    QLineEdit &filter = control<QLineEdit>(*main, "edFilter");
    double worstFilter = 0;
    for (const char *typed : {"p", "pā", "pārā", "thứ", "%", "zzzz"}) {
        // The text is set before the clock starts and the rebuild is called directly, so no delay
        // between typing and rebuilding enters the figure.
        filter.setText(QString::fromUtf8(typed));
        QElapsedTimer timer;
        timer.start();
        main->LoadContentData();
        worstFilter = std::max(worstFilter, elapsedMs(timer));
    }
    out << "filter rebuild, worst of 6: " << QString::number(worstFilter, 'f', 1) << " ms\n";

    // One canon object serves the three searches. Each language is searched once, so its figure is
    // that of a first search, not of a repeated one.
    const auto canon = std::make_shared<FoldedCanon>(CanonSource::Of(*dm.dbVinaya));
    for (int lang : {0, 1, 10}) {
        QElapsedTimer timer;
        timer.start();
        const auto hits = SearchNow(canon, QStringLiteral("bhikkhu"), ContentLanguageOf(lang)).hits;
        out << "text search of every unit, language " << lang << " (folded first): " << timer.elapsed() << " ms, "
            << hits.size() << " units\n";
    }
    out << "peak RSS: " << peakRssMb() << " MB\n";
    // The window goes first, while the data module and the context it was given still exist.
    main.reset();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    const QString load = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    try {
        if (load == QLatin1String("dictionary"))
            return dictionaryLoad(QString::fromLocal8Bit(argv[0]), argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 1000000);
        // Started by dictionaryLoad in a process of its own, and therefore absent from the usage
        // text. With too few arguments it falls through to that text and exit code 2.
        if (load == QLatin1String("dictionary-read") && argc > 3)
            return dictionaryRead(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]).toInt());
        if (load == QLatin1String("canon"))
            return canonLoad(argc, argv);
    } catch (const fb::FbError &error) {
        // By the time the error arrives here, unwinding has destroyed the temporary folders'
        // owners, so a failed run removes its files too.
        out << "database error: " << error.text() << '\n';
        return 1;
    } catch (const BuildError &error) {
        out << "build error: " << error.text() << '\n';
        return 1;
    }
    out << "usage: bench_load dictionary [HEADWORDS] | canon\n";
    return 2;
}
