// Marks figures over a user database of 20,000 marks, 2,000 of them of this
// collection: saving a mark (post to committed), listing the marks of this
// collection, and the browser's reload after a key in its search box. Then
// going back to a fixture of marks on the real canon of a copy of the built
// program folder (or PROGRAM_DIR), from the marks' own layout and from
// another, and marks carried out and in through the browser on a private
// display.
//   bench_marks [--runs N] [PROGRAM_DIR]
#include "BenchTiming.h"
#include "Controls.h"
#include "MarksReturn.h"
#include "MarksTravel.h"
#include "ScreenBench.h"
#include "app/KelmoraApplication.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "marks/ClientsDM.h"
#include "shared/Context.h"
#include "marks/FocusDocument.h"
#include "marks/FocusHighlight.h"
#include "marks/FocusStatements.h"
#include "webview/HtmlView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int BenchLimitSeconds = 1800;
constexpr int AllMarks = 20000;
// Follows from Fill, where every tenth of the 20,000 ids goes to collection 6. It is used for the
// printed line, so a change to AllMarks or to that rule must be carried over here by hand.
constexpr int VinayaMarks = 2000;

QTextStream out(stdout);

// The label is padded to 44 columns so that the figures line up. The budget is printed as text and
// compared with nothing; a slow figure does not fail the run. Flushing shows each figure as soon
// as it is measured.
void print(const char *what, const Figures &f, const char *budget)
{
    out << QStringLiteral("%1  best %2 ms  median %3 ms  worst %4 ms  (budget %5)\n")
               .arg(QLatin1String(what), -44)
               .arg(f.best, 0, 'f', 2)
               .arg(f.median, 0, 'f', 2)
               .arg(f.worst, 0, 'f', 2)
               .arg(QLatin1String(budget));
    out.flush();
}

// The number is filled in once and the paragraph then repeated six times, so passages differ
// between marks but have nearly the same size.
QByteArray Passage(int i)
{
    return FocusDocument::FileBytes(FocusDocument::Wrap(
        QStringLiteral("<p>Đoạn kinh số %1: Vào lúc bấy giờ, đức Phật Thế Tôn ngự tại Verañjā, nơi cội cây Naḷeru "
                       "của Naḷeru dạ-xoa, cùng với đại chúng tỳ khưu khoảng năm trăm vị.</p>")
            .arg(i)
            .repeated(6)));
}

// Marks of every collection, each unit in the list; every tenth of this one.
void Fill(TfrmClientsDM &store)
{
    // The rows go in through the store's own transaction, the one its later work continues in.
    fb::FbTransaction &tr = *store.trClientNikaya;
    fb::FbQuery unit(tr, QStringLiteral("insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL) "
                                        "values (:NIK, :NIC, :VIE, :PAL)"));
    // Six collections of 200 units make 1,200 rows, enough for every pair of NIK_SUT and NIC_SUT
    // given to the marks below.
    for (int nik = 1; nik <= 6; ++nik) {
        for (int nic = 1; nic <= 200; ++nic) {
            unit.setParam(QStringLiteral("NIK"), nik);
            unit.setParam(QStringLiteral("NIC"), nic);
            unit.setParam(QStringLiteral("VIE"), QStringLiteral("Chương số %1").arg(nic));
            unit.setParam(QStringLiteral("PAL"), QStringLiteral("Kaṇḍaṃ %1").arg(nic));
            unit.execute();
        }
    }
    fb::FbQuery mark(tr, FocusStatements::Insert);
    const QDateTime at = QDateTime::currentDateTime();
    for (int id = 1; id <= AllMarks; ++id) {
        mark.setParam(QStringLiteral("ID_FOC"), id);
        mark.setParam(QStringLiteral("NAME_FOC"), QStringLiteral("Ghi chép %1 về giới luật").arg(id));
        mark.setParam(QStringLiteral("TEXT_FOC"), Passage(id));
        mark.setParam(QStringLiteral("PRIORITY_FOC"), 1 + id % 4);
        mark.setParam(QStringLiteral("DESC_FOC"), QStringLiteral("Ghi chú của ghi chép %1").arg(id));
        // Ids that end in 0 go to collection 6, the others to 1 to 5: id 20 gives 6, id 7 gives 3,
        // id 5 gives 1.
        mark.setParam(QStringLiteral("NIK_SUT"), id % 10 == 0 ? 6 : 1 + id % 5);
        // Units run from 1 to 200. Collection 6 has only ids that are multiples of 10, so its
        // marks fall on units 1, 11, 21 up to 191, a hundred on each.
        mark.setParam(QStringLiteral("NIC_SUT"), 1 + id % 200);
        mark.setParam(QStringLiteral("DATETIME_FOC"), at);
        mark.setParam(QStringLiteral("KEYWORD_FOC"), QStringLiteral("từ khóa %1").arg(id % 97));
        mark.execute();
    }
    // One commit covers all rows. The retaining form keeps the transaction open for the store,
    // which goes on using it.
    tr.commitRetaining();
}

} // namespace

