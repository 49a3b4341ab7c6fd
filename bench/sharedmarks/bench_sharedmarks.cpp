// Marks shared by a study group, on a private Firebird server this benchmark
// starts and stops itself (127.0.0.1, a free port, everything in a temporary
// folder), on a private X display:
// - two programs as two readers each store 500 shared marks at the same time;
//   then each reader's list holds all 1,000, each with its author;
// - a shared mark stored by one reader, seen in the other's marks browser:
//   from the save to the last change of the list on the screen after the
//   refresh button's click (screen polled with XShm);
// - the server stopped and started again while a mark is being edited: the
//   browser reconnects on request and what was typed is stored;
// - a marks file of this computer opened and written by this version is still
//   read and written by the statements of the earlier layout of columns.
#include "Controls.h"
#include "ScreenBench.h"
#include "UserDbBuilder.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusHighlight.h"
#include "marks/FocusStatements.h"
#include "shared/Context.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

constexpr int BenchLimitSeconds = 900;
constexpr int MarksEach = 500;
constexpr int VisibleRuns = 20;
constexpr StillFor AfterRefresh{300, 15000};

// Ends the process with exit code 1 through std::_Exit, which runs no destructors and no exit
// handlers. That is why stdout is flushed by hand, or figures printed so far could be lost when
// the output goes to a pipe.
[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "%s\n", why);
    std::fflush(stdout);
    std::_Exit(1);
}

// The private server: made once in its folder, run in the foreground as a
// program of this benchmark, so it ends with it whatever happens.
class Server
{
public:
    explicit Server(ReaderHome &home) : m_home(home) {}

    QString folder() const { return m_dir.path(); }
    // Opens server.env afresh on each call, so a value the server script writes later is picked
    // up. A missing file or key gives an empty string, which start() reads as "not ready yet".
    QString value(const char *name) const
    {
        return QSettings(m_dir.filePath("server.env"), QSettings::IniFormat).value(QLatin1String(name)).toString();
    }

    // Returns once the server accepts a TCP connection, and ends the benchmark if that takes more
    // than 60 seconds. It needs a running QApplication, since it handles events and uses a socket
    // while waiting.
    void start()
    {
        m_program = std::make_unique<StartedProgram>(QStringLiteral(KELMORA_MARKS_SERVER_SCRIPT),
                                                     QStringList{QStringLiteral("run"), m_dir.path()},
                                                     m_home.environment());
        m_program->start();
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // No port is known until the script has written one. On the second start the folder is
            // the same, so a port may already be there and the connection below is what decides.
            if (value("PORT").isEmpty())
                continue;
            // Each round uses a new socket. A refused or slow connection costs at most 200 ms and
            // leads to another round.
            QTcpSocket probe;
            probe.connectToHost(QStringLiteral("127.0.0.1"), value("PORT").toUShort());
            if (probe.waitForConnected(200))
                return;
        }
        fail("the private Firebird server did not start");
    }
    // Destroying the StartedProgram is what ends the server. The folder stays, so a later start()
    // runs on the same one.
    void stop() { m_program.reset(); }

private:
    ReaderHome &m_home;
    QTemporaryDir m_dir;
    // Declared after m_dir so that it is destroyed first: the server is gone before its folder is
    // removed.
    std::unique_ptr<StartedProgram> m_program;
};

// The user is the login name itself, but the password argument is a key in server.env, such as
// PASSWORD_A, whose value is looked up here. The server must have been started before, or the
// database and password come back empty.
MarksPlace PlaceOf(const Server &server, const char *user, const char *password)
{
    MarksPlace place;
    place.kind = MarksPlace::Kind::Server;
    place.server = server.value("DATABASE");
    place.user = QLatin1String(user);
    place.password = server.value(password);
    return place;
}

// Makes the Firebird client library available in the folder under the name FbClient expects. The
// returned path ends in a slash because callers append file names to it directly, and it is valid
// only as long as the QTemporaryDir lives.
QString ProgramFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.path() + QLatin1Char('/');
    QFile::link(QStringLiteral(KELMORA_FBCLIENT), folder + QLatin1String(fb::FbClient::LibraryFileName));
    return folder;
}

// Connects as one reader and returns the store with its marks list already open. A failed
// connection ends the benchmark, so callers need not check the result.
std::unique_ptr<TfrmClientsDM> OpenStore(const Context &context, const MarksPlace &place)
{
    auto store = std::make_unique<TfrmClientsDM>(context, ConnectionSettings(), place);
    if (!store->vIsOKClients)
        fail(qPrintable(store->vFault->detail));
    // The select has to be in place before open(), which runs it.
    store->qryFocus->setSelectSql(store->vDefFocusSQL + FocusStatements::VinayaOnlyLine);
    store->qryFocus->open();
    return store;
}

