/*
 * Takes the words of the canon's unit pages to one dictionary window and writes to a text stream
 * how often an entry is shown and how long the searches take. Pages are stripped to text, cut into
 * phrases and grouped, so that one look-up can stand for many occurrences; a last pass clicks into
 * the pages themselves. The Looker does the look-ups and reads each result back from the window
 * and from the Context they share, so a result must be read before the next look-up replaces it.
 * All passes use the same Looker, and its count and slowest time therefore cover the whole run.
 */
#include "CanonLookups.h"

#include "Controls.h"
#include "PageAnswers.h"

#include "shared/Context.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "dictionary/DictionaryWindowLogic.h"
#include "dictionary/VietnameseRuns.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// The numbers serve both as the direction asked for and as the value compared with the window's
// own direction after a search.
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
    // A missing folder gives an empty list, and a file that does not open is passed over, so
    // either one lowers the counts without an error.
    for (const QString &name : units.entryList({QStringLiteral("*.") + suffix + QStringLiteral(".html")}, QDir::Files)) {
        QFile file(units.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QString text = QString::fromUtf8(file.readAll());
        // A blank takes the tag's place so that the words of neighbouring elements do not grow
        // together: "<p>a</p><p>b</p>" becomes a and b, not ab. As blanks do not end a run in
        // phrases(), both can still land in one phrase.
        text.replace(tag, QStringLiteral(" "));
        // Left in place, the entity would be cut into pieces: its "&" and ";" would end the run
        // and "nbsp" would count as a word.
        text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
        texts.append(text);
    }
    return texts;
}

// Runs of words the view would give for a click: letters, marks and digits,
// and hyphens between them, lower-cased; a run ends at anything but blanks
// between the words.
QVector<QStringList> phrases(const QStringList &texts)
{
    // The first branch takes a word with its inner hyphens, the second a run of other signs that
    // are not blanks. Blanks match neither and are skipped, so "A-la-hán, x" gives "A-la-hán", ","
    // and "x".
    static const QRegularExpression word(QStringLiteral(
        "[\\p{L}\\p{M}\\p{N}]+(?:-[\\p{L}\\p{M}\\p{N}]+)*|[^\\p{L}\\p{M}\\p{N}\\s]+"));
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QVector<QStringList> result;
    for (const QString &text : texts) {
        QStringList current;
        auto it = word.globalMatch(text);
        while (it.hasNext()) {
            const QString piece = it.next().captured();
            // A number without a letter ends the run just as punctuation does: "kinh 12 nói" gives
            // two phrases of one word each.
            if (!piece.contains(letter)) {
                if (!current.isEmpty())
                    result.append(current);
                current.clear();
                continue;
            }
            current.append(piece.toLower());
        }
        // Keeps the last run of a text that does not end in punctuation. As current starts anew
        // for each text, no phrase reaches from one unit into the next.
        if (!current.isEmpty())
            result.append(current);
    }
    return result;
}

// The later flags are set only together with found, so their sums can never exceed the sum of the
// found words.
struct Outcome
{
    bool found = false;        // a non-empty entry is shown
    bool vietnamese = false;   // ... from the Pali-Vietnamese dictionary
    bool offered = false;      // ... of a beginning of the word
    bool itself = false;       // ... of the looked-up text itself, not of a longer headword
};

// Owns the window but only refers to the Context and the data module, which must both outlive it.
class Looker
{
public:
    Looker(Context &context, TfrmDictionaryDM &dm) : m_context(context), m_dm(dm), m_window(context, dm)
    {
        // Shown and waited for here, so that the start of the window does not count in the time of
        // the first look-up.
        m_window.show();
        PageAnswers::waitForDocument(control<HtmlView>(m_window, "ebContentWord"));
    }

