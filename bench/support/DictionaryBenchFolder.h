#pragma once

#include "DictionaryBuilder.h"
#include "dictionary/DictionaryDM.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

// A throw-away program folder with a dictionary database: built from the data
// pack (and the DPD packages when installed), or a given PALIDICT.FDB linked in.
class DictionaryBenchFolder
{
public:
    static void addOptions(QCommandLineParser &parser)
    {
        parser.addOption({QStringLiteral("dpd"), QStringLiteral("npm prefix of the DPD packages."),
                          QStringLiteral("dir"), QStringLiteral(KELMORA_DPD_DIR)});
        parser.addOption({QStringLiteral("db"), QStringLiteral("Use this PALIDICT.FDB instead of building one."),
                          QStringLiteral("file")});
    }

    // Throws BuildError or fb::FbError when the database cannot be built.
    DictionaryBenchFolder(const QCommandLineParser &parser, QTextStream &out)
    {
        QFile::link(QStringLiteral(KELMORA_FBCLIENT), path() + QLatin1String(fb::FbClient::LibraryFileName));
        const QString database = path() + QLatin1String(TfrmDictionaryDM::DatabaseFileName);
        if (parser.isSet(QStringLiteral("db"))) {
            QFile::link(QFileInfo(parser.value(QStringLiteral("db"))).absoluteFilePath(), database);
            return;
        }
        const QString dpd = parser.value(QStringLiteral("dpd"));
        const auto report = DictionaryBuilder::build(fb::FbClient::load(path()), QStringLiteral(KELMORA_DICT_DIR),
                                                     QFileInfo::exists(dpd) ? dpd : QString(), database);
        out << "Build\n" << report.text() << Qt::endl;
    }

    // Ends with a separator, like the program's own folder.
    QString path() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};
