// Text search figures: one full scan of the data pack per content language,
// from Enter in the search box to the result list filled, beside grep -c of
// the same phrase over the same unit texts exported as files.
//   bench_search [--canon CORPUS_DIR] [--runs N]
#include "BenchTiming.h"
#include "CanonBuilder.h"
#include "CanonCorpus.h"
#include "Functions.h"
#include "app/Globals.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "search/SearchResultTable.h"
#include "search/SearchSutas.h"
#include "settings/RegistryStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

QTextStream out(stdout);

struct Language
{
    int code;
    const char *name;
    const char *field;
    const char *form;
    QString phrase;
};

// The unit texts of one language as files, as the database holds them.
QStringList exportTexts(TfrmVinayaDM &dm, const Language &language, const QString &folder, qint64 &bytes)
{
    QDir(folder).mkpath(QStringLiteral("."));
    fb::FbQuery query(*dm.trVinaya, QStringLiteral("select ID_VIC, %1 from VINAYA_CONTENT order by ID_VIC")
                                        .arg(QLatin1String(language.field)));
    query.execute();
    QStringList files;
    bytes = 0;
    while (query.next()) {
        const QByteArray text = query.value(1).toByteArray();
        const QString path = QStringLiteral("%1/%2.%3.html").arg(folder).arg(query.value(0).toInt()).arg(language.form);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            continue;
        file.write(text);
        bytes += text.size();
        files.append(path);
    }
    return files;
}

int grepCount(const QString &phrase, const QStringList &files)
{
    QProcess grep;
    grep.start(QStringLiteral("grep"), QStringList{"-c", "-F", "--", phrase} + files);
    grep.waitForFinished(-1);
    int lines = 0;
    for (const QByteArray &line : grep.readAllStandardOutput().split('\n'))
        lines += line.mid(line.lastIndexOf(':') + 1).toInt();
    return lines;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"canon", "Canon corpus folder.", "dir", QStringLiteral(KELMORA_CANON_DIR)});
    parser.addOption({"runs", "Runs per figure.", "n", "7"});
    parser.process(app);
    const int runs = std::max(1, parser.value("runs").toInt());

    QTemporaryDir folder;
    const QString programFolder = folder.path() + QLatin1Char('/');
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, folder.filePath("HKEY_CURRENT_USER.reg"));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, folder.filePath("HKEY_LOCAL_MACHINE.reg"));
    QFile::link(QStringLiteral(KELMORA_FBCLIENT), programFolder + QLatin1String(fb::FbClient::LibraryFileName));
    {
        // The embedded engine needs a user name only.
        QFile settings(programFolder + QLatin1String(ConnectionSettings::FileName));
        if (settings.open(QIODevice::WriteOnly))
            settings.write("[Connection]\nUser=SYSDBA\n");
    }

    QElapsedTimer timer;
    timer.start();
    try {
        CanonBuilder::build(fb::FbClient::load(programFolder), CanonCorpus::read(parser.value("canon")),
                            programFolder + QLatin1String(TfrmVinayaDM::DatabaseFileName));
    } catch (const std::exception &error) {
        out << "canon build failed: " << error.what() << Qt::endl;
        return 1;
    }
    out << "canon database built from " << parser.value("canon") << " in " << timer.elapsed() << " ms" << Qt::endl;

    TfrmVinayaDM dm;
    frmVinayaDM = &dm;
    if (!dm.open(programFolder + QStringLiteral("Kelmora")))
        return 1;

    TfrmSearchSutas window{SearchSutasHost()};
    window.show();
    QApplication::processEvents();

    const QVector<Language> languages{
        {1, "Vietnamese", "CONTENT_VIC_VIE", "vie", QStringLiteral("Thế Tôn")},
        {0, "Pali", "CONTENT_VIC_PAL", "pli", QStringLiteral("bhagavā")},
        {10, "Pali-Vietnamese", "CONTENT_VIC_PAL_VIE", "pli-vie", QStringLiteral("Thế Tôn")},
    };
    out << "runs per figure: " << runs << " (best / median ms)" << Qt::endl;
    for (const Language &language : languages) {
        dm.vLanguageSutta = language.code;
        window.edSearchText->setText(language.phrase);
        int found = 0;
        const Figures scan = timeRuns(runs, [&](int) {
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(window.edSearchText, &enter);
            found = window.mdSearchResult->rowCount();
        });

        // The same work without the window, and the database read alone.
        SutasScanner scanner(*dm.trVinaya);
        const Figures bare = timeRuns(runs, [&](int) { scanner.LoadSutas(language.phrase, language.code); });
        const Figures fetch = timeRuns(runs, [&](int) {
            fb::FbQuery query(*dm.trVinaya, SutasScanner::ListSutasSql);
            query.execute();
            while (query.next()) {
            }
        });

        qint64 bytes = 0;
        const QStringList files = exportTexts(dm, language, folder.filePath(QLatin1String(language.form)), bytes);
        int grepLines = 0;
        const Figures grep = timeRuns(runs, [&](int) { grepLines = grepCount(language.phrase, files); });

        out << language.name << " \"" << language.phrase << "\": " << found << " units found, " << files.size()
            << " files, " << bytes / 1024 << " KiB of text" << Qt::endl;
        out << QStringLiteral("  Enter to list filled %1 / %2   scanner alone %3 / %4   query fetch alone %5 / %6")
                   .arg(scan.best, 0, 'f', 1).arg(scan.median, 0, 'f', 1)
                   .arg(bare.best, 0, 'f', 1).arg(bare.median, 0, 'f', 1)
                   .arg(fetch.best, 0, 'f', 1).arg(fetch.median, 0, 'f', 1)
            << Qt::endl;
        out << QStringLiteral("  grep -c %1 / %2 (%3 matching lines)   ratio scan/grep %4 (best) %5 (median)")
                   .arg(grep.best, 0, 'f', 1).arg(grep.median, 0, 'f', 1).arg(grepLines)
                   .arg(scan.best / grep.best, 0, 'f', 2).arg(scan.median / grep.median, 0, 'f', 2)
            << Qt::endl;
    }
    frmVinayaDM = nullptr;
    return 0;
}
