/*
 * Runs the marks store against real databases and checks what survives exports, imports, backups
 * and failed writes. Before each test init() makes a fresh folder and user database. Tests then
 * seed rows through a UserDb, which commits and disconnects, and open a store on the same file.
 * Results are judged by comparing titles read over a separate connection, or the marks as JSON,
 * before and after. Connections are scoped with care, because an open one can hold a row lock or
 * stop a restore.
 */
#include "FileSizeLimit.h"
#include "MarksFixture.h"
#include "TestContext.h"
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "fb/FbError.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/MarksBackups.h"
#include "marks/MarksFile.h"
#include "shared/Context.h"
#include "shared/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

#include <cerrno>

// Lets the data table and QFETCH carry the enum inside a QVariant.
Q_DECLARE_METATYPE(MarksFileError::Kind)

namespace {

// The text goes in as HTML, without escaping, and comes out as the bytes of a whole document, the
// form TEXT_FOC is filled with below.
QByteArray Passage(const QString &text)
{
    return FocusDocument::FileBytes(FocusDocument::Wrap(QStringLiteral("<p>%1</p>").arg(text)));
}

// A mark as another machine might have written it. The unit names are derived from the id, so unit
// 1201 becomes "Chương 1201", unlike its name in the canon; the import test uses this to see that
// the name came from the file.
MarkRecord Record(const QString &uid, const QString &title, const QDateTime &changed, int unit = 1101)
{
    MarkRecord mark;
    mark.uid = uid;
    mark.title = title;
    mark.priority = 3;
    mark.unit = unit;
    mark.unitVietnamese = QStringLiteral("Chương %1").arg(unit);
    mark.unitPali = QStringLiteral("Kaṇḍaṃ %1").arg(unit);
    mark.layout = ContentLanguage::Pali;
    mark.paragraph = 2;
    mark.passage = Passage(title);
    mark.created = changed.addDays(-1);
    mark.changed = changed;
    return mark;
}

} // namespace

// Marks that travel: marks files written and read, imports merged in one
// transaction, engine backups restored, files written whole on a full disk.
class TestMarksFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    Context m_context;
    // The 250 milliseconds are there to be lost: an export that rounded to seconds would fail the
    // comparison.
    const QDateTime m_then = QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250));

    // Returns the store even when it could not open its database and only logs the reason, so a
    // test that depends on it has to look at vIsOKClients.
    std::unique_ptr<TfrmClientsDM> openStore()
    {
        auto store = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings::read(m_folder->path()));
        if (!store->vIsOKClients)
            qWarning() << store->vFault->detail;
        return store;
    }

    // Each mark's uid and title, as the store holds them.
    QMap<QString, QString> storedTitles()
    {
        // A new connection sees only what has been committed. Rows that shared a uid would fall
        // into one map entry, so the size of the map counts distinct uids, not rows.
        UserDb db(*m_folder);
        QMap<QString, QString> titles;
        for (const auto &row : db.rows("select UID_FOC, NAME_FOC from SUTTA_TEXT_FOCUS"))
            titles.insert(row.at(0).toString(), row.at(1).toString());
        return titles;
    }

    // Ids run from 1 on each call, so call it once per test. Values cycle with the id: priority 1
    // + id % 4 stays within 1 to 4 (id 3 gives 4, id 4 gives 1), and paragraph id % 50 + 1 within
    // 1 to 50. AT fills both the changed and the created time. Uids are random, so tests read them
    // back.
    void insertMarks(int count)
    {
        UserDb db(*m_folder);
        for (int id = 1; id <= count; ++id) {
            db.exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, DESC_FOC, NIK_SUT, NIC_SUT, "
                    "DATETIME_FOC, KEYWORD_FOC, LANG_FOC, PARA_FOC, UID_FOC, CREATED_FOC) values (:ID, :NAME, :TEXT, "
                    ":P, :DESC, 6, 1101, :AT, :KEY, 1, :PARA, :UID, :AT)",
                    {{"ID", id}, {"NAME", QStringLiteral("Ghi chép %1 ā").arg(id)},
                     {"TEXT", Passage(QStringLiteral("Đoạn kinh số %1").arg(id).repeated(20))}, {"P", 1 + id % 4},
                     {"DESC", QStringLiteral("Ghi chú\nhai dòng %1").arg(id)}, {"AT", m_then.addSecs(id)},
                     {"KEY", QStringLiteral("từ %1").arg(id % 7)}, {"PARA", id % 50 + 1},
                     {"UID", QUuid::createUuid().toString(QUuid::WithoutBraces)}});
        }
        // The commit and the end of the connection here let a store opened afterwards see the
        // rows.
        db.commit();
    }

