#include "DamagedFile.h"
#include "ModalCatcher.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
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
#include "shared/ModelessWindows.h"
#include "marks/ClientsDM.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <QtEndian>

#include <csignal>

namespace {

// The databases the build laid out in the program folder: the real canon
// and dictionary, large enough that damage in the middle of a file is met by
// a read rather than by the attach.
QString BuiltDatabase(const char *name)
{
    return QStringLiteral(KELMORA_PROGRAM_DIR "/") + QLatin1String(name);
}

int PageSizeOf(const QByteArray &bytes)
{
    // The header page keeps the page size at offset 16.
    return bytes.size() > 18 ? qFromLittleEndian<quint16>(bytes.constData() + 16) : 0;
}

// Overwrites a share of the pages after the first quarter of the file with random bytes.
void DamageRandomPages(const QString &path, double share, quint32 seed)
{
    QByteArray bytes = ReadAll(path);
    const int pageSize = PageSizeOf(bytes);
    QVERIFY(pageSize >= 1024);
    const qsizetype pages = bytes.size() / pageSize;
    QRandomGenerator random(seed);
    for (qsizetype n = qMax<qsizetype>(1, qsizetype(pages * share)); n > 0; --n) {
        const qsizetype page = pages / 4 + random.bounded(int(pages - pages / 4));
        for (qsizetype i = page * pageSize; i < (page + 1) * pageSize; ++i)
            bytes[i] = char(random.bounded(256));
    }
    WriteAll(path, bytes);
}

// Gives the blob pages that hold a piece from the middle of the text a
// sequence number not their own, as a page written over by one of another
// blob would have. The engine reports reading that text as damage with the
// page still held, which keeps it from ever detaching the database.
void MisplaceTextPages(const QString &path, const QByteArray &text)
{
    constexpr char BlobPageType = 8;
    constexpr int SequenceOffset = 20;   // after the page header and the blob's lead page
    constexpr int PieceSize = 64;
    QByteArray bytes = ReadAll(path);
    const int pageSize = PageSizeOf(bytes);
    QVERIFY(pageSize >= 1024);
    int misplaced = 0;
    // A piece that straddles two pages is found on neither: the next one is tried.
    for (qsizetype from = text.size() / 2; !misplaced && from + PieceSize <= text.size(); from += 1000) {
        const QByteArray piece = text.mid(from, PieceSize);
        for (qsizetype at = bytes.indexOf(piece); at >= 0; at = bytes.indexOf(piece, at + PieceSize)) {
            char *page = bytes.data() + at / pageSize * pageSize;
            if (page[0] != BlobPageType)
                continue;
            qToLittleEndian(qFromLittleEndian<quint32>(page + SequenceOffset) + 1000, page + SequenceOffset);
            ++misplaced;
        }
    }
    QVERIFY(misplaced > 0);
    WriteAll(path, bytes);
}

void CutTo(const QString &path, int part)
{
    QFile file(path);
    QVERIFY(file.resize(file.size() / part));
}

enum class MidDamage { Half, Third, RandomPages, TextPageOutOfOrder };

// The text is the one a misplaced page belongs to.
void Apply(MidDamage damage, const QString &path, quint32 seed, const QByteArray &text = {})
{
    switch (damage) {
    case MidDamage::Half: CutTo(path, 2); break;
    case MidDamage::Third: CutTo(path, 3); break;
    case MidDamage::RandomPages: DamageRandomPages(path, 0.02, seed); break;
    case MidDamage::TextPageOutOfOrder: MisplaceTextPages(path, text); break;
    }
}

void AddDamageRows()
{
    QTest::addColumn<MidDamage>("damage");
    QTest::newRow("cut to half") << MidDamage::Half;
    QTest::newRow("cut to a third") << MidDamage::Third;
    QTest::newRow("random pages") << MidDamage::RandomPages;
}

constexpr int GrownMarks = 400;

// A long Vietnamese text from the middle of the canon, as stored.
struct StoredText
{
    int idVic = 0;
    QByteArray bytes;
};

// The real program, run from a copy of it in a program folder.
class ProgramRun
{
public:
    ProgramRun(const TestProgramFolder &folder, const QString &home)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/config");
        env.insert("XDG_RUNTIME_DIR", home + "/run");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(env);
        m_process.start(folder.filePath("Kelmora"), {});
    }
    QProcess &process() { return m_process; }
    // Ends the run as logout would, closing any box it shows.
    void stop() { ::kill(pid_t(m_process.processId()), SIGTERM); }

private:
    QProcess m_process;
};

} // namespace

