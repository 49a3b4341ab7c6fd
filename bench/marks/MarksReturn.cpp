/*
 * Measures whether, and how fast, the program leads a reader back to a stored mark. RunMarksReturn
 * starts a session on a temporary folder that joins the real canon to a newly built user database,
 * selects passages in the longest unit, stores them as marks, and goes back to them through the
 * mark browser, first in their own layout and then from another. Times are taken from changes on
 * the screen, while success is read from the highlights in the page. The settings paths and the
 * user database must be in place before the session starts, and the marks committed before the
 * browser opens.
 */
#include "MarksReturn.h"

#include "Controls.h"

#include "app/Session.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "fb/FbClient.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "shared/ModelessWindows.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusStatements.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include "PageAnswers.h"
#include "ScreenWatch.h"
#include "UserDbBuilder.h"

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QStatusBar>
#include <QUuid>

#include <algorithm>
#include <functional>

namespace {

QTextStream out(stdout);

// The layout numbers as they are stored with a mark in LANG_FOC and compared with the canon
// module's current layout. ContentLanguageOf turns them into the enumeration.
constexpr int Pali = 0;
constexpr int Vietnamese = 1;
constexpr int Bilingual = 10;

// A passage selected in the reading pane the way a reader drags over it.
struct FixtureMark
{
    // Also stored as the mark's name, through fromLatin1, so it has to stay within Latin-1.
    const char *name;
    int language;
    const char *kind; // within, span, startInBold, endInBold, acrossNumber
    // The script multiplies this by the last index of the candidate paragraphs: 0.5 among 41
    // candidates picks index 20. A span is scaled by the paragraphs left after its own length, so
    // that it fits: 0.75 with three of 103 paragraphs starts at index 75 and ends in index 77.
    double at;        // how deep in the unit, 0 to 1
    int paragraphs;   // for span
};

// The passages all lie in the longest unit, in the Pali or the bilingual layout. None uses the
// Vietnamese one, which leaves that layout free as the "other" one in the cross-layout run.
const FixtureMark Fixture[] = {
    {"deep in the longest unit", Pali, "within", 0.93, 1},
    {"two paragraphs", Pali, "span", 0.55, 2},
    {"three paragraphs", Pali, "span", 0.35, 3},
    {"starts inside bold text", Pali, "startInBold", 0.8, 1},
    {"ends inside bold text", Pali, "endInBold", 0.6, 1},
    {"across a paragraph number", Pali, "acrossNumber", 0.7, 1},
    {"bilingual, deep", Bilingual, "within", 0.9, 1},
    {"bilingual, two paragraphs", Bilingual, "span", 0.45, 2},
    {"bilingual, three paragraphs", Bilingual, "span", 0.75, 3},
    {"bilingual, across a paragraph number", Bilingual, "acrossNumber", 0.3, 1},
    {"bilingual, starts inside bold text", Bilingual, "startInBold", 0.5, 1},
    {"near the start", Pali, "within", 0.02, 1},
};

// Selects the passage a fixture mark describes; the length of the selected text.
const char SelectScript[] = R"JS(
(function (shape) {
    var paras = Array.from(document.querySelectorAll('p')).filter(function (p) {
        return p.textContent.trim().length > 80;
    });
    var numbered = paras.filter(function (p) {
        var b = p.firstElementChild;
        return b && b.tagName === 'B' && p.firstChild === b && /^\d\d+\.$/.test(b.textContent.trim());
    });
    function textNodes(p) {
        var walker = document.createTreeWalker(p, NodeFilter.SHOW_TEXT), nodes = [];
        while (walker.nextNode())
            nodes.push(walker.currentNode);
        return nodes;
    }
    // The start of the word at a fraction of the paragraph's text.
    function pointAt(p, fraction) {
        var nodes = textNodes(p), total = 0;
        nodes.forEach(function (n) { total += n.data.length; });
        var want = Math.floor(total * fraction);
        for (var i = 0; i < nodes.length; ++i) {
            var n = nodes[i];
            if (want <= n.data.length) {
                var space = n.data.lastIndexOf(' ', want);
                return { node: n, offset: space < 0 ? 0 : space + 1 };
            }
            want -= n.data.length;
        }
        var last = nodes[nodes.length - 1];
        return { node: last, offset: last.data.length };
    }
    function pick(list) { return list[Math.floor(shape.at * (list.length - 1))]; }
    function previousParagraph(p) {
        var i = paras.indexOf(p);
        return i > 0 ? paras[i - 1] : p;
    }
    var start, end;
    if (shape.kind === 'within') {
        var p = pick(paras);
        start = pointAt(p, 0.25);
        end = pointAt(p, 0.7);
    } else if (shape.kind === 'span') {
        var first = Math.floor(shape.at * (paras.length - shape.paragraphs));
        start = pointAt(paras[first], 0.5);
        end = pointAt(paras[first + shape.paragraphs - 1], 0.5);
    } else {
        var q = pick(numbered), bold = q.firstChild.firstChild;
        if (shape.kind === 'startInBold') {
            start = { node: bold, offset: 1 };
            end = pointAt(q, 0.3);
        } else if (shape.kind === 'endInBold') {
            start = pointAt(previousParagraph(q), 0.6);
            end = { node: bold, offset: 1 };
        } else {
            start = pointAt(previousParagraph(q), 0.7);
            end = pointAt(q, 0.15);
        }
    }
    var range = document.createRange();
    range.setStart(start.node, start.offset);
    range.setEnd(end.node, end.offset);
    var selection = window.getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    return selection.toString().length;
})(%1)
)JS";

