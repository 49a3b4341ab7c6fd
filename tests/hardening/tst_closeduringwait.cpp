#include "ModalCatcher.h"
#include "PageAnswers.h"
#include "ReaderRun.h"
#include "app/KelmoraApplication.h"
#include "dictionary/DictionaryWindow.h"
#include "marks/FocusDocument.h"
#include "marks/FocusHighlight.h"
#include "search/SearchSutas.h"
#include "webview/HtmlView.h"
#include "shared/ModelessWindows.h"
#include "webview/print/PrintPreviewWindow.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>
#include <QTest>

namespace {

enum class Window { Search, MarksBrowser, Dictionary, PrintPreview };
enum class Moment {
    AtOnce,              // as soon as the command has returned
    WhenTheViewCompletes // when the view the window waits on has its document
};
enum class Closing {
    Closed,         // as the reader closes it: it goes at the next turn of the event loop
    ClosedAndFreed  // gone at once, before any answer can come
};

} // namespace

Q_DECLARE_METATYPE(Window)
Q_DECLARE_METATYPE(Moment)
Q_DECLARE_METATYPE(Closing)

// Every window that waits on a page is closed during each of its waits; what
// it asked for must then go nowhere (the sanitizer build catches a freed
// window being touched), and the main window goes on as before.
class TestCloseDuringWait : public QObject
{
    Q_OBJECT

    ReaderRun m_reader;

    TfrmMain &main() { return m_reader.main(); }
    HtmlView &pane() { return m_reader.pane(); }

    void showUnit(int unit)
    {
        QVERIFY(main().LocateVinaya(unit));
        QVERIFY(PageAnswers::waitForDocument(pane()));
    }

    // Opens the window and gives it the command that makes it wait; the view it waits on.
    HtmlView *startWaiting(Window window, QPointer<QWidget> &opened)
    {
        switch (window) {
        case Window::Search: {
            auto *search = TfrmSearchSutas::ShowSearchWindow(main().windows(), m_reader.session().context(),
                                                             main().searchHost());
            opened = search;
            search->edSearchText->setText(QStringLiteral("giới thứ nhất"));
            QTest::keyClick(search->edSearchText, Qt::Key_Return);
            return &pane();
        }
        case Window::MarksBrowser: {
            auto *browser = qobject_cast<TfrmFocusHighlight *>(
                main().windows().showOrRestore(ModelessWindows::FocusHighlight));
            opened = browser;
            browser->bIsViewSutta->trigger();
            return &pane();
        }
        case Window::Dictionary: {
            auto *dictionary = qobject_cast<TfrmDictionary *>(main().windows().showOrRestore(ModelessWindows::Dictionary));
            opened = dictionary;
            dictionary->SearchingText(QStringLiteral("account"));
            dictionary->ebContentWord->selectAll();
            dictionary->acGotoWord->trigger();
            return dictionary->ebContentWord;
        }
        case Window::PrintPreview:
            // Another unit, so that the preview waits for its document first.
            main().LocateVinaya(1601);
            opened = pane().printPreview(QStringLiteral("Chương dài"));
            return &pane();
        }
        return nullptr;
    }

    static void close(const QPointer<QWidget> &window, Closing closing)
    {
        if (!window)
            return;
        window->close();
        if (closing == Closing::ClosedAndFreed)
            delete window.data();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_reader.start([](const TestProgramFolder &folder) {
            UserDb db(folder);
            db.insertUnit(6, 1601, QStringLiteral("Chương dài"));
            db.exec(QStringLiteral("insert into SUTTA_TEXT_FOCUS (ID_FOC, NAME_FOC, TEXT_FOC, PRIORITY_FOC, NIK_SUT, "
                                   "NIC_SUT) values (1, 'a', :TEXT, 1, 6, 1601)"),
                    {{"TEXT", FocusDocument::FileBytes(FocusDocument::Wrap(QStringLiteral("Atha kho āyasmā")))}});
            db.commit();
        }));
    }

    void cleanupTestCase() { m_reader.stop(); }

    void closingDuringAWaitLeavesNothingBehind_data()
    {
        QTest::addColumn<Window>("window");
        QTest::addColumn<Moment>("moment");
        QTest::addColumn<Closing>("closing");
        const QList<QPair<Window, const char *>> windows{{Window::Search, "search"},
                                                         {Window::MarksBrowser, "marks browser"},
                                                         {Window::Dictionary, "dictionary"},
                                                         {Window::PrintPreview, "print preview"}};
        for (const auto &[window, name] : windows) {
            for (const Moment moment : {Moment::AtOnce, Moment::WhenTheViewCompletes}) {
                for (const Closing closing : {Closing::Closed, Closing::ClosedAndFreed}) {
                    QTest::addRow("%s, %s, %s", name, moment == Moment::AtOnce ? "at once" : "when the view completes",
                                  closing == Closing::Closed ? "closed" : "freed")
                        << window << moment << closing;
                }
            }
        }
    }

    void closingDuringAWaitLeavesNothingBehind()
    {
        QFETCH(Window, window);
        QFETCH(Moment, moment);
        QFETCH(Closing, closing);
        ModalCatcher messages;
        showUnit(1101);
        QPointer<QWidget> opened;
        QMetaObject::Connection atComplete;
        HtmlView *waitedOn = startWaiting(window, opened);
        QVERIFY(opened);
        QVERIFY(waitedOn);
        if (moment == Moment::AtOnce) {
            close(opened, closing);
        } else {
            atComplete = connect(waitedOn, &HtmlView::documentComplete, this, [&] { close(opened, closing); },
                                 Qt::SingleShotConnection);
        }
        QTRY_VERIFY_WITH_TIMEOUT(opened.isNull(), 10000);
        disconnect(atComplete);

        // Everything asked of the pane before has been answered by now:
        // answers come in the order asked, and a print ends before another starts.
        QVERIFY(PageAnswers::waitForDocument(pane()));
        PageAnswers::selection(pane());
        QTRY_COMPARE_WITH_TIMEOUT(PageAnswers::documentPdf(pane(), QStringLiteral("x")).error, QString(), 30000);
        QCOMPARE(messages.texts(), QStringList());
        // The main window goes on.
        showUnit(1201);
        QVERIFY(PageAnswers::evaluate(pane(), QStringLiteral("document.body.innerText")).toString().contains(
            QStringLiteral("giới thứ nhất")));
    }

    // The preview's own dialogs wait for nothing: freeing the preview while one
    // is open takes it along, and nothing of it runs later.
    void previewFreedUnderItsDialog_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("print") << "previewPrint";
        QTest::newRow("save as PDF") << "previewSavePdf";
    }
    void previewFreedUnderItsDialog()
    {
        QFETCH(QString, button);
        ModalCatcher messages;
        showUnit(1201);
        QPointer<QWidget> preview = pane().printPreview(QStringLiteral("Điều thứ nhất"));
        auto *press = preview->findChild<QToolButton *>(button);
        QVERIFY(press);
        QTRY_VERIFY_WITH_TIMEOUT(press->isEnabled(), 30000);
        press->click();
        QTRY_VERIFY(QApplication::activeModalWidget() && QApplication::activeModalWidget() != preview);
        QPointer<QWidget> dialog = QApplication::activeModalWidget();
        QCOMPARE(dialog->parentWidget(), preview.data());
        delete preview.data();
        QVERIFY(dialog.isNull());
        QTest::qWait(100);
        QCOMPARE(messages.texts(), QStringList());
        showUnit(1101);
    }
};

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestCloseDuringWait test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_closeduringwait.moc"