// The order of the figures matters: listing is measured on the filled table, saving then adds
// marks to it, and the browser searches the table with those added. A return of 1 makes main stop
// before the parts that need the screen.
int StoreFigures(int runs)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    if (!MakeScratchUserDatabase(folder))
        return 1;

    Context context;
    context.gAppPath = folder;
    TfrmClientsDM store(context, ConnectionSettings::read(folder));
    if (!store.vIsOKClients) {
        out << "the user database did not open\n";
        return 1;
    }
    Fill(store);
    out << QStringLiteral("%1 marks, %2 of this collection, passages of %3 bytes\n")
               .arg(AllMarks)
               .arg(VinayaMarks)
               .arg(Passage(1).size());

    // This is the store's own data set, not a copy. The browser below reloads through it, which is
    // why its row count can be read here after a search.
    data::DataSet &marks = *store.qryFocus;
    const QString listSql = store.vDefFocusSQL + FocusStatements::VinayaOnlyLine + QStringLiteral("\r\n");
    // Closing the previous result is part of each timed run. The last run leaves the data set
    // open, so the rows can be counted afterwards.
    print("list the marks of this collection", timeRuns(runs, [&](int) {
              marks.close();
              marks.setSelectSql(listSql);
              marks.open();
          }), "100 ms");
    out << QStringLiteral("  rows listed: %1\n").arg(marks.rowCount());
    // Where the listing's time goes: the same rows without reading their passages.
    QString withoutPassages = listSql;
    // The column goes together with its comma to leave a valid select list. The text must match
    // the store's SQL exactly: replace does nothing when it finds no match, and both figures would
    // then measure the same query.
    withoutPassages.replace(QStringLiteral("F.TEXT_FOC, "), QString());
    print("  the same without the passage blobs", timeRuns(runs, [&](int) {
              marks.close();
              marks.setSelectSql(withoutPassages);
              marks.open();
          }), "for comparison");
    // Saving sets TEXT_FOC, which the shortened query does not select, so the full query has to be
    // open again first.
    marks.close();
    marks.setSelectSql(listSql);
    marks.open();

    // Built once outside the timed part, so that wrapping the passage does not count as saving.
    const QByteArray passage = Passage(0);
    print("save a mark (post to committed)", timeRuns(runs, [&](int i) {
              marks.append();
              marks.setValue(QStringLiteral("NIK_SUT"), 6);
              marks.setValue(QStringLiteral("NIC_SUT"), 1 + i % 200);
              marks.setValue(QStringLiteral("TEXT_FOC"), passage);
              marks.setValue(QStringLiteral("NAME_FOC"), QStringLiteral("Mới %1").arg(i));
              store.PostFocus();
          }), "50 ms");

    TfrmFocusHighlight browser(MarksHost(), store);
    browser.show();
    QLineEdit &searchBox = control<QLineEdit>(browser, "edSearch");
    // The texts are taken in turn: run 7 uses "gh". The last one has the form of the keywords Fill
    // writes, with Vietnamese letters.
    const QStringList typed{QStringLiteral("g"), QStringLiteral("gh"), QStringLiteral("ghi"),
                            QStringLiteral("ghi c"), QStringLiteral("ghi ch"), QStringLiteral("từ khóa 1")};
    print("search-as-you-type reload in the browser", timeRuns(runs, [&](int i) {
              searchBox.setText(typed.at(i % typed.size()));
              browser.LoadFocusHighLight();
          }), "30 ms");
    // The two outer texts are searched once more, untimed, to show how many rows the reloads had
    // to deal with.
    for (const QString &text : {typed.first(), typed.last()}) {
        searchBox.setText(text);
        browser.LoadFocusHighLight();
        out << QStringLiteral("  rows for \"%1\": %2\n").arg(text).arg(marks.rowCount());
    }
    out.flush();
    return 0;
}

int main(int argc, char **argv)
{
    BenchLimit limit(BenchLimitSeconds);
    ReaderHome home;
    // Has to stand before the application object, because Qt connects to its display when that is
    // constructed.
    PrivateDisplay display;
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    QCommandLineParser parser;
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Timed runs per figure."),
                                  QStringLiteral("N"), QStringLiteral("30"));
    parser.addOption(runsOption);
    parser.addPositionalArgument(QStringLiteral("PROGRAM_DIR"), QStringLiteral("The program folder with the canon."));
    parser.process(app);
    // Text that is not a number converts to 0, and this raises it to 1, so "--runs abc" and
    // "--runs 0" both give one run.
    const int runs = qMax(1, parser.value(runsOption).toInt());
    const QStringList folders = parser.positionalArguments();
    const ProgramCopy program = folders.isEmpty() ? ProgramCopy() : ProgramCopy(folders.first());
    ScreenWatch screen;
    XTestInput input;
    if (const int failed = StoreFigures(runs))
        return failed;
    if (const int failed = RunMarksReturn(program.folder(), screen))
        return failed;
    // Unlike the two parts before it, a failure here does not return at once: the poll period is
    // still printed, and then the result becomes the exit code.
    const int failed = RunMarksTravel(program.folder(), screen, input);
    PrintPollPeriod(screen);
    return failed;
}