// Compact JSON is also a valid JavaScript literal, so the result can stand directly as the
// script's argument, for example {"at":0.55,"kind":"span","paragraphs":2}.
QString jsObject(const FixtureMark &mark)
{
    const QJsonObject shape{{QStringLiteral("kind"), QLatin1String(mark.kind)},
                           {QStringLiteral("at"), mark.at},
                           {QStringLiteral("paragraphs"), mark.paragraphs}};
    return QString::fromUtf8(QJsonDocument(shape).toJson(QJsonDocument::Compact));
}

HtmlView &readingPane(TfrmMain &main)
{
    return control<HtmlView>(main, "ebContent");
}

bool waitForPane(TfrmMain &main)
{
    return PageAnswers::waitForDocument(readingPane(main));
}

// The mark led back to is highlighted inside the part of the pane on screen.
bool markInView(TfrmMain &main)
{
    PageAnswers::WaitingHighlighter highlighter = PageAnswers::highlighter(readingPane(main));
    const std::optional<QRectF> box = highlighter.hitBox(HighlightLayer::Mark, 0);
    // The whole box has to lie in the visible area; a mark cut off at the edge does not count.
    // With no highlight the result is false, and so it is with no visible area, since an empty
    // rectangle contains nothing.
    return box && highlighter.visibleArea().value_or(QRectF()).contains(*box);
}

void openUnit(TfrmMain &main, const TfrmVinayaDM &canon, int idVic, int language)
{
    // The layout is changed before the unit is located, so the unit is opened in the layout asked
    // for, and only if it differs from the current one. The wait lets callers work on the loaded
    // document.
    if (canon.vLanguageSutta != language)
        main.SetContentLanguage(ContentLanguageOf(language));
    main.LocateVinaya(idVic);
    waitForPane(main);
}

// The reading pane on the screen.
QRect paneArea(TfrmMain &main)
{
    // Worked out anew on each call and in screen coordinates, because the watcher looks at the
    // screen and not at the widget.
    const HtmlView &pane = readingPane(main);
    return QRect(pane.mapToGlobal(QPoint(0, 0)), pane.size());
}

// The return and the load run on after the command returns: the time is the
// screen's, from the command to the pane's last change.
constexpr StillFor AfterReturn{500, 15000};
// Used before the timed input, so that painting left over from opening the previous unit is not
// taken for its effect.
constexpr StillFor BeforeInput{300, 15000};

qint64 screenMs(TfrmMain &main, ScreenWatch &screen, const std::function<void()> &input, const char *what)
{
    screen.waitStill(paneArea(main), BeforeInput, what);
    // The time runs to the last change seen, not to the end of the quiet period that proves it was
    // the last. It is rounded to whole milliseconds: 83.6 becomes 84.
    return qRound64(screen.untilStill(paneArea(main), input, AfterReturn, what).lastMs);
}

struct Unit
{
    int id = 0;
    // Size of the Pali text alone, also when the unit is later shown in the bilingual layout.
    int bytes = 0;
};

