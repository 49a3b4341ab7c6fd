/*
 * Applies a language through the QtDialogTexts singleton and reads the texts of freshly made Qt
 * dialogs. The singleton keeps its language from row to row and test to test, so each test applies
 * what it needs first. The translation files come from the folder named by an environment
 * variable.
 */
#include "settings/LanguageManager.h"
#include "settings/QtDialogTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QtTest>

// Qt's own buttons and dialogs speak the interface language.
class TstQtDialogTexts : public QObject
{
    Q_OBJECT

    const QString m_programFolder = qEnvironmentVariable("KELMORA_PROGRAM_DIR");

private slots:
    void dialogsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<bool>("translated");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("colorTitle");
        QTest::addColumn<QString>("previewTitle");
        QTest::newRow("Vietnamese") << int(LanguageManager::Vietnamese) << true << "&Có" << "&Không" << "Chọn màu"
                                    << "Xem trước khi in";
        QTest::newRow("English") << 1033 << false << "&Yes" << "&No" << "Select Color" << "Print Preview";
        // Repeats the first row after English, to show that a translation can be installed again
        // once it was dropped.
        QTest::newRow("Vietnamese again") << int(LanguageManager::Vietnamese) << true << "&Có" << "&Không"
                                          << "Chọn màu" << "Xem trước khi in";
    }

    void dialogsFollowTheLanguage()
    {
        QFETCH(int, langId);
        QFETCH(bool, translated);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, colorTitle);
        QFETCH(QString, previewTitle);
        // Fails early with the folder's name; an unset variable leaves it empty.
        QVERIFY2(QFileInfo::exists(m_programFolder + "/qt_vi.qm"), qPrintable(m_programFolder));

        // False for English is no failure: Qt's built-in texts are English, so nothing is loaded.
        // The dialogs are built after this call because they fetch their texts while being
        // constructed.
        QCOMPARE(QtDialogTexts::instance().apply(langId, m_programFolder), translated);
        QMessageBox question(QMessageBox::Question, "Thông báo", "Đồng ý thoát khỏi Kelmora?",
                             QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), yes);
        QCOMPARE(question.button(QMessageBox::No)->text(), no);
        QColorDialog color;
        QCOMPARE(color.windowTitle(), colorTitle);
        QPrintPreviewDialog preview;
        QCOMPARE(preview.windowTitle(), previewTitle);
    }

    void unknownLanguageFallsBackToQtsOwnTexts()
    {
        // Vietnamese goes first, so the "&Yes" below proves that the unknown id removed a
        // translation that was active.
        QVERIFY(QtDialogTexts::instance().apply(LanguageManager::Vietnamese, m_programFolder));
        QVERIFY(!QtDialogTexts::instance().apply(4242, m_programFolder));
        QMessageBox question(QMessageBox::Question, "?", "?", QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.button(QMessageBox::Yes)->text(), QStringLiteral("&Yes"));
    }
};

QTEST_MAIN(TstQtDialogTexts)
#include "tst_qtdialogtexts.moc"