// Writes the unit 6/1101 that the marks stored later in main refer to, so it runs before the first
// of them. It logs in as SYSDBA, not as one of the two readers.
void AddUnit(const Server &server, const QString &folder)
{
    fb::FbConnection admin(fb::FbClient::load(folder),
                           {server.value("DATABASE"), QStringLiteral("SYSDBA"), server.value("SYSDBA_PASSWORD")});
    admin.connect();
    // With "matching", an existing row for 6/1101 has its names updated instead of a second row
    // being added.
    admin.executeImmediate(QStringLiteral("update or insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, "
                                          "NAME_SUT_PAL) values (6, 1101, 'Chương Verañja', 'Verañjakaṇḍaṃ') "
                                          "matching (NIK_SUT, NIC_SUT)"));
}

// Two programs, two readers, started together: the marks lost on the way.
int TwoWriters(const Server &server, const QString &folder, const Context &context, ReaderHome &home)
{
    // Each writer is a separate process driven by words on its pipes: it says "ready", is told
    // "go", and says "done". The result is the number of marks missing from the reader's list that
    // shows the fewest, so 0 means nothing was lost.
    std::vector<std::unique_ptr<StartedProgram>> writers;
    for (const auto &[user, password] : {std::pair{"KELMORA_A", "PASSWORD_A"}, std::pair{"KELMORA_B", "PASSWORD_B"}}) {
        writers.push_back(std::make_unique<StartedProgram>(
            QStringLiteral(SHAREDMARKS_WRITER),
            QStringList{folder, server.value("DATABASE"), QLatin1String(user), server.value(password),
                        QString::number(MarksEach)},
            home.environment()));
        writers.back()->start();
    }
    // Output is collected until the word appears, because a word may arrive in pieces. The 120
    // seconds apply to each wait for more output, not to the whole call, and a writer that ends
    // early also lands in fail() with its error output.
    const auto waitFor = [](QProcess &process, const QByteArray &word) {
        QByteArray said;
        while (!said.contains(word)) {
            if (!process.waitForReadyRead(120000))
                fail(qPrintable(QStringLiteral("a writer did not say %1: %2")
                                    .arg(QLatin1String(word), QString::fromUtf8(process.readAllStandardError()))));
            said += process.readAllStandardOutput();
        }
    };
    for (auto &writer : writers)
        waitFor(writer->process(), "ready");
    // The clock starts after both writers are ready, so starting the programs is not part of the
    // measured time.
    QElapsedTimer took;
    took.start();
    for (auto &writer : writers)
        writer->process().write("go\n");
    for (auto &writer : writers)
        waitFor(writer->process(), "done");
    std::printf("two writers, %d marks each, stored in %lld ms\n", MarksEach, qint64(took.elapsed()));

    // Starts at the full 1,000 and can only go down, ending at the lower of the two readers'
    // counts.
    int listedByBoth = 2 * MarksEach;
    const MarksPlace readers[] = {PlaceOf(server, "KELMORA_A", "PASSWORD_A"), PlaceOf(server, "KELMORA_B", "PASSWORD_B")};
    for (const MarksPlace &reader : readers) {
        const auto store = OpenStore(context, reader);
        const data::DataSet &marks = *store->qryFocus;
        int a = 0, b = 0;
        for (int row = 0; row < marks.rowCount(); ++row) {
            const QString author = marks.value(row, marks.fieldIndex(QStringLiteral("AUTHOR_FOC"))).toString();
            a += author == QLatin1String("KELMORA_A");
            b += author == QLatin1String("KELMORA_B");
        }
        std::printf("  %s lists %d marks: %d by KELMORA_A, %d by KELMORA_B\n", qPrintable(reader.user),
                    marks.rowCount(), a, b);
        // Each author counts for at most 500, so extra rows of one cannot hide lost rows of the
        // other. With 503 by A and 497 by B the sum is 500 + 497 = 997, and 3 marks are reported
        // lost although 1,000 rows are listed.
        listedByBoth = std::min(listedByBoth, std::min(a, MarksEach) + std::min(b, MarksEach));
    }
    return 2 * MarksEach - listedByBoth;
}

