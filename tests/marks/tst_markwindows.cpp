/*
 * Drives the mark editor and the marks browser through a main window showing pages of a canon,
 * then checks what reached the user database, the page and the controls. One canon module serves
 * the whole run, while the clients module, the main window and the tests' own database connection
 * are built anew for each test over emptied mark tables. Rows put in through that connection must
 * be committed before the browser is opened, because the program reads through a connection of its
 * own. A page answers later than it is asked, so the helpers wait for its document first, and a
 * later answer serves as proof that an earlier command has finished.
 */
#include "FileSizeLimit.h"
#include "PageAnswers.h"
#include "MarksFixture.h"
#include "ModalCatcher.h"
#include "TestContext.h"
#include "TestRegistry.h"
#include "shared/Context.h"
#include "canon/ConnectionSettings.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "main/MainWindow.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusEdit.h"
#include "marks/MarkFields.h"
#include "marks/MarkCommands.h"
#include "marks/FocusHighlight.h"
#include "marks/MarkLayout.h"
#include "marks/MarksBackups.h"
#include "marks/MarksFile.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <tuple>

using data::DataSetState;

namespace {

// Every address a page asks for, its own included.
class RequestLog : public QWebEngineUrlRequestInterceptor
{
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    // Only records: the request is neither blocked nor redirected, so the page behaves as it would
    // without the log.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override { urls << info.requestUrl().toString(); }
    QStringList urls;
};

} // namespace

// The mark editor and the marks browser over a main window on a small canon.
class TestMarkWindows : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    // Declared before m_context, which is initialised from its path. Members are destroyed in
    // reverse order, so the database connection, the windows and the modules below are gone before
    // the context and the folder they use.
    TestProgramFolder m_folder;
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmVinayaDM> m_canon;
    std::unique_ptr<TfrmClientsDM> m_clients;
    std::unique_ptr<TfrmMain> m_main;
    // The tests' own connection, apart from the one in m_clients. It plays another program using
    // the same database: its rows count for the browser only once committed.
    std::unique_ptr<UserDb> m_db;

    // Evaluates a script in the reading pane once its document is there. A script that yields
    // nothing gives an invalid QVariant, which the callers' toString() and toInt() turn into an
    // empty string or 0.
    QVariant inPane(const QString &script)
    {
        PageAnswers::waitForDocument(*m_main->ebContent);
        return PageAnswers::evaluate(*m_main->ebContent, script);
    }

    // Leaves the pane on the unit with its whole first paragraph selected, which is why a mark
    // made afterwards has paragraph number 1. A failed check in here ends only this helper: the
    // test is recorded as failed, but its remaining lines still run.
    void showUnitWithSelection(int unit)
    {
        QVERIFY(m_main->LocateVinaya(unit));
        // Asks for a paragraph as well as a document, because selectNodeContents() throws on null
        // and the script below would then select nothing.
        QTRY_VERIFY(PageAnswers::waitForDocument(*m_main->ebContent)
                    && !inPane("document.querySelector('p') ? 'y' : ''").toString().isEmpty());
        // Old ranges are removed first, since Chromium ignores addRange() while a selection
        // exists.
        inPane("(function () { var r = document.createRange(); r.selectNodeContents(document.querySelector('p'));"
               " var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return true; })()");
        // The mark command works on the pane's selection, so this returns only once the selection
        // is reported.
        QTRY_VERIFY(!PageAnswers::selection(*m_main->ebContent, false).isEmpty());
    }

    // Runs the mark command; `inEditor` closes the editor somehow.
    void runMarkCommand(const std::function<void(TfrmFocusEdit &)> &inEditor, const QString &folder = QString())
    {
        // Only a null folder means the test folder; an empty string that is not null would be
        // passed on as it stands. A caller giving a folder ends it with a slash.
        acFocusHighlightExecute(m_main->marksHost(), *m_clients, *m_canon->trVinaya,
                                folder.isNull() ? m_folder.path() : folder);
        // The command goes on once the pane has answered; answers come in
        // order, so the same question asked after it means the command has
        // run its course, and the editor is open if it opens at all.
        PageAnswers::highlighter(*m_main->ebContent).selectionParagraph();
        // When the command stopped with an error, or another window is modal, the cast gives null
        // and the callback is skipped without failing. A test that depends on the editor must
        // therefore check something that the callback did.
        if (auto *editor = qobject_cast<TfrmFocusEdit *>(QApplication::activeModalWidget()))
            inEditor(*editor);
    }

    // Typing with letters beyond ASCII, as an input method delivers them.
    static void type(QWidget *control, const QString &text)
    {
        // Sends one press and release per UTF-16 unit, with an unknown key so that only the text
        // counts. A character outside the basic plane would be split into two events. The events
        // go straight to the control and are handled before sendEvent() returns, so neither focus
        // nor waiting is needed.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control, &release);
        }
    }

    // Counts spans, not passages: a passage running over bold text or a paragraph break can take
    // several spans. Where such passages occur, the tests ask the highlighter for its hit count
    // instead.
    int highlightsInPane()
    {
        return inPane("Array.from(document.querySelectorAll('span')).filter(function (s) {"
                      " return s.style.backgroundColor === 'yellow'; }).length").toInt();
    }

    // The reading pane's button of a layout; none for English.
    QAbstractButton *layoutButton(int layout)
    {
        // The layout codes used here are 0 for Pali, 1 for Vietnamese, 2 for English and 10 for
        // bilingual. Code 2 falls through to the bilingual name as well, but the next line returns
        // null for it before the name is used.
        const char *name = layout == 0 ? "btnContentPali" : layout == 1 ? "btnContentViet" : "btnContentPaliViet";
        return layout == 2 ? nullptr : m_main->findChild<QAbstractButton *>(name);
    }

    // The caller owns the browser. Held in a local variable, it is destroyed at the end of the
    // test, before cleanup() takes away the main window and the clients module it refers to.
    std::unique_ptr<TfrmFocusHighlight> openBrowser()
    {
        auto browser = std::make_unique<TfrmFocusHighlight>(m_main->marksHost(), *m_clients);
        browser->show();
        return browser;
    }

