/*
 * Supplies the data the marks tests run on: a small canon, a program folder holding it beside an
 * empty user database, and direct SQL access to that database. PrepareMarksFolder passes
 * MarksCanon to the builder and must run before a UserDb is made on the same folder, since UserDb
 * connects in its constructor. What UserDb writes stays in its one open transaction, unseen by
 * other connections until commit().
 */
#pragma once

#include "CanonBuilder.h"
#include "CanonCorpus.h"
#include "TestProgramFolder.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QDateTime>
#include <QVariant>

#include <memory>

// Many screens of text with one passage deep inside, across a bold paragraph
// number and a paragraph break.
inline QByteArray LongUnitText()
{
    // The same filler stands before and after the passage, so its numbers 0 to 119 occur twice,
    // and the passage fills paragraphs 121 and 122 of 242. The bold letter also splits one word
    // between two elements.
    QByteArray filler;
    for (int i = 0; i < 120; ++i)
        filler += "<p>Tena kho pana samayena bhagavā sāvatthiyaṃ viharati " + QByteArray::number(i) + ".</p>";
    return filler + "<p><b>27.</b> Atha kho āyasmā <b>Ā</b>nando yena bhagavā</p>\n<p>tenupasaṅkami; upasaṅkamitvā "
           "bhagavantaṃ abhivādetvā ekamantaṃ nisīdi.</p>" + filler;
}

// The passages of the unit in four layouts: each layout's own words, one
// passage repeated word for word early and deep in the text.
namespace FourLayouts {
inline const QString Pali = QStringLiteral("atha kho bhagavā verañjāyaṃ yathābhirantaṃ viharitvā");
inline const QString Vietnamese = QStringLiteral("Khi ấy đức Thế Tôn đã ngự tại Verañjā theo như ý thích");
inline const QString English = QStringLiteral("Then the Buddha, having stayed at Verañjā for as long as he liked");
inline const QString Repeated = QStringLiteral("evaṃ me sutaṃ ekaṃ samayaṃ bhagavā sāvatthiyaṃ viharati");
// The paragraphs (from 1) of the Pali text the repeated passage is in.
inline constexpr int RepeatedEarly = 2;
inline constexpr int RepeatedDeep = 61;

// Paragraph 1 is the layout's own sentence and occurs once; paragraphs 2 and 61 of the 80 hold the
// repeated passage, and numbered filler takes the rest. Thus a search for the repeated words has
// two hits, at the same paragraph numbers in each layout built here.
inline QByteArray Text(const QString &own)
{
    QString text = QStringLiteral("<p>%1.</p>").arg(own);
    for (int i = 2; i <= 80; ++i) {
        const bool repeated = i == RepeatedEarly || i == RepeatedDeep;
        text += repeated ? QStringLiteral("<p>%1.</p>").arg(Repeated)
                         : QStringLiteral("<p>Đoạn đệm số %1, văn bản lấp chỗ.</p>").arg(i);
    }
    return text.toUtf8();
}
} // namespace FourLayouts

// A small canon whose units carry ids of the unit list, one title with a quote.
inline CanonCorpus MarksCanon()
{
    CanonCorpus corpus;
    corpus.headings = {{1, -1, QStringLiteral("Tạng Luật"), QStringLiteral("Vinayapiṭaka"), QString()},
                       {2, 1, QStringLiteral("Bộ Pārājika"), QStringLiteral("Pārājikapāḷi"), QString()}};
    // Puts one text into three layouts and leaves the English one unset. All units made here hang
    // under heading 2.
    const auto unit = [](int id, int number, const QString &vie, const QString &pal, const QByteArray &text) {
        CanonUnit u;
        u.headingId = 2;
        u.id = id;
        u.number = number;
        u.nameVie = vie;
        u.namePal = pal;
        u.contentVie = text;
        u.contentPal = text;
        u.contentPalVie = text;
        return u;
    };
    // Ids and running numbers differ on purpose of lookup: unit 1101 is number 1, so code that
    // mixes the two finds nothing. The single quotes in the title of 1501 would end an SQL literal
    // it was pasted into.
    corpus.units = {
        unit(1101, 1, QStringLiteral("Chương Verañja"), QStringLiteral("Verañjakaṇḍaṃ"),
             QByteArrayLiteral("<p>Vào lúc bấy giờ, đức Phật ngự tại Verañjā.</p><p>Đoạn thứ hai của bài.</p>")),
        unit(1201, 2, QStringLiteral("Điều Pārājika thứ nhất"), QStringLiteral("Paṭhamapārājikakaṇḍaṃ"),
             QByteArrayLiteral("<p>Bài học về giới thứ nhất.</p><p>Một đoạn khác nữa.</p>")),
        unit(1501, 3, QStringLiteral("Phẩm 'y'"), QStringLiteral("Cīvaravaggo"),
             QByteArrayLiteral("<p>Phẩm nói về y.</p>")),
        unit(1601, 4, QStringLiteral("Chương dài"), QStringLiteral("Dīghakaṇḍaṃ"), LongUnitText()),
        unit(1701, 5, QStringLiteral("Chương bốn ngôn ngữ"), QStringLiteral("Catubhāsākaṇḍaṃ"), QByteArray()),
    };
    // Relies on the four-layout unit staying last in the list above; a unit added after it would
    // have its texts overwritten here instead.
    CanonUnit &four = corpus.units.last();
    four.contentPal = FourLayouts::Text(FourLayouts::Pali);
    four.contentVie = FourLayouts::Text(FourLayouts::Vietnamese);
    four.contentEng = FourLayouts::Text(FourLayouts::English);
    // The builder sets the Pali and Vietnamese paragraphs side by side for the bilingual text.
    return corpus;
}

