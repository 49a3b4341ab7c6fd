/*
 * Builds the dictionary database in two phases: first every direction is read or derived in
 * memory, then one call to DatabaseFile::create writes and checks them all. The directions vector
 * is the shared state; later derivations take earlier directions from it by position, so the order
 * in which they are collected matters. Sub-entry marks are turned into readable text only after
 * the last derivation has used them. Filling runs in one transaction with the secondary indexes
 * switched off, and the check then compares the stored rows with the same vector. Timings and
 * reject counts gathered on the way become the printed report.
 */
#include "DictionaryBuilder.h"

#include "BuildError.h"
#include "DatabaseFile.h"
#include "DictionaryForms.h"
#include "DictionaryReadable.h"
#include "dictionary/DictionaryListKey.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QElapsedTimer>

#include <algorithm>
#include <QFileInfo>
#include <QTextStream>

namespace {

// One credit row, stored in DICT_SOURCE whether or not the build holds words for that direction.
struct SourceInfo
{
    int dictType;
    const char *title;
    // UTF-8 text that is stored as raw bytes, while the title goes through QString.
    const char *attribution;
};

// Titles name the added dictionary in a combined entry; attributions are the
// sources' own credit lines.
const SourceInfo Sources[] = {
    {1, "Anh-Việt",
     "Từ điển Anh–Việt: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, giấy phép "
     "GNU GPL phiên bản 2 trở lên; gồm khoảng 5.000 thuật ngữ kỹ thuật của VACETS Dictionary Project."},
    {2, "Việt-Anh",
     "Từ điển Việt–Anh: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, và Open "
     "Vietnamese Dictionary Project, © 2007; giấy phép GNU GPL phiên bản 2 trở lên."},
    {3, "Pháp-Việt",
     "Từ điển Pháp–Việt: Hồ Ngọc Đức, Free Vietnamese Dictionary Project; bản StarDict của Larry Nguyen (2005); "
     "giấy phép GNU GPL."},
    {4, "Việt-Pháp",
     "Từ điển Việt–Pháp: Free Vietnamese Dictionary Project (Hồ Ngọc Đức và cộng sự), © 1997–2003, và Open "
     "Vietnamese Dictionary Project; giấy phép GNU GPL phiên bản 2 trở lên."},
    {5, "Pāli-Việt",
     "Từ điển Pāli–Việt: HT. Bửu Chơn, Tự điển Pāli-Việt giản lược (1976); Ngài Tịnh Sự, Thuật ngữ Vi Diệu Pháp; "
     "Tỳ khưu Giác Nguyên, Thuật ngữ Luật tạng Pāli (2006). Nguồn budsas.net, bản StarDict của KhoaBT (2010), qua "
     "Pāḷi Tipiṭaka Projector; phát hành để phổ biến miễn phí."},
    {6, "Việt-Pāli",
     "Từ điển Việt–Pāli: rút từ các định nghĩa của từ điển Pāli–Việt (HT. Bửu Chơn, Ngài Tịnh Sự, Tỳ khưu Giác "
     "Nguyên); phát hành để phổ biến miễn phí."},
    {7, "Anh-Pāli",
     "English–Pāḷi index derived from the Digital Pāḷi Dictionary (DPD) by Ven. Bodhirasa and the DPD team, "
     "digitalpalidictionary.github.io, licensed CC BY-NC 4.0; condensed by the SC-Voice MS-DPD project (npm "
     "@sc-voice/ms-dpd 2.54.0, @sc-voice/ms-dpd-en 2.53.0)."},
    {8, "Pāli-Anh",
     "Pāḷi–English definitions: Digital Pāḷi Dictionary (DPD) by Ven. Bodhirasa and the DPD team, "
     "digitalpalidictionary.github.io, licensed CC BY-NC 4.0; condensed by the SC-Voice MS-DPD project (npm "
     "@sc-voice/ms-dpd 2.54.0, @sc-voice/ms-dpd-en 2.53.0)."},
};

// Writes one row per pair of form and headword, so a form that leads to several words takes
// several rows, told apart by RANK.
void insertForms(fb::FbTransaction &tr, const QVector<PaliFormHeadwords> &forms)
{
    fb::FbQuery insert(tr, QStringLiteral("insert into DICT_FORM (FORM, RANK, WORD_NAME, RELATION, LEMMA, CONSTRUCTION) "
                                          "values (:FORM, :RANK, :WORD_NAME, :RELATION, :LEMMA, :CONSTRUCTION)"));
    // An empty lemma or construction is stored as NULL, and a long one is cut to the headword
    // limit. Cutting does no harm to the lookup, since both are only descriptions of the link.
    const auto orNull = [](const QString &text) {
        return text.isEmpty() ? QVariant() : QVariant(text.left(DictionaryDirection::MaxHeadwordLength));
    };
    for (const PaliFormHeadwords &form : forms) {
        // The form is not cut here: paliVietnameseForms has already left out forms above the
        // limit.
        insert.setParam(QStringLiteral("FORM"), form.form);
        // The enum's number goes into the file, so renumbering PaliRelation changes the meaning of
        // stored rows.
        insert.setParam(QStringLiteral("RELATION"), static_cast<int>(form.link.relation));
        insert.setParam(QStringLiteral("LEMMA"), orNull(form.link.lemma));
        insert.setParam(QStringLiteral("CONSTRUCTION"), orNull(form.link.construction));
        // Parameters set above stay bound while only rank and headword change. A form of
        // manasikaroti that leads to manasi and karoti gives rank 0 for manasi and rank 1 for
        // karoti.
        for (int rank = 0; rank < form.link.headwords.size(); ++rank) {
            insert.setParam(QStringLiteral("RANK"), rank);
            insert.setParam(QStringLiteral("WORD_NAME"), form.link.headwords.at(rank));
            insert.execute();
        }
    }
}

// Switched off before the load and on again after it; the names must match indexes that the
// palidict.sql script creates.
const char *const SecondaryIndexes[] = {"IX_DICT_WORD_LIST", "IX_DICT_WORD_LOOKUP"};

void insertSources(fb::FbTransaction &tr)
{
    fb::FbQuery insert(tr, QStringLiteral("insert into DICT_SOURCE (DICT_TYPE, TITLE, ATTRIBUTION) "
                                          "values (:DICT_TYPE, :TITLE, :ATTRIBUTION)"));
    for (const SourceInfo &source : Sources) {
        insert.setParam(QStringLiteral("DICT_TYPE"), source.dictType);
        insert.setParam(QStringLiteral("TITLE"), QString::fromUtf8(source.title));
        insert.setParam(QStringLiteral("ATTRIBUTION"), QByteArray(source.attribution));
        insert.execute();
    }
}

// DICT_TYPE is bound once and kept for all rows of the direction, so each pass of the loop sets
// only the four remaining columns.
void insertWords(fb::FbTransaction &tr, const DictionaryDirection &direction)
{
    fb::FbQuery insert(tr, QStringLiteral(
        "insert into DICT_WORD (DICT_TYPE, WORD_NAME, LIST_KEY, LOOKUP_KEY, WORD_CONTENT) "
        "values (:DICT_TYPE, :WORD_NAME, :LIST_KEY, :LOOKUP_KEY, :WORD_CONTENT)"));
    insert.setParam(QStringLiteral("DICT_TYPE"), direction.dictType());
    for (const DictionaryRecord &record : direction.records()) {
        insert.setParam(QStringLiteral("WORD_NAME"), record.headword);
        // The key orders; a cut key still orders by its beginning, then by WORD_NAME.
        insert.setParam(QStringLiteral("LIST_KEY"), DictionaryListKey(direction.dictType(), record.headword).left(DictionaryDirection::MaxHeadwordLength));
        insert.setParam(QStringLiteral("LOOKUP_KEY"), record.headword);
        insert.setParam(QStringLiteral("WORD_CONTENT"), record.entry.toUtf8());
        insert.execute();
    }
}

// Writes a fragment that starts with a space and has no line end, so the caller supplies the label
// before it and whatever follows.
void printRejects(QTextStream &out, const DictionaryRejects &r)
{
    out << " malformed " << r.malformedLines << ", bad UTF-8 " << r.badUtf8 << ", empty headword "
        << r.emptyHeadwords << ", headword over 255 " << r.longHeadwords << ", duplicate " << r.duplicates
        << ", tags shown as text " << r.escapedTags << ", long lines split " << r.wrappedLines
        << ", web-page markup reduced to text " << r.pageMarkupLines;
}

// Each direction holds the rows written and lists them through its procedure.
void checkWords(fb::FbConnection &connection, const QVector<DictionaryDirection> &directions)
{
    // A read-only snapshot, so both queries of each direction see the same state. A throw from
    // here makes DatabaseFile::create discard the new file.
    fb::FbTransaction tr(connection, {QStringLiteral("read"), QStringLiteral("concurrency")});
    tr.start();
    for (const DictionaryDirection &direction : directions) {
        fb::FbQuery count(tr, QStringLiteral("select count(*) from DICT_WORD where DICT_TYPE = :DICT_TYPE"));
        count.setParam(QStringLiteral("DICT_TYPE"), direction.dictType());
        const qsizetype stored = count.fetchAll().value(0).value(0).toLongLong();
        // Rows are compared with the records in memory: 10 records but 9 stored rows stop the
        // build. Two zeros pass, so an empty direction is accepted.
        if (stored != direction.records().size())
            throw BuildError(QStringLiteral("direction %1 holds %2 words, %3 were written")
                                 .arg(direction.dictType()).arg(stored).arg(direction.records().size()));
        fb::FbQuery listed(tr, QStringLiteral("select first 1 e.WORD_NAME from SP_GET_LIST_WORDS(:A_DICT) e"));
        listed.setParam(QStringLiteral("A_DICT"), direction.dictType());
        // Asked only of a direction with rows, as an empty one rightly lists nothing. One row is
        // enough to show that the procedure finds the direction.
        if (stored > 0 && listed.fetchAll().isEmpty())
            throw BuildError(QStringLiteral("direction %1 lists no words").arg(direction.dictType()));
    }
}

} // namespace