    // As the main window hands a word over to an open window.
    Outcome lookUp(int direction, const QString &word, const WordPlace &place = {})
    {
        // The direction is handed over before the timer starts; worstMs covers the search alone.
        m_window.ShowWord(direction, word);
        QElapsedTimer timer;
        timer.start();
        m_window.SearchingTextInContext(word, place);
        const double ms = timer.nsecsElapsed() / 1e6;
        if (ms > worstMs) {
            worstMs = ms;
            worstWord = word;
        }
        // Runs after the 100th, 200th and so on look-up, outside the timed span.
        if (++m_count % EventsEvery == 0)
            QApplication::processEvents();
        const auto &entry = m_window.qryContents();
        Outcome outcome;
        // An entry of blanks counts as not found. The lines below test found first, which also
        // keeps them from reaching into an absent entry.
        outcome.found = entry && !entry->content.trimmed().isEmpty();
        // Tests the direction the window stands in after the search, not the one that was asked
        // for.
        outcome.vietnamese = outcome.found && m_window.vTypeDict == PaliVietnamese;
        // The offer is recognised by its wording alone, so this text must stay the same as the one
        // in the entry, or the figure drops to zero.
        outcome.offered = outcome.found && entry->content.contains(QStringLiteral("Có phải: "));
        outcome.itself = outcome.found && m_context.options.gLastWord.compare(word, Qt::CaseInsensitive) == 0;
        return outcome;
    }

    // The word check the Vietnamese look-up runs, once per direction and text.
    bool isHeadword(int direction, const QString &text)
    {
        // The colon keeps direction and text apart: without it, direction 1 with "2a" and
        // direction 12 with "a" would share a key.
        const QString key = QString::number(direction) + QLatin1Char(':') + text;
        const auto known = m_checked.constFind(key);
        // A negative answer is kept as well, so a text that is no headword also costs only one
        // check.
        if (known != m_checked.cend())
            return known.value();
        // The check gets the text in upper case, while the key keeps it as it came.
        const bool found = m_dm.checkWord(direction, text.toUpper());
        m_checked.insert(key, found);
        return found;
    }

    TfrmDictionary &window() { return m_window; }
    // The headword the window shows last.
    const QString &lastWord() const { return m_context.options.gLastWord; }
    const InterfaceLanguage &language() const { return m_context.gInterfaceLang; }

    // Counts searches through the window; the checks of isHeadword are not among them.
    int lookUps() const { return m_count; }

    // In milliseconds, and set together with worstWord; of equal times the first one stays.
    double worstMs = 0;
    QString worstWord;

private:
    Context &m_context;
    TfrmDictionaryDM &m_dm;
    TfrmDictionary m_window;
    // Kept for the life of the Looker, so its answers hold only while the dictionary does not
    // change.
    QHash<QString, bool> m_checked;
    int m_count = 0;
};

// One decimal, and "0.0" when the whole is zero, so an empty canon does not divide by zero: 3 of 8
// gives "37.5".
QString percent(qint64 part, qint64 whole)
{
    return QString::number(whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole), 'f', 1);
}

// Looks each distinct form up once and weighs the outcome by its occurrences: a found form that
// occurs 40 times adds 40 to found but 1 to distinctFound.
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
    // The hash has no fixed order, so the order of the look-ups can change from run to run.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Outcome outcome = looker.lookUp(PaliVietnamese, it.key());
        running += it.value();
        found += outcome.found ? it.value() : 0;
        vietnamese += outcome.vietnamese ? it.value() : 0;
        offered += outcome.offered ? it.value() : 0;
        distinctFound += outcome.found ? 1 : 0;
    }
    // Two bases stand in this line: the forms found are a share of the distinct forms, the offers
    // a share of the running words.
    out << "Pali: " << counts.size() << " distinct forms, " << running << " running words, looked up in "
        << timer.elapsed() << " ms; forms found " << percent(distinctFound, counts.size())
        << " %; running words shown a beginning of the word (Có phải) " << percent(offered, running) << " %\n";
    out << "pali_running_words_found_pct=" << percent(found, running) << '\n';
    out << "pali_running_words_with_vietnamese_pct=" << percent(vietnamese, running) << '\n';
}

