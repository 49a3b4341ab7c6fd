/*
 * Checks how interface texts are written, read back and looked up in .lng files, without opening a
 * window. Texts go through LanguageFile in memory and on disk, then LanguageManager scans
 * temporary folders and switches between the languages it finds, and last come the keys
 * LanguageController ignores. Slots ending in _data supply rows that Qt Test feeds one at a time
 * to the function of the same name. Each test builds its own folders and manager, so none relies
 * on what another left behind.
 */
#include "settings/LanguageController.h"
#include "settings/LanguageFile.h"
#include "settings/LanguageManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The language file format, the scan of the program folder and the ignore list.
class TestLanguageFiles : public QObject
{
    Q_OBJECT

    static void write(const QString &path, const QByteArray &content)
    {
        // QFile does not create missing folders, so a path such as sub/Italian.lng needs its
        // parent made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // On failure the macro returns from this helper only: the test is marked failed, yet its
        // caller runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void roundTrip()
    {
        LanguageFile file;
        file.langId = 1033;
        file.sections["frmMain"]["acExit.text"] = QStringLiteral("E&xit");
        file.sections["frmMain"]["acOption.text"] = QStringLiteral(" Options  ");
        // Puts the format's own marks inside a value. The last two characters are a backslash and
        // the letter n, which must not come back as a line break.
        file.sections["frmMain"]["tiMain.toolTip"] = QStringLiteral("a = b; c\\d\\n");
        // Real line breaks and a tab in one value, although an entry takes one line, so serialize
        // has to write them in another form and parse has to restore them.
        file.sections["frmGioithieu"]["mmAbout.plainText"] =
            QStringLiteral("<p>Line one</p>\r\n\t<p>Tiếng Việt — ā ṃ</p>\n");
        file.sections["frmEmpty"]["x.text"] = QString();

        QCOMPARE(LanguageFile::parse(file.serialize(), "memory"), file);

        QTemporaryDir dir;
        const QString path = dir.filePath("English.lng");
        file.write(path);
        QCOMPARE(LanguageFile::read(path), file);
        QCOMPARE(LanguageFile::readLangId(path), 1033);
    }

    void handWritten()
    {
        // Allows for a byte order mark, CRLF line ends, a lower-case langid and blanks inside the
        // brackets and around the key. None of it may end up in the names or values.
        const LanguageFile file = LanguageFile::parse("\xEF\xBB\xBF; comment\r\n"
                                                      "langid = 1033\r\n"
                                                      "\r\n"
                                                      "# another comment\r\n"
                                                      "[ frmMain ]\r\n"
                                                      "  acExit.text =Exit\r\n"
                                                      "acSave.text=Save as...\r\n",
                                                      "memory");
        QCOMPARE(file.langId, 1033);
        QCOMPARE(*file.find("frmMain", "acExit.text"), QStringLiteral("Exit"));
        QCOMPARE(*file.find("frmMain", "acSave.text"), QStringLiteral("Save as..."));
        // A missing key and a missing section both make find return a false result, so test it
        // before dereferencing unless the entry is known to exist.
        QVERIFY(!file.find("frmMain", "acCopy.text"));
        QVERIFY(!file.find("frmOptions", "acExit.text"));
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no equals sign") << QByteArray("LANGID=1033\n[frmMain]\nacExit.text Exit\n") << "line 3";
        QTest::newRow("text before any window") << QByteArray("LANGID=1033\nacExit.text=Exit\n") << "line 2";
        QTest::newRow("identifier not a number") << QByteArray("LANGID=English\n") << "LANGID";
        QTest::newRow("negative identifier") << QByteArray("LANGID=-5\n") << "LANGID";
        QTest::newRow("window name unclosed") << QByteArray("LANGID=1033\n[frmMain\n") << "line 2";
        QTest::newRow("window name empty") << QByteArray("LANGID=1033\n[ ]\n") << "line 2";
        QTest::newRow("empty key") << QByteArray("LANGID=1033\n[frmMain]\n=Exit\n") << "line 3";
        // The byte E1 opens a three-byte UTF-8 sequence, but the letter t follows where a
        // continuation byte is due, so decoding fails.
        QTest::newRow("not UTF-8") << QByteArray("LANGID=1033\n[frmMain]\nacExit.text=Tho\xE1t\n") << "UTF-8";
    }

    void damaged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        try {
            LanguageFile::parse(content, "Broken.lng");
            QFAIL("a damaged file was read");
        } catch (const LanguageFileError &error) {
            const QString english = QString::fromUtf8(error.what());
            QVERIFY2(english.contains("Broken.lng") && english.contains(reason), qPrintable(english));
            const QString vietnamese = error.text(InterfaceLanguage::Vietnamese);
            QVERIFY2(vietnamese.startsWith("Tập tin ngôn ngữ \"Broken.lng\""), qPrintable(vietnamese));
        }
    }

    void missingFileIsAnError()
    {
        QVERIFY_THROWS_EXCEPTION(LanguageFileError, LanguageFile::read("/nonexistent/English.lng"));
        // Unlike read, this lookup reports failure as 0 and does not throw, which lets a scan pass
        // over unusable files.
        QCOMPARE(LanguageFile::readLangId("/nonexistent/English.lng"), 0);
    }