private slots:
    void init()
    {
        // QtTest calls init() before each data row too, so the refused files each meet a new
        // database. The context has to be renewed with the folder, as it carries the path.
        m_folder = std::make_unique<TestProgramFolder>();
        m_context = ContextIn(m_folder->path());
        PrepareMarksFolder(*m_folder);
        UserDb db(*m_folder);
        // Gives the unit of the seeded marks its name. Unit 1201 is left unlisted, so that an
        // import has something to add.
        db.insertUnit(6, 1101, QStringLiteral("Chương Verañja"));
        db.commit();
    }

    void exportedFileReadsBackTheSame()
    {
        insertMarks(3);
        const auto store = openStore();
        const QVector<MarkRecord> marks = store->MarksForFile();
        QCOMPARE(marks.size(), 3);
        // The seeded rows hold only the numbers 6 and 1101, so the name must have been looked up
        // in the unit list. In the same way the layout is read from the stored LANG_FOC of 1.
        QCOMPARE(marks.first().unitVietnamese, QStringLiteral("Chương Verañja"));
        QCOMPARE(marks.first().layout, std::optional(ContentLanguage::Vietnamese));
        const QByteArray json = MarksFile::ToJson(marks);
        QCOMPARE(MarksFile::FromJson(json), marks);
        const QJsonObject first = QJsonDocument::fromJson(json).object()["marks"].toArray().first().toObject();
        QCOMPARE(first["layout"].toString(), QStringLiteral("vietnamese"));
        // Mark 1 was changed one second after m_then, at 09:30:16.250 local time, and the file
        // holds that moment in UTC.
        QCOMPARE(first["changed"].toString(), m_then.addSecs(1).toUTC().toString(Qt::ISODateWithMs));
        QCOMPARE(first["passageText"].toString(), QStringLiteral("Đoạn kinh số 1").repeated(20));
        QVERIFY(first["passageHtml"].toString().startsWith("<HTML>\r\n<head>"));

        // Only the listed ones when asked, and a spreadsheet gets its BOM and quoted cells.
        QCOMPARE(store->MarksForFile(QSet<int>{2}).size(), 1);
        const QByteArray csv = MarksFile::ToCsv(marks, InterfaceLanguage::Vietnamese);
        QVERIFY(csv.startsWith("\xEF\xBB\xBFTiêu đề,Mức,"));
        QVERIFY(csv.contains(",\"Ghi chú\nhai dòng 1\","));
        // The break inside the quoted note is a bare line feed and adds nothing to this count,
        // whereas a cell with the passage's HTML would, since that has CR LF line ends.
        QCOMPARE(csv.count("\r\n"), 4); // the header and three rows
    }

    void importMergesNewerOlderAndNewMarks()
    {
        insertMarks(2);
        const auto store = openStore();
        QVector<MarkRecord> file = store->MarksForFile();
        file[0].title = QStringLiteral("sửa ở máy khác, sau");
        // An hour later than the stored change, so the file's title should win; the second mark is
        // set an hour earlier, so the stored title should stay.
        file[0].changed = file[0].changed.addSecs(3600);
        file[1].title = QStringLiteral("sửa ở máy khác, trước");
        file[1].changed = file[1].changed.addSecs(-3600);
        const QString newUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file << Record(newUid, QStringLiteral("mới hẳn"), m_then, 1201);
        const QString firstUid = file[0].uid;
        const QString secondUid = file[1].uid;
        const QString secondTitle = storedTitles().value(secondUid);

        // Passing through JSON makes the merge compare times as they are after a trip through a
        // file.
        const MarksTransfer::Merged merged = store->ImportMarks(MarksFile::FromJson(MarksFile::ToJson(file)));
        QCOMPARE(merged.added, 1);
        QCOMPARE(merged.updated, 1);
        QCOMPARE(merged.kept, 1);
        const QMap<QString, QString> titles = storedTitles();
        QCOMPARE(titles.size(), 3);
        QCOMPARE(titles.value(firstUid), QStringLiteral("sửa ở máy khác, sau"));
        QCOMPARE(titles.value(secondUid), secondTitle);
        QCOMPARE(titles.value(newUid), QStringLiteral("mới hẳn"));
        UserDb db(*m_folder);
        // The new mark's unit came with it, and so it is listed.
        QCOMPARE(db.scalar("select NAME_SUT_VIE from SUTTA_LIST where NIK_SUT = 6 and NIC_SUT = 1201").toString(),
                 QStringLiteral("Chương 1201"));
        // Counts rows, which the map of titles cannot do, and the join drops a mark whose unit is
        // not listed.
        QCOMPARE(db.rows("select ID_FOC from SUTTA_TEXT_FOCUS F join SUTTA_LIST S on S.NIK_SUT = F.NIK_SUT and "
                         "S.NIC_SUT = F.NIC_SUT").size(),
                 3);

        // The same file again changes nothing and duplicates nothing.
        const MarksTransfer::Merged again = store->ImportMarks(file);
        QCOMPARE(again.added + again.updated, 0);
        QCOMPARE(storedTitles(), titles);
    }

    void refusedFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<MarksFileError::Kind>("kind");
        const QByteArray good = MarksFile::ToJson({Record(QUuid::createUuid().toString(QUuid::WithoutBraces), "a",
                                                          QDateTime(QDate(2026, 1, 1), QTime(8, 0)))});
        // Sets one field of the valid mark and writes that mark twice, so both copies share a uid.
        // The row "the same mark twice" builds on this: its title "b" is acceptable and only the
        // repeated uid is left to refuse.
        const auto changed = [&](const char *field, const QJsonValue &value) {
            QJsonObject file = QJsonDocument::fromJson(good).object();
            QJsonArray marks = file["marks"].toArray();
            QJsonObject mark = marks.first().toObject();
            mark[field] = value;
            marks.replace(0, mark);
            marks.append(mark); // a second mark, which never gets in either
            file["marks"] = marks;
            return QJsonDocument(file).toJson();
        };
        // The length must be given: built from the literal alone, the array would stop at the
        // first zero byte, after 8 of the 16 bytes.
        QTest::newRow("a picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << MarksFileError::Kind::NotOurs;
        QTest::newRow("someone else's JSON") << QByteArray("{\"notes\": []}") << MarksFileError::Kind::NotOurs;
        // Half a file of ours no longer parses, yet it must be reported as damaged and not as
        // foreign.
        QTest::newRow("cut off") << good.left(good.size() / 2) << MarksFileError::Kind::Damaged;
        QTest::newRow("priority out of range") << changed("priority", 9) << MarksFileError::Kind::Damaged;
        QTest::newRow("title too long") << changed("title", QString(128, 'x')) << MarksFileError::Kind::Damaged;
        QTest::newRow("no identity") << changed("uid", "not-a-uuid") << MarksFileError::Kind::Damaged;
        QTest::newRow("the same mark twice") << changed("title", "b") << MarksFileError::Kind::Damaged;
        QByteArray newer = good;
        // Depends on the exact spacing ToJson writes. If that changed, nothing would be replaced
        // and the row would fail because the file is accepted.
        newer.replace("\"version\": 1", "\"version\": 2");
        QTest::newRow("from a newer Kelmora") << newer << MarksFileError::Kind::Newer;
    }
    void refusedFileChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(MarksFileError::Kind, kind);
        insertMarks(2);
        const QMap<QString, QString> before = storedTitles();
        try {
            MarksFile::FromJson(file);
            QFAIL("the file was taken");
        } catch (const MarksFileError &error) {
            QCOMPARE(error.kind(), kind);
            // Whatever the kind, the message must end by assuring the reader, in either language,
            // that no mark was touched.
            QVERIFY(error.message(InterfaceLanguage::Vietnamese).endsWith("Không có ghi chép nào được nhập hay thay đổi."));
            QVERIFY(error.message(InterfaceLanguage::English).endsWith("No mark was imported or changed."));
        }
        QCOMPARE(storedTitles(), before);
    }

    // A write the database refuses halfway leaves none of the file's marks in.
    void importFailingHalfwayChangesNothing()
    {
        insertMarks(2);
        const auto store = openStore();
        // The order matters: the new mark comes first, so it has been inserted by the time the
        // second one fails, and its absence afterwards shows the rollback.
        QVector<MarkRecord> file{Record(QUuid::createUuid().toString(QUuid::WithoutBraces), "mới", m_then)};
        file << store->MarksForFile().last();
        // Without a later time the import would keep the stored mark and never try to write the
        // locked row.
        file.last().changed = file.last().changed.addDays(1);
        const QMap<QString, QString> before = storedTitles();
        UserDb other(*m_folder);
        // Left uncommitted, this update holds the row, and the import's own update of it runs into
        // a conflict.
        other.exec("update SUTTA_TEXT_FOCUS set NAME_FOC = 'đang sửa' where UID_FOC = :UID", {{"UID", file.last().uid}});
        QVERIFY_THROWS_EXCEPTION(fb::FbError, store->ImportMarks(file));
        other.transaction->rollback();
        QCOMPARE(storedTitles(), before);
    }

    void backupAndRestoreOf400Marks()
    {
        insertMarks(400);
        const auto store = openStore();
        QVERIFY(store->vIsOKClients);
        const MarksBackups &backups = *store->backups();
        QVERIFY(backups.list().isEmpty());
        const QString backup = backups.take();
        QVERIFY(backup.startsWith(m_folder->path() + "backups/VAZADOROREVA-"));
        QCOMPARE(backups.list().size(), 1);
        QVERIFY(backups.hasOneOf(QDate::currentDate()));
        // The JSON serves as a snapshot of all exported fields, so one comparison after the
        // restore covers every mark.
        const QByteArray marksBefore = MarksFile::ToJson(store->MarksForFile());

        // Later changes that the backup does not hold.
        {
            UserDb db(*m_folder);
            // Removes ids 101 to 400 and leaves 100 marks, the number that later tells the
            // replaced file from the restored one.
            db.exec("delete from SUTTA_TEXT_FOCUS where ID_FOC > 100");
            db.exec("update SUTTA_TEXT_FOCUS set NAME_FOC = 'đổi' where ID_FOC = 1");
            db.commit();
        }
        {
            // Not while another program has the file open: the engine would keep serving it that one.
            UserDb other(*m_folder);
            // The refusal must leave the current file in use: the other connection still finds its
            // 100 marks.
            QVERIFY_THROWS_EXCEPTION(fb::FbError, store->RestoreBackup(backup));
            QCOMPARE(other.ids().size(), 100);
        }
        // Works only now that the other connection is closed. The store reconnects by itself and
        // returns the path of the database it set aside.
        const QString aside = store->RestoreBackup(backup);
        QVERIFY(store->vIsOKClients);
        QCOMPARE(MarksFile::ToJson(store->MarksForFile()), marksBefore);
        // Going back to the default query lists all marks and shows that the data set, too, works
        // on the restored database.
        store->qryFocus->setSelectSql(store->vDefFocusSQL);
        store->qryFocus->open();
        QCOMPARE(store->qryFocus->rowCount(), 400);
        // The file replaced is kept as it was.
        QVERIFY(aside.contains(".before-restore-"));
        // The file set aside is an ordinary database that opens with the same credentials; its 100
        // marks are the state just before the restore.
        ConnectionSettings credentials = ConnectionSettings::read(m_folder->path());
        fb::FbConnection kept(m_folder->client(), credentials.paramsFor(aside));
        kept.connect();
        fb::FbTransaction tr(kept, {"read", "read_committed", "rec_version"});
        tr.start();
        QCOMPARE(fb::FbQuery(tr, "select count(*) from SUTTA_TEXT_FOCUS").fetchAll().value(0).value(0).toInt(), 100);

        // A backup that is not one refuses to restore and leaves everything as it is.
        const QString bad = backups.folder() + "/VAZADOROREVA-20260101-080000000.fbk";
        QFile garbage(bad);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(20000, 'x'));
        // Closing writes out the buffered bytes, so the restore meets all 20000 of them.
        garbage.close();
        QVERIFY_THROWS_EXCEPTION(fb::FbError, store->RestoreBackup(bad));
        // A failed restore must remove its half-made database, and the store must still answer, as
        // the next comparison shows.
        QVERIFY(!QFile::exists(m_folder->filePath("VAZADOROREVA.restoring.FDB")));
        QCOMPARE(MarksFile::ToJson(store->MarksForFile()), marksBefore);
    }

    void onlyTheLastSevenBackupsAreKept()
    {
        const auto store = openStore();
        const MarksBackups &backups = *store->backups();
        // No backup has been taken yet, so the folder may not exist, and notes.txt could not be
        // created without it.
        QDir().mkpath(backups.folder());
        QFile other(backups.folder() + "/notes.txt");
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();
        QStringList taken;
        for (int i = 0; i < 9; ++i) {
            taken << backups.take();
            // Keeps two backups out of the same millisecond, so their order is definite.
            QTest::qWait(2);
        }
        QStringList kept;
        for (const MarksBackups::Backup &backup : backups.list())
            kept << backup.path;
        // The backups were collected oldest first but are listed newest first. Reversed, runs 8
        // down to 2 are expected, and runs 0 and 1 must be gone.
        std::reverse(taken.begin(), taken.end());
        QCOMPARE(kept, taken.mid(0, 7));
        // Clearing out old backups must leave other files in the folder alone.
        QVERIFY(other.exists());
    }

    void wholeFileOnAFullDisk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tmpfocus.html");
        WriteWholeFile(path, "earlier passage");
        {
            // Stands in for the full disk while it lives: 100000 bytes exceed 4096, so the write
            // fails with EFBIG. The block lifts the limit before the checks that follow.
            const FileSizeLimit full(4096);
            try {
                WriteWholeFile(path, QByteArray(100000, 'x'));
                QFAIL("a file larger than the disk allows was written");
            } catch (const FileWriteError &error) {
                QCOMPARE(error.systemError(), EFBIG);
                QVERIFY(error.message(InterfaceLanguage::Vietnamese).startsWith("Không ghi được tệp " + path + ": "));
                QVERIFY(!error.message(InterfaceLanguage::Vietnamese).contains("hỏng"));
            }
        }
        // The failed write must leave the earlier content whole and, by the next check, no
        // temporary file beside it.
        QCOMPARE(FocusDocument::ReadFile(path), QByteArray("earlier passage"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"tmpfocus.html"});
        // A disk that has no room left says so in the reader's language.
        QVERIFY(FileWriteError(path, ENOSPC).message(InterfaceLanguage::Vietnamese).startsWith("Đĩa đầy"));
        QVERIFY(FileWriteError(path, ENOSPC).message(InterfaceLanguage::English).startsWith("The disk is full"));
    }
};

// Runs on a QCoreApplication, so no display is needed, but the tests cannot create widgets.
QTEST_GUILESS_MAIN(TestMarksFiles)
#include "tst_marksfiles.moc"