QString DictionaryBuildReport::text() const
{
    QString result;
    QTextStream out(&result);
    for (const Direction &d : directions) {
        out << "direction " << d.dictType << ": " << d.rows << " rows, read in " << d.readMs << " ms;";
        printRejects(out, d.rejects);
        out << '\n';
    }
    if (directions.size() > 0) {
        out << "DPD data modules:";
        printRejects(out, dpdRejects);
        out << "; " << paliForms << " Pali forms lead to Pali-Vietnamese headwords, " << paliFamilyForms
            << " of them through their lemma's family\n";
    }
    out << "inserted in " << insertMs << " ms, built in " << totalMs << " ms\n";
    return result;
}

namespace DictionaryBuilder {

// Only directions 1 to 5 come from files; any other code gives a null string.
QString tsvFileName(int dictType)
{
    switch (dictType) {
    case 1: return QStringLiteral("1-en-vi.tsv");
    case 2: return QStringLiteral("2-vi-en.tsv");
    case 3: return QStringLiteral("3-fr-vi.tsv");
    case 4: return QStringLiteral("4-vi-fr.tsv");
    case 5: return QStringLiteral("5-pi-vi.tsv");
    default: return QString();
    }
}

DictionaryBuildReport build(const std::shared_ptr<fb::FbClient> &client, const QString &dictCorpusDir,
                            const QString &dpdPackagesDir, const QString &outPath)
{
    QElapsedTimer total;
    total.start();
    DictionaryBuildReport report;
    QVector<DictionaryDirection> directions;
    // Runs one reader, appends its result and records the row count, rejects and time. Every
    // direction goes through here, which keeps the report in the same order as the vector.
    auto collect = [&](const std::function<DictionaryDirection()> &read) {
        QElapsedTimer timer;
        timer.start();
        // The reader finishes and returns its own object before the append, so references it took
        // into this vector are no longer in use if the vector reallocates.
        directions.append(read());
        report.directions.append({directions.back().dictType(), static_cast<int>(directions.back().records().size()),
                                  directions.back().rejects(), timer.elapsed()});
    };
    // Collecting in code order puts direction n at position n - 1, which the fixed positions below
    // rely on.
    for (int dictType = 1; dictType <= 5; ++dictType)
        collect([&] { return DictionarySources::readTsv(dictType, dictCorpusDir + QLatin1Char('/') + tsvFileName(dictType)); });
    // Position 4 is Pali-Vietnamese (code 5) and position 1 is Vietnamese-English (code 2).
    collect([&] { return DictionarySources::deriveVietnamesePali(directions.at(4), directions.at(1)); });
    QVector<PaliFormHeadwords> forms;
    // Without the packages, forms stays empty, so DICT_FORM receives no rows.
    if (!dpdPackagesDir.isEmpty()) {
        const DictionarySources::DpdData dpd = DictionarySources::readDpd(dpdPackagesDir);
        report.dpdRejects = dpd.rejects;
        forms = DictionarySources::paliVietnameseForms(dpd, directions.at(4));
        report.paliForms = static_cast<int>(forms.size());
        // Counts the forms linked by Base, Parts or SameStem, which is every relation but Lemma.
        report.paliFamilyForms = static_cast<int>(std::count_if(forms.cbegin(), forms.cend(), [](const PaliFormHeadwords &form) {
            return form.link.relation != PaliRelation::Lemma;
        }));
        collect([&] { return DictionarySources::englishPali(dpd); });
        collect([&] { return DictionarySources::paliEnglish(dpd); });
    }
    // Written out only now: the derivations above read the sub-entries by their marks.
    DictionaryReadable::makeReadable(directions[4]);

    QElapsedTimer inserting;
    inserting.start();
    // The callbacks capture local vectors by reference, so they must not outlive this call.
    DatabaseFile::create(client, outPath, QStringList{QStringLiteral("palidict.sql")},
                         [&directions, &forms](fb::FbConnection &connection) {
                             // Secondary indexes are built once after the load rather than row by row.
                             for (const char *index : SecondaryIndexes)
                                 connection.executeImmediate(QStringLiteral("ALTER INDEX %1 INACTIVE").arg(QLatin1String(index)));
                             // One transaction carries sources, words and forms, so they are
                             // committed together or not at all.
                             fb::FbTransaction tr(connection, {QStringLiteral("write"), QStringLiteral("concurrency")});
                             tr.start();
                             insertSources(tr);
                             for (const DictionaryDirection &direction : std::as_const(directions))
                                 insertWords(tr, direction);
                             insertForms(tr, forms);
                             // The commit comes before the indexes are switched on, so that each
                             // is built over the complete rows with this transaction already
                             // closed.
                             tr.commit();
                             for (const char *index : SecondaryIndexes)
                                 connection.executeImmediate(QStringLiteral("ALTER INDEX %1 ACTIVE").arg(QLatin1String(index)));
                         },
                         {.check = [&directions](fb::FbConnection &connection) { checkWords(connection, directions); },
                          .readOnly = true});
    // Covers the whole of create, including the script, index building and check, not just the
    // inserts.
    report.insertMs = inserting.elapsed();
    report.totalMs = total.elapsed();
    return report;
}

} // namespace DictionaryBuilder