Q_DECLARE_METATYPE(MidDamage)

// Damage in the middle of full-size databases, met while the program reads
// them: each gives its message naming the file, nothing aborts, the program
// stays up or ends cleanly, and the marks file is never written to.
class TestDamagedFullSize : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    TestProgramFolder m_marks;   // a user database grown to several megabytes
    QStringList m_headwords;
    StoredText m_middleText;

    // Copies the built canon into the folder and damages it.
    void layOutDamagedCanon(const TestProgramFolder &folder, MidDamage damage)
    {
        const QString path = folder.filePath(TfrmVinayaDM::DatabaseFileName);
        QVERIFY(QFile::copy(BuiltDatabase(TfrmVinayaDM::DatabaseFileName), path));
        Apply(damage, path, 7, m_middleText.bytes);
    }

    void growMarks()
    {
        m_marks.writeConnectionSettings();
        m_marks.buildUser();
        fb::FbConnection db(m_marks.client(), ConnectionSettings::read(m_marks.path())
                                                  .paramsFor(m_marks.filePath(TfrmClientsDM::DatabaseFileName)));
        db.connect();
        fb::FbTransaction tr(db, {"write", "concurrency"});
        tr.start();
        fb::FbQuery unit(tr, "insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL) "
                             "values (6, 1, 'Chương Verañja', 'Verañjakaṇḍaṃ')");
        unit.execute();
        fb::FbQuery mark(tr, "insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, "
                             "NIC_SUT, DATETIME_FOC) values (:ID, :NAME, :TEXT, 2, 6, 1, current_timestamp)");
        const QByteArray passage = "\xEF\xBB\xBF<html><body>" + QByteArray(12000, 'a') + "</body></html>\r\n";
        for (int id = 1; id <= GrownMarks; ++id) {
            mark.setParam("ID", id);
            mark.setParam("NAME", QStringLiteral("Ghi chép %1").arg(id));
            mark.setParam("TEXT", passage);
            mark.execute();
        }
        tr.commit();
    }

    void readMiddleText()
    {
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        fb::FbConnection db(folder.client(), ConnectionSettings::read(folder.path())
                                                 .paramsFor(BuiltDatabase(TfrmVinayaDM::DatabaseFileName)));
        db.connect();
        fb::FbTransaction tr(db, {"read", "read_committed", "rec_version"});
        tr.start();
        // Several pages long, so that its pages are blob pages of their own.
        fb::FbQuery units(tr, "select ID_VIC from VINAYA_CONTENT where octet_length(CONTENT_VIC_VIE) > 65536 "
                              "order by ID_VIC");
        const auto ids = units.fetchAll();
        QVERIFY(!ids.isEmpty());
        m_middleText.idVic = ids.at(ids.size() / 2).value(0).toInt();
        fb::FbQuery text(tr, "select CONTENT_VIC_VIE from VINAYA_CONTENT where ID_VIC = :ID");
        text.setParam("ID", m_middleText.idVic);
        m_middleText.bytes = text.fetchAll().value(0).value(0).toByteArray();
        QVERIFY(m_middleText.bytes.size() > 65536);
    }

    // Headwords spread over the Pali list of the real dictionary.
    void readHeadwords()
    {
        TestProgramFolder folder;
        fb::ConnectionParams params;
        params.database = BuiltDatabase(TfrmDictionaryDM::DatabaseFileName);
        params.user = "SYSDBA";
        params.password = "masterkey";
        fb::FbConnection db(folder.client(), params);
        db.connect();
        fb::FbTransaction tr(db, {"read", "read_committed", "rec_version"});
        tr.start();
        fb::FbQuery words(tr, "select first 4000 e.WORD_NAME from SP_GET_LIST_WORDS(5) e");
        const auto rows = words.fetchAll();
        for (qsizetype i = 0; i < rows.size(); i += 20)
            m_headwords << rows.at(i).value(0).toString();
    }

