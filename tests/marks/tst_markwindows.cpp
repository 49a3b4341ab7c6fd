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
#include "marks/MarkCommands.h"
#include "marks/FocusHighlight.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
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
    void interceptRequest(QWebEngineUrlRequestInfo &info) override { urls << info.requestUrl().toString(); }
    QStringList urls;
};

} // namespace

// The mark editor and the marks browser over a main window on a small canon.
class TestMarkWindows : public QObject
{
    Q_OBJECT

    TestRegistry m_registry;
    TestProgramFolder m_folder;
    Context m_context = ContextIn(m_folder.path());
    std::unique_ptr<TfrmVinayaDM> m_canon;
    std::unique_ptr<TfrmClientsDM> m_clients;
    std::unique_ptr<TfrmMain> m_main;
    std::unique_ptr<UserDb> m_db;

    QVariant inPane(const QString &script)
    {
        m_main->ebContent->waitForDocument();
        return m_main->ebContent->htmlPage()->evaluate(script);
    }

    void showUnitWithSelection(int unit)
    {
        QVERIFY(m_main->LocateVinaya(unit));
        QTRY_VERIFY(m_main->ebContent->waitForDocument()
                    && !inPane("document.querySelector('p') ? 'y' : ''").toString().isEmpty());
        inPane("(function () { var r = document.createRange(); r.selectNodeContents(document.querySelector('p'));"
               " var s = window.getSelection(); s.removeAllRanges(); s.addRange(r); return true; })()");
        QTRY_VERIFY(!m_main->ebContent->selection(false).isEmpty());
    }

    // Runs the mark command; `inEditor` closes the editor somehow.
    void runMarkCommand(const std::function<void(TfrmFocusEdit &)> &inEditor, const QString &folder = QString())
    {
        bool seen = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *editor = qobject_cast<TfrmFocusEdit *>(QApplication::activeModalWidget());
            if (!editor || seen)
                return;
            seen = true;
            inEditor(*editor);
        });
        poll.start(20);
        acFocusHighlightExecute(m_main->marksHost(), *m_clients, *m_canon->trVinaya,
                                folder.isNull() ? m_folder.path() : folder);
    }

    // Typing with letters beyond ASCII, as an input method delivers them.
    static void type(QWidget *control, const QString &text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(control, &release);
        }
    }

    int highlightsInPane()
    {
        return inPane("Array.from(document.querySelectorAll('span')).filter(function (s) {"
                      " return s.style.backgroundColor === 'yellow'; }).length").toInt();
    }

    std::unique_ptr<TfrmFocusHighlight> openBrowser()
    {
        auto browser = std::make_unique<TfrmFocusHighlight>(m_main->marksHost(), *m_clients);
        browser->show();
        return browser;
    }