// Whether the headword's syllables stand in the text as a run that holds
// every syllable of the clicked word.
bool standsAround(const QString &headword, const QStringList &before, const QString &word, const QStringList &after)
{
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    // Blanks and hyphens cut alike, so "A-la-hán" and "a la hán" both give a, la, hán. The text's
    // words must come in lower case, as only the headword is lowered here.
    const QStringList shown = headword.toLower().split(separators, Qt::SkipEmptyParts);
    QStringList text;
    for (const QString &w : before)
        text.append(VietnameseRunFinder::syllablesOf(w));
    // first and last bound the clicked word's syllables, last being one past the end: with two
    // syllables before a word of three, they are 2 and 5.
    const qsizetype first = text.size();
    text.append(VietnameseRunFinder::syllablesOf(word));
    const qsizetype last = text.size();
    for (const QString &w : after)
        text.append(VietnameseRunFinder::syllablesOf(w));
    // Tries only the starts from which the headword covers the whole clicked word. With first 2,
    // last 5 and a headword of four syllables these are 1 and 2; with a headword of two, the start
    // would be 3, past first, and the answer is false.
    for (qsizetype start = std::max<qsizetype>(0, last - shown.size()); start <= first; ++start) {
        if (start + shown.size() >= last && start + shown.size() <= text.size() && text.mid(start, shown.size()) == shown)
            return true;
    }
    return false;
}

// Works in two steps: first every running word is grouped by what the finder would look up for it,
// then the first click of each group goes through the window and its outcome counts for the whole
// group.
void vietnameseFigures(Looker &looker, const QString &canonDir, QTextStream &out)
{
    // What each click looks up is decided by the window's own finder over the
    // same word check; each distinct look-up then runs once through the window.
    const VietnameseRunFinder finder([&looker](int direction, const QString &text) {
        return looker.isHeadword(direction, text);
    });
    // The place of a group's first click, with the sums for the group; hyphenated is the part of
    // occurrences whose clicked word has a hyphen.
    struct Click
    {
        QStringList before;
        QString word;
        QStringList after;
        qint64 occurrences = 0;
        qint64 hyphenated = 0;
    };
    QHash<QString, Click> clicks;
    qint64 running = 0, multiSyllable = 0, hyphenatedRunning = 0;
    for (const QStringList &phrase : phrases(unitTexts(canonDir, QStringLiteral("vie")))) {
        for (qsizetype i = 0; i < phrase.size(); ++i) {
            ++running;
            const QString &word = phrase.at(i);
            // Up to three words before the click: for i = 1 it takes one word from 0, for i = 5
            // three words from 2. The words after it are cut short by the end of the phrase.
            const QStringList before = phrase.mid(std::max<qsizetype>(0, i - 3), std::min<qsizetype>(i, 3));
            const QStringList after = phrase.mid(i + 1, 3);
            const auto found = finder.find(VietnamesePali, before, word, after);
            // Words for which the finder gives nothing are grouped by themselves; "none:" cannot
            // meet a key that begins with a direction number.
            const QString key = found ? QString::number(found->direction) + QLatin1Char(':') + found->text
                                      : QStringLiteral("none:") + word;
            if (found && found->text.contains(QLatin1Char(' ')))
                ++multiSyllable;
            Click &click = clicks[key];
            // Zero occurrences mark a group that was just made. Without this test each further
            // click would replace the place and reset the sums.
            if (click.occurrences == 0)
                click = Click{before, word, after, 0, 0};
            ++click.occurrences;
            const bool hyphenated = word.contains(QLatin1Char('-'));
            // Counted click by click, since a hyphenated and an unhyphenated word can fall into
            // the same group.
            click.hyphenated += hyphenated ? 1 : 0;
            hyphenatedRunning += hyphenated ? 1 : 0;
        }
    }
    qint64 found = 0, inText = 0, shown = 0, hyphenatedWhole = 0;
    QElapsedTimer timer;
    timer.start();
    for (const Click &click : std::as_const(clicks)) {
        const Outcome outcome = looker.lookUp(VietnamesePali, click.word, WordPlace{click.before, click.after, {}, {}, 0, {}});
        found += outcome.found ? click.occurrences : 0;
        // An entry can be found while the last headword is empty; it then counts in found but not
        // in shown. Hence inText is at most shown, and shown at most found.
        const bool headwordShown = outcome.found && !looker.lastWord().isEmpty();
        shown += headwordShown ? click.occurrences : 0;
        const bool around = headwordShown && standsAround(looker.lastWord(), click.before, click.word, click.after);
        inText += around ? click.occurrences : 0;
        hyphenatedWhole += around ? click.hyphenated : 0;
    }
    out << "Vietnamese: " << running << " running words; " << clicks.size() << " distinct look-ups ("
        << percent(multiSyllable, running) << " % of the words inside a word of two or more syllables); looked up in "
        << timer.elapsed() << " ms; " << percent(running - shown, running)
        << " % show no headword (no dictionary holds the word), " << percent(inText, shown)
        << " % of those that show one show a word standing around the click\n";
    out << "vietnamese_running_words_found_pct=" << percent(found, running) << '\n';
    out << "vietnamese_lookup_in_text_pct=" << percent(inText, shown) << '\n';
    out << "Hyphenated transliterations: " << hyphenatedRunning << " running words, "
        << percent(hyphenatedWhole, hyphenatedRunning) << " % shown whole from the words the text hands over\n";
}

