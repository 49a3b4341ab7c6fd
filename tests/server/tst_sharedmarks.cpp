/*
 * Exercises the shared marks store, its browser and its editor against a live Firebird server,
 * checking what the program reports as well as what ends up in the table. Cases open stores as one
 * or both readers, act through the program's own data sets and forms, then usually read the result
 * back over a separate plain SQL login, often SYSDBA, which can query the base table. The server's
 * address and passwords come from a settings file named by the environment, and a script starts
 * and stops the server. Before each case the server is started and the table emptied, so expected
 * row counts are exact.
 */
#include "ModalCatcher.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbConnection.h"
#include "fb/FbEngine.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusEdit.h"
#include "marks/FocusHighlight.h"
#include "marks/FocusStatements.h"
#include "marks/MarkConflict.h"
#include "shared/Context.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using data::DataSetState;

// Lets the enum serve as a test data column, as eachRefusalSaysItsOwn needs for its expected kind.
// The macro has to stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(DatabaseFaultKind)

namespace {

// How to reach the private server the test run started.
struct Server
{
    QString database;
    QString sysdbaPassword;
    QString passwordA;
    QString passwordB;

    // Reads the keys without a section from server.env in the run's directory. The initialiser
    // list fills the fields by position, so its order must follow the declarations above. A
    // missing file or key gives an empty string rather than an error; initTestCase turns an empty
    // DATABASE into a clear failure.
    static Server fromEnvironment()
    {
        const QSettings env(qEnvironmentVariable("KELMORA_MARKS_SERVER") + QStringLiteral("/server.env"),
                            QSettings::IniFormat);
        return {env.value("DATABASE").toString(), env.value("SYSDBA_PASSWORD").toString(),
                env.value("PASSWORD_A").toString(), env.value("PASSWORD_B").toString()};
    }
};

// Stops, starts or restarts the private server.
bool RunServer(const char *command)
{
    // execute blocks until the script ends and gives a negative number if it crashed or could not
    // be started, so that counts as failure just like a nonzero exit code.
    return QProcess::execute(qEnvironmentVariable("KELMORA_MARKS_SERVER_SCRIPT"),
                             {QLatin1String(command), qEnvironmentVariable("KELMORA_MARKS_SERVER")})
           == 0;
}

// With nowait, meeting a row locked by another session fails at once instead of hanging the test;
// read_committed lets a long-lived session see what others commit after it began.
const QStringList WriteWords{"write", "nowait", "read_committed", "rec_version"};

// A plain SQL session on the server, as anyone with a login may open one.
struct Login
{
    // Connects and starts the transaction straight away, so a constructed Login is ready for rows
    // and exec. A refused login comes out as an exception from the constructor.
    Login(const TestProgramFolder &folder, const Server &server, const QString &user, const QString &password)
        : connection(folder.client(), {server.database, user, password})
    {
        connection.connect();
        transaction = std::make_unique<fb::FbTransaction>(connection, WriteWords);
        transaction->start();
    }
    // Ends the transaction while the connection it runs on still exists. The member order below
    // gives the same guarantee, so keep connection declared before transaction.
    ~Login() { transaction.reset(); }

    QVector<fb::FbQuery::Row> rows(const QString &sql)
    {
        fb::FbQuery query(*transaction, sql);
        return query.fetchAll();
    }
    void exec(const QString &sql)
    {
        fb::FbQuery query(*transaction, sql);
        query.execute();
    }
    // Makes the work visible to other sessions but keeps the transaction open, so the same Login
    // can go on running statements.
    void commit() { transaction->commitRetaining(); }

    fb::FbConnection connection;
    std::unique_ptr<fb::FbTransaction> transaction;
};

} // namespace

// The marks of a study group on a real Firebird server started for the
// tests: two readers, KELMORA_A and KELMORA_B, with their own logins.
class TestSharedMarks : public QObject
{
    Q_OBJECT