private slots:
    void initTestCase()
    {
        PrepareMarksFolder(m_folder);
        m_canon = std::make_unique<TfrmVinayaDM>(m_context);
        m_context.frmVinayaDM = m_canon.get();
        QVERIFY(m_canon->open(m_folder.path() + "Kelmora"));
        m_canon->vLanguageSutta = 1;
    }

    void init()
    {
        m_context.gInterfaceLang = InterfaceLanguage::Vietnamese;
        {
            UserDb clean(m_folder);
            clean.exec("delete from SUTTA_TEXT_FOCUS");
            clean.exec("delete from SUTTA_LIST");
            clean.commit();
        }
        m_clients = std::make_unique<TfrmClientsDM>(m_context, ConnectionSettings::read(m_folder.path()));
        m_context.frmClientsDM = m_clients.get();
        QVERIFY(m_clients->vIsOKClients);
        m_main = std::make_unique<TfrmMain>(m_context);
        m_main->isClientsReady = [this] { return m_clients->vIsOKClients; };
        m_main->show();
        m_db = std::make_unique<UserDb>(m_folder);
    }

    void cleanup()
    {
        m_db.reset();
        m_main.reset();
        m_context.frmClientsDM = nullptr;
        m_clients.reset();
    }

    void okStoresTheSelectedPassage()
    {
        showUnitWithSelection(1201);
        QString shownTitle;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            QTRY_VERIFY(editor.isVisible());
            shownTitle = editor.edNameFocus->text();
            type(editor.edKeyWord, "giới");
            editor.acOK->trigger();
        });
        const QByteArray file = FocusDocument::ReadFile(m_folder.filePath("tmpfocus.html"));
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
        QCOMPARE(m_db->scalar("select octet_length(NAME_FOC) from SUTTA_TEXT_FOCUS").toInt(), shownTitle.toUtf8().size());
        QCOMPARE(mark.at(2).toByteArray(), file);
        QCOMPARE(mark.at(3).toInt(), 2);
        QCOMPARE(mark.at(4).toInt(), 6);
        QCOMPARE(mark.at(5).toInt(), 1201);
        QCOMPARE(mark.at(6).toString(), QStringLiteral("giới"));
        QVERIFY(mark.at(7).isNull());
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_LIST where NIK_SUT = 6").toInt(), 205);
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
    }

    void closingWithoutOkWritesNothing_data()
    {
        QTest::addColumn<int>("how"); // 0 Cancel, 1 close box, 2 Esc then Cancel
        QTest::newRow("Cancel") << 0;
        QTest::newRow("close box") << 1;
        QTest::newRow("Esc does not close") << 2;
    }
    void closingWithoutOkWritesNothing()
    {
        QFETCH(int, how);
        showUnitWithSelection(1101);
        bool openAfterEsc = false;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            type(editor.edNameFocus, "x");
            if (how == 1) {
                editor.close();
                return;
            }
            if (how == 2) {
                QTest::keyClick(editor.edNameFocus, Qt::Key_Escape);
                QTest::keyClick(editor.edNameFocus, Qt::Key_Return);
                openAfterEsc = editor.isVisible();
            }
            editor.acCancel->trigger();
        });
        QCOMPARE(openAfterEsc, how == 2);
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS").toInt(), 0);
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
        QCOMPARE(m_clients->qryFocus->rowCount(), 0);
    }

    void failedPostKeepsTheEditorAndItsText()
    {
        showUnitWithSelection(1101);
        UserDb other(m_folder);
        other.insertMark(1, 6, 1101, "khác");
        ModalCatcher errors;
        runMarkCommand([&](TfrmFocusEdit &editor) {
            type(editor.mmDesc, "ghi chú dài");
            editor.acOK->trigger();
            QTRY_COMPARE(errors.texts().size(), 1);
            QVERIFY(editor.isVisible());
            QCOMPARE(editor.mmDesc->toPlainText(), QStringLiteral("ghi chú dài"));
            other.commit();
            editor.acOK->trigger();
        });
        QCOMPARE(m_db->ids(), (QList<int>{1, 2}));
        QCOMPARE(m_db->scalar("select DESC_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").toString(),
                 QStringLiteral("ghi chú dài"));
    }

    void editsKeepToTheColumnWidths()
    {
        showUnitWithSelection(1101);
        runMarkCommand([&](TfrmFocusEdit &editor) {
            QCOMPARE(editor.edNameFocus->maxLength(), 127);
            QCOMPARE(editor.edKeyWord->maxLength(), 127);
            editor.mmDesc->setFocus();
            editor.mmDesc->insertPlainText(QString(3000, QLatin1Char('a')));
            QCOMPARE(editor.mmDesc->toPlainText().size(), 2047);
            QCOMPARE(m_clients->qryFocus->value("DESC_FOC").toString().size(), 2047);
            editor.acOK->trigger();
        });
        QCOMPARE(m_db->scalar("select char_length(DESC_FOC) from SUTTA_TEXT_FOCUS").toInt(), 2047);
    }

    void unwritablePassageFileStopsBeforeInserting()
    {
        showUnitWithSelection(1101);
        ModalCatcher errors;
        bool editorShown = false;
        // A folder where the passage file should be: nobody, not even root, can write it.
        QTemporaryDir folder;
        QVERIFY(QDir(folder.path()).mkdir(FocusDocument::FileName));
        runMarkCommand([&](TfrmFocusEdit &editor) {
            editorShown = true;
            editor.acCancel->trigger();
        }, folder.path() + QLatin1Char('/'));
        QTRY_COMPARE(errors.texts().size(), 1);
        QVERIFY(!editorShown);
        QVERIFY(!m_clients->qryFocus->isActive() || m_clients->qryFocus->state() == DataSetState::Browse);
        QCOMPARE(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS").toInt(), 0);
    }

    void browserListsAndSearchesTitlesAndKeywords_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("no search") << "" << QStringList{"Giới ABC", "Khác", "Thứ ba"};
        QTest::newRow("blanks only") << "   " << QStringList{"Giới ABC", "Khác", "Thứ ba"};
        QTest::newRow("lower-case ASCII") << "abc" << QStringList{"Giới ABC", "Khác"};
        QTest::newRow("nothing found") << "zzz" << QStringList{};
    }
    void browserListsAndSearchesTitlesAndKeywords()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, titles);
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertUnit(6, 1201, "Điều thứ nhất");
        m_db->insertUnit(1, 1101, "Kinh khác");
        m_db->insertMark(1, 6, 1101, "Giới ABC");
        m_db->insertMark(2, 6, 1201, "Khác", "từ aBc");
        m_db->insertMark(3, 6, 1101, "Thứ ba");
        m_db->insertMark(4, 1, 1101, "abc of another collection", "abc");
        m_db->exec("update SUTTA_TEXT_FOCUS set DESC_FOC = 'abc' where ID_FOC = 3");
        m_db->commit();
        auto browser = openBrowser();
        browser->edSearch->setText(search);
        QTest::keyClick(browser->edSearch, Qt::Key_End);
        QStringList listed;
        const data::DataSet &marks = *m_clients->qryFocus;
        for (int row = 0; row < marks.rowCount(); ++row)
            listed << marks.value(row, marks.fieldIndex("NAME_FOC")).toString();
        listed.sort();
        QCOMPARE(listed, titles);
        QCOMPARE(browser->gtvFocus->model()->rowCount(), titles.size());
        QCOMPARE(browser->edSuttaName->text(),
                 titles.isEmpty() ? QString() : marks.value("NIC_SUT").toInt() == 1101 ? "(Tạng Luật - Chương Verañja)"
                                                                                    : "(Tạng Luật - Điều thứ nhất)");
        QCOMPARE(browser->acDelete->isEnabled(), !titles.isEmpty());
    }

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
        QCOMPARE(browser->gtvFocus->currentIndex().row(), 0);
    }

    void pendingEditsStoredOnMoveDroppedOnReload()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->insertMark(2, 6, 1101, "hai");
        m_db->commit();
        auto browser = openBrowser();
        type(browser->edTitleFocus, " sửa");
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Edit);
        QVERIFY(browser->acPost->isEnabled() && browser->acCancel->isEnabled());
        QTest::keyClick(browser->edSearch, Qt::Key_Down);
        QCOMPARE(m_db->ids(), (QList<int>{2, 3}));
        QCOMPARE(m_db->scalar("select NAME_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 3").toString(),
                 QStringLiteral("một sửa"));

        QVERIFY(m_clients->qryFocus->locate("ID_FOC", 2));
        type(browser->edKeyWord, "bỏ");
        type(browser->edSearch, " ");
        QCOMPARE(m_clients->qryFocus->state(), DataSetState::Browse);
        QVERIFY(m_db->scalar("select KEYWORD_FOC from SUTTA_TEXT_FOCUS where ID_FOC = 2").isNull());

        type(browser->mmDesc, "đóng");
        browser->close();
        QVERIFY(!m_clients->qryFocus->isActive());
        QVERIFY(m_db->scalar("select count(*) from SUTTA_TEXT_FOCUS where DESC_FOC is not null").toInt() == 0);
    }

    void deleteAnsweredNoKeepsTheList()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
        m_db->insertMark(1, 6, 1101, "một");
        m_db->commit();
        auto browser = openBrowser();
        ModalCatcher no(QMessageBox::No);
        browser->acDelete->trigger();
        QCOMPARE(no.texts(), QStringList{"Đồng ý xóa dữ liệu đang chọn?"});
        QCOMPARE(m_clients->qryFocus->rowCount(), 1);
        QCOMPARE(m_db->ids(), QList<int>{1});
    }

    void toggleLeadsTheMainWindowToTheMark()
    {
        m_db->insertUnit(6, 1201, "Điều thứ nhất");
        m_db->insertUnit(6, 9999, "Không có trong cây");
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (1, 'a', :TEXT, 1, 6, 1201)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap("Một đoạn khác nữa."))}});
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (2, 'b', :TEXT, 3, 6, 9999)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap("Verañjā"))}});
        m_db->commit();
        QVERIFY(m_main->LocateVinaya(1101));
        auto browser = openBrowser();
        QCOMPARE(m_main->CurrentTreeIdVic(), 1101); // the first showing never moves it
        browser->bIsViewSutta->trigger();
        QVERIFY(browser->vIsViewSutta);
        QCOMPARE(m_main->CurrentTreeIdVic(), 1201);
        QTRY_COMPARE(highlightsInPane(), 1);

        QVERIFY(m_main->LocateVinaya(1101));
        QTest::keyClick(browser->edSearch, Qt::Key_Down); // mark of a unit the tree does not have
        QCOMPARE(m_main->CurrentTreeIdVic(), 1101);
        QTRY_COMPARE(highlightsInPane(), 1);
    }

    void goingBackShowsThePassageInTheMiddle_data()
    {
        QTest::addColumn<QString>("passage");
        QTest::addColumn<QString>("highlighted");
        QTest::addColumn<QString>("status");
        const QString whole = "27. Atha kho āyasmā Ānando yena bhagavā\ntenupasaṅkami; upasaṅkamitvā";
        QTest::newRow("whole, across bold and a paragraph break") << whole << whole.simplified() << QString();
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
        m_db->exec("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, NIC_SUT) "
                   "values (1, 'a', :TEXT, 1, 6, 1601)",
                   {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(passage.toHtmlEscaped().replace(
                                 "\n", "</p><p>")))}});
        m_db->commit();
        QVERIFY(m_main->LocateVinaya(1101));
        auto browser = openBrowser();
        browser->bIsViewSutta->trigger();
        QCOMPARE(m_main->CurrentTreeIdVic(), 1601);
        TextHighlighter &pane = m_main->ebContent->highlighter();
        QCOMPARE(browser->sbFocus->currentMessage(), status);
        const QString shown = inPane("Array.from(document.querySelectorAll('[data-kelmora-highlight=mark]'))"
                                     ".map(function (s) { return s.textContent; }).join('')").toString();
        // The spans hold the text without the break between the paragraphs.
        QCOMPARE(QString(shown).remove(' ').remove('\n'), QString(highlighted).remove(' ').remove('\n'));
        if (highlighted.isEmpty()) {
            QCOMPARE(pane.hitCount(HighlightLayer::Mark), 0);
            return;
        }
        QCOMPARE(pane.hitCount(HighlightLayer::Mark), 1);
        const std::optional<QRectF> box = pane.hitBox(HighlightLayer::Mark, 0);
        QVERIFY(box);
        const QRectF visible(QPointF(0, 0), QSizeF(m_main->ebContent->size()));
        QVERIFY2(visible.contains(*box), qPrintable(QStringLiteral("%1 %2").arg(box->top()).arg(box->bottom())));
        QVERIFY(qAbs(box->center().y() - visible.center().y()) < 40);
    }

    void storedPassagesAreInert()
    {
        QTemporaryDir dir;
        QFile secret(dir.filePath("secret.html"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("<p>local file content</p>");
        secret.close();
        const QString local = QUrl::fromLocalFile(secret.fileName()).toString();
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
        auto browser = std::make_unique<TfrmFocusHighlight>(m_main->marksHost(), *m_clients);
        QList<QUrl> opened;
        browser->ebFocusText->openExternally = [&](const QUrl &url) { opened << url; };
        RequestLog requests;
        browser->ebFocusText->page()->setUrlRequestInterceptor(&requests);
        browser->show();
        HtmlView &view = *browser->ebFocusText;
        QVERIFY(view.waitForDocument());
        const QUrl shownUrl = view.url();
        QTest::qWait(1500); // time for a refresh, a frame or an image to go wrong
        const auto inView = [&](const char *script) { return view.htmlPage()->evaluate(script); };
        QCOMPARE(view.url(), shownUrl);
        QVERIFY(opened.isEmpty());
        for (const QString &url : requests.urls)
            QVERIFY2(url.startsWith(shownUrl.scheme() + ':'), qPrintable(url));
        QVERIFY(inView("document.body.innerText").toString().contains("Đoạn văn in đậm còn nguyên."));
        QCOMPARE(inView("getComputedStyle(document.querySelector('b')).fontWeight").toString(), "700");
        QCOMPARE(inView("document.body.getAttribute('data-ran')"), QVariant());
        browser->ebFocusText->page()->setUrlRequestInterceptor(nullptr);
    }

    void marksWhileReadingUnderlineAndOpen()
    {
        m_db->insertUnit(6, 1101, "Chương Verañja");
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
        QVERIFY(m_main->ebContent->waitForDocument());
        QTRY_VERIFY(toggle->isEnabled());
        toggle->trigger();
        TextHighlighter &pane = m_main->ebContent->highlighter();
        QCOMPARE(pane.hitCount(HighlightLayer::Marks), 2);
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
        QTest::mouseClick(m_main->ebContent->focusProxy(), Qt::LeftButton, {},
                          QPoint(qRound(at[0].toDouble()), qRound(at[1].toDouble())));
        QTRY_VERIFY(m_main->windows().find(ModelessWindows::FocusHighlight));
        auto *browser = qobject_cast<TfrmFocusHighlight *>(m_main->windows().find(ModelessWindows::FocusHighlight));
        QVERIFY(browser);
        QTRY_COMPARE(m_clients->qryFocus->value("ID_FOC").toInt(), 2);
        QCOMPARE(browser->edTitleFocus->text(), "Đoạn hai");

        // A mark stored again shows its new title in the text.
        browser->edTitleFocus->end(false);
        QTest::keyClicks(browser->edTitleFocus, ", sua lai");
        QVERIFY(browser->acPost->isEnabled());
        browser->acPost->trigger();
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
        QTest::newRow("Vietnamese") << 0 << QStringList{"Hệ thống dữ liệu chưa sẵn sàng!"};
        QTest::newRow("English") << 1 << QStringList{"Client database is not open!"};
        QTest::newRow("other") << 2 << QStringList{"Client database is not open!"};
    }
    void commandWithoutUserDatabaseSaysSo()
    {
        QFETCH(int, lang);
        QFETCH(QStringList, texts);
        m_context.gInterfaceLang = InterfaceLanguageAt(lang);
        m_clients->vIsOKClients = false;
        RegisterFocusHighlight(m_main->windows(), m_main->marksHost(), m_context);
        ModalCatcher boxes;
        acOrganizationExecute(m_main->windows(), m_context);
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
        browser->showMinimized();
        acOrganizationExecute(m_main->windows(), m_context);
        QCOMPARE(m_main->windows().find(ModelessWindows::FocusHighlight), browser);
        QVERIFY(!browser->isMinimized());
        QCOMPARE(m_main->findChildren<TfrmFocusHighlight *>().size(), 1);
        browser->close();
    }
};

int main(int argc, char **argv)
{
    HtmlView::prepareEngine();
    QApplication app(argc, argv);
    TestMarkWindows test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_markwindows.moc"
