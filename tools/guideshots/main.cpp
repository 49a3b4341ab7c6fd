// kelmora-guideshots PROGRAM_DIR OUT_DIR
// Pictures of the program's windows for the user guide, taken from the
// program itself on a scratch copy of the built program folder, with settings
// and an empty marks database of its own: the reader's files are never touched.
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "canon/VinayaDM.h"
#include "main/MainWindow.h"
#include "marks/MarkCommands.h"
#include "settings/Autostart.h"
#include "settings/MarksPlacePage.h"
#include "settings/OptionsDialog.h"
#include "settings/RegistryStore.h"
#include "UserDbBuilder.h"
#include "fb/FbClient.h"
#include "webview/HtmlView.h"

#include "PageAnswers.h"
#include "ProcessDeadline.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

namespace {

// Far more than the pictures take: past it the build hears of a failure
// instead of waiting on a page whose renderer has gone.
constexpr std::chrono::seconds TimeLimit{300};
// How long a modal window may take to open.
constexpr int ModalWaitMs = 10000;

// The unit the pictures show: the first chapter, with notes in its Pali text.
constexpr int ShownUnit = 1101;

// VAZADOROREVA.FDB is left out because UserDbBuilder creates it and fails when the file exists
// already.
const QStringList CopiedFiles = {QStringLiteral("VINAYA.FDB"), QStringLiteral("PALIDICT.FDB"),
                                 QStringLiteral("connection.conf"), QStringLiteral("AllSkins.skinres"),
                                 QStringLiteral("English.lng"), QStringLiteral("qt_vi.qm")};

// Empty when the scratch folder is ready, else what went wrong.
QString layOutScratchFolder(const QDir &program, const QDir &scratch)
{
    const QString client = QString::fromLatin1(fb::FbClient::LibraryFileName);
    // The link target is an absolute path with symlinks resolved, since a relative one would be
    // looked up from the scratch folder. A missing library gives an empty path, so the link fails
    // and is reported.
    if (!QFile::link(QFileInfo(program.filePath(client)).canonicalFilePath(), scratch.filePath(client)))
        return QStringLiteral("cannot link ") + client;
    for (const QString &name : CopiedFiles) {
        if (!QFile::copy(program.filePath(name), scratch.filePath(name)))
            return QStringLiteral("cannot copy ") + program.filePath(name);
    }
    try {
        // Comes after the linking, because the client library is loaded from the scratch folder.
        UserDbBuilder::build(fb::FbClient::load(scratch.path() + QLatin1Char('/')),
                             scratch.filePath(QStringLiteral("VAZADOROREVA.FDB")));
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return {};
}

void settle(int ms)
{
    QElapsedTimer waited;
    waited.start();
    PageAnswers::waitUntil([&waited, ms] { return waited.elapsed() >= ms; }, ms + 1000);
}

// Saves windows as PNG files in one folder and remembers whether a picture failed. A failure does
// not stop the run, so the other pictures are still tried; main() turns failed() into the exit
// code.
class Shooter
{
public:
    explicit Shooter(QString folder) : m_folder(std::move(folder)) {}

    void take(QWidget *window, const QString &name)
    {
        if (!window) {
            QTextStream(stderr) << "kelmora-guideshots: no window for " << name << '\n';
            m_failed = true;
            return;
        }
        settle(700);
        if (!window->grab().save(QDir(m_folder).filePath(name + QStringLiteral(".png")))) {
            QTextStream(stderr) << "kelmora-guideshots: cannot write " << name << ".png\n";
            m_failed = true;
        }
    }

    bool failed() const { return m_failed; }

private:
    QString m_folder;
    bool m_failed = false;
};

// As the reader does it: the content-language button, then the unit.
void showUnit(TfrmMain &main, const char *button)
{
    if (auto *pressed = main.findChild<QAbstractButton *>(QLatin1String(button)))
        pressed->click();
    main.LocateVinaya(ShownUnit);
    if (!PageAnswers::waitForDocument(*main.ebContent))
        QTextStream(stderr) << "kelmora-guideshots: the unit did not load\n";
}

// A modal window is pictured once it is open (some open at once, others once
// the page has answered), then closed unchanged; a window that never opens is
// a failure, not a wait.
void takeModal(Shooter &shooter, const QString &name, const std::function<void()> &open)
{
    bool taken = false;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && waited.elapsed() < ModalWaitMs)
            return;
        poll.stop();
        taken = true;
        shooter.take(modal, name);
        if (modal)
            modal->close();
    });
    poll.start(50);
    open();
    PageAnswers::waitUntil([&taken] { return taken; }, ModalWaitMs + 5000);
}

} // namespace

