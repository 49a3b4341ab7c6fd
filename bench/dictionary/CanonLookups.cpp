#include "CanonLookups.h"

#include "Controls.h"

#include "shared/Context.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/DictionaryWindowLogic.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr int PaliVietnamese = 5;
constexpr int VietnamesePali = 6;
// The web engine takes the handed pages between look-ups, as between clicks.
constexpr int EventsEvery = 100;

// The texts of the units in one layout, without their markup.
QStringList unitTexts(const QString &canonDir, const QString &suffix)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    QStringList texts;
    const QDir units(canonDir + QStringLiteral("/units"));
    for (const QString &name : units.entryList({QStringLiteral("*.") + suffix + QStringLiteral(".html")}, QDir::Files)) {
        QFile file(units.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        text.replace(tag, QStringLiteral(" "));
        text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        texts.append(text);
    }
    return texts;
}

// Runs of words the view would give for a click: letters, marks and digits,
// lower-cased; a run ends at anything but blanks between the words.
QVector<QStringList> phrases(const QStringList &texts)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{M}\\p{N}]+|[^\\p{L}\\p{M}\\p{N}\\s]+"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QVector<QStringList> result;
    for (const QString &text : texts) {
        QStringList current;
        auto it = word.globalMatch(text);
        while (it.hasNext()) {
            const QString piece = it.next().captured();
            if (!piece.contains(letter)) {
                if (!current.isEmpty())
                    result.append(current);
                current.clear();
                continue;
            }
            current.append(piece.toLower());
        }
        if (!current.isEmpty())
            result.append(current);
    }
    return result;
}

struct Outcome
{
    bool found = false;        // a non-empty entry is shown
    bool vietnamese = false;   // ... from the Pali-Vietnamese dictionary
    bool offered = false;      // ... of a beginning of the word
    bool itself = false;       // ... of the looked-up text itself, not of a longer headword
};

class Looker
{
public:
    Looker(Context &context, TfrmDictionaryDM &dm) : m_context(context), m_dm(dm), m_window(context, dm)
    {
        m_window.show();
        control<HtmlView>(m_window, "ebContentWord").waitForDocument();
    }

    // As the main window hands a word over to an open window.
    Outcome lookUp(int direction, const QString &word, const QStringList &before = {},
                   const QStringList &after = {})
    {
        m_window.ShowWord(direction, word);
        QElapsedTimer timer;
        timer.start();
        m_window.SearchingTextInContext(word, before, after);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ms > worstMs) {
            worstMs = ms;
            worstWord = word;
        }
        if (++m_count % EventsEvery == 0)
            QApplication::processEvents();
        const auto &entry = m_window.qryContents();
        Outcome outcome;
        outcome.found = entry && !entry->content.trimmed().isEmpty();
        outcome.vietnamese = outcome.found && m_window.vTypeDict == PaliVietnamese;
        outcome.offered = outcome.found && entry->content.contains(QStringLiteral("Có phải: "));
        outcome.itself = outcome.found && m_context.options.gLastWord.compare(word, Qt::CaseInsensitive) == 0;
        return outcome;
    }

    // The word check the Vietnamese look-up runs, once per text.
    bool isVietnamesePali(const QString &text)
    {
        const auto known = m_checked.constFind(text);
        if (known != m_checked.cend())
            return known.value();
        const bool found = m_dm.checkWord(VietnamesePali, text.toUpper());
        m_checked.insert(text, found);
        return found;
    }

    int lookUps() const { return m_count; }

    double worstMs = 0;
    QString worstWord;

private:
    Context &m_context;
    TfrmDictionaryDM &m_dm;
    TfrmDictionary m_window;
    QHash<QString, bool> m_checked;
    int m_count = 0;
};

QString percent(qint64 part, qint64 whole)
{
    return QString::number(whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole), 'f', 1);
}

