/*
 * Writes a file of generated marks, has the marks browser of a running session import it and
 * export everything again, then sends the exported file through a second store that has no window.
 * Everything works on scratch databases in temporary folders. Each stage feeds the next: the
 * dialog must stand ready before Enter is sent, the import must have settled before the export,
 * and the session must be over before its exported file is read back. An early failure returns 1
 * without the closing figures, while an unequal round trip is reported as a figure and still
 * returns 0.
 */
#include "MarksTravel.h"

#include "Controls.h"
#include "MarksReturn.h"
#include "ScreenWatch.h"
#include "XTestInput.h"

#include "app/Session.h"
#include "canon/ConnectionSettings.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/MarksBackups.h"
#include "marks/MarksFile.h"
#include "settings/Autostart.h"
#include "settings/RegistryStore.h"
#include "shared/Context.h"
#include "shared/ModelessWindows.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUuid>

namespace {

constexpr int Marks = 5000;
constexpr StillFor AfterFileCommand{700, 120000};

QTextStream out(stdout);

// Marks as a reader gathers them over the years: every unit of the list,
// passages of a few paragraphs, notes on some.
QVector<MarkRecord> GatheredMarks()
{
    // A fixed start with one hour between marks gives each mark its own creation time: mark 25
    // falls on 2 January at 07:00.
    const QDateTime first(QDate(2020, 1, 1), QTime(6, 0));
    QVector<MarkRecord> marks;
    for (int i = 0; i < Marks; ++i) {
        MarkRecord mark;
        // The identifiers are new in each run, so incoming files of two runs differ; the round
        // trip compares bytes within one run.
        mark.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        mark.title = QStringLiteral("Ghi chép %1 về giới luật của tỳ khưu").arg(i);
        mark.priority = 1 + i % 4;
        mark.keywords = QStringLiteral("giới, pārājika, %1").arg(i % 97);
        // Marks 0, 3, 6 and so on get a note. Its line break makes the JSON carry an escaped
        // character through both directions.
        mark.description = i % 3 ? QString() : QStringLiteral("Ghi chú %1:\nđối chiếu với bản Pāli.").arg(i);
        mark.unit = 1101 + i % 9;
        mark.unitVietnamese = QStringLiteral("Chương %1").arg(mark.unit);
        mark.unitPali = QStringLiteral("Kaṇḍaṃ %1").arg(mark.unit);
        mark.layout = i % 2 ? ContentLanguage::Vietnamese : ContentLanguage::Pali;
        mark.paragraph = 1 + i % 60;
        // The number is filled in before the text is repeated, so mark 7 holds three identical
        // paragraphs, each starting with "7.".
        mark.passage = FocusDocument::FileBytes(FocusDocument::Wrap(
            QStringLiteral("<p><b>%1.</b> Vào lúc bấy giờ, đức Phật Thế Tôn ngự tại Verañjā, nơi cội cây Naḷeru của "
                           "Naḷeru dạ-xoa, cùng với đại chúng tỳ khưu khoảng năm trăm vị.</p>")
                .arg(i)
                .repeated(3)));
        mark.created = first.addSecs(3600LL * i);
        mark.changed = mark.created.addSecs(60);
        marks.append(std::move(mark));
    }
    return marks;
}

// A short write counts as failure too. The file closes on return, so its size can be read right
// afterwards.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file dialog the command opened, given the path as the reader would type
// it and the keyboard; Enter then accepts it.
QFileDialog *DialogReadyFor(QWidget &browser, const char *name, const QString &path, ScreenWatch &screen)
{
    QFileDialog *dialog = nullptr;
    QElapsedTimer waited;
    waited.start();
    // The search comes before the clock check, so a dialog that is already there is returned at
    // once. Otherwise events are processed in rounds of up to 20 ms, which lets the dialog appear,
    // and after ten seconds the result is null.
    while (!(dialog = browser.findChild<QFileDialog *>(QLatin1String(name))) && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!dialog)
        return nullptr;
    dialog->selectFile(path);
    // Enter is sent as a key of the display, not to a widget, so the dialog has to hold the
    // keyboard. Waiting for it to settle keeps its own painting out of the time measured next.
    dialog->activateWindow();
    screen.waitStill(dialog->frameGeometry(), StillFor{300, 10000}, "the file dialog");
    return dialog;
}

// The file commands are watched over the full screen, because the dialog, the browser and a
// message box can each change a different part of it.
QRect WholeScreen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

} // namespace

