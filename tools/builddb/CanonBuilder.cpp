#include "CanonBuilder.h"

#include "CanonCorpus.h"
#include "DatabaseFile.h"
#include "fb/FbConnection.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

namespace CanonBuilder {

namespace {

QVariant nullable(const QByteArray &bytes)
{
    return bytes.isNull() ? QVariant() : QVariant(bytes);
}

void insertHeadings(fb::FbTransaction &tr, const QVector<CanonHeading> &headings)
{
    fb::FbQuery insert(tr, QStringLiteral("insert into VINAYA_TREE (ID_VIT, P_ID_VIT, NAME_VIT_VIE, NAME_VIT_PAL, "
                                          "NAME_VIT_ENG) values (:ID_VIT, :P_ID_VIT, :VIE, :PAL, :ENG)"));
    for (const CanonHeading &h : headings) {
        insert.setParam(QStringLiteral("ID_VIT"), h.id);
        insert.setParam(QStringLiteral("P_ID_VIT"), h.parentId);
        insert.setParam(QStringLiteral("VIE"), h.nameVie);
        insert.setParam(QStringLiteral("PAL"), h.namePal);
        insert.setParam(QStringLiteral("ENG"), h.nameEng);
        insert.execute();
    }
}

void insertUnits(fb::FbTransaction &tr, const QVector<CanonUnit> &units)
{
    fb::FbQuery insert(tr, QStringLiteral(
        "insert into VINAYA_CONTENT (ID_VIT, ID_VIC, NUMBER_VIC, NAME_VIC_PAL, NAME_VIC_VIE, NAME_VIC_ENG, "
        "CONTENT_VIC_PAL, CONTENT_VIC_VIE, CONTENT_VIC_ENG, CONTENT_VIC_PAL_VIE) values (:ID_VIT, :ID_VIC, "
        ":NUMBER_VIC, :PAL, :VIE, :ENG, :C_PAL, :C_VIE, :C_ENG, :C_PAL_VIE)"));
    for (const CanonUnit &u : units) {
        insert.setParam(QStringLiteral("ID_VIT"), u.headingId);
        insert.setParam(QStringLiteral("ID_VIC"), u.id);
        insert.setParam(QStringLiteral("NUMBER_VIC"), u.number);
        insert.setParam(QStringLiteral("PAL"), u.namePal);
        insert.setParam(QStringLiteral("VIE"), u.nameVie);
        insert.setParam(QStringLiteral("ENG"), u.nameEng.isNull() ? QVariant() : QVariant(u.nameEng));
        insert.setParam(QStringLiteral("C_PAL"), nullable(u.contentPal));
        insert.setParam(QStringLiteral("C_VIE"), nullable(u.contentVie));
        insert.setParam(QStringLiteral("C_ENG"), nullable(u.contentEng));
        insert.setParam(QStringLiteral("C_PAL_VIE"), nullable(u.contentPalVie));
        insert.execute();
    }
}

} // namespace

void build(const std::shared_ptr<fb::FbClient> &client, const CanonCorpus &corpus, const QString &path)
{
    DatabaseFile::create(client, path, QStringList{QStringLiteral("canon.sql")}, [&corpus](fb::FbConnection &connection) {
        fb::FbTransaction tr(connection, {QStringLiteral("write"), QStringLiteral("concurrency")});
        tr.start();
        insertHeadings(tr, corpus.headings);
        insertUnits(tr, corpus.units);
        tr.commit();
    });
}

} // namespace CanonBuilder
