#include "ModalCatcher.h"
#include "PageAnswers.h"
#include "ReaderRun.h"
#include "app/KelmoraApplication.h"
#include "dictionary/DictionaryWindow.h"
#include "webview/HtmlPage.h"
#include "webview/HtmlView.h"
#include "shared/InterfaceLanguage.h"
#include "shared/ModelessWindows.h"
#include "webview/RendererWatch.h"
#include "webview/WebViewTexts.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>

#include <csignal>

// The web engine's renderer killed under a running program, as the kernel's
// out-of-memory killer would: the views come back with their content.
class TestRendererLoss : public QObject
{
    Q_OBJECT

    ReaderRun m_reader;

    TfrmMain &main() { return m_reader.main(); }
    HtmlView &pane() { return m_reader.pane(); }

    static bool killRenderer(HtmlView &view)
    {
        const qint64 pid = view.page()->renderProcessPid();
        return pid > 0 && ::kill(static_cast<pid_t>(pid), SIGKILL) == 0;
    }

    static QString bodyText(HtmlView &view)
    {
        return PageAnswers::evaluate(view, QStringLiteral("document.body ? document.body.innerText : ''")).toString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_reader.start());
        m_reader.session().context().gInterfaceLang = InterfaceLanguage::Vietnamese;
    }

    void cleanupTestCase() { m_reader.stop(); }

    // Killed while a unit shows: the unit comes back, a status line says why,
    // and the next unit shows as usual. The dictionary comes back at its entry.
    void viewsComeBackWithTheirContent()
    {
        QVERIFY(main().LocateVinaya(1101));
        QVERIFY(PageAnswers::waitForDocument(pane()));
        auto *dictionary = qobject_cast<TfrmDictionary *>(main().windows().showOrRestore(ModelessWindows::Dictionary));
        QVERIFY(dictionary);
        dictionary->SearchingText(QStringLiteral("account"));
        QTRY_VERIFY(bodyText(*dictionary->ebContentWord).contains(QStringLiteral("tài khoản")));
        QTRY_VERIFY(bodyText(pane()).contains(QStringLiteral("Verañjā")));

        QSignalSpy reloaded(&pane(), &HtmlView::contentReloaded);
        QVERIFY(killRenderer(pane()));
        QTRY_COMPARE(reloaded.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(pane()).contains(QStringLiteral("Verañjā")), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(*dictionary->ebContentWord).contains(QStringLiteral("tài khoản")), 15000);
        QCOMPARE(main().statusBar()->currentMessage(), WebViewTexts::RendererRestarted.vietnamese);

        QVERIFY(main().LocateVinaya(1201));
        QTRY_VERIFY(bodyText(pane()).contains(QStringLiteral("giới thứ nhất")));
        dictionary->close();
    }

    // A renderer that keeps dying is told of once and not brought back in a loop;
    // the reader's next unit still shows.
    void aRendererDyingOftenIsToldOnce()
    {
        ModalCatcher messages;
        QSignalSpy gaveUp(&RendererWatch::instance(), &RendererWatch::gaveUp);
        for (int death = 0; death < RendererWatch::DeathsToGiveUp && gaveUp.isEmpty(); ++death) {
            QVERIFY(main().LocateVinaya(death % 2 ? 1101 : 1201));
            QVERIFY(PageAnswers::waitForDocument(pane(), 15000));
            QVERIFY(killRenderer(pane()));
            // Deaths apart from each other count one each.
            QTest::qWait(RendererWatch::SameDeathMs + 200);
        }
        QTRY_COMPARE(gaveUp.size(), 1);
        QTRY_COMPARE(messages.texts(), QStringList{WebViewTexts::RendererGaveUp.vietnamese});
        QVERIFY(!pane().isDocumentComplete());

        QVERIFY(main().LocateVinaya(1501));
        QTRY_VERIFY_WITH_TIMEOUT(bodyText(pane()).contains(QStringLiteral("Phẩm nói về y")), 15000);
        QCOMPARE(messages.texts().size(), 1);
    }
};

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    TestRendererLoss test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rendererloss.moc"
