/*
 * Starts the program in-process on a program folder whose databases or client library are damaged,
 * locked, missing or read-only, then checks what the user is told and what is left on disk. One
 * good set of databases is built before the first test and copied into a new folder per run, so a
 * fault does not carry over to the next. The fault tests copy, apply the fault, record the file's
 * state, run a Session inside a block and compare once that Session is gone. The executable also
 * has a second role: started with the hold option it runs no tests, but attaches to one database
 * as a separate process, which is how a competing program is produced.
 */
#include "DamagedFile.h"
#include "DictionaryBuilder.h"
#include "ModalCatcher.h"
#include "PageAnswers.h"
#include "TestProgramFolder.h"
#include "shared/ReadOnlyDatabase.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "dictionary/DictionaryDM.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/MarkCommands.h"
#include "webview/HtmlView.h"
#include "shared/UserFiles.h"

#include <QAction>
#include <QDir>
#include <QHash>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

// Both sides of the hand-over use this: DatabaseHolder passes it as the first argument and main()
// compares argv[1] with it before any test set-up.
constexpr const char *HoldOption = "--hold-database";

// Child process: attaches to a database the way the program does and keeps the
// attachment until its input closes.
int holdDatabase(const QString &folder, const QString &file)
{
    // A failed attach ends the child with its reason on stderr and nothing on stdout, so the
    // parent's wait ends without the word it expects and attached() stays false.
    try {
        fb::FbConnection connection(fb::FbClient::load(folder),
                                    ConnectionSettings::read(folder).paramsFor(folder + file));
        connection.connect();
        std::puts("attached");
        // Stdout is a pipe here and therefore fully buffered. Without the flush the word would
        // stay in the child while it blocks in getchar(), and the parent would wait out its 30
        // seconds.
        std::fflush(stdout);
        // Blocks until the parent closes the write channel, which arrives as end of file. The
        // connection is a local of this block, so it lives exactly as long as this wait.
        std::getchar();
        return 0;
    } catch (const std::exception &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}

// A second process attached to a database of the folder for the life of the object.
class DatabaseHolder
{
public:
    enum class Engine {
        Exclusive,     // the engine's own default mode: it takes the file for itself
        OfAnotherUser, // a lock folder of its own
        OfThisUser     // another copy of this user's program: the same lock folder
    };

    // Runs this same executable in its hold role and returns once the child has reported or the
    // wait has failed. It does not throw on failure, so callers must check attached() before
    // relying on the lock.
    DatabaseHolder(const QString &folder, const QString &file, Engine engine = Engine::Exclusive)
    {
        // Passes the child's error text on to the test's own stderr, which keeps stdout free for
        // the single line read below.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // OfThisUser leaves the variable as inherited, so the child uses the same lock folder
        // setting as the test process. The two other modes get the private folder.
        if (engine != Engine::OfThisUser)
            env.insert(QStringLiteral("FIREBIRD_LOCK"), m_lockFolder.path());
        if (engine == Engine::Exclusive) {
            // The canonical path follows links, so the engine's directory is looked for beside the
            // real library file and not beside a link to it in the program folder.
            const QFileInfo client(QFileInfo(folder + QLatin1String(fb::FbClient::LibraryFileName)).canonicalFilePath());
            env.insert(QStringLiteral("FIREBIRD"), client.absolutePath() + QStringLiteral("/firebird/3.0"));
        }
        m_process.setProcessEnvironment(env);
        m_process.start(QCoreApplication::applicationFilePath(), {HoldOption, folder, file});
        // The wait also ends, with false, when the child exits early; the && then skips the read.
        // Trimming removes the line end that puts() adds.
        m_attached = m_process.waitForReadyRead(30000) && m_process.readLine().trimmed() == "attached";
    }
    // Closing the channel lets the child's getchar() return, so it normally detaches by itself.
    // The kill is for a child still running after 30 seconds, so that a stuck one cannot hold up
    // the test run.
    ~DatabaseHolder()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    bool attached() const { return m_attached; }

private:
    // Declared before the process so that it is destroyed after it: the lock folder must still
    // exist while the child is detaching.
    QTemporaryDir m_lockFolder;
    QProcess m_process;
    bool m_attached = false;
};

enum class Fault { Truncated, ZeroBytes, RandomBytes, ReadOnly, LockedByAnotherProcess, Missing };

// The one table of faults and row labels, read by addFaultRows() and by optionalDatabase_data(). A
// fault added here also needs a case in applyFault() and a decision in the expectations of both
// tests.
const std::pair<Fault, const char *> FaultRows[] = {
    {Fault::Truncated, "truncated"},
    {Fault::ZeroBytes, "zero bytes"},
    {Fault::RandomBytes, "random bytes"},
    {Fault::ReadOnly, "read-only"},
    {Fault::LockedByAnotherProcess, "locked by another process"},
    {Fault::Missing, "missing"},
};

} // namespace