// Gives the widget's area in screen coordinates, which both the screen polling and the simulated
// clicks work in.
QRect ScreenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Closes whatever message box the program shows, and keeps its text.
class MessageCloser
{
public:
    MessageCloser()
    {
        // A modal message box holds up its caller in an event loop of its own. This timer still
        // fires inside that loop, so the box is accepted and the caller goes on. Other kinds of
        // modal windows are left alone.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts << box->text();
                box->accept();
            }
        });
        m_poll.start(20);
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// The statements an earlier Kelmora used, on nine columns.
const QString EarlierSelect = QStringLiteral(
    "select F.ID_FOC, F.NAME_FOC, F.TEXT_FOC, F.PRIORITY_FOC, F.DESC_FOC, F.NIK_SUT, F.NIC_SUT, S.NAME_SUT_VIE, "
    "S.NAME_SUT_PAL, S.NAME_SUT_ENG, S.FAVOURITE_SUT, F.DATETIME_FOC, F.KEYWORD_FOC from SUTTA_TEXT_FOCUS F "
    "inner join SUTTA_LIST S on (S.NIK_SUT = F.NIK_SUT and S.NIC_SUT = F.NIC_SUT) where F.NIK_SUT = 6");
// Takes the next number itself: coalesce turns the null maximum of an empty table into 0, so the
// first mark gets 1 and the second 2.
const QString EarlierInsert = QStringLiteral(
    "INSERT INTO SUTTA_TEXT_FOCUS(ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, NIK_SUT, NIC_SUT, DATETIME_FOC, "
    "KEYWORD_FOC) VALUES((select coalesce(max(ID_FOC), 0) + 1 from SUTTA_TEXT_FOCUS), :NAME, :TEXT, 2, NULL, 6, "
    "1101, current_timestamp, NULL)");
// An update also moves the mark to a new number, one above the highest, so its old number no
// longer finds it.
const QString EarlierUpdate = QStringLiteral(
    "UPDATE SUTTA_TEXT_FOCUS SET ID_FOC = (select max(ID_FOC) + 1 from SUTTA_TEXT_FOCUS), NAME_FOC = :NAME, "
    "DATETIME_FOC = current_timestamp WHERE ID_FOC = :OLD_ID_FOC");

