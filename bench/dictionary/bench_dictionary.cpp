// Dictionary figures: the build from the data pack, the word-list rebuild
// (filtered open plus the first screenful) for many prefixes per direction,
// then the Ctrl + right click look-up of every running word of the canon
// through the dictionary window.
//   bench_dictionary [--dpd DIR] [--db EXISTING.FDB]
#include "BuildError.h"
#include "BenchLimit.h"
#include "CanonLookups.h"
#include "DictionaryBenchFolder.h"
#include "DictionaryBuilder.h"
#include "dictionary/DictionaryDM.h"
#include "shared/Context.h"
#include "fb/FbError.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Rows read per measurement, in the hinted and the unhinted rebuild alike, so that their times
// compare.
constexpr int Screenful = 40;
constexpr int Repeats = 3;

QTextStream out(stdout);

// The zero in ms lets the first measured direction become the worst one in main.
struct Timing
{
    QString prefix;
    double ms = 0;
    int rows = 0;
};

// Best of a few runs: the figure of a warm cache, as while typing.
Timing timeRebuild(TfrmDictionaryDM &dm, int dictType, const QString &typed)
{
    // Starts far above a real run, so the first measurement replaces it.
    Timing timing{typed, 1e9, 0};
    for (int i = 0; i < Repeats; ++i) {
        QElapsedTimer timer;
        timer.start();
        // The span covers both the opening of the list and the fetch of its first rows, with the
        // typed text in its two search forms.
        auto list = dm.openWordList(dictType, DictionaryStatements::searchText(typed),
                                    DictionaryStatements::searchTextMixer(typed));
        timing.rows = static_cast<int>(list->fetch(Screenful).size());
        timing.ms = std::min(timing.ms, timer.nsecsElapsed() / 1e6);
    }
    return timing;
}

// The same rebuild through the bare statement, without the prefix hint.
double timeUnhinted(TfrmDictionaryDM &dm, int dictType, const QString &typed)
{
    QElapsedTimer timer;
    timer.start();
    // Needs the data module's transaction. The time includes the making of the query and is taken
    // once, not as the best of several runs.
    fb::FbQuery query(*dm.trDictionary, DictionaryStatements::WordList + QStringLiteral("\nWHERE")
                                            + DictionaryStatements::WordListWhere);
    query.setParam(QStringLiteral("A_DICT"), dictType);
    query.setParam(QStringLiteral("SEARCHTEXT"), DictionaryStatements::searchText(typed));
    query.setParam(QStringLiteral("SEARCHTEXT_MIXER"), DictionaryStatements::searchTextMixer(typed));
    query.execute();
    // The body is empty because next() itself fetches the row; the loop ends at 40 rows or at the
    // end of the list.
    for (int i = 0; i < Screenful && query.next(); ++i) {
    }
    return timer.nsecsElapsed() / 1e6;
}

// Sorted by LIST_KEY, then by name; the "last headword" and the even sample in main rest on this
// order.
QStringList headwords(TfrmDictionaryDM &dm, int dictType)
{
    fb::FbQuery query(*dm.trDictionary, QStringLiteral("select WORD_NAME from DICT_WORD where DICT_TYPE = :T "
                                                       "order by LIST_KEY, WORD_NAME"));
    query.setParam(QStringLiteral("T"), dictType);
    QStringList words;
    for (const auto &row : query.fetchAll())
        words.append(row.at(0).toString());
    return words;
}

// Every one- and two-letter prefix, the last headwords, a sample of whole
// headwords, and prefixes that match nothing.
QStringList prefixesOf(const QStringList &words)
{
    // The set drops duplicates, such as the two equal prefixes of a one-letter word.
    QSet<QString> prefixes;
    for (const QString &word : words) {
        prefixes.insert(word.left(1));
        prefixes.insert(word.left(2));
    }
    // The last 20 words: of 25 it starts at 5, of 7 at 0.
    for (qsizetype i = std::max<qsizetype>(0, words.size() - 20); i < words.size(); ++i)
        prefixes.insert(words.at(i));
    // The global generator is seeded anew in each process, so the sample, and with it the mean,
    // differs between runs. A word can be drawn twice, so 300 is an upper bound.
    auto *random = QRandomGenerator::global();
    for (int i = 0; i < 300 && !words.isEmpty(); ++i)
        prefixes.insert(words.at(random->bounded(static_cast<int>(words.size()))));
    for (const char *none : {"zzzzq", "qqqx", "ǿ", "\xe1\xba\xb5\xe1\xba\xb5"})
        prefixes.insert(QString::fromUtf8(none));
    // An empty prefix would mean the unfiltered list, which main times on its own.
    prefixes.remove(QString());
    return prefixes.values();
}

} // namespace