int RunMarksTravel(const QString &programDir, ScreenWatch &screen, XTestInput &input)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    // The large program files are linked rather than copied, while the user database beside them
    // is a fresh one made for this run.
    for (const char *name : {"VINAYA.FDB", "AllSkins.skinres", "English.lng"})
        QFile::link(programDir + QLatin1Char('/') + QLatin1String(name), folder + QLatin1String(name));
    if (!MakeScratchUserDatabase(folder))
        return 1;
    const QString incoming = folder + QStringLiteral("incoming.json");
    const QString outgoing = folder + QStringLiteral("outgoing.json");
    const QVector<MarkRecord> gathered = GatheredMarks();
    if (!WriteFile(incoming, MarksFile::ToJson(gathered)))
        return 1;
    out << QStringLiteral("%1 marks, a file of %2 bytes\n").arg(Marks).arg(QFileInfo(incoming).size());

    double importMs = -1;
    double exportMs = -1;
    {
        Session session;
        // The order of the two tests matters: the context is read after start has succeeded.
        if (!session.start(folder + QLatin1String("Kelmora")) || !session.context().frmClientsDM->vIsOKClients) {
            out << "the marks did not open\n";
            return 1;
        }
        TfrmMain &main = *session.mainWindow();
        QWidget *browser = main.windows().showOrRestore(ModelessWindows::FocusHighlight);
        if (!browser)
            return 1;
        screen.waitStill(browser->frameGeometry(), StillFor{500, 30000}, "the marks browser");

        control<QAction>(*browser, "acImport").trigger();
        if (!DialogReadyFor(*browser, "dlgImportMarks", incoming, screen))
            return 1;
        importMs = screen.untilStill(WholeScreen(), [&] { input.key(XK_Return); }, AfterFileCommand, "import").lastMs;
        auto *told = browser->findChild<QMessageBox *>(QStringLiteral("msgMarksFile"));
        // Line breaks become spaces so that the message stays on one line of the output. Without a
        // message box the run goes on and prints "nothing".
        const QString said = told ? told->text().replace(QLatin1Char('\n'), QLatin1Char(' ')) : QStringLiteral("nothing");
        out << "  import: " << said << '\n';
        // The message has to be dismissed before the export is triggered, or it would still stand
        // over the browser.
        if (told)
            told->accept();
        // The backup before an import, of the 5,000 marks now in, taken on its own.
        QElapsedTimer backup;
        backup.start();
        session.context().frmClientsDM->backups()->take();
        out << QStringLiteral("  the engine's backup of the %1 marks, as the next import takes it: %2 ms\n")
                   .arg(Marks)
                   .arg(backup.elapsed());

        screen.waitStill(browser->frameGeometry(), StillFor{500, 30000}, "the list after the import");
        control<QAction>(*browser, "acExportAll").trigger();
        if (!DialogReadyFor(*browser, "dlgExportMarks", outgoing, screen))
            return 1;
        exportMs = screen.untilStill(WholeScreen(), [&] { input.key(XK_Return); }, AfterFileCommand, "export").lastMs;
        out << "  export: " << control<QStatusBar>(*browser, "sbFocus").currentMessage() << '\n';
        browser->close();
    }

    // The exported file into an empty database of its own, exported again.
    bool equal = false;
    {
        QTemporaryDir other;
        const QString otherFolder = other.path() + QLatin1Char('/');
        if (!MakeScratchUserDatabase(otherFolder))
            return 1;
        QFile exported(outgoing);
        if (!exported.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray first = exported.readAll();
        // The context is declared before the store that is built on it, so it is destroyed after
        // it.
        Context context;
        context.gAppPath = otherFolder;
        TfrmClientsDM store(context, ConnectionSettings::read(otherFolder));
        store.ImportMarks(MarksFile::FromJson(first));
        // Equal bytes require the same marks in the same order with the same fields. The count
        // catches a loss that both files share: if 4,999 marks were exported, the two exports
        // could match and the result would still be 0.
        equal = MarksFile::ToJson(store.MarksForFile()) == first && MarksFile::FromJson(first).size() == Marks;
    }

    out << "marks_import_ms=" << qRound(importMs) << '\n';
    out << "marks_export_ms=" << qRound(exportMs) << '\n';
    out << "marks_roundtrip_equal=" << (equal ? 1 : 0) << '\n';
    out.flush();
    return 0;
}