QVector<Unit> unitsBySize(TfrmVinayaDM &canon)
{
    // octet_length lets the database report the size, so the texts themselves are not fetched.
    // Units without a Pali text are left out.
    fb::FbQuery query(*canon.trVinaya,
                      QStringLiteral("select ID_VIC, octet_length(CONTENT_VIC_PAL) from VINAYA_CONTENT "
                                     "where CONTENT_VIC_PAL is not null"));
    QVector<Unit> units;
    for (const auto &row : query.fetchAll(fb::FbQuery::Blobs::Deferred))
        units.append({row.at(0).toInt(), row.at(1).toInt()});
    // Largest first: callers take the first entry as the longest unit and the middle one as a unit
    // of median size.
    std::sort(units.begin(), units.end(), [](const Unit &a, const Unit &b) { return a.bytes > b.bytes; });
    return units;
}

// The mark as the mark editor stores it: the selection's HTML in the passage document.
void storeMark(TfrmClientsDM &clients, int id, const FixtureMark &mark, int unit, const QString &selectionHtml,
               int paragraph)
{
    fb::FbQuery insert(*clients.trClientNikaya, FocusStatements::Insert);
    insert.setParam(QStringLiteral("ID_FOC"), id);
    insert.setParam(QStringLiteral("NAME_FOC"), QString::fromLatin1(mark.name));
    // The selection is wrapped into a full passage document and stored as that document's file
    // bytes, not as the bare fragment.
    insert.setParam(QStringLiteral("TEXT_FOC"), FocusDocument::FileBytes(FocusDocument::Wrap(selectionHtml)));
    insert.setParam(QStringLiteral("PRIORITY_FOC"), 2);
    insert.setParam(QStringLiteral("DESC_FOC"), QString());
    // Collection and unit number together say where the mark belongs; the unit number is the
    // canon's ID_VIC.
    insert.setParam(QStringLiteral("NIK_SUT"), TfrmClientsDM::VinayaCollection);
    insert.setParam(QStringLiteral("NIC_SUT"), unit);
    insert.setParam(QStringLiteral("DATETIME_FOC"), QDateTime::currentDateTime());
    insert.setParam(QStringLiteral("KEYWORD_FOC"), QString());
    insert.setParam(QStringLiteral("LANG_FOC"), mark.language);
    // Only a positive number names a paragraph. Zero or less is stored as NULL, not as a number.
    insert.setParam(QStringLiteral("PARA_FOC"), paragraph > 0 ? QVariant(paragraph) : QVariant());
    insert.setParam(QStringLiteral("UID_FOC"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    insert.setParam(QStringLiteral("CREATED_FOC"), QDateTime::currentDateTime());
    // Runs in the clients module's open transaction without committing; RunMarksReturn commits
    // once, after the last mark.
    insert.execute();
}

// The text search of "1. tena", split by a bold paragraph number in the data.
bool searchHighlightsAcrossTags(TfrmMain &main)
{
    // The layout is set first because the phrase looked for is in the Pali text.
    main.SetContentLanguage(ContentLanguageOf(Pali));
    control<QAction>(main, "acSearchSutas").trigger();
    auto &search = control<QWidget>(main, "frmSearchSutas");
    auto &searchText = control<QLineEdit>(search, "edSearchText");
    searchText.setText(QStringLiteral("1. tena"));
    QTest::keyClick(&searchText, Qt::Key_Return);
    waitForPane(main);
    // The phrase runs from bold text into plain text, so one hit needs two highlight elements. The
    // script joins the texts of the elements of hit 0 with "|": "1." and " tena" give "1.| tena".
    // A single element, or a hit that stops at the tag, gives another string and fails. Without
    // any hit the script is not run.
    const bool marked =
        PageAnswers::highlighter(readingPane(main)).hitCount(HighlightLayer::Search) > 0
        && PageAnswers::evaluate(readingPane(main), QStringLiteral("Array.from(document.querySelectorAll("
                                                                   "'[data-kelmora-highlight=search][data-kelmora-hit="
                                                                   "\"0\"]')).map(function (s) { return "
                                                                   "s.textContent; }).join('|')"))
                   .toString()
               == QStringLiteral("1.| tena");
    search.close();
    return marked;
}

} // namespace

bool MakeScratchUserDatabase(const QString &folder)
{
    // The folder name must end in a slash, since file names are appended to it as they are. The
    // link has to exist before the client library is loaded from this folder below.
    QFile::link(QStringLiteral(KELMORA_FBCLIENT), folder + QLatin1String(fb::FbClient::LibraryFileName));
    QFile settings(folder + QLatin1String(ConnectionSettings::FileName));
    if (!settings.open(QIODevice::WriteOnly))
        return false;
    settings.write("[Connection]\nUser=SYSDBA\nPassword=masterkey\n");
    // Closing writes out the buffered text, so the settings are complete on disk before the
    // database is built and a session reads them.
    settings.close();
    UserDbBuilder::build(fb::FbClient::load(folder), folder + QLatin1String(TfrmClientsDM::DatabaseFileName));
    return true;
}

// Returns 1 when the folder, the session or the mark browser cannot be set up. Once measuring has
// begun it returns 0, even if marks were not in view: the outcome is in the printed figures.
int RunMarksReturn(const QString &programDir, ScreenWatch &screen)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // Redirected before the session is created, so that it reads and writes its settings in the
    // temporary folder.
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, folder + QLatin1String("HKCU.reg"));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, folder + QLatin1String("HKLM.reg"));
    Autostart::setFilePath(folder + QLatin1String("Kelmora.desktop"));
    // The real canon beside a user database of our own: the reader's marks are never touched.
    for (const char *name : {"VINAYA.FDB", "AllSkins.skinres", "English.lng"})
        QFile::link(programDir + QLatin1Char('/') + QLatin1String(name), folder + QLatin1String(name));
    if (!MakeScratchUserDatabase(folder))
        return 1;

    Session session;
    // The order matters: the context's clients module is looked at only after the session has
    // started.
    if (!session.start(folder + QLatin1String("Kelmora")) || !session.context().frmClientsDM->vIsOKClients) {
        out << "the program folder " << programDir << " did not open\n";
        return 1;
    }
    TfrmMain &main = *session.mainWindow();
    TfrmVinayaDM &canon = *session.context().frmVinayaDM;
    TfrmClientsDM &clients = *session.context().frmClientsDM;
    waitForPane(main);
    clients.FillUnitListIfEmpty(*canon.trVinaya);

    const QVector<Unit> units = unitsBySize(canon);
    const int longest = units.first().id;
    // A unit other than the marked one to read in between, so that going back has to load the
    // marked unit again.
    const int elsewhere = units.at(units.size() / 2).id;
    int stored = 0;
    for (const FixtureMark &mark : Fixture) {
        openUnit(main, canon, longest, mark.language);
        // The JSON takes the place of %1, and the script answers with the length of the selected
        // text. An answer that is not a number becomes 0 and counts as no passage.
        const int selected =
            PageAnswers::evaluate(readingPane(main), QString::fromLatin1(SelectScript).arg(jsObject(mark))).toInt();
        const QString html = PageAnswers::selection(readingPane(main), true);
        // A passage that could not be selected is reported and takes no id, so marks_return_total
        // counts only the marks really stored.
        if (selected == 0 || html.isEmpty()) {
            out << "  no passage for \"" << mark.name << "\"\n";
            continue;
        }
        // The id is raised before use, so marks are numbered from 1 without gaps.
        storeMark(clients, ++stored, mark, longest, html,
                  PageAnswers::highlighter(readingPane(main)).selectionParagraph());
    }
    // Makes the marks permanent but keeps the transaction's context open, so the module can go on
    // using it. The browser is opened only after this.
    clients.trClientNikaya->commitRetaining();
    out << QStringLiteral("marks on unit %1 (%2 bytes of Pali text)\n").arg(longest).arg(units.first().bytes);

    QWidget *browser = main.windows().showOrRestore(ModelessWindows::FocusHighlight);
    if (!browser)
        return 1;
    QAction &goToUnit = control<QAction>(*browser, "bIsViewSutta");
    const QStatusBar &status = control<QStatusBar>(*browser, "sbFocus");

    data::DataSet &marks = *clients.qryFocus;
    const int idColumn = marks.fieldIndex(QStringLiteral("ID_FOC"));
    // The mark chosen in the browser while another unit is read in the given
    // layout; then the browser's "Tìm đến bài kinh" goes back to it.
    const auto goBackTo = [&](int id, int layout, const char *what) {
        // The row is searched by id, because the browser's order of marks need not be the order in
        // which they were stored.
        int row = 0;
        while (row < marks.rowCount() && marks.value(row, idColumn).toInt() != id)
            ++row;
        // The action is a toggle left on by the previous return. It is switched off here, outside
        // the timed part, because the timed trigger would otherwise switch it off instead of going
        // to the mark.
        if (goToUnit.isChecked())
            goToUnit.trigger();
        marks.setCurrentRow(row);
        openUnit(main, canon, elsewhere, layout);
        // Only the trigger is timed; choosing the row and opening the other unit are finished
        // before.
        return screenMs(main, screen, [&] { goToUnit.trigger(); }, what);
    };
    int visible = 0;
    QVector<qint64> times;
    for (int id = 1; id <= stored; ++id) {
        const FixtureMark &mark = Fixture[id - 1];
        times.append(goBackTo(id, mark.language, "mark return"));
        // Asked after the pane has come to rest, so a highlight that was scrolled into place late
        // is still judged where it ended up.
        const bool inView = markInView(main);
        visible += inView ? 1 : 0;
        out << QStringLiteral("  %1: %2 ms, %3%4\n")
                   .arg(QLatin1String(mark.name), -38)
                   .arg(times.last())
                   .arg(inView ? QStringLiteral("in view") : QStringLiteral("NOT in view"))
                   .arg(status.currentMessage().isEmpty()
                            ? QString()
                            : QStringLiteral(" (") + status.currentMessage() + QLatin1Char(')'));
        // Shows the row now instead of holding it in the buffer while the next marks are measured.
        out.flush();
    }
    // The same marks gone back to while another layout is shown: the browser
    // switches to the mark's own layout and lands on it.
    int crossVisible = 0;
    QVector<qint64> crossTimes;
    for (int id = 1; id <= stored; ++id) {
        const FixtureMark &mark = Fixture[id - 1];
        // Picks a layout that differs from the mark's own: a mark made in layout 0 or 10 is
        // approached from layout 1.
        const int shown = mark.language == Vietnamese ? Pali : Vietnamese;
        crossTimes.append(goBackTo(id, shown, "mark return from another layout"));
        // Being in view is not enough here; the program must also have switched back to the layout
        // the mark was made in.
        const bool landed = markInView(main) && canon.vLanguageSutta == mark.language;
        crossVisible += landed ? 1 : 0;
        out << QStringLiteral("  from layout %1: %2: %3 ms, %4\n")
                   .arg(shown)
                   .arg(QLatin1String(mark.name), -38)
                   .arg(crossTimes.last())
                   .arg(landed ? QStringLiteral("in view in its layout") : QStringLiteral("NOT landed"));
        out.flush();
    }
    // For comparison: the same unit opened and painted without a mark.
    QVector<qint64> loads;
    for (int language : {Pali, Bilingual}) {
        for (int i = 0; i < 3; ++i) {
            // Leaves the longest unit before each run, so that the timed call has a unit to load.
            openUnit(main, canon, elsewhere, language);
            loads.append(screenMs(main, screen, [&] { main.LocateVinaya(longest); }, "unit load"));
        }
        // The comma expression sorts the three times before the middle one is read.
        out << QStringLiteral("  unit %1 in layout %2 opened and painted, no mark: %3 ms (median of 3)\n")
                   .arg(longest)
                   .arg(language)
                   .arg((std::sort(loads.begin(), loads.end()), loads.at(1)));
        // Emptied so that the median for the next layout is taken from its own three runs.
        loads.clear();
    }
    browser->close();
    // Comes after the timed runs, because it changes the layout and the unit shown in the pane.
    const bool acrossTags = searchHighlightsAcrossTags(main);

    // Sorted only now, after the rows have been printed, since sorting breaks the link between a
    // time and its mark. For an even number the upper middle value is reported: of 12 times, index
    // 6. With no marks the figure is 0.
    std::sort(times.begin(), times.end());
    out << "marks_return_total=" << stored << '\n';
    out << "marks_return_visible=" << visible << '\n';
    out << "search_highlight_across_tags=" << (acrossTags ? 1 : 0) << '\n';
    out << "mark_return_ms=" << (times.isEmpty() ? 0 : times.at(times.size() / 2)) << '\n';
    std::sort(crossTimes.begin(), crossTimes.end());
    out << "marks_return_cross_layout_visible=" << crossVisible << '\n';
    out << "mark_return_cross_layout_ms=" << (crossTimes.isEmpty() ? 0 : crossTimes.at(crossTimes.size() / 2))
        << '\n';
    out.flush();
    return 0;
}