// A program folder with the canon above and an empty user database.
inline void PrepareMarksFolder(const TestProgramFolder &folder)
{
    folder.writeConnectionSettings();
    // The canon and the user's marks are separate databases: this one is only for the units, while
    // UserDb opens VAZADOROREVA.FDB.
    CanonBuilder::build(folder.client(), MarksCanon(), folder.filePath(QStringLiteral("VINAYA.FDB")));
    folder.buildUser();
}

// A connection of its own to the user database, as a second program would have.
struct UserDb
{
    explicit UserDb(const TestProgramFolder &folder)
        : connection(folder.client(), {folder.filePath(QStringLiteral("VAZADOROREVA.FDB")), QStringLiteral("SYSDBA"),
                                       QStringLiteral("masterkey")})
    {
        connection.connect();
        // With nowait, a statement that meets a row changed by another open transaction fails at
        // once instead of hanging the test. Read committed with record versions lets later queries
        // see what others have committed since the start, and read past their uncommitted changes.
        transaction = std::make_unique<fb::FbTransaction>(
            connection, QStringList{QStringLiteral("write"), QStringLiteral("isc_tpb_nowait"),
                                    QStringLiteral("read_committed"), QStringLiteral("rec_version")});
        transaction->start();
    }
    ~UserDb()
    {
        transaction.reset();
    }

    // Parameter names are given without the colon they have in the SQL. Nothing is committed here,
    // so a caller that wants other connections to see the change must call commit().
    void exec(const QString &sql, const QVariantHash &params = {})
    {
        fb::FbQuery query(*transaction, sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            query.setParam(it.key(), it.value());
        query.execute();
    }
    QVector<fb::FbQuery::Row> rows(const QString &sql)
    {
        fb::FbQuery query(*transaction, sql);
        return query.fetchAll();
    }
    // A query without rows gives an invalid QVariant, which toInt() turns into 0 and toString()
    // into an empty string.
    QVariant scalar(const QString &sql)
    {
        const auto all = rows(sql);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }
    QList<int> ids()
    {
        QList<int> found;
        for (const auto &row : rows(QStringLiteral("select ID_FOC from SUTTA_TEXT_FOCUS order by ID_FOC")))
            found << row.at(0).toInt();
        return found;
    }
    // A null title or keyword string is passed as a null value, an empty one as an empty string.
    // Priority and time are the same for each mark, and the title doubles as the passage,
    // unescaped. The uid, layout and paragraph columns are not named, so tests that need them
    // insert their own rows.
    void insertMark(int id, int collection, int unit, const QString &title, const QString &keywords = QString())
    {
        exec(QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT, "
                            "DATETIME_FOC, KEYWORD_FOC) values (:ID, :NAME, :TEXT, 2, :NIK, :NIC, :AT, :KEY)"),
             {{"ID", id}, {"NAME", title.isNull() ? QVariant() : QVariant(title)},
              {"TEXT", QByteArray("\xEF\xBB\xBF<HTML>\r\n<body>") + title.toUtf8() + "</body>\r\n</HTML>\r\n"},
              {"NIK", collection}, {"NIC", unit}, {"AT", QDateTime(QDate(2020, 1, 1), QTime(8, 0))},
              {"KEY", keywords.isNull() ? QVariant() : QVariant(keywords)}});
    }
    void insertUnit(int collection, int unit, const QString &vie)
    {
        exec(QStringLiteral("insert into SUTTA_LIST (NIK_SUT, NIC_SUT, NAME_SUT_VIE, NAME_SUT_PAL) "
                            "values (:NIK, :NIC, :VIE, :PAL)"),
             {{"NIK", collection}, {"NIC", unit}, {"VIE", vie}, {"PAL", vie + QStringLiteral(" pāḷi")}});
    }
    // Committing with retention keeps the transaction usable, so exec() and rows() can go on
    // without another start().
    void commit() { transaction->commitRetaining(); }

    // Must be declared before the transaction, which is built on it: members are destroyed in
    // reverse order.
    fb::FbConnection connection;
    std::unique_ptr<fb::FbTransaction> transaction;
};