private slots:
    void initTestCase()
    {
        // The folder has to hold its files before the canon module is made and opened from it.
        PrepareMarksFolder(m_folder);
        m_canon = std::make_unique<TfrmVinayaDM>(m_context);
        // The context keeps a plain pointer; ownership stays with m_canon, which lives until the
        // test object is destroyed.
        m_context.frmVinayaDM = m_canon.get();
        QVERIFY(m_canon->open(m_folder.path() + "Kelmora"));
        m_canon->vLanguageSutta = 1;
    }

    void init()
    {
        // Both languages are set again for each test, because some tests switch the interface
        // language or the reading layout and the context and canon module outlive them.
        m_context.gInterfaceLang = InterfaceLanguage::Vietnamese;
        m_canon->vLanguageSutta = CodeOf(ContentLanguage::Vietnamese);
        {
            // The block closes this connection before the clients module opens its own. Only rows
            // are deleted: the id generator is not set back here, so a later test that needs the
            // next id has to ask for it.
            UserDb clean(m_folder);
            clean.exec("delete from SUTTA_TEXT_FOCUS");
            clean.exec("delete from SUTTA_LIST");
            clean.commit();
        }
        m_clients = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings::read(m_folder.path()));
        // The pointer goes into the context before the main window is built from that context.
        m_context.frmClientsDM = m_clients.get();
        QVERIFY(m_clients->vIsOKClients);
        m_main = std::make_unique<TfrmMain>(m_context);
        // Reads the flag at each call instead of copying it, so a test can turn it off later. It
        // reaches through m_clients, which therefore has to outlive the main window.
        m_main->isClientsReady = [this] { return m_clients->vIsOKClients; };
        m_main->show();
        m_db = std::make_unique<UserDb>(m_folder);
    }

    // Takes things down against the order of init(): the main window goes while the clients module
    // its callback asks is still there, and the context's pointer is cleared before the module it
    // points to is freed. Resetting m_db is harmless when a test has already done so.
    void cleanup()
    {
        m_db.reset();
        m_main.reset();
        m_context.frmClientsDM = nullptr;
        m_clients.reset();
    }

    // Follows one passage the whole way: selected in the pane, written to the passage file, shown
    // in the editor, posted by OK and read back through the second connection.
    void okStoresTheSelectedPassage()
    {
        showUnitWithSelection(1201);
        QString shownTitle;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            QTRY_VERIFY(editor.isVisible());
            // Taken before anything is typed, so this is the title the command itself proposed.
            shownTitle = editor.edNameFocus->text();
            type(editor.edKeyWord, "giới");
            editor.acOK->trigger();
        });
        const QByteArray file = FocusDocument::ReadFile(m_folder.filePath("tmpfocus.html"));
        // The three leading bytes are U+FEFF in UTF-8. The same character turns up at the front of
        // the proposed title below.
        QVERIFY(file.startsWith("\xEF\xBB\xBF<HTML>\r\n<head>\r\n"));
        QVERIFY(file.contains("Bài học về giới thứ nhất."));
        QCOMPARE(shownTitle, QChar(0xFEFF) + QStringLiteral("Bài học về giới thứ nhất."));

        const auto rows = m_db->rows("select ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT, KEYWORD_FOC, "
                                     "DESC_FOC from SUTTA_TEXT_FOCUS");
        QCOMPARE(rows.size(), 1);
        const auto &mark = rows.first();
        QCOMPARE(mark.at(0).toInt(), 1);
        // Stored and read back with its leading U+FEFF.
        QCOMPARE(mark.at(1).toString(), shownTitle);
        // Compared in bytes because U+FEFF is invisible when printed: if it were lost on the way
        // to the database, the length would be 3 bytes short.
        QCOMPARE(m_db->scalar("select octet_length(NAME_FOC) from SUTTA_TEXT_FOCUS").toInt(), shownTitle.toUtf8().size());
        // The stored passage is the file byte for byte, its leading three bytes and line ends
        // included.
        QCOMPARE(mark.at(2).toByteArray(), file);
        // The test never touches the priority, so 2 is what a new mark gets by itself.
        QCOMPARE(mark.at(3).toInt(), 2);
        QCOMPARE(mark.at(4).toInt(), 6);
        QCOMPARE(mark.at(5).toInt(), 1201);
        QCOMPARE(mark.at(6).toString(), QStringLiteral("giới"));
        // A description left alone is stored as null, not as an empty string.
        QVERIFY(mark.at(7).isNull());
        // init() emptied this table and the test adds no unit, so the program itself has filled in
        // all 205 since.
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_LIST where NIK_SUT = 6").toInt(), 205);
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
        // Where it was made: the layout shown and the paragraph selected, its identity and time.
        const auto made = m_db->rows("select LANG_FOC, PARA_FOC, UID_FOC, CREATED_FOC, DATETIME_FOC "
                                     "from SUTTA_TEXT_FOCUS").first();
        QCOMPARE(made.at(0).toInt(), m_canon->vLanguageSutta);
        // Paragraphs count from 1, and the helper selected the first.
        QCOMPARE(made.at(1).toInt(), 1);
        QVERIFY(!QUuid::fromString(made.at(2).toString()).isNull());
        // A new mark has not been changed yet, so both times must be the same moment.
        QCOMPARE(made.at(3).toDateTime(), made.at(4).toDateTime());
    }

    void closingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<int>("how"); // 0 Cancel, 1 close box, 2 Esc then Cancel
        QTest::newRow("Cancel") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Esc does not close") << 2;
    }
    // Each way out starts with a typed letter, so there is a pending insert with an edit in it to
    // throw away.
    void closingWithoutOkWritesNothing()
    {
        QFETCH(int, how);
        showUnitWithSelection(1101);
        bool openAfterEsc = false;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            type(editor.edNameFocus, "x");
            if (how == 1) {
                editor.close();
                // Leaves at once, so that Cancel is not triggered on an editor already closed.
                return;
            }
            if (how == 2) {
                QTest::keyClick(editor.edNameFocus, Qt::Key_Escape);
                // Return in the title box must not act as OK either; the visibility is read only
                // after both keys.
                QTest::keyClick(editor.edNameFocus, Qt::Key_Return);
                openAfterEsc = editor.isVisible();
            }
            editor.acCancel->trigger();
        });
        // The flag is set only in the Esc case, so the other two cases expect it to be still
        // false.
        QCOMPARE(openAfterEsc, how == 2);
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS").toInt(), 0);
        // Back in Browse with no rows: the inserted record is gone from the dataset as well as
        // absent from the database.
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
        QCOMPARE(m_clients->qryFocus->rowCount(), 0);
    }

    // Forces a clash of ids to make the first OK fail, then lets the second succeed from the same
    // open editor without anything being typed again.
    void failedPostKeepsTheEditorAndItsText()
    {
        showUnitWithSelection(1101);
        // Another program is writing, not yet committed, the mark with the id this one takes next.
        UserDb other(m_folder);
        // A step of 0 reads the generator without moving it. If it stands at 4, for example, this
        // gives 5, the id the editor's record will be given. RDB$DATABASE has one row, so the
        // query gives one value.
        const int next = other.scalar("select gen_id(GEN_SUTTA_TEXT_FOCUS, 0) + 1 from RDB$DATABASE").toInt();
        other.insertMark(next, 6, 1101, "khác");
        // Set up before the command, so that it is there when the error message appears inside the
        // callback.
        ModalCatcher errors;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            type(editor.mmDesc, "ghi chú dài");
            editor.acOK->trigger();
            QTRY_COMPARE(errors.texts().size(), 1);
            QVERIFY(editor.isVisible());
            QCOMPARE(editor.mmDesc->toPlainText(), QStringLiteral("ghi chú dài"));
            // With the commit the clashing id is taken for good, so the second OK can succeed only
            // under a new one. That is why two marks are expected below.
            other.commit();
            editor.acOK->trigger();
        });
        QCOMPARE(m_db->ids().size(), 2);
        // Unlike <>, "is distinct from" also keeps a row whose title is null, so the new mark is
        // found whatever its title holds.
        QCOMPARE(m_db->scalar("select DESC_FOC from SUTTA_TEXT_FOCUS where NAME_FOC is distinct from 'khác'").toString(),
                 QStringLiteral("ghi chú dài"));
    }

    void editsKeepToTheColumnWidths()
    {
        showUnitWithSelection(1101);
        runMarkCommand([&](TfrmFocusEdit &editor) {
            QCOMPARE(editor.edNameFocus->maxLength(), 127);
            QCOMPARE(editor.edKeyWord->maxLength(), 127);
            editor.mmDesc->setFocus();
            auto *counter = editor.findChild<QLabel *>(QStringLiteral("mmDescLength"));
            QVERIFY(counter);
            QCOMPARE(counter->text(), QStringLiteral("0 / 2047"));
            // Goes in as one piece, as pasted text would, instead of by key presses. Of the 3000
            // letters 2047 are kept and 953 refused.
            editor.mmDesc->insertPlainText(QString(3000, QLatin1Char('a')));
            QCOMPARE(editor.mmDesc->toPlainText().size(), 2047);
            // Not a silent cut: the counter says the rest was not taken.
            QCOMPARE(counter->text(), MarkFields::LengthCounterText(2047, 2047, InterfaceLanguage::Vietnamese));
            QVERIFY(counter->text().contains(QStringLiteral("không được nhận")));
            // The dataset's field already holds the shortened text before OK, so posting has
            // nothing left to cut.
            QCOMPARE(m_clients->qryFocus->value("DESC_FOC").toString().size(), 2047);
            editor.acOK->trigger();
        });
        QCOMPARE(m_db->scalar("select char_length(DESC_FOC) from SUTTA_TEXT_FOCUS").toInt(), 2047);
    }

    void unwritablePassageFileStopsBeforeInserting_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("said");
        QTest::newRow("a folder in the way") << false << "Không ghi được tệp ";
        // The passage is larger than the disk lets the file grow.
        QTest::newRow("no room on the disk") << true << "Không ghi được tệp ";
    }
    // The passage file is written before the editor opens and before a record is inserted, so
    // failing to write it must leave no editor, no pending insert and no row.
    void unwritablePassageFileStopsBeforeInserting()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, said);
        showUnitWithSelection(1101);
        ModalCatcher errors;
        bool editorShown = false;
        QTemporaryDir folder;
        // A folder where the passage file should be: nobody, not even root, can write it.
        if (!diskFull)
            QVERIFY(QDir(folder.path()).mkdir(FocusDocument::FileName));
        // Optional, so that the limit can begin just before the command and be lifted right after
        // it; the checks that follow then run without it.
        std::optional<FileSizeLimit> full;
        if (diskFull)
            full.emplace(64);
        runMarkCommand([&](TfrmFocusEdit &editor) {
            editorShown = true;
            // Not expected to run. Should the editor open after all, closing it lets the test go
            // on to fail on editorShown instead of leaving a modal window behind.
            editor.acCancel->trigger();
        }, folder.path() + QLatin1Char('/'));
        full.reset();
        QTRY_COMPARE(errors.texts().size(), 1);
        // Only the beginning is compared, since the rest of the message depends on the temporary
        // folder.
        QVERIFY2(errors.texts().first().startsWith(said), qPrintable(errors.texts().first()));
        QVERIFY(!editorShown);
        // A dataset that was never opened is as good as one in Browse: neither has an insert
        // waiting.
        QVERIFY(!m_clients->qryFocus->isActive() || m_clients->qryFocus->state() == DataSetState::Browse);
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS").toInt(), 0);
        // Nothing half written is left where the passage goes.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
    }

    void browserListsAndSearchesTitlesAndKeywords_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("no search") << "" << QStringList{"Giới ABC", "Khác", "Thứ ba"};
        // A search of blanks alone counts as no search and lists everything in the collection.
        QTest::newRow("blanks only") << "   " << QStringList{"Giới ABC", "Khác", "Thứ ba"};
        // "abc" finds "Giới ABC" by its title and "Khác" by its keyword "từ aBc", both regardless
        // of case. "Thứ ba" has it only in the description and stays out.
        QTest::newRow("lower-case ASCII") << "abc" << QStringList{"Giới ABC", "Khác"};
        QTest::newRow("nothing found") << "zzz" << QStringList{};
    }
    void browserListsAndSearchesTitlesAndKeywords()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, titles);
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertUnit(6, 1201, "Điều thứ nhất");
        // The same unit number in another collection, under another name. The name shown for a
        // mark has to be looked up by collection and unit together, or this one could appear.
        m_db->insertUnit(1, 1101, "Kinh khác");
        m_db->insertMark(1, 6, 1101, "Giới ABC");
        m_db->insertMark(2, 6, 1201, "Khác", "từ aBc");
        m_db->insertMark(3, 6, 1101, "Thứ ba");
        // Matches by title and by keyword but belongs to collection 1, so it must be missing from
        // every result, the unfiltered one included.
        m_db->insertMark(4, 1, 1101, "abc of another collection", "abc");
        m_db->exec("update SUTTA_TEXT_FOCUS set DESC_FOC = 'abc' where ID_FOC = 3");
        m_db->commit();
        auto browser = openBrowser();
        browser->edSearch->setText(search);
        // setText() sends no key event. End supplies one without changing the text, so the box
        // takes up the search.
        QTest::keyClick(browser->edSearch, Qt::Key_End);
        QStringList listed;
        const data::DataSet &marks = *m_clients->qryFocus;
        // Reads by row number and leaves the current row where it is, because the unit name
        // checked below belongs to that row.
        for (int row = 0; row < marks.rowCount(); ++row)
            listed << marks.value(row, marks.fieldIndex("NAME_FOC")).toString();
        // The list's own order is not what is tested here, so the titles are sorted to match the
        // expected lists.
        listed.sort();
        QCOMPARE(listed, titles);
        QCOMPARE(browser->gtvFocus->model()->rowCount(), titles.size());
        // Which mark is current depends on the list's order, so the expected name is chosen by the
        // current mark's unit; an empty list shows no name.
        QCOMPARE(browser->edSuttaName->text(),
                 titles.isEmpty() ? QString() : marks.value("NIC_SUT").toInt() == 1101 ? "(Tạng Luật - Chương Verañja)"
                                                                                    : "(Tạng Luật - Điều thứ nhất)");
        QCOMPARE(browser->acDelete->isEnabled(), !titles.isEmpty());
    }

    // Keys pressed in the search box move through the list while the box keeps the keyboard. With
    // two marks the rows are 0 and 1, so the second Down finds itself at the end and stays there.
    void searchBoxKeys()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->insertMark(2, 6, 1101, "hai");
        m_db->commit();
        auto browser = openBrowser();
        const data::DataSet &marks = *m_clients->qryFocus;
        QCOMPARE(marks.currentRow(), 0);
        QTest::keyClick(browser->edSearch, Qt::Key_Down);
        QCOMPARE(marks.currentRow(), 1);
        QTest::keyClick(browser->edSearch, Qt::Key_Down);
        QCOMPARE(marks.currentRow(), 1);
        QTest::keyClick(browser->edSearch, Qt::Key_Return);
        QCOMPARE(marks.currentRow(), 1);
        QTest::keyClick(browser->edSearch, Qt::Key_Up);
        QCOMPARE(marks.currentRow(), 0);
        // The list view's own current row has to follow the dataset's.
        QCOMPARE(browser->gtvFocus->currentIndex().row(), 0);
    }

    // Takes one unsaved edit through each way of leaving it: moving to another row stores it,
    // while reloading the list or closing the browser drops it.
    void pendingEditsStoredOnMoveDroppedOnReload()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->insertMark(2, 6, 1101, "hai");
        m_db->commit();
        auto browser = openBrowser();
        // The letters are added at the end of the title, and the first of them puts the dataset
        // into Edit, which in turn enables Post and Cancel.
        type(browser->edTitleFocus, " sửa");
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Edit);
        QVERIFY(browser->acPost->isEnabled() && browser->acCancel->isEnabled());
        QTest::keyClick(browser->edSearch, Qt::Key_Down);
        // The ids are unchanged, so the move updated the record and did not insert a second one.
        QCOMPARE(m_db->ids(), (QList<int>{1, 2}));
        QCOMPARE(m_db->scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 1").toString(),
                 QStringLiteral("một sửa"));

        // Goes to the mark by id, so the checks below do not depend on which row it has.
        QVERIFY(m_clients->qryFocus->locate("ID_FOC", 2));
        type(browser->edKeyWord, "bỏ");
        // A blank changes the search text and so reloads the list, but as a search it still finds
        // everything. The unsaved keyword is lost by the reload, not because its mark was filtered
        // out.
        type(browser->edSearch, " ");
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
        QVERIFY(m_db->scalar("select KEYWORD_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").isNull());

        type(browser->mmDesc, "đóng");
        // Closing also closes the dataset, and the typed description goes with it.
        browser->close();
        QVERIFY(!m_clients->qryFocus->isActive());
        QVERIFY(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS where DESC_FOC is not null").toInt() == 0);
    }

    // The question waits for nothing: the browser goes on, and the answer decides.
    void deleteIsAskedOverTheBrowser_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no keeps the list") << false;
        QTest::newRow("yes deletes the mark") << true;
    }
    void deleteIsAskedOverTheBrowser()
    {
        QFETCH(bool, yes);
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->commit();
        auto browser = openBrowser();
        // Set up before Delete is triggered, so that the question is answered as soon as it
        // appears.
        ModalCatcher answer(yes ? QMessageBox::Yes : QMessageBox::No);
        browser->acDelete->trigger();
        QTRY_COMPARE(answer.texts(), QStringList{"Đồng ý xóa dữ liệu đang chọn?"});
        // The deletion comes with the answer and not with the trigger, so the row count is waited
        // for.
        QTRY_COMPARE(m_clients->qryFocus->rowCount(), yes ? 0 : 1);
        QCOMPARE(m_db->ids(), yes ? QList<int>() : QList<int>{1});
    }

    // A browser closed and freed while its question is open takes the question with it.
    void deleteQuestionGoesWithTheBrowser()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->commit();
        auto browser = openBrowser();
        browser->acDelete->trigger();
        QTRY_VERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
        // A QPointer becomes null when its object is destroyed, so it can be asked after the
        // browser is gone. No ModalCatcher is used here, because it would answer the question that
        // has to stay open.
        QPointer<QMessageBox> question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        browser.reset();
        QVERIFY(question.isNull());
        QCOMPARE(m_db->ids(), QList<int>{1});
    }

    void toggleLeadsTheMainWindowToTheMark()
    {
        m_db->insertUnit(6, 1201, "Điều thứ nhất");
        // This unit is in the list of units but not in the main window's tree, so its mark has a
        // name to show and nowhere to go.
        m_db->insertUnit(6, 9999, "Không có trong cây");
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (1, 'a', :TEXT, 1, 6, 1201)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap("Một đoạn khác nữa."))}});
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (2, 'b', :TEXT, 3, 6, 9999)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap("Verañjā"))}});
        m_db->commit();
        // Neither mark belongs to this unit, so any move by the browser shows.
        QVERIFY(m_main->LocateVinaya(1101));
        auto browser = openBrowser();
        QCOMPARE(m_main->CurrentTreeIdVic(), 1101); // the first showing never moves it
        browser->bIsViewSutta->trigger();
        QVERIFY(browser->vIsViewSutta);
        // Switching the toggle on moves the main window at once, without waiting for the next
        // change of row.
        QCOMPARE(m_main->CurrentTreeIdVic(), 1201);
        QTRY_COMPARE(highlightsInPane(), 1);

        // Put back by hand, so that staying on 1101 below differs from still standing on the first
        // mark's unit.
        QVERIFY(m_main->LocateVinaya(1101));
        QTest::keyClick(browser->edSearch, Qt::Key_Down); // mark of a unit the tree does not have
        QCOMPARE(m_main->CurrentTreeIdVic(), 1101);
        // The unit cannot be reached, but the passage is looked for in the page shown all the
        // same. "Verañjā" occurs in unit 1101, hence one highlight.
        QTRY_COMPARE(highlightsInPane(), 1);
    }

    void goingBackShowsThePassageInTheMiddle_data()
    {
        QTest::addColumn<QString>("passage");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("status");
        const QString whole = "27. Atha kho āyasmā Ānando yena bhagavā\ntenupasaṅkami; upasaṅkamitvā";
        QTest::newRow("whole, across bold and a paragraph break") << whole << whole.simplified() << QString();
        // The passage has 8 words and the last, "vanditvā", is not found after the others in the
        // chapter. The longest run still there is the first 7, as the status text says.
        QTest::newRow("changed since")
            << "āyasmā Ānando yena bhagavā tenupasaṅkami; upasaṅkamitvā bhagavantaṃ vanditvā"
            << "āyasmā Ānando yena bhagavā tenupasaṅkami; upasaṅkamitvā bhagavantaṃ"
            << "Bài kinh đã thay đổi từ khi đánh dấu: đã tô sáng phần dài nhất còn tìm thấy (7 trên 8 từ).";
        QTest::newRow("gone") << "kathinatthāraṃ" << QString()
                              << "Không tìm thấy đoạn đã đánh dấu trong bài kinh đang xem: đoạn này có thể "
                                 "thuộc ngôn ngữ khác, hoặc bài kinh đã thay đổi.";
    }
    void goingBackShowsThePassageInTheMiddle()
    {
        QFETCH(QString, passage);
        QFETCH(QString, highlighted);
        QFETCH(QString, status);
        m_db->insertUnit(6, 1601, "Chương dài");
        // The text is escaped before the line break becomes a paragraph break; the other way
        // round, the tags put in would be escaped too and shown as text.
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (1, 'a', :TEXT, 1, 6, 1601)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(passage.toHtmlEscaped().replace(
                                 "\n", "</p><p>")))}});
        m_db->commit();
        QVERIFY(m_main->LocateVinaya(1101));
        auto browser = openBrowser();
        browser->bIsViewSutta->trigger();
        QCOMPARE(m_main->CurrentTreeIdVic(), 1601);
        PageAnswers::WaitingHighlighter pane = PageAnswers::highlighter(*m_main->ebContent);
        // Asked after the way back, so answered after it.
        pane.hitCount(HighlightLayer::Mark);
        QCOMPARE(browser->sbFocus->currentMessage(), status);
        const QString shown = inPane("Array.from(document.querySelectorAll('[data-kelmora-highlight=mark]'))"
                                     ".map(function (s) { return s.textContent; }).join('')").toString();
        // The spans hold the text without the break between the paragraphs.
        QCOMPARE(QString(shown).remove(' ').remove('\n'), QString(highlighted).remove(' ').remove('\n'));
        // With nothing found there is no box to measure, so this case ends here.
        if (highlighted.isEmpty()) {
            QCOMPARE(pane.hitCount(HighlightLayer::Mark), 0);
            return;
        }
        // The whole passage runs over bold text and two paragraphs, yet its several spans make one
        // hit.
        QCOMPARE(pane.hitCount(HighlightLayer::Mark), 1);
        const std::optional<QRectF> box = pane.hitBox(HighlightLayer::Mark, 0);
        QVERIFY(box);
        // Hit boxes are measured from the pane's top left corner, so the visible part starts at 0,
        // 0 and has the size of the widget.
        const QRectF visible(QPointF(0, 0), QSizeF(m_main->ebContent->size()));
        QVERIFY2(visible.contains(*box), qPrintable(QStringLiteral("%1 %2").arg(box->top()).arg(box->bottom())));
        // Being in view is not enough: the middle of the passage may be less than 40 from the
        // middle of the pane, which scrolling it just inside an edge would not give.
        QVERIFY(qAbs(box->center().y() - visible.center().y()) < 40);
    }

    void returnSwitchesToTheMarksLayout_data()
    {
        QTest::addColumn<int>("made"); // the mark's layout; -1 for a mark made before layouts were kept
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("passage");
        QTest::addColumn<int>("paragraph");
        QTest::addColumn<int>("landsIn");
        QTest::addColumn<int>("highlightedParagraph");
        using namespace FourLayouts;
        QTest::newRow("Pali mark, Vietnamese shown") << 0 << 1 << Pali << 1 << 0 << 1;
        QTest::newRow("Vietnamese mark, Pali shown") << 1 << 0 << Vietnamese << 1 << 1 << 1;
        // The bilingual text sets each Pali paragraph beside its Vietnamese one.
        QTest::newRow("bilingual mark, English shown") << 10 << 2 << Vietnamese << 2 << 10 << 2;
        QTest::newRow("English mark, bilingual shown") << 2 << 10 << English << 1 << 2 << 1;
        // No layout or paragraph is stored for an older mark, so the passage itself decides: its
        // Pali text is not in the Vietnamese layout shown, and layout 0 has it.
        QTest::newRow("older Pali mark, Vietnamese shown") << -1 << 1 << Pali << 0 << 0 << 1;
        QTest::newRow("older English mark, Pali shown") << -1 << 0 << English << 0 << 2 << 1;
        // The bilingual layout also contains the Pali text, so the reader stays where they are
        // instead of being sent to layout 0.
        QTest::newRow("older mark found in the layout shown") << -1 << 10 << Pali << 0 << 10 << 1;
        // The same words stand in several paragraphs, so the text alone cannot tell which was
        // marked. The stored paragraph number picks the one, here deep in the page and in the next
        // row early.
        QTest::newRow("repeated passage, deep one") << 0 << 1 << Repeated << RepeatedDeep << 0 << RepeatedDeep;
        QTest::newRow("repeated passage, early one") << 0 << 2 << Repeated << RepeatedEarly << 0 << RepeatedEarly;
    }
    void returnSwitchesToTheMarksLayout()
    {
        QFETCH(int, made);
        QFETCH(int, shown);
        QFETCH(QString, passage);
        QFETCH(int, paragraph);
        QFETCH(int, landsIn);
        QFETCH(int, highlightedParagraph);
        m_db->insertUnit(6, 1701, "Chương bốn ngôn ngữ");
        // A layout below 0 and a paragraph of 0 are stored as null, which is how an older mark
        // looks.
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT, "
                   "LANG_FOC, PARA_FOC) values (1, 'a', :TEXT, 1, 6, 1701, :LANG, :PARA)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(passage))},
                    {"LANG", made < 0 ? QVariant() : QVariant(made)},
                    {"PARA", paragraph > 0 ? QVariant(paragraph) : QVariant()}});
        m_db->commit();
        QVERIFY(m_main->LocateVinaya(1101));
        // The starting layout is chosen the way a reader does it, by its button; English has none
        // and is set directly.
        if (QAbstractButton *button = layoutButton(shown))
            button->click();
        else
            m_main->SetContentLanguage(ContentLanguageOf(shown));
        auto browser = openBrowser();
        // Column 2 of the list names the layout a mark was made in and stays blank for an older
        // one.
        QCOMPARE(browser->gtvFocus->model()->index(0, 2).data().toString(),
                 made < 0 ? QString() : MarkLayout::Caption(ContentLanguageOf(made), InterfaceLanguage::Vietnamese));
        browser->bIsViewSutta->trigger();

        QCOMPARE(m_main->CurrentTreeIdVic(), 1701);
        QCOMPARE(m_canon->vLanguageSutta, landsIn);
        // An empty status line means the passage was found whole; a partial or failed search would
        // say so here.
        QCOMPARE(browser->sbFocus->currentMessage(), QString());
        PageAnswers::WaitingHighlighter pane = PageAnswers::highlighter(*m_main->ebContent);
        QCOMPARE(pane.hitCount(HighlightLayer::Mark), 1);
        const std::optional<QRectF> box = pane.hitBox(HighlightLayer::Mark, 0);
        QVERIFY(box && QRectF(QPointF(0, 0), QSizeF(m_main->ebContent->size())).contains(*box));
        // indexOf() counts from 0, so 1 is added to match stored paragraph numbers. If the
        // paragraph were not in the list, -1 would become 0, which matches no row. The hit count
        // above has to come first, since without a span closest() would be called on null.
        QCOMPARE(inPane("Array.prototype.indexOf.call(document.body.getElementsByTagName('P'),"
                        " document.querySelector('[data-kelmora-highlight=mark]').closest('p')) + 1")
                     .toInt(),
                 highlightedParagraph);
        // The layout is the reader's now, as if its button had been pressed.
        QCOMPARE(GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, "LanguageSutta").toInt(), landsIn);
        // At most one button may be down. When the way leads to English, which has no button, the
        // others must all be up.
        for (const ContentLanguage layout : MarkLayout::All()) {
            if (QAbstractButton *button = layoutButton(CodeOf(layout)))
                QCOMPARE(button->isChecked(), CodeOf(layout) == landsIn);
        }
    }

    // Passes marks out to a file, back in from a changed copy and then through the backup, with
    // the search box filtering throughout. Each stage needs the database as the one before it left
    // it.
    void exportImportAndRestoreThroughTheBrowser()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->insertMark(2, 6, 1101, "hai", "tìm");
        m_db->commit();
        auto browser = openBrowser();
        // The command returns while its file dialog is still open, so the dialog is waited for by
        // name and answered afterwards. A failed check in here leaves only the lambda.
        const auto answer = [&](const char *name, const QString &path) {
            QFileDialog *dialog = nullptr;
            QTest::qWaitFor([&] { return (dialog = browser->findChild<QFileDialog *>(name)) != nullptr; });
            QVERIFY(dialog);
            dialog->selectFile(path);
            // Called by name because accept() is protected in QFileDialog.
            QMetaObject::invokeMethod(dialog, "accept");
        };
        // The text of the message the command ended with, which is closed then.
        const auto message = [&]() -> QString {
            // Written without QVERIFY, whose plain return does not fit a function that returns a
            // string. A missing box gives "no message" instead, which then fails the caller's
            // comparison in a readable way.
            QMessageBox *box = nullptr;
            QTest::qWaitFor([&] { return (box = browser->findChild<QMessageBox *>("msgMarksFile")) != nullptr; });
            if (!box)
                return QStringLiteral("no message");
            const QString text = box->text();
            box->accept();
            // Waits until the box is gone, so that the next call cannot find it again and return
            // the old text.
            QTest::qWaitFor([&] { return !browser->findChild<QMessageBox *>("msgMarksFile"); });
            return text;
        };
        QTemporaryDir dir;
        auto *exportListed = browser->findChild<QAction *>("acExportListed");
        QVERIFY(exportListed);
        QVERIFY(browser->findChild<QToolButton *>("btnMarksFile")->menu()->actions().contains(exportListed));
        // Only the second mark has this keyword, so the export covers one of the two.
        browser->edSearch->setText("tìm");
        QTest::keyClick(browser->edSearch, Qt::Key_End);
        exportListed->trigger();
        answer("dlgExportMarks", dir.filePath("listed.json"));
        QTRY_VERIFY(browser->sbFocus->currentMessage().startsWith("Đã xuất 1 ghi chép"));
        const QVector<MarkRecord> listed = MarksFile::FromJson(FocusDocument::ReadFile(dir.filePath("listed.json")));
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().title, QStringLiteral("hai"));

        // The exported mark changed elsewhere comes back newer; one comes new.
        QVector<MarkRecord> file = listed;
        file.first().title = QStringLiteral("hai, sửa ở máy khác");
        // Same identity and a later time of change: the import has to update the existing mark,
        // not add another.
        file.first().changed = QDateTime::currentDateTime();
        file << file.first();
        // A copy of the first record under a new identity, so it must come in as a new mark. It
        // keeps the keyword "tìm" and therefore passes the filter later.
        file.last().uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        file.last().title = QStringLiteral("ba");
        QFile written(dir.filePath("incoming.json"));
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(MarksFile::ToJson(file));
        // Closed before the import, so that everything written is in the file when the program
        // reads it.
        written.close();
        browser->findChild<QAction *>("acImport")->trigger();
        answer("dlgImportMarks", written.fileName());
        const QString imported = message();
        QVERIFY2(imported.contains("1 ghi chép mới, 1 ghi chép được cập nhật, 0 ghi chép giữ nguyên"),
                 qPrintable(imported));
        QCOMPARE(m_db->ids().size(), 3);
        QCOMPARE(m_db->scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").toString(),
                 QStringLiteral("hai, sửa ở máy khác"));
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS where NAME_FOC = 'ba'").toInt(), 1);
        // The list shows the marks as they are now, still filtered.
        QCOMPARE(m_clients->qryFocus->rowCount(), 2);

        // The backup taken before the import brings the marks back as they were.
        QCOMPARE(m_clients->backups()->list().size(), 1);
        m_db.reset(); // no other program has the file open
        browser->findChild<QAction *>("acRestore")->trigger();
        QDialog *restore = nullptr;
        QTRY_VERIFY((restore = browser->findChild<QDialog *>("dlgRestoreMarks")));
        QCOMPARE(restore->findChild<QListWidget *>("lbBackups")->count(), 1);
        restore->accept();
        const QString restored = message();
        QVERIFY2(restored.startsWith("Đã khôi phục ghi chép như lúc "), qPrintable(restored));
        UserDb now(m_folder);
        // The imported "ba" is gone and mark 2 has its old title, so restoring replaces the marks
        // instead of merging them.
        QCOMPARE(now.ids(), (QList<int>{1, 2}));
        QCOMPARE(now.scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").toString(), QStringLiteral("hai"));
        // The filter still applies after restoring, and of the two marks only "hai" has the
        // keyword.
        QCOMPARE(m_clients->qryFocus->rowCount(), 1);
        browser->close();
    }

    void storedPassagesAreInert()
    {
        QTemporaryDir dir;
        // The file really exists, so if its content stays out of the page, that is not because
        // there was nothing to load.
        QFile secret(dir.filePath("secret.html"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("<p>local file content</p>");
        secret.close();
        const QString local = QUrl::fromLocalFile(secret.fileName()).toString();
        // Every piece would leave a trace if it worked: the refresh changes the view's address,
        // the script and the failed image each set data-ran, and the frame, image and stylesheet
        // add requests to the log. The bold text is the part that has to survive.
        const QString passage = "<meta http-equiv=\"refresh\" content=\"0; url=http://example.invalid/\">"
                                "<p>Đoạn văn <b>in đậm</b> còn nguyên.</p>"
                                "<script>document.body.setAttribute('data-ran', '1')</script>"
                                "<iframe src=\"" + local + "\"></iframe>"
                                "<img src=\"" + local + "\" onerror=\"document.body.setAttribute('data-ran', '2')\">"
                                "<link rel=\"stylesheet\" href=\"http://example.invalid/x.css\">";
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (1, 'a', :TEXT, 1, 6, 1101)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(passage))}});
        m_db->commit();
        // Not made by openBrowser(), because the hook and the request log must be in place before
        // showing the browser loads the passage.
        auto browser = std::make_unique<TfrmFocusHighlight>(m_main->marksHost(), *m_clients);
        QList<QUrl> opened;
        browser->ebFocusText->openExternally = [&](const QUrl &url) { opened << url; };
        RequestLog requests;
        browser->ebFocusText->page()->setUrlRequestInterceptor(&requests);
        browser->show();
        HtmlView &view = *browser->ebFocusText;
        QVERIFY(PageAnswers::waitForDocument(view));
        // Taken once the passage is loaded, so any later difference means the page went elsewhere.
        const QUrl shownUrl = view.url();
        QTest::qWait(1500); // time for a refresh, a frame or an image to go wrong
        const auto inView = [&](const char *script) { return PageAnswers::evaluate(view, script); };
        QCOMPARE(view.url(), shownUrl);
        QVERIFY(opened.isEmpty());
        // The page's own request is in the log too, so the test is that every address has the
        // page's own scheme.
        for (const QString &url : requests.urls)
            QVERIFY2(url.startsWith(shownUrl.scheme() + ':'), qPrintable(url));
        QVERIFY(inView("document.body.innerText").toString().contains("Đoạn văn in đậm còn nguyên."));
        // A computed weight of 700 shows that the tag still works as bold and was not reduced to
        // plain text.
        QCOMPARE(inView("getComputedStyle(document.querySelector('b')).fontWeight").toString(), "700");
        // A missing attribute reads as null, which arrives as an invalid QVariant; either value
        // set by the passage would differ from it.
        QCOMPARE(inView("document.body.getAttribute('data-ran')"), QVariant());
        // The page does not own the log, and the log, declared after the browser, is destroyed
        // before it. Without this the page would keep a dangling pointer.
        browser->ebFocusText->page()->setUrlRequestInterceptor(nullptr);
    }

    void marksWhileReadingUnderlineAndOpen()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        // The two marks differ in priority to show in different colours, and the second runs over
        // two paragraphs to give one hit made of two spans.
        for (const auto &[id, priority, title, passage] :
             {std::tuple{1, 1, "Đức Phật ngự", "<p>đức Phật ngự tại</p>"},
              std::tuple{2, 4, "Đoạn hai", "<p>Verañjā.</p><p>Đoạn thứ hai</p>"}}) {
            m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                       "values (:ID, :NAME, :TEXT, :PRIORITY, 6, 1101)",
                       {{"ID", id}, {"NAME", QString::fromUtf8(title)}, {"PRIORITY", priority},
                        {"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(QString::fromUtf8(passage)))}});
        }
        m_db->commit();
        RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
        auto *toggle = m_main->findChild<QAction *>("acShowMarks");
        QVERIFY(toggle && toggle->isCheckable() && !toggle->isChecked()); // off until asked for
        QVERIFY(m_main->LocateVinaya(1101));
        QVERIFY(PageAnswers::waitForDocument(*m_main->ebContent));
        QTRY_VERIFY(toggle->isEnabled());
        toggle->trigger();
        PageAnswers::WaitingHighlighter pane = PageAnswers::highlighter(*m_main->ebContent);
        QCOMPARE(pane.hitCount(HighlightLayer::Marks), 2);
        // Two hits but three spans: the first mark has one in the colour of priority 1, and the
        // second has one in each of its paragraphs in the colour of priority 4.
        QCOMPARE(inPane("Array.from(document.querySelectorAll('[data-kelmora-highlight=marks]'))"
                        ".map(function (s) { return s.title + '=' + getComputedStyle(s).textDecorationColor; })"
                        ".join('|')").toString(),
                 "Đức Phật ngự=rgb(220, 40, 40)|Đoạn hai=rgb(120, 150, 200)|Đoạn hai=rgb(120, 150, 200)");

        // Drawn again with every page of the unit, kept for the next start.
        QVERIFY(m_main->LocateVinaya(1201));
        QVERIFY(m_main->LocateVinaya(1101));
        QTRY_COMPARE(pane.hitCount(HighlightLayer::Marks), 2);
        QCOMPARE(GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, "ShowMarks").toInt(), 1);

        // The second mark, which is not the browser's first.
        const QVariantList at = inPane("(function () { var r = document.querySelector("
                                       "'[data-kelmora-highlight=marks][data-kelmora-hit=\"1\"]').getClientRects()[0];"
                                       " return [r.left + r.width / 2, r.top + r.height / 2]; })()").toList();
        QCOMPARE(at.size(), 2);
        // A web engine view takes its input through an inner widget, its focus proxy; a click sent
        // to the view itself would not reach the page.
        QTest::mouseClick(m_main->ebContent->focusProxy(), Qt::LeftButton, {},
                          QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
        QTRY_VERIFY(m_main->windows().find(ModelessWindows::FocusHighlight));
        auto *browser = qobject_cast<TfrmFocusHighlight *>(m_main->windows().find(ModelessWindows::FocusHighlight));
        QVERIFY(browser);
        QTRY_COMPARE(m_clients->qryFocus->value("ID_FOC").toInt(), 2);
        QCOMPARE(browser->edTitleFocus->text(), "Đoạn hai");

        // A mark stored again shows its new title in the text.
        browser->edTitleFocus->end(false);
        // Plain ASCII, so keyClicks() will do here. The cursor was put at the end with nothing
        // selected, so the text is added and does not replace the title.
        QTest::keyClicks(browser->edTitleFocus, ", sua lai");
        QVERIFY(browser->acPost->isEnabled());
        browser->acPost->trigger();
        // The page is updated some time after the mark is stored, so the new title is waited for.
        QTRY_VERIFY(inPane("Array.from(document.querySelectorAll('[data-kelmora-highlight=marks]'))"
                           ".map(function (s) { return s.title; }).join('|')")
                        .toString()
                        .contains("Đoạn hai, sua lai"));

        toggle->trigger();
        QCOMPARE(pane.hitCount(HighlightLayer::Marks), 0);
        QCOMPARE(GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, "ShowMarks").toInt(), 0);
        browser->close();
    }

    void commandWithoutUserDatabaseSaysSo_data()
    {
        QTest::addColumn<int>("lang");
        QTest::addColumn<QStringList>("texts");
        // Only Vietnamese has its own wording; the other two languages both get the English one.
        QTest::newRow("Vietnamese") << 0 << QStringList{"Hệ thống dữ liệu chưa sẵn sàng!"};
        QTest::newRow("English") << 1 << QStringList{"Client database is not open!"};
        QTest::newRow("other") << 2 << QStringList{"Client database is not open!"};
    }
    void commandWithoutUserDatabaseSaysSo()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, texts);
        m_context.gInterfaceLang = InterfaceLanguageAt(lang);
        // The database is in fact open; the flag alone is turned off, and the command must go by
        // it.
        m_clients->vIsOKClients = false;
        RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
        ModalCatcher boxes;
        acOrganizationExecute(m_main->windows(), m_context);
        // Leaves time for the box to appear and for a second one to be caught, since exactly one
        // is expected.
        QTest::qWait(100);
        QCOMPARE(boxes.texts(), texts);
        QVERIFY(!m_main->windows().find(ModelessWindows::FocusHighlight));
        m_clients->vIsOKClients = true;
    }

    void commandFindsTheOpenBrowser()
    {
        RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
        acOrganizationExecute(m_main->windows(), m_context);
        QWidget *browser = m_main->windows().find(ModelessWindows::FocusHighlight);
        QVERIFY(qobject_cast<TfrmFocusHighlight *>(browser));
        // Minimised first, so that the second command has to bring the window back and not merely
        // find it.
        browser->showMinimized();
        acOrganizationExecute(m_main->windows(), m_context);
        QCOMPARE(m_main->windows().find(ModelessWindows::FocusHighlight), browser);
        QVERIFY(!browser->isMinimized());
        // The same pointer is not proof enough: a second browser could exist beside the registered
        // one, so the main window's children are counted too.
        QCOMPARE(m_main->findChildren<TfrmFocusHighlight *>().size(), 1);
        browser->close();
    }
};

int main(int argc, char **argv)
{
    // Qt WebEngine takes some of its setup, such as shared graphics contexts, only before the
    // application object exists, so this call stays first.
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    // Declared after the application and so destroyed before it, as widgets must not outlive
    // QApplication.
    TestMarkWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_markwindows.moc"
