/*
 * Writes a ten-fold copy of the data pack's tree and unit tables to a temporary folder, links the
 * unit texts beside them, and has the database builder turn the folder into a database. Copy 0
 * keeps the original numbers and the later copies are shifted, all of them under one root. The
 * folder disappears on return, so the builder must finish within the call.
 */
#include "TenfoldCanon.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int Copies = 10;
// Both shifts keep copies apart only while the original numbers stay below them: unit 1101 becomes
// 11101 in copy 1.
constexpr int HeadingShift = 100000;
constexpr int UnitShift = 10000;
constexpr int RootHeading = 1;

QStringList lines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool write(const QString &path, const QStringList &rows)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write((rows.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) > 0;
}

// Heading 57 becomes 200057 in copy 2, while the root keeps its number in every copy, which joins
// them into one tree.
int shiftedHeading(int idVit, int copy)
{
    return copy == 0 || idVit == RootHeading ? idVit : HeadingShift * copy + idVit;
}

} // namespace

QString BuildTenfoldCanon(const QString &corpusDir, const QString &builder, const QString &clientDir,
                          const QString &database)
{
    const QString canon = corpusDir + QStringLiteral("/canon");
    const QStringList tree = lines(canon + QStringLiteral("/tree.tsv"));
    const QStringList units = lines(canon + QStringLiteral("/units.tsv"));
    // The first line is the header, so fewer than two lines means no rows.
    if (tree.size() < 2 || units.size() < 2)
        return QStringLiteral("no data pack in %1").arg(canon);
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("units"));
    QStringList tenfoldTree{tree.first()};
    QStringList tenfoldUnits{units.first()};
    for (int copy = 0; copy < Copies; ++copy) {
        const QString mark = copy == 0 ? QString() : QStringLiteral(" · %1").arg(copy + 1);
        for (const QString &line : tree.mid(1)) {
            QStringList fields = line.split(QLatin1Char('\t'));
            const int idVit = fields.at(0).toInt();
            const int parent = fields.at(1).toInt();
            // Copy 0 has already written the shared root; a second row would duplicate its number.
            if (copy > 0 && idVit == RootHeading)
                continue;
            fields[0] = QString::number(shiftedHeading(idVit, copy));
            // A negative parent is no heading number and passes unshifted.
            fields[1] = QString::number(parent < 0 ? parent : shiftedHeading(parent, copy));
            // The books of each copy carry its number.
            if (parent == RootHeading)
                for (int name = 2; name < fields.size(); ++name)
                    fields[name] += mark;
            tenfoldTree.append(fields.join(QLatin1Char('\t')));
        }
        for (const QString &line : units.mid(1)) {
            QStringList fields = line.split(QLatin1Char('\t'));
            const int idVic = fields.at(1).toInt();
            const int shifted = UnitShift * copy + idVic;
            fields[0] = QString::number(shiftedHeading(fields.at(0).toInt(), copy));
            fields[1] = QString::number(shifted);
            // The third column moves on by the number of units per copy, header left out: with 500
            // units, 7 becomes 1007 in copy 2.
            fields[2] = QString::number(fields.at(2).toInt() + copy * (units.size() - 1));
            tenfoldUnits.append(fields.join(QLatin1Char('\t')));
            for (const QString &form : {QStringLiteral("pli"), QStringLiteral("vie"), QStringLiteral("eng"),
                                        QStringLiteral("pli-vie")}) {
                const QString source = QStringLiteral("%1/units/%2.%3.html").arg(canon).arg(idVic).arg(form);
                // A form the data pack lacks for this unit is skipped; the others are linked, not
                // copied, under the shifted number.
                if (QFile::exists(source))
                    QFile::link(source, QStringLiteral("%1/units/%2.%3.html").arg(folder.path()).arg(shifted).arg(form));
            }
        }
    }
    if (!write(folder.filePath(QStringLiteral("tree.tsv")), tenfoldTree)
        || !write(folder.filePath(QStringLiteral("units.tsv")), tenfoldUnits))
        return QStringLiteral("the ten-fold corpus cannot be written in %1").arg(folder.path());
    // An earlier database at this path is removed before the builder runs.
    QFile::remove(database);
    QProcess build;
    // Error output joins standard output, so the returned reason carries both.
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(builder, {QStringLiteral("--client-dir"), clientDir, QStringLiteral("canon"), folder.path(), database});
    if (!build.waitForFinished(10 * 60 * 1000) || build.exitCode() != 0)
        return QStringLiteral("the database builder failed: %1").arg(QString::fromUtf8(build.readAll()));
    return QString();
}