    TestProgramFolder m_folder;
    // Built from m_folder's path, so m_folder must stay declared before it: members are
    // initialised in declaration order.
    Context m_context = ContextIn(m_folder.path());
    Server m_server = Server::fromEnvironment();

    MarksPlace placeOf(const QString &user, const QString &password) const
    {
        MarksPlace place;
        place.kind = MarksPlace::Kind::Server;
        place.server = m_server.database;
        place.user = user;
        place.password = password;
        return place;
    }
    MarksPlace readerA() const { return placeOf("KELMORA_A", m_server.passwordA); }
    MarksPlace readerB() const { return placeOf("KELMORA_B", m_server.passwordB); }

    // Hands back the store even when the connection failed, so that cases can examine vFault;
    // callers check vIsOKClients before touching the data. The marks are listed as they stand at
    // opening, so a case that wants another store's marks seen must post them first or reopen the
    // query.
    std::unique_ptr<TfrmClientsDM> openStore(const MarksPlace &place)
    {
        auto store = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings(), place);
        if (store->vIsOKClients) {
            store->qryFocus->setSelectSql(store->vDefFocusSQL + FocusStatements::VinayaOnlyLine);
            store->qryFocus->open();
        }
        return store;
    }

    // Leaves the data set in its insert state with nothing sent to the server: the caller stores
    // the mark with PostFocus, and serverStoppedMidEdit relies on it still being unsaved. The pair
    // 6 and 1101 must match the unit that init puts in SUTTA_LIST.
    static void newMark(TfrmClientsDM &store, const QString &title, bool shared = false)
    {
        data::DataSet &marks = *store.qryFocus;
        marks.append();
        marks.setValue("NIK_SUT", 6);
        marks.setValue("NIC_SUT", 1101);
        marks.setValue("TEXT_FOC", FocusDocument::FileBytes(FocusDocument::Wrap(title)));
        marks.setValue("NAME_FOC", title);
        marks.setValue("VISIBILITY_FOC", shared ? 1 : 0);
    }

    // Sorted so that comparisons do not depend on the query's row order. Expected lists must
    // therefore be written in code point order, and duplicate titles are kept.
    static QStringList titles(const data::DataSet &marks)
    {
        QStringList found;
        for (int row = 0; row < marks.rowCount(); ++row)
            found << marks.value(row, marks.fieldIndex("NAME_FOC")).toString();
        found.sort();
        return found;
    }