    void scan()
    {
        QTemporaryDir dir;
        write(dir.filePath("English.lng"), "LANGID=1033\n[frmMain]\nacExit.text=Exit\n");
        write(dir.filePath("Zero.lng"), "LANGID=0\n");
        write(dir.filePath("NoId.lng"), "; nothing declared\n[frmMain]\nacExit.text=Exit\n");
        write(dir.filePath("Vietnamese.lng"), "LANGID=1066\n");
        // The upper-case ending still matches, and the broken third line does not matter yet
        // because a scan needs only the identifier.
        write(dir.filePath("German.LNG"), "LANGID=1031\n[frmMain]\nbroken line\n");
        write(dir.filePath("Unknown.lng"), "LANGID=4242\n");
        write(dir.filePath("AmericanAgain.lng"), "LANGID=1033\n");
        write(dir.filePath("French.txt"), "LANGID=1036\n");
        write(dir.filePath("sub/Italian.lng"), "LANGID=1040\n");
        QVERIFY(QDir(dir.path()).mkdir("Folder.lng"));

        // The identifiers in the order the folder lists the files.
        QList<int> listed;
        // The iterator promises no sorted order, so the expected list is gathered from the same
        // folder and not written out. Without the Subdirectories flag, sub/Italian.lng is not
        // visited.
        QDirIterator files(dir.path(), {"*.lng"}, QDir::Files);
        while (files.hasNext()) {
            const int id = LanguageFile::readLangId(files.next());
            // Zero.lng and NoId.lng give 0, Vietnamese.lng is the built-in 1066, and 1033 occurs
            // twice but counts once; 1033, 1031 and 4242 remain.
            if (id != 0 && id != 1066 && !listed.contains(id))
                listed << id;
        }
        QCOMPARE(listed.size(), 3);

        LanguageManager languages;
        languages.setDefaultLanguageId(LanguageManager::Vietnamese);
        QCOMPARE(languages.scanForLanguages(dir.path()), 3);
        // Three languages from files plus the built-in Vietnamese, which holds index 0.
        QCOMPARE(languages.languageCount(), 4);
        QCOMPARE(languages.languageId(0), 1066);
        QList<int> registered;
        for (int i = 1; i < languages.languageCount(); ++i)
            registered << languages.languageId(i);
        QCOMPARE(registered, listed);
        QCOMPARE(languages.languageName(0), QStringLiteral("Tiếng Việt"));

        // A second scan replaces the first.
        QTemporaryDir empty;
        QCOMPARE(languages.scanForLanguages(empty.path()), 0);
        QCOMPARE(languages.languageCount(), 1);
    }

    void names_data()
    {
        QTest::addColumn<int>("langId");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << 1033 << "English";
        QTest::newRow("Vietnamese") << 1066 << "Tiếng Việt";
        QTest::newRow("German") << 1031 << "Deutsch";
        QTest::newRow("Swiss German") << 2055 << "Deutsch (Schweiz)";
        QTest::newRow("French") << 1036 << "Français";
        QTest::newRow("British English") << 2057 << "English (United Kingdom)";
        QTest::newRow("unknown") << 4242 << "4242";
    }

    void names()
    {
        QFETCH(int, langId);
        QFETCH(QString, name);
        QCOMPARE(LanguageName(langId), name);
    }

    void switchingToAFileThatBrokeKeepsTheLanguage()
    {
        QTemporaryDir dir;
        write(dir.filePath("English.lng"), "LANGID=1033\n[frmMain]\nacExit.text=Exit\n");
        LanguageManager languages;
        QCOMPARE(languages.scanForLanguages(dir.path()), 1);
        languages.setCurrentLanguageId(1033);
        QCOMPARE(languages.currentLanguageId(), 1033);
        QCOMPARE(*languages.translations()->find("frmMain", "acExit.text"), QStringLiteral("Exit"));

        languages.setCurrentLanguageId(1066);
        QVERIFY(!languages.translations());
        // The file breaks after the scan, so 1033 is still registered and the switch has to read
        // the file again to notice.
        write(dir.filePath("English.lng"), "LANGID=1033\n[frmMain]\nExit\n");
        QVERIFY_THROWS_EXCEPTION(LanguageFileError, languages.setCurrentLanguageId(1033));
        QCOMPARE(languages.currentLanguageId(), 1066);
        QVERIFY(!languages.translations());

        // An identifier without a file is the built-in language.
        languages.setCurrentLanguageId(1031);
        QCOMPARE(languages.currentLanguageId(), 1066);
    }

    void ignoreList_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("ignored");
        QTest::newRow("layout caption") << "lciFontName.CaptionOptions" << true;
        QTest::newRow("layout caption text") << "lciFontName.CaptionOptions.Text" << true;
        QTest::newRow("any letter case") << "lbTitle.captionoptions.text" << true;
        // Property names are matched as whole parts between dots, so CaptionOptionsText is not
        // taken for CaptionOptions.
        QTest::newRow("longer name") << "lciFontName.CaptionOptionsText" << false;
        QTest::newRow("statement") << "qryTreeSutas.SQL" << true;
        QTest::newRow("select statement") << "qryFocus.SelectSQL" << true;
        QTest::newRow("data field") << "edTitleFocus.DataField" << true;
        QTest::newRow("skin") << "frmMain.SkinName" << true;
        QTest::newRow("caption") << "acExit.text" << false;
        QTest::newRow("window title") << "frmMain.windowTitle" << false;
        // Without a dot there is no property part, so even a listed word is not ignored.
        QTest::newRow("no property") << "SQL" << false;
    }

    void ignoreList()
    {
        QFETCH(QString, key);
        QFETCH(bool, ignored);
        QCOMPARE(LanguageController::isIgnored(key), ignored);
    }
};

QTEST_GUILESS_MAIN(TestLanguageFiles)

#include "tst_languagefiles.moc"
