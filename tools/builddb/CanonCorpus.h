#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The canon corpus folder: tree.tsv, units.tsv and units/<ID_VIC>.<form>.html.
struct CanonHeading
{
    int id = 0;
    int parentId = -1;
    QString nameVie;
    QString namePal;
    QString nameEng;
};

struct CanonUnit
{
    int headingId = 0;
    int id = 0;
    int number = 0;
    QString namePal;
    QString nameVie;
    QString nameEng;      // null when the corpus leaves it empty
    QByteArray contentPal; // null when the file is absent
    QByteArray contentVie;
    QByteArray contentEng;
    QByteArray contentPalVie;
};

struct CanonCorpus
{
    static constexpr int MaxTitleLength = 127;

    QVector<CanonHeading> headings;
    QVector<CanonUnit> units;

    // Reads and validates the whole folder; throws BuildError naming file and line.
    static CanonCorpus read(const QString &folder);
};

namespace Tsv {
// Decodes one tab-separated line; throws BuildError on bad UTF-8 or a wrong field count.
QStringList fields(const QByteArray &line, int expectedCount, const QString &file, int lineNumber);
} // namespace Tsv