private slots:
    void initTestCase()
    {
        // Qt Test runs none of the cases when initTestCase fails, so a missing setting is reported
        // once instead of as a string of connection failures.
        QVERIFY2(!m_server.database.isEmpty(), "the private server's settings are missing");
    }

    // Each case starts from an empty marks table and the one unit the marks name.
    void init()
    {
        // The cases compare messages with their Vietnamese wording.
        m_context.gInterfaceLang = InterfaceLanguage::Vietnamese;
        // A case that stopped the server and failed leaves it for the next one.
        QVERIFY(RunServer("start"));
        // Clearing needs SYSDBA and the base table, since a reader sees only part of the marks and
        // may not delete another's. The unit is updated or inserted, so repeating this before
        // every case leaves a single row for it.
        Login admin(m_folder, m_server, "SYSDBA", m_server.sysdbaPassword);
        admin.exec("delete from SUTTA_TEXT_FOCUS_ALL");
        admin.exec("update or insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL) "
                   "values (6, 1101, 'Chương Verañja', 'Verañjakaṇḍaṃ') matching (NIK_SUT, NIC_SUT)");
        admin.commit();
    }

    // Two stores post in turn while B holds an open insert. Ids drawn from a Firebird generator
    // are outside transaction control, so B's uncommitted id is already used up when A asks for
    // the next one.
    void twoWritersAtOnce()
    {
        const auto a = openStore(readerA());
        const auto b = openStore(readerB());
        QVERIFY(a->vIsOKClients && b->vIsOKClients);
        QVERIFY(a->isOnServer());
        // B's writes stay uncommitted while A writes: the ids never meet.
        fb::FbQuery pending(*b->trClientNikaya, "insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, NIK_SUT, NIC_SUT) "
                                                "values (next value for GEN_SUTTA_TEXT_FOCUS, 'B đang ghi', 6, 1101)");
        pending.execute();
        for (int i = 0; i < 20; ++i) {
            newMark(*a, QStringLiteral("A %1").arg(i), true);
            a->PostFocus();
            newMark(*b, QStringLiteral("B %1").arg(i), true);
            b->PostFocus();
        }
        Login admin(m_folder, m_server, "SYSDBA", m_server.sysdbaPassword);
        const auto rows = admin.rows("select count(*), count(distinct ID_FOC), count(distinct UID_FOC) "
                                     "from SUTTA_TEXT_FOCUS_ALL");
        // 20 marks from A, 20 from B and the pending insert make 41. The admin session sees only
        // committed rows, so the pending one must have been committed along with B's posts by now.
        // count(distinct) skips nulls, so 41 distinct UID_FOC values also show that the pending
        // insert, which names no UID_FOC, was given one.
        QCOMPARE(rows.first().at(0).toInt(), 41);
        QCOMPARE(rows.first().at(1).toInt(), 41);
        QCOMPARE(rows.first().at(2).toInt(), 41);
        QCOMPARE(admin.rows("select AUTHOR_FOC, count(*) from SUTTA_TEXT_FOCUS_ALL group by 1 order by 1").size(), 2);
        // A's share is exactly its own 20; the other 21 rows are B's, the pending insert included.
        QCOMPARE(admin.rows("select count(*) from SUTTA_TEXT_FOCUS_ALL where AUTHOR_FOC = 'KELMORA_A'")
                     .first().at(0).toInt(), 20);
        // Each lists all the shared marks with their authors.
        a->qryFocus->reopen();
        QCOMPARE(a->qryFocus->rowCount(), 40); // B's uncommitted one was private
    }

    void privateMarksStayPrivate()
    {
        const auto a = openStore(readerA());
        newMark(*a, QStringLiteral("riêng của A"));
        a->PostFocus();
        newMark(*a, QStringLiteral("chung của A"), true);
        a->PostFocus();
        QCOMPARE(a->qryFocus->value("AUTHOR_FOC").toString(), QStringLiteral("KELMORA_A"));

        const auto b = openStore(readerB());
        QCOMPARE(titles(*b->qryFocus), QStringList{"chung của A"});
        QCOMPARE(b->CurrentUser(), QStringLiteral("KELMORA_B"));

        // The same through plain SQL with B's login: the table itself is closed to B,
        // and A's mark cannot be changed or deleted by B.
        Login sql(m_folder, m_server, "KELMORA_B", m_server.passwordB);
        // B has no marks yet, so the single row is A's shared one. The writes below have no where
        // clause and reach that row because it is visible; with nothing visible they would succeed
        // without touching anything, and the case would fail.
        QCOMPARE(sql.rows("select NAME_FOC from SUTTA_TEXT_FOCUS").size(), 1);
        QVERIFY_THROWS_EXCEPTION(fb::FbError, sql.rows("select NAME_FOC from SUTTA_TEXT_FOCUS_ALL"));
        for (const char *write : {"update SUTTA_TEXT_FOCUS set NAME_FOC = 'đổi'",
                                  "delete from SUTTA_TEXT_FOCUS",
                                  "update SUTTA_TEXT_FOCUS set AUTHOR_FOC = 'KELMORA_B'"}) {
            try {
                // Firebird undoes only the failed statement, so the same transaction can carry on
                // with the next write and with the insert after the loop. If a write does go
                // through, QFAIL leaves the whole case at once.
                sql.exec(QString::fromLatin1(write));
                QFAIL(write);
            } catch (const fb::FbError &error) {
                QVERIFY2(error.text().contains("E_MARK_NOT_YOURS"), qPrintable(error.text()));
                // The program says it in the reader's words.
                QCOMPARE(b->FailureMessage(error),
                         QStringLiteral("Ghi chép này là của một người khác trong nhóm: chỉ người ghi mới sửa hoặc "
                                        "xóa được."));
            }
        }
        // A mark B writes is B's, whatever the statement says.
        sql.exec("insert into SUTTA_TEXT_FOCUS (NAME_FOC, NIK_SUT, NIC_SUT, AUTHOR_FOC, VISIBILITY_FOC) "
                 "values ('giả danh', 6, 1101, 'KELMORA_A', 1)");
        // Read in the transaction that did the insert, so no commit is needed to see the row.
        QCOMPARE(sql.rows("select AUTHOR_FOC from SUTTA_TEXT_FOCUS where NAME_FOC = 'giả danh'")
                     .first().at(0).toString().trimmed(),
                 QStringLiteral("KELMORA_B"));
    }

    // The browser lists the reader's own, the group's or both, and the
    // group's marks are there to read, not to change.
    void browserShowsMineAndTheGroups()
    {
        const auto a = openStore(readerA());
        newMark(*a, QStringLiteral("của A, chung"), true);
        a->PostFocus();
        newMark(*a, QStringLiteral("của A, riêng"));
        a->PostFocus();
        const auto b = openStore(readerB());
        newMark(*b, QStringLiteral("của B"));
        b->PostFocus();

        // The browser works on B's own store, so changing a filter requeries b's qryFocus and
        // titles can read the result straight from there.
        TfrmFocusHighlight browser(MarksHost(), *b);
        browser.show();
        QVERIFY(browser.cbAuthors->isVisible() && browser.cbShared->isVisible());
        QCOMPARE(titles(*b->qryFocus), (QStringList{"của A, chung", "của B"}));
        // Index 0 lists the reader's own marks and index 1 the others' shared ones. Each choice
        // leaves one row here, so the author label and the enabled state of the controls refer to
        // a known mark.
        browser.cbAuthors->setCurrentIndex(0);
        QCOMPARE(titles(*b->qryFocus), QStringList{"của B"});
        QCOMPARE(browser.lbAuthor->text(), QStringLiteral("Của tôi"));
        QVERIFY(!browser.edTitleFocus->isReadOnly());
        QVERIFY(browser.acDelete->isEnabled());
        browser.cbAuthors->setCurrentIndex(1);
        QCOMPARE(titles(*b->qryFocus), QStringList{"của A, chung"});
        QCOMPARE(browser.lbAuthor->text(), QStringLiteral("Của KELMORA_A"));
        QVERIFY(browser.edTitleFocus->isReadOnly());
        QVERIFY(!browser.cbShared->isEnabled());
        QVERIFY(!browser.acDelete->isEnabled());
        browser.close();
    }

    // One reader on two machines edits the same mark.
    void conflictingEditsKeepBoth()
    {
        const auto office = openStore(readerA());
        newMark(*office, QStringLiteral("gốc"), true);
        office->PostFocus();
        // The order matters: the laptop opens after the first post, to have the mark, and before
        // the office's edit, so its copy is out of date when it saves. Both stores log in as the
        // same reader, so ownership cannot be what stops the second write.
        const auto laptop = openStore(readerA());
        QVERIFY(laptop->qryFocus->locate("NAME_FOC", QStringLiteral("gốc")));

        office->qryFocus->edit();
        office->qryFocus->setValue("DESC_FOC", QStringLiteral("ở văn phòng"));
        office->PostFocus();
        laptop->qryFocus->edit();
        laptop->qryFocus->setValue("DESC_FOC", QStringLiteral("ở máy xách tay"));
        try {
            laptop->PostFocus();
            QFAIL("the older copy wrote over the newer one");
        } catch (const MarkConflict &conflict) {
            QCOMPARE(conflict.kind(), MarkConflict::Kind::Changed);
            const QString told = laptop->FailureMessage(conflict);
            QVERIFY(told.contains(QStringLiteral("ở văn phòng")) && told.contains(QStringLiteral("ở máy xách tay")));
        }
        // The refused save leaves the typed text in the data set, which is what StoreEditAsNewMark
        // then stores as a second row beside the office's version.
        QCOMPARE(laptop->qryFocus->value("DESC_FOC").toString(), QStringLiteral("ở máy xách tay"));
        laptop->StoreEditAsNewMark();
        Login admin(m_folder, m_server, "SYSDBA", m_server.sysdbaPassword);
        QCOMPARE(admin.rows("select DESC_FOC from SUTTA_TEXT_FOCUS_ALL order by ID_FOC").size(), 2);
        QCOMPARE(admin.rows("select count(*) from SUTTA_TEXT_FOCUS_ALL where DESC_FOC in "
                            "('ở văn phòng', 'ở máy xách tay')").first().at(0).toInt(), 2);
    }

    // The server goes away while a new mark is being written in the editor:
    // one message, nothing typed lost, and the mark is stored after Reconnect.
    void serverStoppedMidEdit()
    {
        const auto store = openStore(readerA());
        QVERIFY(store->vIsOKClients);
        QTemporaryDir dir;
        const QString passageFile = dir.filePath("tmpfocus.html");
        FocusDocument::WriteFile(passageFile, FocusDocument::Wrap(QStringLiteral("Đoạn kinh đang ghi")));
        newMark(*store, QStringLiteral("đang soạn"));
        // Declared after the store and the directory it uses, so it is destroyed before them.
        TfrmFocusEdit editor(*store, passageFile);
        editor.vFocusS = FocusDocument::AsWritten(FocusDocument::Wrap(QStringLiteral("Đoạn kinh đang ghi")));
        editor.show();
        editor.mmDesc->setFocus();
        QTest::keyClicks(editor.mmDesc, "ghi chu dang go");
        // Connected before the server stops, since a spy records only signals sent after its
        // creation.
        QSignalSpy availability(store.get(), &TfrmClientsDM::availabilityChanged);

        QVERIFY(RunServer("stop"));
        ModalCatcher boxes;
        // The catcher must already exist here, because saving against the stopped server brings up
        // a message box. QTRY_COMPARE then keeps events running until its text has been gathered.
        editor.acOK->trigger();
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().startsWith(QStringLiteral("Mất kết nối với máy chủ ghi chép:")),
                 qPrintable(boxes.texts().first()));
        QVERIFY(!store->vIsOKClients);
        QCOMPARE(store->vFault->kind, DatabaseFaultKind::ConnectionLost);
        QVERIFY(availability.count() >= 1);
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.mmDesc->toPlainText(), QStringLiteral("ghi chu dang go"));
        // Saving waits; reconnecting is offered, and says why it failed while the server is still down.
        QVERIFY(!editor.acOK->isEnabled());
        QVERIFY(editor.findChild<QPushButton *>("btnReconnect")->isVisible());
        editor.acReconnect->trigger();
        QTRY_COMPARE(boxes.texts().size(), 2);
        QVERIFY2(boxes.texts().last().startsWith(QStringLiteral("Máy chủ ghi chép không nhận kết nối:")),
                 qPrintable(boxes.texts().join("\n----\n")));

        QVERIFY(RunServer("start"));
        editor.acReconnect->trigger();
        QVERIFY(store->vIsOKClients);
        // The unsaved mark survives the reconnection as an insert, so the next acOK stores it as
        // new. Had the query simply been reopened, the typed mark would be gone.
        QCOMPARE(store->qryFocus->state(), DataSetState::Insert);
        QCOMPARE(editor.mmDesc->toPlainText(), QStringLiteral("ghi chu dang go"));
        QVERIFY(editor.acOK->isEnabled());
        editor.acOK->trigger();
        QVERIFY(!editor.isVisible());
        Login admin(m_folder, m_server, "SYSDBA", m_server.sysdbaPassword);
        // value(0) yields an empty default when there is no row, so a lost mark shows up as a
        // failed comparison rather than an out-of-range access.
        QCOMPARE(admin.rows("select DESC_FOC from SUTTA_TEXT_FOCUS_ALL").value(0).value(0).toString(),
                 QStringLiteral("ghi chu dang go"));
        // Still the two boxes from the failed save and the failed reconnection: succeeding at
        // either shows none.
        QCOMPARE(boxes.texts().size(), 2);
    }

    void eachRefusalSaysItsOwn_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("password");
        QTest::addColumn<DatabaseFaultKind>("kind");
        QTest::addColumn<QString>("said");
        const QString port = m_server.database.section(':', 0, 0).section('/', 1, 1);
        QTest::newRow("wrong password") << m_server.database << "sai mật khẩu" << DatabaseFaultKind::Account
                                        << "Máy chủ ghi chép không nhận tên người dùng hoặc mật khẩu của bạn:";
        // The .invalid domain is reserved and never resolves, so this fails at name lookup
        // whatever the network.
        QTest::newRow("unknown host") << "no-such-host.invalid:kelmora_marks" << m_server.passwordA
                                      << DatabaseFaultKind::ServerUnknown << "Không tìm thấy máy chủ ghi chép:";
        QTest::newRow("refused port") << "127.0.0.1/1:kelmora_marks" << m_server.passwordA
                                      << DatabaseFaultKind::ServerRefused << "Máy chủ ghi chép không nhận kết nối:";
        QTest::newRow("no such database") << "127.0.0.1/" + port + ":no_such_marks" << m_server.passwordA
                                          << DatabaseFaultKind::Missing
                                          << "Máy chủ không có cơ sở dữ liệu ghi chép được nêu:";
    }
    void eachRefusalSaysItsOwn()
    {
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(DatabaseFaultKind, kind);
        QFETCH(QString, said);
        // Starts from reader A's valid place and replaces only the database and password, so the
        // fault in each row comes from those two.
        MarksPlace place = readerA();
        place.server = database;
        place.password = password;
        const auto store = openStore(place);
        QVERIFY(!store->vIsOKClients);
        QCOMPARE(store->vFault->kind, kind);
        const QString message = store->vFault->message(InterfaceLanguage::Vietnamese);
        QVERIFY2(message.startsWith(said), qPrintable(message));
        QVERIFY(message.contains(database));
        // The message must name the database but never reveal the password. Every string contains
        // the empty one, so an empty password is let through explicitly.
        QVERIFY(!message.contains(password) || password.isEmpty());
        QVERIFY(!store->vFault->reason(InterfaceLanguage::English).isEmpty());
    }

    void anOldServerIsTold()
    {
        // Only the leading number decides: 3 and 4 reach the required 3, while 2 and an empty
        // version do not. The fault is built by hand, so no old server is needed to check that the
        // message names the required version and the one found.
        QVERIFY(fb::IsAtLeast(QStringLiteral("3.0.11"), 3));
        QVERIFY(fb::IsAtLeast(QStringLiteral("4.0.2"), 3));
        QVERIFY(!fb::IsAtLeast(QStringLiteral("2.5.9"), 3));
        QVERIFY(!fb::IsAtLeast(QString(), 3));
        const DatabaseFault fault = DatabaseFault::ofServer(fb::EngineTooOldError("2.5.9"), m_server.database);
        QCOMPARE(fault.kind, DatabaseFaultKind::ServerTooOld);
        QVERIFY(fault.message(InterfaceLanguage::Vietnamese).contains(QStringLiteral("Firebird 3.0 trở lên")));
        QVERIFY(fault.message(InterfaceLanguage::English).contains(QStringLiteral("2.5.9")));
    }
};

int main(int argc, char **argv)
{
    // QTEST_MAIN would create the application itself and leave no place for a call ahead of it,
    // hence the handwritten main. Keep this line before QApplication.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestSharedMarks test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_sharedmarks.moc"