// QTest columns carry values as QVariant, which needs these types declared. The macro specialises
// a template of Qt's, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)
Q_DECLARE_METATYPE(DatabaseHolder::Engine)

// Each database of the program folder damaged in each way: the program ends
// with its message (canon) or runs without the database (dictionary, marks), never
// crashes, and never writes over the damaged file.
class TestDamagedDatabases : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    // Filled once by initTestCase() and afterwards used as a source of copies. Faults go to the
    // copies; damaging a file here would spoil the tests that run later.
    TestProgramFolder m_pristine;

    // A program folder holding copies of the pristine databases.
    void copyDatabases(const TestProgramFolder &folder) const
    {
        // QFile::copy refuses to replace an existing file, so the target folder must not hold
        // these databases yet.
        for (const char *name :
             {TfrmVinayaDM::DatabaseFileName, TfrmDictionaryDM::DatabaseFileName, TfrmClientsDM::DatabaseFileName})
            QVERIFY(QFile::copy(m_pristine.filePath(name), folder.filePath(name)));
        // The holder's child reads its connection settings from this folder, so they have to be
        // written before a DatabaseHolder is started on it.
        folder.writeConnectionSettings();
    }

    static void addFaultRows()
    {
        QTest::addColumn<Fault>("fault");
        for (const auto &[fault, label] : FaultRows)
            QTest::newRow(label) << fault;
    }

    // What keeps a fault in place for as long as it lives.
    struct AppliedFault
    {
        // Null unless the fault is a lock by another process; destroying it ends that process and
        // with it the lock.
        std::unique_ptr<DatabaseHolder> holder;
        // Null unless the fault is ReadOnly, which is why callers test the pointer before asking
        // binds().
        std::unique_ptr<ReadOnlyPath> readOnly;
    };

    // Expects the databases to be in the folder already. The result has to be kept in a variable
    // for the whole test: a discarded one would end the holding process at once, and the run would
    // meet a healthy database.
    static AppliedFault applyFault(const TestProgramFolder &folder, const QString &name, Fault fault)
    {
        const QString path = folder.filePath(name);
        AppliedFault applied;
        switch (fault) {
        case Fault::Truncated: DamageFile(path, Damage::Truncated); break;
        case Fault::ZeroBytes: DamageFile(path, Damage::ZeroBytes); break;
        case Fault::RandomBytes: DamageFile(path, Damage::RandomBytes); break;
        case Fault::ReadOnly: applied.readOnly = std::make_unique<ReadOnlyPath>(path); break;
        case Fault::LockedByAnotherProcess:
            // Waits for the child's report, so the file is already held when applyFault() returns
            // and the program under test cannot get to it first.
            applied.holder = std::make_unique<DatabaseHolder>(folder.path(), name);
            if (!applied.holder->attached())
                qFatal("the second process could not attach to %s", qPrintable(name));
            break;
        case Fault::Missing: QFile::remove(path); break;
        }
        return applied;
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Kelmora 1.0");
        m_pristine.buildCanon();
        m_pristine.buildUser();
        const QString dictSample = TestProgramFolder::sourceDir() + "/tests/data/dict-sample";
        DictionaryBuilder::build(m_pristine.client(), dictSample, dictSample + "/dpd",
                                 m_pristine.filePath(TfrmDictionaryDM::DatabaseFileName));
    }

    void canonDatabase_data() { addFaultRows(); }
    // The run ends with a message naming the file and its fault; a read-only
    // file opens, as the canon is read-only in the database itself.
    void canonDatabase()
    {
        QFETCH(Fault, fault);
        // Serves as expected text and as expected outcome: a fault listed here must stop the
        // start, one left out must not. Truncated is listed, so started must be false; ReadOnly is
        // not, so started must be true with no message.
        const QHash<Fault, QString> told{
            {Fault::Truncated, "Tệp dữ liệu kinh văn bị hỏng"},
            {Fault::ZeroBytes, "Tệp dữ liệu kinh văn bị hỏng"},
            {Fault::RandomBytes, "Tệp dữ liệu kinh văn bị hỏng"},
            {Fault::Missing, "Không tìm thấy tệp dữ liệu kinh văn"},
        };
        TestProgramFolder folder;
        copyDatabases(folder);
        const QString path = folder.filePath(TfrmVinayaDM::DatabaseFileName);
        const AppliedFault applied = applyFault(folder, TfrmVinayaDM::DatabaseFileName, fault);
        // The super-user can write to a file in spite of its permission bits, so the fault would
        // not exist and the checks would prove nothing. The pointer is null for the other faults,
        // which go on.
        if (applied.readOnly && !applied.readOnly->binds())
            QSKIP("nothing makes a file read-only for the super-user here");
        // Taken after the fault is applied, so the later comparison is with the damaged file, not
        // the good copy.
        const FileState before = FileState::of(path);
        ModalCatcher catcher;
        bool started = false;
        {
            // The inner block destroys the session before the file is compared, so a write made
            // while closing is noticed too. The flag and the catcher are declared outside because
            // they are read afterwards.
            Session session;
            started = session.start(folder.filePath("Kelmora"));
        }
        QCOMPARE(started, !told.contains(fault));
        if (started) {
            QCOMPARE(catcher.texts(), QStringList());
        } else {
            // Checked before first(), which must not be called on an empty list; it also rules out
            // a second box for the same fault.
            QCOMPARE(catcher.texts().size(), 1);
            const QString text = catcher.texts().first();
            QVERIFY2(text.startsWith("Kết nối dữ liệu không thành công!\n\n" + told.value(fault)), qPrintable(text));
            QVERIFY(text.contains(QDir::toNativeSeparators(path)));
            QVERIFY(text.contains("\n\nKelmora sẽ đóng lại."));
        }
        QCOMPARE(FileState::of(path), before);
        // A missing canon must still be missing afterwards: a start that created an empty file in
        // its place would fail here.
        QCOMPARE(QFileInfo::exists(path), fault != Fault::Missing);
        // Held by a program whose engine takes it for itself, it is read from the user's own copy.
        QCOMPARE(QFileInfo::exists(ReadOnlyDatabase::CopyPath(path)), fault == Fault::LockedByAnotherProcess);
    }

    // Another user's program reads the canon and the dictionary at the same
    // time, from the same files; another copy of this user's program (another
    // session, another runtime folder) shares the marks database as well.
    void sharedWithAnotherProgram_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<DatabaseHolder::Engine>("engine");
        for (const char *name : {TfrmVinayaDM::DatabaseFileName, TfrmDictionaryDM::DatabaseFileName})
            QTest::addRow("%s, another user", name) << QString::fromLatin1(name) << DatabaseHolder::Engine::OfAnotherUser;
        // Adds the marks database, which the loop for another user leaves out. Together the loops
        // give five rows: two for another user and three for another copy.
        for (const char *name :
             {TfrmVinayaDM::DatabaseFileName, TfrmDictionaryDM::DatabaseFileName, TfrmClientsDM::DatabaseFileName})
            QTest::addRow("%s, another copy", name) << QString::fromLatin1(name) << DatabaseHolder::Engine::OfThisUser;
    }
    void sharedWithAnotherProgram()
    {
        QFETCH(QString, database);
        QFETCH(DatabaseHolder::Engine, engine);
        TestProgramFolder folder;
        copyDatabases(folder);
        // Declared after the folder, so the child is stopped before the folder object it is
        // attached in goes away.
        const DatabaseHolder other(folder.path(), database, engine);
        QVERIFY(other.attached());
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            // Both flags are checked whichever database is held, so sharing one file must not cost
            // the program another.
            QVERIFY(session.context().frmDictionaryDM->vIsOKDictionary);
            QVERIFY(session.context().frmClientsDM->vIsOKClients);
        }
        QCOMPARE(catcher.texts(), QStringList());
        // The counterpart of the locked row in canonDatabase(): an engine that shares the file
        // leaves no reason for a private copy, so none may appear.
        QVERIFY(!QFileInfo::exists(ReadOnlyDatabase::CopyPath(folder.filePath(database))));
    }

    // The dictionary and the user database only disable the commands that need them.
    void optionalDatabase_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<Fault>("fault");
        // Two databases with six faults each give twelve rows, labelled with the file name
        // followed by the fault.
        for (const char *name : {TfrmDictionaryDM::DatabaseFileName, TfrmClientsDM::DatabaseFileName}) {
            for (const auto &[fault, label] : FaultRows)
                QTest::addRow("%s %s", name, label) << QString::fromLatin1(name) << fault;
        }
    }
    void optionalDatabase()
    {
        QFETCH(QString, database);
        QFETCH(Fault, fault);
        TestProgramFolder folder;
        copyDatabases(folder);
        const QString path = folder.filePath(database);
        const AppliedFault applied = applyFault(folder, database, fault);
        if (applied.readOnly && !applied.readOnly->binds())
            QSKIP("nothing makes a file read-only for the super-user here");
        const FileState before = FileState::of(path);
        const bool isDictionary = database == QLatin1String(TfrmDictionaryDM::DatabaseFileName);
        // The dictionary is read-only in the database: a read-only file opens,
        // and one that another program holds for itself opens from the user's copy.
        const bool opens = isDictionary && (fault == Fault::ReadOnly || fault == Fault::LockedByAnotherProcess);
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            // Exactly the damaged database may drop out. Truncated dictionary: isDictionary is
            // true and opens false, so the dictionary flag must be false and the marks flag true.
            // Read-only marks file: isDictionary is false, so the dictionary must be usable and
            // the marks not.
            QCOMPARE(context.frmDictionaryDM->vIsOKDictionary, !isDictionary || opens);
            QCOMPARE(context.frmClientsDM->vIsOKClients, isDictionary);
            // Called directly so that the actions reflect the flags just checked, without waiting
            // for the event loop to refresh them.
            main.UpdateActions();
            if (opens) {
                QVERIFY(main.findChild<QAction *>("acDictionary")->isEnabled());
                QVERIFY(!context.frmDictionaryDM->vFault);
            } else {
                // The same condition picks opposite names in these two lines, so the command of
                // the healthy database is checked along with that of the damaged one.
                QAction *disabled = main.findChild<QAction *>(isDictionary ? "acDictionary" : "acOrganization");
                QAction *enabled = main.findChild<QAction *>(isDictionary ? "acOrganization" : "acDictionary");
                QVERIFY(!disabled->isEnabled());
                QVERIFY(enabled->isEnabled());
                // The disabled command says why.
                const std::optional<DatabaseFault> &why =
                    isDictionary ? context.frmDictionaryDM->vFault : context.frmClientsDM->vFault;
                // Must come before the next line: reading through an empty optional is undefined,
                // and QVERIFY leaves the test when it fails.
                QVERIFY(why);
                QCOMPARE(disabled->toolTip(), why->reason(InterfaceLanguage::Vietnamese));
                QVERIFY(disabled->toolTip().contains(database));
            }
        }
        // Unlike the canon, an unusable optional database must not raise a box at start; the tool
        // tip carries the reason instead.
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(FileState::of(path), before);
    }

    // The engine needs to write neither the canon nor the folder it lies in.
    void canonInReadOnlyFolder()
    {
        TestProgramFolder folder;
        copyDatabases(folder);
        const FileState before = FileState::of(folder.filePath(TfrmVinayaDM::DatabaseFileName));
        // Made after the copies, which need a writable folder. The file gets its own guard because
        // a folder's permissions do not stop writing to a file already in it.
        const ReadOnlyPath readOnlyFolder(folder.path());
        const ReadOnlyPath readOnlyCanon(folder.filePath(TfrmVinayaDM::DatabaseFileName));
        if (!readOnlyFolder.binds() || !readOnlyCanon.binds())
            QSKIP("nothing makes a folder read-only for the super-user here");
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain &main = *session.mainWindow();
            // Rows in the tree and an active content query show that the canon is really being
            // read, not merely that the start returned true.
            QVERIFY(main.qryTreeSutas->rowCount() > 0);
            QVERIFY(main.qryVinayaContent->isActive());
        }
        QCOMPARE(catcher.texts(), QStringList());
        QCOMPARE(FileState::of(folder.filePath(TfrmVinayaDM::DatabaseFileName)), before);
    }

    // A read-only program folder (an installed copy) keeps the passage file in
    // the user's runtime folder: the editor opens and nothing is written beside the program.
    void readOnlyProgramFolder()
    {
        TestProgramFolder folder;
        copyDatabases(folder);
        Session session;
        QVERIFY(session.start(folder.filePath("Kelmora")));
        TfrmMain &main = *session.mainWindow();
        Context &context = session.context();
        QVERIFY(context.frmClientsDM->vIsOKClients);
        // Set after the session has started, so the marks database is already open from a writable
        // folder and the test is left with the passage file alone.
        const ReadOnlyPath readOnly(folder.path());
        if (!readOnly.binds())
            QSKIP("nothing makes a folder read-only for the super-user here");
        QStringList editorsShown;
        QTimer closer;
        // Runs in whichever event loop is active, including a modal editor's own, and so can close
        // a window that would otherwise block the test. Message boxes are passed over and left to
        // the ModalCatcher. The list is captured by reference and is declared before the timer, so
        // it outlives it.
        connect(&closer, &QTimer::timeout, [&editorsShown] {
            QWidget *modal = QApplication::activeModalWidget();
            if (modal && !qobject_cast<QMessageBox *>(modal)) {
                editorsShown << modal->objectName();
                modal->close();
            }
        });
        closer.start(20);
        ModalCatcher catcher;
        acFocusHighlightExecute(main.marksHost(), *context.frmClientsDM, *context.frmVinayaDM->trVinaya,
                                context.gAppPath);
        // Run its course once the pane has answered the same question asked later.
        PageAnswers::highlighter(*main.ebContent).selectionParagraph();
        // Keeps processing events until the editor has been seen and closed, and fails if that
        // does not happen within QTest's time limit.
        QTRY_COMPARE(editorsShown.size(), 1);
        QCOMPARE(catcher.texts(), QStringList());
        QVERIFY(!QFileInfo::exists(folder.filePath(FocusDocument::FileName)));
        QVERIFY(QFileInfo::exists(UserFiles::passageFile(context.gAppPath, FocusDocument::FileName)));
    }

    // An installed copy whose reader's own folder cannot take the marks file
    // (home not writable, disk full): told so, not that the file is missing.
    void marksFolderThatCannotBeWritten()
    {
        TestProgramFolder folder;
        copyDatabases(folder);
        // Set before the start here, unlike in readOnlyProgramFolder(), so the program cannot use
        // the marks file where it lies and has to turn to the user's data folder.
        const ReadOnlyPath readOnly(folder.path());
        if (!readOnly.binds())
            QSKIP("nothing makes a folder read-only for the super-user here");
        QTemporaryDir home;
        // A plain file named "data" makes the path "data/share" impossible to create, since a file
        // cannot have entries below it. This does not depend on permission bits.
        QFile notAFolder(home.filePath("data"));
        QVERIFY(notAFolder.open(QIODevice::WriteOnly));
        notAFolder.close();
        const QByteArray before = qgetenv("XDG_DATA_HOME");
        // Declared before the session, so it runs after the session is destroyed, and also when a
        // failed check leaves the test early. Later tests would otherwise inherit the unusable
        // folder.
        const auto restore = qScopeGuard([&before] { qputenv("XDG_DATA_HOME", before); });
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath("data/share")));
        ModalCatcher catcher;
        Session session;
        QVERIFY(session.start(folder.filePath("Kelmora")));
        const TfrmClientsDM &clients = *session.context().frmClientsDM;
        QVERIFY(!clients.vIsOKClients);
        QCOMPARE(clients.vFault->kind, DatabaseFaultKind::CannotCreate);
        const QString message = clients.vFault->message(InterfaceLanguage::Vietnamese);
        QVERIFY2(message.startsWith("Kelmora không tạo được tệp ghi chép của bạn"), qPrintable(message));
        QVERIFY(message.contains("thư mục nhà của bạn ghi được"));
        QCOMPARE(catcher.texts(), QStringList());
    }

    void clientLibrary_data()
    {
        QTest::addColumn<QByteArray>("library");
        // A null array stands for no file at all, while the empty but non-null one of the next row
        // becomes a file of zero bytes; the test tells them apart with isNull().
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("zero bytes") << QByteArray("");
        // The literal is split because the E of ELF is a hex digit and would be taken into the
        // \x7f escape. The length counts that byte and the 11 characters after it. The data begins
        // as an ELF file does, but no valid header follows.
        QTest::newRow("not a library") << QByteArray("\x7f" "ELF garbage", 12);
    }
    void clientLibrary()
    {
        QFETCH(QByteArray, library);
        TestProgramFolder folder;
        copyDatabases(folder);
        const QString path = folder.filePath(fb::FbClient::LibraryFileName);
        // Removed before anything is written: if the entry is a link, writing through it would
        // overwrite the library it points to.
        QFile::remove(path);
        if (!library.isNull())
            WriteAll(path, library);
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(!session.start(folder.filePath("Kelmora")));
        }
        QCOMPARE(catcher.texts().size(), 1);
        QVERIFY(catcher.texts().first().contains("libfbclient.so.2"));
        QVERIFY(catcher.texts().first().contains("Hãy cài đặt lại Kelmora."));
    }
};

int main(int argc, char *argv[])
{
    // Has to come before the engine and the application are set up, as the holding child needs
    // neither. The four arguments are the program, the option, the folder and the file name.
    if (argc == 4 && qstrcmp(argv[1], HoldOption) == 0)
        return holdDatabase(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    // Created after the application and destroyed before it, so the test's members live wholly
    // within the application's lifetime.
    TestDamagedDatabases test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_damageddatabases.moc"
