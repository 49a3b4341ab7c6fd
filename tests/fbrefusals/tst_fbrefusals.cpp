#include "RefusingClient.h"
#include "fb/FbConnection.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "fb/FbServices.h"
#include "fb/FbTransaction.h"

#include <QFile>
#include <QHash>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

// The engine refuses each call the database layer makes, at each time the
// call comes in a round of ordinary work (a text stored in a blob, read back
// whole and later, a statement in a transaction of its own, a commit, a
// backup through the engine's services). The refusal reaches the caller with
// its text, and once the round's connection, transaction and queries are gone
// nothing the engine handed out is still held.
class TestFbRefusals : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    std::shared_ptr<fb::FbClient> m_client;
    RefusingClient::Refuse m_refuse = nullptr;
    RefusingClient::Calls m_calls = nullptr;
    RefusingClient::Held m_held = nullptr;
    RefusingClient::ForgetCalls m_forgetCalls = nullptr;
    int m_lastId = 0;

    // Longer than two of the layer's blob segments.
    static QByteArray longText() { return QString(30000, QChar(0x1EA1)).toUtf8(); }

    fb::ConnectionParams database() const
    {
        fb::ConnectionParams params;
        params.database = m_folder.filePath(QStringLiteral("REFUSALS.FDB"));
        params.user = QStringLiteral("SYSDBA");
        return params;
    }

    // The round of work; the text of the first error it met, empty for none.
    QString round()
    {
        try {
            fb::FbConnection db(m_client, database());
            db.connect();
            fb::FbTransaction tr(db, {"write", "isc_tpb_nowait", "read_committed", "rec_version"});
            tr.start();
            {
                fb::FbQuery insert(tr, QStringLiteral("insert into NOTES (ID, TEXT) values (:ID, :TEXT)"));
                insert.setParam(QStringLiteral("ID"), ++m_lastId);
                insert.setParam(QStringLiteral("TEXT"), longText());
                insert.execute();
            }
            fb::FbQuery read(tr, QStringLiteral("select ID, TEXT from NOTES where ID <= :ID order by ID"));
            read.setParam(QStringLiteral("ID"), m_lastId);
            const QVector<fb::FbQuery::Row> whole = read.fetchAll();
            if (whole.isEmpty() || whole.last().value(1).toByteArray() != longText())
                return QStringLiteral("the text did not come back");
            const QVector<fb::FbQuery::Row> later = read.fetchAll(fb::FbQuery::Blobs::Deferred);
            fb::FbQuery::readDeferredBlob(tr, later.last().value(1).value<fb::DeferredBlob>());
            db.executeImmediate(QStringLiteral("update NOTES set ID = ID where ID < 0"));
            tr.commit();
            fb::FbServices services(m_client, QStringLiteral("SYSDBA"), QString());
            services.backup(database().database, m_folder.filePath(QStringLiteral("REFUSALS.FBK")));
        } catch (const fb::FbError &error) {
            return error.text();
        }
        return {};
    }

    static constexpr const char *Kinds[] = {"attachment", "transaction", "statement", "cursor",
                                            "blob",       "metadata",    "builder",   "service"};

    // The objects held beyond those held when the test began, with their counts.
    QStringList stillHeld() const
    {
        QStringList held;
        for (const char *kind : Kinds) {
            if (const int count = m_held(kind) - m_heldBefore.value(kind))
                held << QStringLiteral("%1 × %2").arg(count).arg(QLatin1String(kind));
        }
        return held;
    }

    QHash<QString, int> m_heldBefore;

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        const QString client = m_folder.filePath(QString::fromLatin1(fb::FbClient::LibraryFileName));
        QVERIFY(QFile::copy(QStringLiteral(REFUSING_CLIENT), client));
        m_client = fb::FbClient::load(m_folder.path());
        QLibrary library(client);
        QVERIFY(library.load());
        m_refuse = reinterpret_cast<RefusingClient::Refuse>(library.resolve("kelmora_refuse"));
        m_calls = reinterpret_cast<RefusingClient::Calls>(library.resolve("kelmora_calls"));
        m_held = reinterpret_cast<RefusingClient::Held>(library.resolve("kelmora_held"));
        m_forgetCalls = reinterpret_cast<RefusingClient::ForgetCalls>(library.resolve("kelmora_forget_calls"));
        QVERIFY(m_refuse && m_calls && m_held && m_forgetCalls);
        fb::FbConnection db(m_client, database());
        db.create(4096);
        db.executeImmediate(QStringLiteral("create table NOTES (ID integer not null primary key, "
                                           "TEXT blob sub_type text character set UNICODE_FSS)"));
    }

    // A test that finds a leak leaves the next ones their own count.
    void init()
    {
        for (const char *kind : Kinds)
            m_heldBefore.insert(QLatin1String(kind), m_held(kind));
    }

    void cleanupTestCase()
    {
        m_client.reset();
        QCOMPARE(m_held("provider"), 0);
    }

    void aRoundWithoutRefusalsHoldsNothing()
    {
        m_refuse("", 0);
        QCOMPARE(round(), QString());
        QCOMPARE(stillHeld(), QStringList());
    }

    void everyRefusalReleasesEverything_data()
    {
        QTest::addColumn<QString>("call");
        // Whether the caller hears of it: a refusal while letting go on the
        // way out (the query's statement freed, its cursor closed, the
        // connection detached) is only released past.
        QTest::addColumn<bool>("heard");
        for (const char *call : {"attachDatabase", "startTransaction", "prepare", "getOutputMetadata",
                                 "getInputMetadata", "getBuilder", "getMetadata", "createBlob", "putSegment",
                                 "execute", "openCursor", "fetch", "openBlob", "getSegment", "closeBlob", "commit",
                                 "attachServiceManager", "startService", "queryService"})
            QTest::newRow(call) << QString::fromLatin1(call) << true;
        for (const char *call : {"free", "closeCursor", "detach", "detachService"})
            QTest::newRow(call) << QString::fromLatin1(call) << false;
    }
    void everyRefusalReleasesEverything()
    {
        QFETCH(QString, call);
        QFETCH(bool, heard);
        const QByteArray name = call.toLatin1();
        m_refuse("", 0);
        m_forgetCalls();
        QCOMPARE(round(), QString());
        const int calls = m_calls(name.constData());
        QVERIFY2(calls > 0, "the round makes this call");
        for (int nth = 1; nth <= calls; ++nth) {
            m_refuse(name.constData(), nth);
            m_forgetCalls();
            const QString error = round();
            m_refuse("", 0);
            const QString at = QStringLiteral("%1 refused the %2th time").arg(call).arg(nth);
            if (heard)
                QVERIFY2(error.contains(QLatin1String(RefusingClient::RefusalText)), qPrintable(at + ": " + error));
            QVERIFY2(stillHeld().isEmpty(), qPrintable(at + ": " + stillHeld().join(QStringLiteral(", "))));
        }
        // The database goes on as before.
        QCOMPARE(round(), QString());
        QCOMPARE(stillHeld(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFbRefusals)
#include "tst_fbrefusals.moc"
