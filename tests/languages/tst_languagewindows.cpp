/*
 * Runs the program's real windows against a temporary program folder and a test registry, and
 * checks which texts they show in each interface language. The data modules are opened once and
 * shared through m_context by all tests, while init clears the language files, the stored number
 * and the state of the LanguageManager singleton before each one. A test puts .lng files in the
 * folder, opens the main window, which lists them, and changes the entry in its language list. The
 * switch has to reach the open windows, the registry and the tree columns.
 */
#include "PageAnswers.h"
#include "ModalCatcher.h"
#include "TestContext.h"
#include "TestProgramFolder.h"
#include "TestRegistry.h"
#include "about/AboutWindow.h"
#include "shared/Context.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "dictionary/DictionaryDM.h"
#include "dictionary/DictionaryWindow.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/FocusEdit.h"
#include "marks/FocusHighlight.h"
#include "search/SearchSutas.h"
#include "settings/LanguageController.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageManager.h"
#include "settings/OptionsDialog.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QWidgetAction>

namespace {

// Column numbers in the main window's tree. The tests expect one of the two to be hidden at a
// time: Pali under Vietnamese, Vietnamese under English.
constexpr int VietnameseTitleColumn = 3;
constexpr int PaliTitleColumn = 5;

QString englishFilePath()
{
    return TestProgramFolder::sourceDir() + "/resources/lang/English.lng";
}

} // namespace