int main(int argc, char *argv[])
{
    const ProcessDeadline deadline(TimeLimit, "kelmora-guideshots");
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: kelmora-guideshots PROGRAM_DIR OUT_DIR\n";
        return 2;
    }
    const QString programDir = QString::fromLocal8Bit(argv[1]);
    const QString outDir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(outDir);
    // The reader's own settings and autostart entry are never touched.
    QTemporaryDir registry;
    RegistryStore::setFilePath(RegistryRoot::CurrentUser, registry.filePath(QStringLiteral("HKCU.reg")));
    RegistryStore::setFilePath(RegistryRoot::LocalMachine, registry.filePath(QStringLiteral("HKLM.reg")));
    Autostart::setFilePath(registry.filePath(QStringLiteral("Kelmora.desktop")));

    QTemporaryDir scratch;
    if (const QString problem = layOutScratchFolder(QDir(programDir), QDir(scratch.path())); !problem.isEmpty()) {
        err << "kelmora-guideshots: " << problem << '\n';
        return 1;
    }
    Session session;
    if (!session.start(scratch.filePath(QStringLiteral("Kelmora"))))
        return 1;
    TfrmMain *frmMain = session.mainWindow();
    frmMain->setWindowState(Qt::WindowNoState);
    frmMain->resize(1008, 730);
    settle(500);

    Shooter shooter(outDir);
    showUnit(*frmMain, "btnContentViet");
    shooter.take(frmMain, QStringLiteral("main-vietnamese"));
    showUnit(*frmMain, "btnContentPali");
    shooter.take(frmMain, QStringLiteral("main-pali"));
    showUnit(*frmMain, "btnContentPaliViet");
    shooter.take(frmMain, QStringLiteral("main-bilingual"));

    showUnit(*frmMain, "btnContentPali");
    frmMain->LookupWord(QStringLiteral("bhikkhu"));
    shooter.take(frmMain->windows().find(ModelessWindows::Dictionary), QStringLiteral("dictionary"));

    QWidget *search = frmMain->windows().showOrRestore(ModelessWindows::SearchSutas);
    if (search) {
        if (auto *text = search->findChild<QLineEdit *>(QStringLiteral("edSearchText")))
            text->setText(QStringLiteral("Verañjā"));
        if (auto *run = search->findChild<QAction *>(QStringLiteral("acSearch")))
            run->trigger();
    }
    shooter.take(search, QStringLiteral("search"));

    shooter.take(frmMain->windows().showOrRestore(ModelessWindows::FocusHighlight), QStringLiteral("marks"));

    showUnit(*frmMain, "btnContentViet");
    frmMain->ebContent->selectAll();
    settle(300);
    takeModal(shooter, QStringLiteral("mark-editor"),
              [&session, frmMain] { RunMarkCommand(frmMain->marksHost(), session.context()); });
    takeModal(shooter, QStringLiteral("options"), [&session, frmMain] {
        TfrmOptions options(*session.context().frmVinayaDM, session.context(), frmMain);
        options.exec();
    });
    // The marks page as a reader of a study group fills it in; closed unsaved.
    takeModal(shooter, QStringLiteral("options-marks"), [&session, frmMain] {
        TfrmOptions options(*session.context().frmVinayaDM, session.context(), frmMain);
        options.pcOptions->setCurrentWidget(options.tsMarks);
        options.tsMarks->rbServer->setChecked(true);
        options.tsMarks->edServer->setText(QStringLiteral("chua-an/3050:kelmora_marks"));
        options.tsMarks->edUser->setText(QStringLiteral("MINH"));
        options.tsMarks->edPassword->setText(QStringLiteral("mật khẩu"));
        options.exec();
    });
    return shooter.failed() ? 1 : 0;
}