// A marks file of an earlier Kelmora, opened and written by this version,
// then read and written again by the earlier one's statements.
bool LocalFileServesTheEarlierLayout()
{
    // The file goes through four stages: built with the current layout, cut back to the earlier
    // columns, filled and edited by both sides in turn, and finally listed by the earlier select.
    // The test passes only if that list holds exactly the four expected titles.
    QTemporaryDir dir;
    const QString folder = ProgramFolder(dir);
    const QString path = folder + QLatin1String(TfrmClientsDM::DatabaseFileName);
    const ConnectionSettings owner{QStringLiteral("SYSDBA"), QStringLiteral("masterkey")};
    const auto client = fb::FbClient::load(folder);
    UserDbBuilder::build(client, path);
    // Runs the given work on a connection of its own and commits at the end, so nothing stays open
    // on the file between stages. An exception from the work skips the commit.
    const auto earlier = [&](const std::function<void(fb::FbTransaction &)> &work) {
        fb::FbConnection connection(client, owner.paramsFor(path));
        connection.connect();
        fb::FbTransaction tr(connection, {QStringLiteral("write"), QStringLiteral("concurrency")});
        tr.start();
        work(tr);
        tr.commit();
    };
    {
        fb::FbConnection connection(client, owner.paramsFor(path));
        connection.connect();
        // Firebird refuses to drop something another object still depends on, so the trigger, the
        // sequence and the index go before the columns.
        for (const char *ddl : {"drop trigger SUTTA_TEXT_FOCUS_REV", "drop sequence GEN_SUTTA_TEXT_FOCUS",
                                "drop index UX_SUTTA_TEXT_FOCUS_UID",
                                "alter table SUTTA_TEXT_FOCUS drop LANG_FOC, drop PARA_FOC, drop UID_FOC, drop "
                                "CREATED_FOC, drop AUTHOR_FOC, drop VISIBILITY_FOC, drop REV_FOC"})
            connection.executeImmediate(QLatin1String(ddl));
    }
    // The unit row comes first because the earlier select joins marks to SUTTA_LIST, and marks
    // without a matching unit would not be listed.
    earlier([&](fb::FbTransaction &tr) {
        fb::FbQuery(tr, QStringLiteral("insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL) values "
                                       "(6, 1101, 'Chương Verañja', 'Verañjakaṇḍaṃ')"))
            .execute();
        fb::FbQuery insert(tr, EarlierInsert);
        for (const char *title : {"cũ một", "cũ hai"}) {
            insert.setParam(QStringLiteral("NAME"), QString::fromUtf8(title));
            insert.setParam(QStringLiteral("TEXT"), QByteArray("<p>x</p>"));
            insert.execute();
        }
    });
    {
        Context context;
        context.gAppPath = folder;
        TfrmClientsDM store(context, owner);
        // Reports a failed result instead of ending the program, so main can still print its other
        // figures.
        if (!store.vIsOKClients)
            return false;
        data::DataSet &marks = *store.qryFocus;
        marks.setSelectSql(store.vDefFocusSQL + FocusStatements::VinayaOnlyLine);
        marks.open();
        marks.append();
        marks.setValue(QStringLiteral("NIK_SUT"), 6);
        marks.setValue(QStringLiteral("NIC_SUT"), 1101);
        marks.setValue(QStringLiteral("NAME_FOC"), QStringLiteral("của bản này"));
        store.PostFocus();
        // Posting left the list at the new mark, so the cursor has to be moved to the older one
        // before edit(), which works on the current row.
        marks.locate(QStringLiteral("NAME_FOC"), QStringLiteral("cũ một"));
        marks.edit();
        marks.setValue(QStringLiteral("DESC_FOC"), QStringLiteral("sửa bởi bản này"));
        store.PostFocus();
    }
    QStringList titles;
    // An error from the earlier statements is a result of this test: the reason is printed and
    // main reports 0 for it.
    try {
        earlier([&](fb::FbTransaction &tr) {
            fb::FbQuery insert(tr, EarlierInsert);
            insert.setParam(QStringLiteral("NAME"), QStringLiteral("cũ ba"));
            insert.setParam(QStringLiteral("TEXT"), QByteArray("<p>y</p>"));
            insert.execute();
            fb::FbQuery update(tr, EarlierUpdate);
            update.setParam(QStringLiteral("NAME"), QStringLiteral("cũ hai, sửa"));
            // Counting from an empty table, 2 is the number the second inserted mark, "cũ hai",
            // received.
            update.setParam(QStringLiteral("OLD_ID_FOC"), 2);
            update.execute();
            for (const auto &row : fb::FbQuery(tr, EarlierSelect).fetchAll())
                titles << row.at(1).toString();
        });
    } catch (const std::exception &error) {
        std::printf("the earlier statements failed: %s\n", error.what());
        return false;
    }
    // The select has no order of its own. Sorting, which compares character codes and not by
    // language rules, gives the fixed order the expected list is written in.
    titles.sort();
    std::printf("the earlier layout lists: %s\n", qPrintable(titles.join(QStringLiteral(", "))));
    return titles == QStringList{QStringLiteral("cũ ba"), QStringLiteral("cũ hai, sửa"), QStringLiteral("cũ một"),
                                 QStringLiteral("của bản này")};
}

} // namespace