// Clicks on each syllable of every hyphenated word ("A-la-hán") in the
// Vietnamese pages, through the page's own word-at-point, then the look-up.
void hyphenatedClicks(Looker &looker, const QString &canonDir, QTextStream &out)
{
    // Leaves one target per syllable in the page: its text node, the offset of its middle
    // character and the whole word. For "A-la-hán" starting at 10 the offsets are 10, 13 and 16.
    // PointScript picks from this list by index, so this script must run first in each loaded
    // page.
    static const char TargetsScript[] = R"JS(
(function () {
    var re = /[\p{L}\p{M}]+(?:-[\p{L}\p{M}]+)+/gu, node, n;
    var walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
    window.kelmoraTargets = [];
    while ((node = walker.nextNode())) {
        re.lastIndex = 0;
        while ((n = re.exec(node.data))) {
            var from = n.index;
            n[0].split('-').forEach(function (syllable) {
                window.kelmoraTargets.push([node, from + Math.floor(syllable.length / 2), n[0]]);
                from += syllable.length + 1;
            });
        }
    }
    return window.kelmoraTargets.length;
})()
)JS";
    // Scrolls before it measures, because the rectangle is relative to the visible part of the
    // page. Returns the centre of the one character and the word expected there.
    static const char PointScript[] = R"JS(