// Every window of the program in the interface languages: the shipped English
// file, switching there and back, files that break, the stored number.
class TestLanguageWindows : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    // Member order matters: the folder has to exist before m_context is built from its path, and
    // since members are destroyed in reverse, the windows go before the data modules they use.
    TestProgramFolder m_folder;
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmVinayaDM> m_canon;
    std::unique_ptr<TfrmClientsDM> m_clients;
    std::unique_ptr<TfrmDictionaryDM> m_dictionary;
    std::unique_ptr<TfrmMain> m_main;
    // Destroyed before the main window they talk to.
    std::vector<std::unique_ptr<QWidget>> m_windows;

    // Pass false to look at the window between construction and show, as the start-up test does.
    // If a main window is already open, the new one is built before the assignment destroys the
    // old one.
    TfrmMain &openMain(bool show = true)
    {
        m_main = std::make_unique<TfrmMain>(m_context);
        if (show) {
            m_main->show();
            if (!QTest::qWaitForWindowExposed(m_main.get()))
                qWarning("the main window was not exposed");
        }
        return *m_main;
    }

    // m_windows owns the result, so tests must not delete it. The reference stays valid when the
    // vector grows, because the window itself lives on the heap.
    template<typename Window, typename... Args> Window &open(Args &&...args)
    {
        auto window = std::make_unique<Window>(std::forward<Args>(args)...);
        Window &created = *window;
        m_windows.push_back(std::move(window));
        return created;
    }

    // One of every window, over an open main window.
    QList<QWidget *> openEveryWindow()
    {
        TfrmMain &main = m_main ? *m_main : openMain();
        // Tests pick windows by position, so keep this order and start with an empty m_windows: 0
        // is the dictionary, 1 the search, 3 the marks browser, 4 the options.
        open<TfrmDictionary>(m_context, *m_dictionary);
        open<TfrmSearchSutas>(m_context, main.searchHost());
        open<TfrmFocusEdit>(*m_clients, m_folder.filePath("tmpfocus.html"));
        open<TfrmFocusHighlight>(main.marksHost(), *m_clients);
        open<TfrmOptions>(*m_canon, m_context);
        open<TfrmGioithieu>(m_context.gInterfaceLang);
        QList<QWidget *> windows{&main};
        for (const auto &window : m_windows)
            windows << window.get();
        return windows;
    }

    static LanguageController &controllerOf(QWidget *window)
    {
        LanguageController *controller = LanguageController::of(window);
        if (!controller)
            qFatal("%s has no language controller", qPrintable(window->objectName()));
        return *controller;
    }

    void installLanguage(const QString &name, const QByteArray &content)
    {
        QFile file(m_folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // QFile::copy refuses to overwrite, so an English.lng already in the folder has to be removed
    // first or the check fails.
    void installEnglish() { QVERIFY(QFile::copy(englishFilePath(), m_folder.filePath("English.lng"))); }

    // These helpers find objects by name and dereference the result at once, so they need an open
    // main window and unchanged object names.
    QComboBox &languageList() const { return *m_main->findChild<QComboBox *>("bcbLanguage"); }
    QTreeView &tree() const { return *m_main->findChild<QTreeView *>("tlTreeSutas"); }
    QString mainAction(const char *name) const { return m_main->findChild<QAction *>(name)->text(); }

    // A registry error becomes -999, a number no test expects, so it shows up as a failed
    // comparison and not as a stray exception.
    static qint32 storedInterfaceLang()
    {
        try {
            return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly)
                .readInteger(SettingName::InterfaceLang);
        } catch (const RegistryError &) {
            return -999;
        }
    }

    static LanguageFile english() { return LanguageFile::read(englishFilePath()); }

private slots:
    void initTestCase()
    {
        m_folder.buildCanon();
        m_folder.buildUser();
        m_folder.writeConnectionSettings();
        m_canon = std::make_unique<TfrmVinayaDM>(m_context);
        m_context.frmVinayaDM = m_canon.get();
        QVERIFY(m_canon->open(m_folder.path() + "Kelmora"));
        m_clients = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings::read(m_folder.path()));
        m_context.frmClientsDM = m_clients.get();
        m_dictionary = std::make_unique<TfrmDictionaryDM>(m_context, QStringLiteral("masterkey"));
        m_context.frmDictionaryDM = m_dictionary.get();
    }

    void init()
    {
        m_context.gInterfaceLang = InterfaceLanguage::Vietnamese;
        m_context.options.gDictionaryType = 0;
        m_canon->vOpenSutta = 3;
        m_canon->vLanguageSutta = 1;
        // The files go before the scan below, so the singleton forgets the languages of the
        // previous test; the other way round it would still list them.
        for (const QString &file : QDir(m_folder.path()).entryList({"*.lng"}, QDir::Files))
            QFile::remove(m_folder.filePath(file));
        QFile::remove(QDir(m_registry.path()).filePath("HKEY_CURRENT_USER.reg"));
        LanguageManager &languages = LanguageManager::instance();
        languages.scanForLanguages(m_folder.path());
        languages.setCurrentLanguageId(LanguageManager::Vietnamese);
    }

    void cleanup()
    {
        m_windows.clear();
        m_main.reset();
    }

    // Compares in both directions: a designed text without English fails, and so does a file key
    // that the window does not have.
    void englishFileCoversEveryDesignedText()
    {
        const LanguageFile file = english();
        QCOMPARE(file.langId, 1033);
        QStringList sections;
        for (QWidget *window : openEveryWindow()) {
            const LanguageController &controller = controllerOf(window);
            sections << controller.section();
            QVERIFY2(controller.unreachableTexts().isEmpty(), qPrintable(controller.unreachableTexts().join('\n')));
            const QMap<QString, QString> designed = controller.designedTexts();
            QVERIFY(!designed.isEmpty());
            const QMap<QString, QString> translated = file.sections.value(controller.section());
            QStringList missing, unknown;
            for (auto text = designed.cbegin(); text != designed.cend(); ++text) {
                // value gives an empty string for an absent key, so a missing and a blank
                // translation are caught alike.
                if (translated.value(text.key()).trimmed().isEmpty())
                    missing << text.key() + '=' + text.value();
            }
            for (const QString &key : translated.keys()) {
                if (!designed.contains(key))
                    unknown << key;
            }
            QVERIFY2(missing.isEmpty(), qPrintable("[" + controller.section() + "] no English for:\n" + missing.join('\n')));
            QVERIFY2(unknown.isEmpty(), qPrintable("[" + controller.section() + "] no such text:\n" + unknown.join('\n')));
        }
        // Sorted because the windows come in opening order. The comparison finds a section without
        // a window as well as a window without a section.
        QStringList fileSections = file.sections.keys();
        fileSections.sort();
        sections.sort();
        QCOMPARE(fileSections, sections);
    }

    void switchingToEnglishAndBackRestoresEveryDesignedText()
    {
        // init scanned a folder without language files, so English can only be listed because
        // opening the main window looks at the folder again. The file must therefore be in place
        // first.
        installEnglish();
        TfrmMain &main = openMain();
        const QList<QWidget *> windows = openEveryWindow();
        QWidgetAction *item = main.findChild<QWidgetAction *>("bcbLanguageItem");
        QVERIFY(main.findChild<QMenu *>("bsiLanguages")->actions().contains(item));
        QCOMPARE(languageList().width(), 150);
        QCOMPARE(languageList().count(), 2);
        QCOMPARE(languageList().itemText(0), QStringLiteral("Tiếng Việt"));
        QCOMPARE(languageList().itemText(1), QStringLiteral("English"));
        QCOMPARE(languageList().currentIndex(), 0);
        // An open marks browser sets its captions composed in code at the switch.
        QWidget *marks = m_windows.at(3).get();
        marks->show();
        // Delivers posted events before reading, so a caption refreshed through the event queue is
        // already up to date.
        const auto marksTitleCaption = [marks] {
            QCoreApplication::sendPostedEvents();
            return marks->findChild<QLabel *>("lbTitle")->text();
        };
        QCOMPARE(marksTitleCaption(), QStringLiteral("Tiêu đề"));

        languageList().setCurrentIndex(1);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 1);
        QCOMPARE(marksTitleCaption(), QStringLiteral("Title"));
        QCOMPARE(storedInterfaceLang(), 1);
        QVERIFY(tree().isColumnHidden(VietnameseTitleColumn));
        QVERIFY(!tree().isColumnHidden(PaliTitleColumn));
        const LanguageFile file = english();
        for (QWidget *window : windows) {
            const LanguageController &controller = controllerOf(window);
            const QMap<QString, QString> shown = controller.currentTexts();
            for (auto text = shown.cbegin(); text != shown.cend(); ++text)
                QCOMPARE(text.value(), *file.find(controller.section(), text.key()));
        }
        QCOMPARE(mainAction("acExit"), QStringLiteral("Exit"));
        QCOMPARE(m_windows.at(4)->findChild<QTabWidget *>("pcOptions")->tabText(0), QStringLiteral("  Display  "));
        auto *search = m_windows.at(1)->findChild<QTableView *>("gtvSutas");
        QCOMPARE(search->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Passage with the words"));

        languageList().setCurrentIndex(0);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 0);
        QCOMPARE(storedInterfaceLang(), 0);
        QVERIFY(!tree().isColumnHidden(VietnameseTitleColumn));
        QVERIFY(tree().isColumnHidden(PaliTitleColumn));
        // Comparing whole maps shows that no English is left, not even in a text the other checks
        // do not name.
        for (QWidget *window : windows)
            QCOMPARE(controllerOf(window).currentTexts(), controllerOf(window).designedTexts());
        QCOMPARE(mainAction("acExit"), QStringLiteral("Thoát"));
        QCOMPARE(marksTitleCaption(), QStringLiteral("Tiêu đề"));
    }

    // No switch happens while these two windows exist, so they must take up the current language
    // when they are built.
    void windowCreatedAfterTheSwitchComesUpInEnglish()
    {
        installEnglish();
        openMain();
        languageList().setCurrentIndex(1);

        auto &dictionary = open<TfrmDictionary>(m_context, *m_dictionary);
        QCOMPARE(dictionary.windowTitle(), QStringLiteral("Dictionary"));
        auto &about = open<TfrmGioithieu>(m_context.gInterfaceLang);
        QCOMPARE(about.lbProjectNews->text(), QStringLiteral("More information..."));
        QVERIFY(PageAnswers::waitForDocument(*about.wbAbout));
        const QString page = PageAnswers::evaluate(*about.wbAbout, "document.body.innerText").toString();
        QVERIFY2(page.contains("Bhikkhu Indacanda") && page.contains("dictionaries"), qPrintable(page));
    }

    void damagedFileIsReportedOnceAndVietnameseStays()
    {
        installLanguage("English.lng", "LANGID=1033\n[frmMain]\nacExit.text=Exit\nthis line is broken\n");
        openMain();
        // The damaged file is still listed, because listing needs only its identifier.
        QCOMPARE(languageList().count(), 2);
        // init removed the registry file, so 0 instead of -999 means that opening the main window
        // stored the number.
        QCOMPARE(storedInterfaceLang(), 0);
        {
            // Has to exist before the switch, so that it is ready when the modal report appears.
            ModalCatcher report;
            languageList().setCurrentIndex(1);
            QTRY_COMPARE(report.texts().size(), 1);
            QVERIFY2(report.texts().first().contains("dòng 4"), qPrintable(report.texts().first()));
        }
        QCOMPARE(languageList().currentIndex(), 0);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 0);
        QCOMPARE(storedInterfaceLang(), 0);
        QCOMPARE(mainAction("acExit"), QStringLiteral("Thoát"));
        QCOMPARE(LanguageManager::instance().currentLanguageId(), LanguageManager::Vietnamese);
    }

    // The reader chose English; at the next start its file cannot be read:
    // Vietnamese for this run, the reader told once in English, the choice
    // kept and used again once the file is mended.
    void storedChoiceSurvivesADamagedFile_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QByteArray bytes;
        QFile english(englishFilePath());
        QVERIFY(english.open(QIODevice::ReadOnly));
        bytes = english.readAll();
        // The byte FF occurs nowhere in valid UTF-8, so the text cannot be decoded. Twelve bytes
        // are exchanged from offset 40 and the length stays the same.
        QTest::newRow("12 bad bytes") << bytes.replace(40, 12, QByteArray(12, '\xFF'));
        QTest::newRow("a broken line") << QByteArray("LANGID=1033\n[frmMain]\nacExit.text=Exit\nthis line is broken\n");
    }
    void storedChoiceSurvivesADamagedFile()
    {
        QFETCH(QByteArray, damaged);
        installLanguage("English.lng", damaged);
        // Sets up what a start after an earlier choice of English finds: the number in the
        // registry and the same language in the context.
        WriteInterfaceLang(InterfaceLanguage::English);
        m_context.gInterfaceLang = InterfaceLanguage::English;
        // allWidgets lists hidden widgets too, so the count falls to 0 only when the closed box
        // has really been destroyed.
        const auto notices = [] {
            QList<QMessageBox *> found;
            for (QWidget *window : QApplication::allWidgets()) {
                if (auto *box = qobject_cast<QMessageBox *>(window); box && box->objectName() == "msgChoiceKept")
                    found << box;
            }
            return found;
        };
        openMain(false);
        m_main->show();
        QTRY_COMPARE(notices().size(), 1);
        QVERIFY2(notices().first()->text().startsWith("The language file of the interface language you chose"),
                 qPrintable(notices().first()->text()));
        notices().first()->close();
        QTRY_COMPARE(notices().size(), 0);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 0);
        QCOMPARE(mainAction("acExit"), QStringLiteral("Thoát"));
        // The run uses Vietnamese (0) while the registry keeps English (1); storing the language
        // in use would lose the reader's choice.
        QCOMPARE(storedInterfaceLang(), 1);

        QFile::remove(m_folder.filePath("English.lng"));
        installEnglish();
        // Plays the next start: the language comes from the registry number, not from what the
        // former run left in the context.
        m_context.gInterfaceLang = InterfaceLanguageAt(storedInterfaceLang());
        openMain(false);
        m_main->show();
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 1);
        QCOMPARE(mainAction("acExit"), QStringLiteral("Exit"));
        QCOMPARE(notices().size(), 0);
    }

    void thirdLanguageTranslatesDesignedTextsAndComposesEnglish()
    {
        installEnglish();
        // The identifier replaces %1, so one text serves two files. The SQL and CaptionOptions
        // keys are of the kind LanguageController::isIgnored rejects, and acOption has no entry,
        // which the fallback check below uses.
        const QByteArray third = "LANGID=%1\n"
                                 "[frmMain]\n"
                                 "acExit.text=Beenden\n"
                                 "qryTreeSutas.SQL=delete from VINAYA_TREE\n"
                                 "[frmOptions]\n"
                                 "frmOptions.windowTitle=Optionen\n"
                                 "tsFormat.tabText=Anzeige\n"
                                 "lciFontName.text=Schrift\n"
                                 "lciFontName.CaptionOptions.Text=Schrift\n"
                                 "cbStartWin.text=Mit Windows starten\n"
                                 "cbStartWin.CaptionOptions.Text=Mit Windows starten\n"
                                 "[frmFocusEdit]\n"
                                 "lbName.CaptionOptions.Text=Titel\n"
                                 "lbName.text=Titel\n";
        // Whichever the folder lists second is the third language.
        installLanguage("German.lng", QByteArray(third).replace("%1", "1031"));
        // With the same texts in both, the results below do not depend on which of the two files
        // the folder lists first.
        installLanguage("French.lng", QByteArray(third).replace("%1", "1036"));
        openMain();
        QCOMPARE(languageList().count(), 4);
        languageList().setCurrentIndex(2);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), 2);
        QCOMPARE(storedInterfaceLang(), 2);
        QCOMPARE(mainAction("acExit"), QStringLiteral("Beenden"));
        // A designed text missing from the third file keeps its Vietnamese wording and does not
        // fall back to English.
        QCOMPARE(mainAction("acOption"), QStringLiteral("Tùy chọn  "));

        auto &options = open<TfrmOptions>(*m_canon, m_context);
        options.show();
        QCOMPARE(options.windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(options.pcOptions->tabText(0), QStringLiteral("Anzeige"));
        // The file's layout captions are ignored; the composed texts are English.
        QCOMPARE(options.lciFontName->text(), QStringLiteral("Font name"));
        QCOMPARE(options.cbStartWin->text(), QStringLiteral("Start with Windows"));
        auto &editor = open<TfrmFocusEdit>(*m_clients, m_folder.filePath("tmpfocus.html"));
        editor.show();
        QCOMPARE(editor.findChild<QLabel *>("lbName")->text(), QStringLiteral("Title"));

        // Answers No, so the quit is declined once the question has been caught.
        ModalCatcher answer(QMessageBox::No);
        m_main->findChild<QAction *>("acExit")->trigger();
        QCOMPARE(answer.texts(), QStringList{QStringLiteral("Are you sure you wish to quit Kelmora?")});
    }

    void storedNumberAtStartUp_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("exit");
        QTest::newRow("Vietnamese") << 0 << 0 << "Thoát";
        QTest::newRow("English") << 1 << 1 << "Exit";
        QTest::newRow("beyond the two") << 2 << 0 << "Thoát";
    }

    void storedNumberAtStartUp()
    {
        QFETCH(int, stored);
        QFETCH(int, selected);
        QFETCH(QString, exit);
        installEnglish();
        m_context.gInterfaceLang = InterfaceLanguageAt(stored);
        openMain(false);
        // Before the window is shown, a number beyond the list leaves it without a selection: 2
        // gives -1, while 0 and 1 are selected as stored.
        QCOMPARE(languageList().currentIndex(), stored <= 1 ? stored : -1);
        m_main->show();
        QCOMPARE(languageList().currentIndex(), selected);
        QCOMPARE(EntryOf(m_context.gInterfaceLang), selected);
        // Showing settles the number: 2 becomes 0 in the list, the context and the registry,
        // unlike a damaged file, where the stored choice is kept.
        QCOMPARE(storedInterfaceLang(), selected);
        QCOMPARE(mainAction("acExit"), exit);
        QCOMPARE(tree().isColumnHidden(PaliTitleColumn), selected == 0);
    }
};

int main(int argc, char **argv)
{
    // Runs before the QApplication is created; the stock QTEST_MAIN macro leaves no place for such
    // a call.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    // Declared after app, so its remaining members are destroyed while the application still
    // exists, as Qt requires for widgets.
    TestLanguageWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_languagewindows.moc"