int main(int argc, char *argv[])
{
    BenchLimit limit(BenchLimitSeconds);
    ReaderHome home;
    // Has to exist before QApplication, which connects to the display when it is constructed.
    // Being declared earlier, it also outlives the application at the end of main.
    PrivateDisplay display;
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    ScreenWatch screen;
    XTestInput input;

    Server server(home);
    server.start();
    QTemporaryDir programDir;
    const QString folder = ProgramFolder(programDir);
    Context context;
    context.gAppPath = folder;
    AddUnit(server, folder);

    const int lost = TwoWriters(server, folder, context, home);

    // A shared mark stored by A, seen by B after the refresh button of B's browser.
    const auto writer = OpenStore(context, PlaceOf(server, "KELMORA_A", "PASSWORD_A"));
    const auto reader = OpenStore(context, PlaceOf(server, "KELMORA_B", "PASSWORD_B"));
    // The browser works on B's store by reference, so the row counts read from that store below
    // are those of the list on the screen.
    TfrmFocusHighlight browser(MarksHost(), *reader);
    browser.show();
    browser.activateWindow();
    // The list shows the new marks alone, so each one adds a row in view.
    browser.edSearch->setText(QStringLiteral("mới"));
    browser.LoadFocusHighLight();
    // Positions are taken once the window has settled and are then used for all runs, so the
    // window must not move or be laid out again afterwards.
    screen.waitStill(browser.frameGeometry(), StillFor{500, 30000}, "the marks browser");
    QToolBar &navigator = control<QToolBar>(browser, "navFocus");
    QAction &refresh = control<QAction>(navigator, "navRefresh");
    // Only the list is watched, so the refresh button redrawing itself under the click does not
    // count as a change.
    const QRect list = ScreenRect(*browser.gtvFocus);
    const QPoint refreshAt = ScreenRect(*navigator.widgetForAction(&refresh)).center();
    QVector<double> visibleMs;
    for (int i = 0; i < VisibleRuns; ++i) {
        const int before = reader->qryFocus->rowCount();
        QElapsedTimer saved;
        saved.start();
        writer->qryFocus->append();
        writer->qryFocus->setValue(QStringLiteral("NIK_SUT"), 6);
        writer->qryFocus->setValue(QStringLiteral("NIC_SUT"), 1101);
        writer->qryFocus->setValue(QStringLiteral("NAME_FOC"), QStringLiteral("mới %1").arg(i));
        // A's mark has to turn up in B's list, so it is stored with visibility set. The mark B
        // edits further down leaves this field alone.
        writer->qryFocus->setValue(QStringLiteral("VISIBILITY_FOC"), 1);
        writer->PostFocus();
        const double postMs = saved.nsecsElapsed() / 1e6;
        const ScreenChange shown = screen.untilStill(list, [&] { input.click(refreshAt, 1); }, AfterRefresh, "refresh");
        // A refresh that did not add exactly one row is printed, but does not stop the runs.
        if (reader->qryFocus->rowCount() != before + 1)
            std::printf("  refresh %d: the list holds %d marks, not %d\n", i, reader->qryFocus->rowCount(), before + 1);
        // The time of the save and the time to the last change on the screen are added: 12 ms to
        // store and 140 ms to show make 152 ms.
        visibleMs.append(postMs + shown.lastMs);
    }

    // The server goes away while B edits a mark of B's own; B reconnects when it is back.
    bool reconnected = false;
    {
        // B's mark is posted while the server is still up, so what follows is an edit of a stored
        // mark. Its name is what the final select looks it up by.
        reader->qryFocus->append();
        reader->qryFocus->setValue(QStringLiteral("NIK_SUT"), 6);
        reader->qryFocus->setValue(QStringLiteral("NIC_SUT"), 1101);
        reader->qryFocus->setValue(QStringLiteral("NAME_FOC"), QStringLiteral("của B, đang sửa"));
        reader->PostFocus();
        const QString typed = QStringLiteral("ghi chú gõ lúc máy chủ tắt");
        browser.mmDesc->setPlainText(typed);
        // Must exist before the post below, because the message that post brings up would
        // otherwise wait for a click nobody makes.
        MessageCloser messages;
        server.stop();
        browser.acPost->trigger();
        // Taken before the restart, so messages shown while reconnecting do not change it. The
        // loss must be known to the store and told exactly once.
        const bool lostTold = !reader->vIsOKClients && messages.texts.size() == 1;
        server.start();
        browser.acReconnect->trigger();
        // Checked before the second post, to show that reconnecting itself left the typed text in
        // the editor.
        const bool keptTyping = reader->vIsOKClients && browser.mmDesc->toPlainText() == typed;
        browser.acPost->trigger();
        // Asks the database and not the editor or the list, so a text that never reached the
        // server counts as a failure.
        fb::FbQuery stored(*reader->trClientNikaya, QStringLiteral("select DESC_FOC from SUTTA_TEXT_FOCUS "
                                                                   "where NAME_FOC = 'của B, đang sửa'"));
        reconnected = lostTold && keptTyping && stored.fetchAll().value(0).value(0).toString() == typed;
        std::printf("server stopped mid-edit: told %d time(s), text kept after reconnect: %s, stored: %s\n",
                    int(messages.texts.size()), keptTyping ? "yes" : "no", reconnected ? "yes" : "no");
        for (const QString &text : messages.texts)
            std::printf("    told: %s\n", qPrintable(text));
    }
    browser.close();

    const int localUnchanged = LocalFileServesTheEarlierLayout() ? 1 : 0;
    std::sort(visibleMs.begin(), visibleMs.end());
    PrintPollPeriod(screen);
    std::printf("shared_two_writers_lost=%d\n", lost);
    // The median: with 20 sorted runs this is index 10, the eleventh smallest, so one slow refresh
    // hardly moves the figure.
    std::printf("shared_visible_after_ms=%.0f\n", visibleMs.at(visibleMs.size() / 2));
    std::printf("shared_reconnect_ok=%d\n", reconnected ? 1 : 0);
    std::printf("local_marks_unchanged=%d\n", localUnchanged);
    std::fflush(stdout);
    // Poor figures still end with 0, since they are results to be read from the lines above. Exit
    // code 1 comes from fail(), when a step could not be carried out.
    return 0;
}