private slots:
    void initTestCase()
    {
        QApplication::setApplicationDisplayName("Kelmora 1.0");
        for (const char *name : {TfrmVinayaDM::DatabaseFileName, TfrmDictionaryDM::DatabaseFileName})
            QVERIFY2(QFileInfo::exists(BuiltDatabase(name)), qPrintable(BuiltDatabase(name) + " is not built"));
        growMarks();
        readHeadwords();
        readMiddleText();
    }

    // Cut off: the tree read meets it, and the run ends with the message.
    // Random pages mostly hit the texts: the unit that holds one says so,
    // the others still read, and the message comes once. A text page out of
    // its order leaves the engine unable to detach the canon: the session
    // still ends, and only that attachment is abandoned.
    void canon_data()
    {
        AddDamageRows();
        QTest::newRow("a text's page out of its order") << MidDamage::TextPageOutOfOrder;
    }
    void canon()
    {
        QFETCH(MidDamage, damage);
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        const QString path = folder.filePath(TfrmVinayaDM::DatabaseFileName);
        layOutDamagedCanon(folder, damage);
        const FileState before = FileState::of(path);
        const qsizetype abandonedBefore = fb::FbConnection::abandonedDatabases().size();
        ModalCatcher catcher;
        {
            Session session;
            if (session.start(folder.filePath("Kelmora"))) {
                TfrmMain &main = *session.mainWindow();
                Context &context = session.context();
                QVERIFY(damage == MidDamage::RandomPages || damage == MidDamage::TextPageOutOfOrder);
                fb::FbQuery units(*context.frmVinayaDM->trVinaya, "select ID_VIC from VINAYA_CONTENT order by ID_VIC");
                const QVector<fb::FbQuery::Row> ids = units.fetchAll();
                for (const fb::FbQuery::Row &row : ids)
                    QVERIFY(main.LocateVinaya(row.value(0).toInt()));
                // The program is still there, and still moves to any unit.
                QVERIFY(main.isVisible());
                QVERIFY(main.LocateVinaya(ids.first().value(0).toInt()));
                QCOMPARE(main.CurrentTreeIdVic(), ids.first().value(0).toInt());
            } else {
                QVERIFY(session.mainWindow() == nullptr);
            }
        }
        QCOMPARE(catcher.texts().size(), 1);
        const QString text = catcher.texts().first();
        QVERIFY2(text.contains("Tệp dữ liệu kinh văn bị hỏng"), qPrintable(text));
        QVERIFY(text.contains(QDir::toNativeSeparators(path)));
        QCOMPARE(FileState::of(path), before);
        // Only the damaged canon may be left attached; random pages may or may not wedge the engine.
        const QStringList abandoned = fb::FbConnection::abandonedDatabases().mid(abandonedBefore);
        if (damage == MidDamage::TextPageOutOfOrder)
            QCOMPARE(abandoned, QStringList{path});
        for (const QString &database : abandoned)
            QCOMPARE(database, path);
    }

    // The real program on that canon: it shows the unit the reader left, meets
    // the damage, and when closed ends by itself, freeing its single-instance
    // socket, so the next start runs.
    void canonThatWedgesTheEngineLetsTheProgramEnd()
    {
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildUser();
        QVERIFY(QFile::copy(KELMORA_PROGRAM_DIR "/Kelmora", folder.filePath("Kelmora")));
        layOutDamagedCanon(folder, MidDamage::TextPageOutOfOrder);
        const QString path = folder.filePath(TfrmVinayaDM::DatabaseFileName);
        const FileState before = FileState::of(path);
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.filePath("config/Brekkan/Kelmora")));
        QVERIFY(QDir().mkpath(home.filePath("run")));
        QFile::setPermissions(home.filePath("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteAll(home.filePath("config/Brekkan/Kelmora/HKEY_CURRENT_USER.reg"),
                 QStringLiteral("[Software\\Brekkan\\Kelmora\\Options]\n\"LastVinaya\"=int:%1\n")
                     .arg(m_middleText.idVic)
                     .toUtf8());
        for (const char *start : {"first", "next"}) {
            ProgramRun run(folder, home.path());
            QVERIFY(run.process().waitForStarted());
            QVERIFY2(!run.process().waitForFinished(3000), start);
            run.stop();
            QVERIFY2(run.process().waitForFinished(60000), start);
            QCOMPARE(run.process().exitStatus(), QProcess::NormalExit);
            QCOMPARE(run.process().exitCode(), 0);
            const QString output = QString::fromLocal8Bit(run.process().readAllStandardError());
            QVERIFY2(output.contains("cannot detach " + path), qPrintable(output));
        }
        QCOMPARE(FileState::of(path), before);
    }

    // The marks file is found damaged on a copy: it is never attached, the
    // marks commands say why they are disabled, trying one gives the message.
    void marks_data() { AddDamageRows(); }
    void marks()
    {
        QFETCH(MidDamage, damage);
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = folder.filePath(TfrmClientsDM::DatabaseFileName);
        QVERIFY(QFile::copy(m_marks.filePath(TfrmClientsDM::DatabaseFileName), path));
        QVERIFY(QFileInfo(path).size() > 4 * 1024 * 1024);
        Apply(damage, path, 11);
        const FileState before = FileState::of(path);
        ModalCatcher catcher;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            QVERIFY(!context.frmClientsDM->vIsOKClients);
            QVERIFY(context.frmClientsDM->vFault);
            QCOMPARE(context.frmClientsDM->vFault->kind, DatabaseFaultKind::Damaged);
            main.UpdateActions();
            auto *organization = main.findChild<QAction *>("acOrganization");
            QVERIFY(!organization->isEnabled());
            QCOMPARE(organization->toolTip(), QStringLiteral("Ghi chép không dùng được: tệp VAZADOROREVA.FDB bị hỏng."));
            QCOMPARE(organization->statusTip(), organization->toolTip());
            QVERIFY(main.findChild<QLabel *>("lbUnavailable")->text().contains(organization->toolTip()));
            QCOMPARE(catcher.texts(), QStringList());
            // A click on the disabled button.
            auto *button = qobject_cast<QToolButton *>(organization->associatedObjects().value(1));
            for (QObject *shown : organization->associatedObjects()) {
                if (auto *tool = qobject_cast<QToolButton *>(shown))
                    button = tool;
            }
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
            QTRY_COMPARE(catcher.texts().size(), 1);
            QCOMPARE(catcher.owners(), QStringList{"frmMain"});
        }
        const QString text = catcher.texts().first();
        QVERIFY(text.contains(QDir::toNativeSeparators(path)));
        QVERIFY(text.contains("bản sao lưu"));
        QCOMPARE(FileState::of(path), before);
    }

    // A marks file cut off while the program runs is met by the browser: the
    // message sits on the browser, which closes rather than show a list it
    // cannot read, and the marks commands then say why.
    void marksGoneBadWhileInUse()
    {
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        const QString path = folder.filePath(TfrmClientsDM::DatabaseFileName);
        QVERIFY(QFile::copy(m_marks.filePath(TfrmClientsDM::DatabaseFileName), path));
        ModalCatcher catcher;
        Session session;
        QVERIFY(session.start(folder.filePath("Kelmora")));
        TfrmMain &main = *session.mainWindow();
        Context &context = session.context();
        QVERIFY(context.frmClientsDM->vIsOKClients);
        CutTo(path, 3);
        main.UpdateActions();
        main.findChild<QAction *>("acOrganization")->trigger();
        QVERIFY(main.windows().find(ModelessWindows::FocusHighlight));
        // The reader goes down the list; the passages come from the cut-off part.
        data::DataSet &marks = *context.frmClientsDM->qryFocus;
        for (int row = 0; catcher.texts().isEmpty() && marks.isActive() && row < marks.rowCount(); ++row) {
            marks.setCurrentRow(row);
            QCoreApplication::processEvents();
        }
        QTRY_COMPARE(catcher.texts().size(), 1);
        QCOMPARE(catcher.owners(), QStringList{ModelessWindows::FocusHighlight});
        QVERIFY(catcher.texts().first().contains("Tệp ghi chép của bạn bị hỏng"));
        QVERIFY(!context.frmClientsDM->vIsOKClients);
        QTRY_VERIFY(!main.windows().find(ModelessWindows::FocusHighlight));
        main.UpdateActions();
        QCOMPARE(main.findChild<QAction *>("acOrganization")->toolTip(),
                 QStringLiteral("Ghi chép không dùng được: tệp VAZADOROREVA.FDB bị hỏng."));
    }

    // The dictionary found damaged at start is disabled with its reason; pages
    // that go bad while it is in use are met by a look-up, told once, and end
    // the dictionary's use.
    void dictionary_data()
    {
        AddDamageRows();
        QTest::newRow("random pages, gone bad while in use") << MidDamage::RandomPages;
    }
    void dictionary()
    {
        QFETCH(MidDamage, damage);
        const bool whileInUse = QTest::currentDataTag() == QLatin1String("random pages, gone bad while in use");
        TestProgramFolder folder;
        folder.writeConnectionSettings();
        folder.buildCanon();
        folder.buildUser();
        const QString path = folder.filePath(TfrmDictionaryDM::DatabaseFileName);
        QVERIFY(QFile::copy(BuiltDatabase(TfrmDictionaryDM::DatabaseFileName), path));
        if (!whileInUse)
            Apply(damage, path, 5);
        ModalCatcher catcher;
        FileState before;
        {
            Session session;
            QVERIFY(session.start(folder.filePath("Kelmora")));
            TfrmMain &main = *session.mainWindow();
            Context &context = session.context();
            if (whileInUse)
                Apply(damage, path, 5);
            before = FileState::of(path);
            const bool foundAtStart = !context.frmDictionaryDM->vIsOKDictionary;
            // Damage in pages the start-up probe does not read is found by the
            // first look-up that reads them.
            if (whileInUse)
                QVERIFY(!foundAtStart);
            for (const QString &word : std::as_const(m_headwords)) {
                if (!context.frmDictionaryDM->vIsOKDictionary)
                    break;
                main.LookupWord(word);
            }
            QVERIFY(!context.frmDictionaryDM->vIsOKDictionary);
            QCOMPARE(context.frmDictionaryDM->vFault->kind, DatabaseFaultKind::Damaged);
            main.UpdateActions();
            auto *dictionary = main.findChild<QAction *>("acDictionary");
            QVERIFY(!dictionary->isEnabled());
            QCOMPARE(dictionary->toolTip(), QStringLiteral("Từ điển không dùng được: tệp PALIDICT.FDB bị hỏng."));
            QTRY_VERIFY(!main.windows().find(ModelessWindows::Dictionary));
            const qsizetype told = catcher.texts().size();
            // Found at start it is told when tried; found by a look-up, it is told then.
            QCOMPARE(told, foundAtStart ? 0 : 1);
            // Trying the look-up once more tells once more.
            main.LookupWord(m_headwords.first());
            QTRY_COMPARE(catcher.texts().size(), told + 1);
        }
        for (const QString &text : catcher.texts()) {
            QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
            QVERIFY(text.contains("Tệp từ điển bị hỏng"));
        }
        QCOMPARE(FileState::of(path), before);
    }
};

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestDamagedFullSize test;
    // An abandoned canon would keep the engine's teardown at exit waiting for ever.
    return fb::ProcessExitCode(QTest::qExec(&test, argc, argv));
}
#include "tst_damagedfullsize.moc"
