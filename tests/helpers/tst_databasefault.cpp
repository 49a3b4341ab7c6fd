/*
 * Feeds hand-made engine errors to DatabaseFault::of and checks the kind it settles on and the
 * texts built from it. No database is opened: the error codes, the errno values and the presence
 * of a file at the path are the whole input. The table in kind_data varies these three for the
 * dictionary, while the other tests cover a client library that did not load and advice that
 * depends on the role of the file. The texts are compared in Vietnamese and English, the fallback
 * for other languages included.
 */
#include "fb/FbError.h"
#include "shared/DatabaseFault.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ibase.h>

#include <cerrno>

// Lets the expected kind be a column of the test table.
Q_DECLARE_METATYPE(DatabaseFaultKind)

// What the reader is told for an engine error: the kind read from the error
// codes and the file, the file named, and what to do.
class TestDatabaseFault : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // One byte is enough, because only the existence of the file matters here; its damage is told
    // by the error codes. Later rows write the same file again.
    QString existingFile() const
    {
        const QString path = m_dir.filePath("PALIDICT.FDB");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("x");
        return path;
    }

private slots:
    // Six rows begin with isc_io_error and end in five different kinds, so that code alone decides
    // nothing: the second code, the errno value or the missing file has to settle it. Each cell
    // spells out its vector type because QTest checks it against the column's type.
    void kind_data()
    {
        QTest::addColumn<QVector<qint64>>("codes");
        QTest::addColumn<QVector<int>>("system"); // errno values the engine passed on
        QTest::addColumn<bool>("exists");
        QTest::addColumn<DatabaseFaultKind>("kind");
        QTest::newRow("cut off") << QVector<qint64>{isc_io_error, isc_random} << QVector<int>{} << true
                                 << DatabaseFaultKind::Damaged;
        QTest::newRow("wrong page type") << QVector<qint64>{isc_db_corrupt, isc_random} << QVector<int>{} << true
                                         << DatabaseFaultKind::Damaged;
        QTest::newRow("not a database") << QVector<qint64>{isc_bad_db_format} << QVector<int>{} << true
                                        << DatabaseFaultKind::Damaged;
        QTest::newRow("open in another engine") << QVector<qint64>{isc_io_error, isc_already_opened}
                                                << QVector<int>{} << true
                                                << DatabaseFaultKind::InUse;
        QTest::newRow("read-only file") << QVector<qint64>{isc_no_priv} << QVector<int>{} << true
                                        << DatabaseFaultKind::NoAccess;
        QTest::newRow("account refused") << QVector<qint64>{isc_login} << QVector<int>{} << true
                                         << DatabaseFaultKind::Account;
        // The only row whose path leads to no file.
        QTest::newRow("no file") << QVector<qint64>{isc_io_error, isc_io_open_err} << QVector<int>{} << false
                                 << DatabaseFaultKind::Missing;
        QTest::newRow("full disk") << QVector<qint64>{isc_io_error, isc_io_write_err} << QVector<int>{ENOSPC} << true
                                   << DatabaseFaultKind::DiskFull;
        // A used-up quota counts as a full disk, although the disk itself may have room.
        QTest::newRow("over the quota") << QVector<qint64>{isc_io_error, isc_io_write_err} << QVector<int>{EDQUOT}
                                        << true << DatabaseFaultKind::DiskFull;
        // The engine codes are those of the two rows above; only EFBIG tells this case from a full
        // disk.
        QTest::newRow("file size limit") << QVector<qint64>{isc_io_error, isc_io_write_err} << QVector<int>{EFBIG}
                                         << true << DatabaseFaultKind::WriteFailed;
        // A code that fits no other kind must still give a usable message, with the path and the
        // engine's text in it.
        QTest::newRow("anything else") << QVector<qint64>{isc_lock_conflict} << QVector<int>{} << true
                                       << DatabaseFaultKind::Other;
    }
    void kind()
    {
        QFETCH(QVector<qint64>, codes);
        QFETCH(QVector<int>, system);
        QFETCH(bool, exists);
        QFETCH(DatabaseFaultKind, kind);
        // none.FDB is not created by any test, so it stays absent whatever order the rows run in.
        const QString path = exists ? existingFile() : m_dir.filePath("none.FDB");
        const DatabaseFault fault =
            DatabaseFault::of(fb::FbError("engine text", codes, system), DatabaseRole::Dictionary, path);
        QCOMPARE(fault.kind, kind);
        QVERIFY(fault.message(InterfaceLanguage::Vietnamese).contains(QDir::toNativeSeparators(path)));
        QVERIFY(fault.message(InterfaceLanguage::English).contains(QDir::toNativeSeparators(path)));
        // The engine's own words follow as details, except for a missing file, where the message
        // must leave them out.
        QCOMPARE(fault.message(InterfaceLanguage::Vietnamese).contains("Chi tiết: engine text"), kind != DatabaseFaultKind::Missing);
        // The reason opens with the role's name, here the dictionary, whatever the kind of fault.
        QVERIFY(fault.reason(InterfaceLanguage::Vietnamese).startsWith("Từ điển không dùng được: "));
        QVERIFY(fault.reason(InterfaceLanguage::English).startsWith("The dictionary is not available: "));
    }

    // No VINAYA.FDB exists in the folder, yet the kind must be ClientLibrary and not Missing:
    // without the library nothing can be said about the file. The message names the library to
    // look for.
    void clientLibrary()
    {
        const DatabaseFault fault = DatabaseFault::of(fb::ClientLibraryError("no library"), DatabaseRole::Canon,
                                                      m_dir.filePath("VINAYA.FDB"));
        QCOMPARE(fault.kind, DatabaseFaultKind::ClientLibrary);
        QVERIFY(fault.message(InterfaceLanguage::Vietnamese).contains("libfbclient.so.2"));
    }

    // Advice fits the file: marks are the reader's own and come from a backup.
    void whatToDoFollowsTheRole()
    {
        // The same error and the same path serve both roles, so a difference in the advice can
        // come only from the role. Marks point to a backup and the canon to installing the program
        // again.
        const fb::FbError damage("engine text", {isc_db_corrupt});
        const QString path = existingFile();
        QVERIFY(DatabaseFault::of(damage, DatabaseRole::Marks, path).message(InterfaceLanguage::Vietnamese).contains("bản sao lưu"));
        QVERIFY(DatabaseFault::of(damage, DatabaseRole::Canon, path).message(InterfaceLanguage::Vietnamese).contains("cài đặt lại Kelmora"));
        // Other interface languages read the English text rather than nothing.
        QCOMPARE(DatabaseFault::of(damage, DatabaseRole::Canon, path).message(InterfaceLanguageAt(3)),
                 DatabaseFault::of(damage, DatabaseRole::Canon, path).message(InterfaceLanguage::English));
    }
};

// Only texts are built and no window is shown, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TestDatabaseFault)
#include "tst_databasefault.moc"