void paliFigures(Looker &looker, const QString &canonDir, QTextStream &out)
{
    QHash<QString, qint64> counts;
    for (const QStringList &phrase : phrases(unitTexts(canonDir, QStringLiteral("pli"))))
        for (const QString &word : phrase)
            ++counts[word];
    qint64 running = 0, found = 0, vietnamese = 0, offered = 0;
    int distinctFound = 0;
    QElapsedTimer timer;
    timer.start();
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Outcome outcome = looker.lookUp(PaliVietnamese, it.key());
        running += it.value();
        found += outcome.found ? it.value() : 0;
        vietnamese += outcome.vietnamese ? it.value() : 0;
        offered += outcome.offered ? it.value() : 0;
        distinctFound += outcome.found ? 1 : 0;
    }
    out << "Pali: " << counts.size() << " distinct forms, " << running << " running words, looked up in "
        << timer.elapsed() << " ms; forms found " << percent(distinctFound, counts.size())
        << " %; running words shown a beginning of the word (Có phải) " << percent(offered, running) << " %\n";
    out << "pali_running_words_found_pct=" << percent(found, running) << '\n';
    out << "pali_running_words_with_vietnamese_pct=" << percent(vietnamese, running) << '\n';
}

void vietnameseFigures(Looker &looker, const QString &canonDir, QTextStream &out)
{
    // The text each click looks up is the first candidate the dictionary
    // holds, else the syllable alone; the window runs each such text once.
    QHash<QString, qint64> runs;
    QHash<QString, qint64> syllables;
    qint64 running = 0, multiSyllable = 0;
    for (const QStringList &phrase : phrases(unitTexts(canonDir, QStringLiteral("vie")))) {
        for (qsizetype i = 0; i < phrase.size(); ++i) {
            ++running;
            const QStringList before = phrase.mid(0, i);
            const QStringList after = phrase.mid(i + 1);
            const QStringList candidates = VietnameseRunCandidates(before, phrase.at(i), after);
            bool resolved = false;
            for (const QString &candidate : candidates) {
                if (looker.isVietnamesePali(candidate)) {
                    ++runs[candidate];
                    multiSyllable += candidate.contains(QLatin1Char(' ')) ? 1 : 0;
                    resolved = true;
                    break;
                }
            }
            if (!resolved)
                ++syllables[phrase.at(i)];
        }
    }
    qint64 found = 0, itself = 0;
    QElapsedTimer timer;
    timer.start();
    const auto count = [&](const QString &text, qint64 occurrences) {
        const Outcome outcome = looker.lookUp(VietnamesePali, text);
        found += outcome.found ? occurrences : 0;
        itself += outcome.itself ? occurrences : 0;
    };
    for (auto it = runs.cbegin(); it != runs.cend(); ++it)
        count(it.key(), it.value());
    for (auto it = syllables.cbegin(); it != syllables.cend(); ++it)
        count(it.key(), it.value());
    out << "Vietnamese: " << running << " running syllables; " << runs.size() << " distinct texts found as words ("
        << percent(multiSyllable, running) << " % of the syllables inside a word of two or more), "
        << syllables.size() << " syllables looked up alone; looked up in " << timer.elapsed() << " ms; "
        << percent(itself, running) << " % shown the entry of the word or syllable itself, the rest the first"
        << " headword that begins with it\n";
    out << "vietnamese_running_words_found_pct=" << percent(found, running) << '\n';
}

} // namespace

namespace CanonLookups {

void run(TfrmDictionaryDM &dm, const QString &canonDir, QTextStream &out)
{
    // The window stores its direction on close: into a throw-away registry.
    QTemporaryDir registry;
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg")));
    Context context;
    context.options.gFontName = QStringLiteral("Times New Roman");
    context.options.gDictionaryType = PaliVietnamese;
    Looker looker(context, dm);
    out << "Look-up of every running word, as Ctrl + right click hands it to the open dictionary window\n";
    paliFigures(looker, canonDir, out);
    vietnameseFigures(looker, canonDir, out);
    out << looker.lookUps() << " look-ups; slowest \"" << looker.worstWord << "\"\n";
    out << "lookup_worst_ms=" << QString::number(looker.worstMs, 'f', 1) << '\n';
}

} // namespace CanonLookups