int main(int argc, char *argv[])
{
    const BenchLimit limit;
    // Must be set before QApplication is made, which picks its platform then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    DictionaryBenchFolder::addOptions(parser);
    parser.process(app);

    try {
        // Made before the data module and so destroyed after it; the path must be in the Context
        // before dm is built from it.
        const DictionaryBenchFolder folder(parser, out);
        Context context;
        context.gAppPath = folder.path();
        TfrmDictionaryDM dm(context, QString());
        if (!dm.vIsOKDictionary) {
            out << "The dictionary database does not open.\n";
            return 1;
        }
        out << "Word-list rebuild (open with the filter, first " << Screenful << " rows), best of " << Repeats
            << "\n";
        Timing worst;
        int worstType = 0;
        // A direction without headwords is left out, which also keeps words.back() below from an
        // empty list.
        for (int dictType = 1; dictType <= 8; ++dictType) {
            const QStringList words = headwords(dm, dictType);
            if (words.isEmpty())
                continue;
            const Timing unfiltered = timeRebuild(dm, dictType, QString());
            QVector<Timing> timings;
            // Never empty here, since prefixesOf adds the prefixes without a match; max_element
            // and the division for the mean depend on that.
            for (const QString &prefix : prefixesOf(words))
                timings.append(timeRebuild(dm, dictType, prefix));
            const auto slowest = *std::max_element(timings.cbegin(), timings.cend(),
                                                   [](const Timing &a, const Timing &b) { return a.ms < b.ms; });
            double sum = 0;
            for (const Timing &t : std::as_const(timings))
                sum += t.ms;
            out << "direction " << dictType << ": " << words.size() << " headwords; no filter "
                << QString::number(unfiltered.ms, 'f', 2) << " ms; " << timings.size() << " prefixes, mean "
                << QString::number(sum / timings.size(), 'f', 2) << " ms, slowest \"" << slowest.prefix << "\" "
                << QString::number(slowest.ms, 'f', 2) << " ms (" << slowest.rows << " rows); last headword \""
                << words.back() << "\" without the hint "
                << QString::number(timeUnhinted(dm, dictType, words.back()), 'f', 2) << " ms\n";
            if (dictType == 6) {
                // What the derived direction holds, evenly through the list.
                QStringList sample;
                // Multiplies before dividing to spread the picks: 1000 words give 0, 50, up to
                // 950. With fewer than 20 words some repeat.
                for (qsizetype i = 0; i < 20; ++i)
                    sample.append(words.at(i * words.size() / 20));
                out << "direction 6 sample: " << sample.join(QStringLiteral(" | ")) << '\n';
            }
            if (slowest.ms > worst.ms) {
                worst = slowest;
                worstType = dictType;
            }
        }
        out << "worst prefix: \"" << worst.prefix << "\" in direction " << worstType << ", "
            << QString::number(worst.ms, 'f', 2) << " ms\n";

        // One timer over the three steps of a single look-up; checkWord gets the word in upper
        // case, as in the canon look-ups.
        QElapsedTimer lookup;
        lookup.start();
        const bool found = dm.checkWord(8, QStringLiteral("EVAṂ"));
        auto list = dm.openWordList(8, QStringLiteral("evaṁ"), QStringLiteral("Evaṁ"));
        const auto rows = list->fetch(Screenful);
        // An empty list gives no entry, printed as 0 characters, instead of a call to first() on
        // nothing.
        const auto entry = rows.isEmpty() ? std::nullopt : dm.wordContent(8, rows.first().wordName, true);
        out << "look-up data path (check, list, combined entry) for evaṃ: "
            << QString::number(lookup.nsecsElapsed() / 1e6, 'f', 2) << " ms, found " << found << ", entry "
            << (entry ? entry->content.size() : 0) << " characters\n";
        // Flushes the figures so far before the long canon run.
        out << Qt::endl;
        CanonLookups::run(dm, QStringLiteral(KELMORA_CANON_DIR), out);
    } catch (const fb::FbError &e) {
        // Errors thrown during the canon look-ups end here too, with exit code 1; figures already
        // written stay in the output.
        out << "database error: " << e.text() << '\n';
        return 1;
    } catch (const BuildError &e) {
        out << "build error: " << e.text() << '\n';
        return 1;
    }
    return 0;
}
