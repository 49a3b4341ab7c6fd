#pragma once

#include "TestProgramFolder.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// A canon corpus of a few units, under one heading unless told, written for one test.
struct SearchUnit
{
    int id = 0;
    QString namePal;
    QString nameVie;
    // Keyed by form: "pli", "vie", "eng", "pli-vie"; a missing form has no file.
    QHash<QString, QString> texts;
    int heading = 1;
};

struct SearchHeading
{
    int id = 0;
    int parent = 1;
    QString nameVie;
    QString namePal;
};

class SearchCorpus
{
public:
    explicit SearchCorpus(const QVector<SearchUnit> &units, const QVector<SearchHeading> &headings = {})
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("units"));
        QByteArray tree = "ID_VIT\tP_ID_VIT\tNAME_VIT_VIE\tNAME_VIT_PAL\tNAME_VIT_ENG\n"
                          "1\t-1\tTạng Luật\tVinayapiṭaka\tVinaya Piṭaka\n";
        for (const SearchHeading &heading : headings) {
            tree += QStringLiteral("%1\t%2\t%3\t%4\t\n")
                        .arg(heading.id)
                        .arg(heading.parent)
                        .arg(heading.nameVie, heading.namePal)
                        .toUtf8();
        }
        write(QStringLiteral("tree.tsv"), tree);
        QByteArray list = "ID_VIT\tID_VIC\tNUMBER_VIC\tNAME_VIC_PAL\tNAME_VIC_VIE\tNAME_VIC_ENG\n";
        for (const SearchUnit &unit : units) {
            list += QStringLiteral("%4\t%1\t%1\t%2\t%3\t\n")
                        .arg(unit.id)
                        .arg(unit.namePal, unit.nameVie)
                        .arg(unit.heading)
                        .toUtf8();
            for (auto text = unit.texts.cbegin(); text != unit.texts.cend(); ++text)
                write(QStringLiteral("units/%1.%2.html").arg(unit.id).arg(text.key()), text.value().toUtf8());
        }
        write(QStringLiteral("units.tsv"), list);
    }
    QString path() const { return m_dir.path(); }

private:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir m_dir;
};

// Stores bytes the corpus builder would refuse, as a damaged database may hold.
inline void StoreRawContent(TfrmVinayaDM &dm, int idVic, const QString &field, const QByteArray &bytes)
{
    fb::FbQuery update(*dm.trVinaya,
                       QStringLiteral("update VINAYA_CONTENT set %1 = :CONTENT where ID_VIC = :ID").arg(field));
    update.setParam(QStringLiteral("CONTENT"), bytes);
    update.setParam(QStringLiteral("ID"), idVic);
    update.execute();
    // The search reads through an attachment of its own, which sees committed work only.
    dm.trVinaya->commitRetaining();
}