(function (i) {
    var t = window.kelmoraTargets[i], range = document.createRange();
    range.setStart(t[0], t[1]);
    range.setEnd(t[0], t[1] + 1);
    t[0].parentElement.scrollIntoView({block: 'center'});
    var r = range.getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2, t[2]];
})(%1)
)JS";
    HtmlView view(looker.language());
    view.resize(900, 700);
    view.show();
    qint64 clicksMade = 0, whole = 0, shownWhole = 0, lookedUpWhole = 0;
    const QDir units(canonDir + QStringLiteral("/units"));
    for (const QString &name : units.entryList({QStringLiteral("*.vie.html")}, QDir::Files)) {
        QFile file(units.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray page = file.readAll();
        // Spares the loading of pages without a hyphenated word. A hyphen inside the markup passes
        // too; such a page may then simply yield no targets.
        if (!QString::fromUtf8(page).contains(QRegularExpression(QStringLiteral("\\p{L}-\\p{L}"))))
            continue;
        view.loadFromString(page);
        // Without the wait the script could still search the page shown before.
        PageAnswers::waitForDocument(view);
        const int targets = PageAnswers::evaluate(view, QString::fromLatin1(TargetsScript)).toInt();
        for (int i = 0; i < targets; ++i) {
            const QVariantList point = PageAnswers::evaluate(view, QString::fromLatin1(PointScript).arg(i)).toList();
            // A target without a full answer is left out of clicksMade too, so it does not weigh
            // on the percentages.
            if (point.size() != 3)
                continue;
            // The script answers in CSS pixels and the view is asked in its own: at a zoom of 1.5,
            // an x of 100 becomes 150.
            const QPoint at(qRound(point.at(0).toDouble() * view.zoomFactor()), qRound(point.at(1).toDouble() * view.zoomFactor()));
            const HtmlView::WordInContext clicked = PageAnswers::wordInContextAt(view, at, 3);
            ++clicksMade;
            const QString expected = point.at(2).toString();
            // A click that hands over another word, or only a part of it, stays in clicksMade but
            // is not looked up, so it lowers all three percentages.
            if (clicked.word != expected)
                continue;
            ++whole;
            // Works on a copy. Lower case matches what phrases() gives and what standsAround
            // compares with.
            const auto lowered = [](QStringList words) {
                for (QString &w : words)
                    w = w.toLower();
                return words;
            };
            const QString word = clicked.word.toLower();
            const Outcome outcome = looker.lookUp(VietnamesePali, word,
                                                  WordPlace{lowered(clicked.before), lowered(clicked.after), {}, {}, 0, {}});
            if (outcome.found && standsAround(looker.lastWord(), lowered(clicked.before), word, lowered(clicked.after)))
                ++shownWhole;
            // What the window says it looked up holds the whole word, found or not.
            const QString lookedUp = control<QLabel>(looker.window(), "lbLookedUp").text().toLower().replace(QLatin1Char('-'), QLatin1Char(' '));
            // Independent of the entry found, so this count can be higher than shownWhole.
            if (lookedUp.contains(VietnameseRunFinder::syllablesOf(word).join(QLatin1Char(' '))))
                ++lookedUpWhole;
        }
    }
    out << "Clicks on the syllables of hyphenated words in the pages: " << clicksMade << ", the word handed over whole "
        << percent(whole, clicksMade) << " %, looked up whole " << percent(lookedUpWhole, clicksMade)
        << " %, an entry holding the whole word shown " << percent(shownWhole, clicksMade)
        << " % (the rest no dictionary holds)\n";
    out << "vietnamese_hyphenated_whole_pct=" << percent(lookedUpWhole, clicksMade) << '\n';
}

} // namespace

namespace CanonLookups {

// The order of the locals matters: they go in reverse, so the window closes while the Context and
// the registry folder are still there.
void run(TfrmDictionaryDM &dm, const QString &canonDir, QTextStream &out)
{
    // The window stores its direction on close: into a throw-away registry.
    QTemporaryDir registry;
    // Must come before the Looker, whose window would otherwise work with another registry file.
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, registry.filePath(QStringLiteral("HKEY_CURRENT_USER.reg")));
    Context context;
    context.options.gFontName = QStringLiteral("Times New Roman");
    context.options.gDictionaryType = PaliVietnamese;
    Looker looker(context, dm);
    out << "Look-up of every running word, as Ctrl + right click hands it to the open dictionary window\n";
    paliFigures(looker, canonDir, out);
    vietnameseFigures(looker, canonDir, out);
    hyphenatedClicks(looker, canonDir, out);
    out << looker.lookUps() << " look-ups; slowest \"" << looker.worstWord << "\"\n";
    out << "lookup_worst_ms=" << QString::number(looker.worstMs, 'f', 1) << '\n';
}

} // namespace CanonLookups
