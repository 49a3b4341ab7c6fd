/*
 * Checks how settings are read from, and written to, a registry kept in text files: defaults,
 * limits, damaged files, failed writes and the autostart entry. init() gives each test row a fresh
 * temporary folder and points the static paths of RegistryStore and Autostart into it; cleanup()
 * takes them back. Read tests put values or raw bytes into the store, run ReadSystemOptions and
 * compare the result as one line of text. Write tests call the program's writers, at times under a
 * file size limit or with a blocked path, and then open the store again to see what was kept.
 * Warnings are part of the result: several tests allow one expected message and fail on any other.
 */
#include "FileSizeLimit.h"
#include "shared/Context.h"
#include "settings/Autostart.h"
#include "settings/SettingsRecord.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using Stored = QList<NamedRegistryValue>;
// These let the types be used as test data columns. Stored needs no line of its own, since Qt
// derives the metatype of a QList from its element type.
Q_DECLARE_METATYPE(NamedRegistryValue)
Q_DECLARE_METATYPE(RegistryValueType)
Q_DECLARE_METATYPE(RegistryValue)

namespace {

// The Run value is compared with this path letter by letter, including the case, so the rows in
// startWithWindows_data() depend on this exact spelling.
const QString ProgramPath = QStringLiteral("/opt/Kelmora/Kelmora");

// What ReadSystemOptions leaves in the record and the context.
struct Outcome
{
    // The initial values are what a start without any stored setting must give, so Outcome()
    // serves as the expected result for a missing key. The order of the fields matters:
    // everyValueRead() and readOptions() fill them by position.
    int openSutta = 1;
    int lastVinaya = 1;
    bool popupActive = true;
    int popupTime = 30;
    InterfaceLanguage interfaceLang = InterfaceLanguage::Vietnamese;
    QString fontName = QStringLiteral("Segoe UI");
    ColorValue bgColor = 0xFF000005;
    ColorValue highlightColor = 0x0000FFFF;
    QString lastWord;
    int languageSutta = 1;
    int marginWidth = 0;
    int dictionary = 1;
    bool multiDictionary = true;

    // Turns the outcome into text so that a failed comparison prints every field and the differing
    // one can be seen. Colours are shown as eight hexadecimal digits and flags as 0 or 1.
    QString describe() const
    {
        return QStringLiteral("open %1, last %2, popup %3/%4, lang %5, font '%6', bg %7, hl %8, word '%9', "
                              "content %10, margin %11, dictionary %12, multi %13")
            .arg(openSutta).arg(lastVinaya).arg(popupActive).arg(popupTime).arg(EntryOf(interfaceLang)).arg(fontName)
            .arg(bgColor, 8, 16, QLatin1Char('0')).arg(highlightColor, 8, 16, QLatin1Char('0')).arg(lastWord)
            .arg(languageSutta).arg(marginWidth).arg(dictionary).arg(multiDictionary);
    }
};

NamedRegistryValue integer(const QString &name, qint32 value)
{
    return {name, RegistryValue::fromInteger(value)};
}

NamedRegistryValue text(const QString &name, const QString &value)
{
    return {name, RegistryValue::fromString(value)};
}

// Each value differs from the default in Outcome, so a setting that is skipped while reading shows
// up in the comparison. A new setting needs an entry here, in everyValueRead() and in StoredFile,
// with the same value in all three.
Stored everyValue()
{
    return {integer(SettingName::OpenSutta, 2),          integer(SettingName::LastVinaya, 345),
            integer(SettingName::PopupActive, 0),        integer(SettingName::PopupTime, 45),
            integer(SettingName::InterfaceLang, 1),      text(SettingName::FontName, "Times New Roman"),
            integer(SettingName::BgColor, 0x00123456),   integer(SettingName::SeachHighlightColor, 0x0000FF00),
            text(SettingName::LastWord, "dhamma"),       integer(SettingName::LanguageSutta, 10),
            integer(SettingName::MarginWidth, 3),        integer(SettingName::Dictionary, 5)};
}

// The last field, multiDictionary, has no entry in everyValue(); it comes out false here as a
// result of the other values being present and of the right type.
Outcome everyValueRead()
{
    return {2, 345, false, 45, InterfaceLanguage::English, "Times New Roman", 0x00123456, 0x0000FF00, "dhamma", 10, 3, 5, false};
}

// The settings file the program writes, with every value of everyValue().
const QByteArray StoredFile = "[Software\\Brekkan\\Kelmora\\Options]\n"
                              "\"OpenSutta\"=int:2\n\"LastVinaya\"=int:345\n\"PopupActive\"=int:0\n"
                              "\"PopupTime\"=int:45\n\"InterfaceLang\"=int:1\n\"FontName\"=\"Times New Roman\"\n"
                              "\"BgColor\"=int:1193046\n\"SeachHighlightColor\"=int:65280\n"
                              "\"LastWord\"=\"dhamma\"\n\"LanguageSutta\"=int:10\n\"MarginWidth\"=int:3\n"
                              "\"Dictionary\"=int:5\n";

// Replaces the whole line that starts with the quoted name. The new text may hold a line break and
// so become two lines, and an empty text leaves a blank line. A name that is not in the file
// changes nothing.
QByteArray withLine(const QByteArray &file, const QByteArray &name, const QByteArray &line)
{
    QList<QByteArray> lines = file.split('\n');
    for (QByteArray &each : lines)
        if (each.startsWith('"' + name + '"'))
            each = line;
    return lines.join('\n');
}

// The generator has a fixed seed, so the 200 bytes are the same in every run and a failure can be
// repeated. Line feeds are replaced by blanks to keep the junk on one line; the other control
// bytes stay.
QByteArray garbageLine()
{
    QByteArray bytes(200, Qt::Uninitialized);
    QRandomGenerator random(12);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes.replace('\n', ' ');
}

// The list is taken by value, so the caller's copy stays whole and can be used for the next row.
Stored without(Stored values, const QString &name)
{
    values.removeIf([&](const NamedRegistryValue &v) { return v.name == name; });
    return values;
}

// Swaps the value with the same name in place. A name missing from the list is not added, so a row
// that uses this must start from a list that holds it.
Stored replaced(Stored values, const NamedRegistryValue &value)
{
    for (NamedRegistryValue &v : values)
        if (v.name == value.name)
            v = value;
    return values;
}

// Creates the key even when the list is empty. The tests use that to tell a key without values
// from a key that does not exist.
void store(RegistryRoot root, const QString &path, const Stored &values)
{
    RegistryKey key = RegistryStore::openKey(root, path, RegistryAccess::ReadWrite, RegistryOpen::CreateIfMissing);
    for (const NamedRegistryValue &v : values)
        key.writeValue(v.name, v.value);
}

// Opens the key anew on each call, so a test sees what the store holds at that moment and not a
// value it kept from before a write.
RegistryValue storedOption(const QString &name)
{
    return RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly)
        .value(name);
}

// A file that cannot be opened reads as empty, which makes a comparison with expected content fail
// without a separate check. It also means a missing file and an empty one look the same here.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The map key is the name of the stored value as well as the name of the test row, so a test can
// run a writer and look up its result with one string. The lambdas bring the different signatures
// down to a single integer.
const QMap<QString, std::function<void(int)>> &writers()
{
    static const QMap<QString, std::function<void(int)>> table{
        {"LastVinaya", [](int idVic) { WriteLastVinaya(idVic, InterfaceLanguage::Vietnamese); }},
        {"InterfaceLang", [](int entry) { WriteInterfaceLang(InterfaceLanguageAt(entry)); }},
        {"LanguageSutta", [](int code) { WriteLanguageSutta(code, InterfaceLanguage::Vietnamese); }},
        {"MarginWidth", [](int level) { WriteMarginWidth(level, InterfaceLanguage::Vietnamese); }},
        {"GlobalActiveStyle",
         [](int style) {
             // This writer takes the whole options record and stores a name next to the number, so
             // the name is filled in too. The tests that use the table look at the number only.
             ReaderOptions options;
             options.gActiveStyle = style;
             options.gActiveStyleName = "Black";
             WirteActiveStyle(options, InterfaceLanguage::Vietnamese);
         }},
    };
    return table;
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestSettingsStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by the tests of the class and replaced in init(), so a style or language set by one
    // row does not reach the next.
    Context m_context;

    // Needs m_dir, so it may be called only after init() has made the folder and before cleanup()
    // drops it.
    QString autostartFile() const { return m_dir->filePath("autostart/Kelmora.desktop"); }

    // Into a context of its own, as a start-up reads them.
    static Outcome readOptions()
    {
        // A new context for each call keeps an earlier read from hiding a value that this read
        // failed to set.
        Context context;
        SettingsRecord settings;
        settings.vMarginWidth = 99;  // must be overwritten even without a key
        ReadSystemOptions(settings, context, ProgramPath);
        // QVERIFY cannot be used in a function that returns a value, so this is a warning. It
        // turns into a failure where failOnWarning is active, as for the second read in
        // settingsFiles().
        if (settings.vStartWin)
            qWarning("not registered to start, yet read as such");
        const ReaderOptions &options = context.options;
        // The order must follow the fields of Outcome. Two neighbouring integers exchanged here
        // would still compile.
        return {settings.vOpenSutta, settings.vLastVinaya, settings.vPopupActive, settings.vPopupTime,
                context.gInterfaceLang, options.gFontName,       settings.vBgColor,       settings.vHighlightColor,
                options.gLastWord,      settings.vLanguageSutta, settings.vMarginWidth,   options.gDictionaryType,
                options.gMultiDictionary};
    }

    // Puts an ordinary file where the path needs a folder, so root.reg can be neither created nor
    // opened. Unlike taking away permissions, this works for the root user as well.
    void blockRoot(RegistryRoot root)
    {
        QFile blocker(m_dir->filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        RegistryStore::setFilePath(root, m_dir->filePath("blocked/root.reg"));
    }

private slots:
    // Qt Test runs this before each data row, not just before each test function, so every row
    // starts without settings files. The folder has to be made first, because the paths below are
    // built from it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_dir->filePath("user/HKEY_CURRENT_USER.reg"));
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("etc/HKEY_LOCAL_MACHINE.reg"));
        Autostart::setFilePath(autostartFile());
        m_context = Context();
    }

    // Runs after a failed test too. The static paths are cleared before the folder is deleted, so
    // they do not go on pointing into a folder that is gone.
    void cleanup()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, {});
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, {});
        Autostart::setFilePath({});
        m_dir.reset();
    }

    void readSystemOptions_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<Outcome>("expected");

        const Stored all = everyValue();
        const Outcome read = everyValueRead();
        // Starts from the outcome of every value and applies one change, so a row names only the
        // field in which it differs.
        auto readWith = [&](auto change) {
            Outcome outcome = read;
            change(outcome);
            return outcome;
        };

        // For rows in which a value the reader insists on is missing or has the wrong type:
        // multiDictionary then keeps its initial true, while the other values are still read.
        // Compare readWith(), which leaves it false.
        auto incomplete = [&](auto change) {
            return readWith([&](Outcome &o) {
                change(o);
                o.multiDictionary = true;
            });
        };

        // A missing key and an empty key must give the same defaults, although they are different
        // states of the store.
        QTest::newRow("first start, no key") << false << Stored() << Outcome();
        QTest::newRow("empty key") << true << Stored() << Outcome();
        QTest::newRow("every value") << true << all << read;
        Outcome english;
        english.interfaceLang = InterfaceLanguage::English;
        // The key exists but holds one value only. That value has to be taken while the rest keep
        // their defaults.
        QTest::newRow("dialog never confirmed") << true << Stored{integer(SettingName::InterfaceLang, 1)} << english;
        Outcome fresh;
        fresh.lastVinaya = 57;
        fresh.languageSutta = 0;
        QTest::newRow("fresh install, unit and content language")
            << true << Stored{integer(SettingName::LastVinaya, 57), integer(SettingName::LanguageSutta, 0)} << fresh;
        QTest::newRow("no OpenSutta opens the last unit")
            << true << without(all, SettingName::OpenSutta) << incomplete([](Outcome &o) { o.openSutta = 1; });
        // The fallback for a missing value has two forms. FontName, LastWord, MarginWidth and
        // Dictionary may be absent and multiDictionary still becomes false; without OpenSutta or
        // LanguageSutta it stays true.
        QTest::newRow("no FontName") << true << without(all, SettingName::FontName)
                                     << readWith([](Outcome &o) { o.fontName = "Segoe UI"; });
        // A stored empty name is a value and is kept; the default font is for an absent one.
        QTest::newRow("empty FontName") << true << replaced(all, text(SettingName::FontName, ""))
                                        << readWith([](Outcome &o) { o.fontName.clear(); });
        QTest::newRow("no LastWord") << true << without(all, SettingName::LastWord)
                                     << readWith([](Outcome &o) { o.lastWord.clear(); });
        QTest::newRow("FontName expandable") << true
                                             << replaced(all, {SettingName::FontName,
                                                               RegistryValue::fromExpandString("Arial")})
                                             << readWith([](Outcome &o) { o.fontName = "Arial"; });
        QTest::newRow("no MarginWidth") << true << without(all, SettingName::MarginWidth)
                                        << readWith([](Outcome &o) { o.marginWidth = 0; });
        QTest::newRow("no Dictionary") << true << without(all, SettingName::Dictionary)
                                       << readWith([](Outcome &o) { o.dictionary = 1; });
        // The stored integer is signed and the colour unsigned: 4294967296 - 16777211 =
        // 4278190085, which is 0xFF000005.
        QTest::newRow("BgColor window background")
            << true << replaced(all, integer(SettingName::BgColor, -16777211))
            << readWith([](Outcome &o) { o.bgColor = 0xFF000005; });
        QTest::newRow("PopupActive any non-zero") << true << replaced(all, integer(SettingName::PopupActive, 7))
                                                  << readWith([](Outcome &o) { o.popupActive = true; });
        QTest::newRow("no LanguageSutta") << true << without(all, SettingName::LanguageSutta)
                                          << incomplete([](Outcome &o) { o.languageSutta = 1; });
        // Text is not converted, even when it spells a number: "45" gives the default 30.
        QTest::newRow("PopupTime as text") << true << replaced(all, text(SettingName::PopupTime, "45"))
                                           << incomplete([](Outcome &o) { o.popupTime = 30; });
        QTest::newRow("BgColor as text") << true << replaced(all, text(SettingName::BgColor, "clWindow"))
                                         << incomplete([](Outcome &o) { o.bgColor = 0xFF000005; });
        // Here a wrong type is not the same as an absent value. Both give Segoe UI, but with an
        // integer stored multiDictionary stays true, and with nothing stored it is false.
        QTest::newRow("FontName as integer") << true << replaced(all, integer(SettingName::FontName, 1))
                                             << incomplete([](Outcome &o) { o.fontName = "Segoe UI"; });
        QTest::newRow("LastWord as integer") << true << replaced(all, integer(SettingName::LastWord, 1))
                                             << incomplete([](Outcome &o) { o.lastWord.clear(); });
        // OpenSutta is brought to the nearer end of 1 to 3, so 0 becomes 1 and 9 becomes 3. It
        // does not go back to a default, and the value still counts as read.
        QTest::newRow("OpenSutta below the list") << true << replaced(all, integer(SettingName::OpenSutta, 0))
                                                  << readWith([](Outcome &o) { o.openSutta = 1; });
        QTest::newRow("OpenSutta beyond the list") << true << replaced(all, integer(SettingName::OpenSutta, 9))
                                                   << readWith([](Outcome &o) { o.openSutta = 3; });
        // PopupTime is held between 1 and 240: 0 becomes 1, and 10080, which is 7 * 24 * 60,
        // becomes 240.
        QTest::newRow("PopupTime 0") << true << replaced(all, integer(SettingName::PopupTime, 0))
                                     << readWith([](Outcome &o) { o.popupTime = 1; });
        QTest::newRow("PopupTime a week") << true << replaced(all, integer(SettingName::PopupTime, 10080))
                                          << readWith([](Outcome &o) { o.popupTime = 240; });
        QTest::newRow("InterfaceLang negative") << true << replaced(all, integer(SettingName::InterfaceLang, -1))
                                                << readWith([](Outcome &o) { o.interfaceLang = InterfaceLanguage::Vietnamese; });
        // An index above the first two languages is passed on and not cut back to Vietnamese; only
        // a negative one is.
        QTest::newRow("InterfaceLang of a third file") << true << replaced(all, integer(SettingName::InterfaceLang, 2))
                                                       << readWith([](Outcome &o) { o.interfaceLang = InterfaceLanguageAt(2); });
        QTest::newRow("LanguageSutta English") << true << replaced(all, integer(SettingName::LanguageSutta, 2))
                                               << readWith([](Outcome &o) { o.languageSutta = 2; });
        // The canon module, which knows the codes, reads an unknown one as the default.
        QTest::newRow("LanguageSutta unknown") << true << replaced(all, integer(SettingName::LanguageSutta, 3))
                                               << readWith([](Outcome &o) { o.languageSutta = 3; });
        // The margin level is held between 0 and 3, so 9 becomes 3 and -2 becomes 0.
        QTest::newRow("MarginWidth beyond") << true << replaced(all, integer(SettingName::MarginWidth, 9))
                                            << readWith([](Outcome &o) { o.marginWidth = 3; });
        QTest::newRow("MarginWidth negative") << true << replaced(all, integer(SettingName::MarginWidth, -2))
                                              << readWith([](Outcome &o) { o.marginWidth = 0; });
        // 0 is a valid choice and is kept. An unknown number such as 9 is not moved to the nearest
        // valid one but replaced by 1.
        QTest::newRow("Dictionary none chosen") << true << replaced(all, integer(SettingName::Dictionary, 0))
                                                << readWith([](Outcome &o) { o.dictionary = 0; });
        QTest::newRow("Dictionary unknown") << true << replaced(all, integer(SettingName::Dictionary, 9))
                                            << readWith([](Outcome &o) { o.dictionary = 1; });
        // An over-long text is dropped as a whole, not shortened: 256 characters are too many for
        // the font name and 64 for the last word.
        QTest::newRow("FontName over-long") << true << replaced(all, text(SettingName::FontName, QString(256, 'F')))
                                            << readWith([](Outcome &o) { o.fontName = "Segoe UI"; });
        QTest::newRow("LastWord over-long") << true << replaced(all, text(SettingName::LastWord, QString(64, 'w')))
                                            << readWith([](Outcome &o) { o.lastWord.clear(); });
        // For MarginWidth and Dictionary a wrong type acts like an absent value: the default is
        // used and multiDictionary is still false, unlike PopupTime as text above.
        QTest::newRow("MarginWidth as text") << true << replaced(all, text(SettingName::MarginWidth, "3"))
                                             << readWith([](Outcome &o) { o.marginWidth = 0; });
        QTest::newRow("Dictionary as text") << true << replaced(all, text(SettingName::Dictionary, "5"))
                                            << readWith([](Outcome &o) { o.dictionary = 1; });
    }

    void readSystemOptions()
    {
        QFETCH(bool, keyExists);
        QFETCH(Stored, stored);
        QFETCH(Outcome, expected);
        // Without this call no settings file exists at all, because init() has just made an empty
        // folder.
        if (keyExists)
            store(RegistryRoot::CurrentUser, OptionsKeyPath, stored);
        QCOMPARE(readOptions().describe(), expected.describe());
    }

    void settingsFiles_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Outcome>("expected");
        const Outcome read = everyValueRead();
        // PopupTime is one of the values whose loss leaves multiDictionary true, so both fields
        // change together in the rows that spoil it.
        Outcome defaultPopupTime = read;
        defaultPopupTime.popupTime = 30;
        defaultPopupTime.multiDictionary = true;
        QByteArray windowsFile = StoredFile;
        // The same content with CRLF line ends and a UTF-8 byte order mark in front, which must
        // not become part of the first key line.
        windowsFile.replace("\n", "\r\n").prepend("\xEF\xBB\xBF");

        QTest::newRow("every value") << StoredFile << read;
        QTest::newRow("missing value") << withLine(StoredFile, "PopupTime", "") << defaultPopupTime;
        QTest::newRow("wrong type") << withLine(StoredFile, "PopupTime", "\"PopupTime\"=\"45\"") << defaultPopupTime;
        // The correct line is followed by one without quotes. The second cannot be read and must
        // not disturb the value already taken from the first.
        QTest::newRow("garbage line") << withLine(StoredFile, "PopupTime", "\"PopupTime\"=int:45\nPopupTime=45")
                                      << read;
        // 8589934592 is 2 to the power of 33, and its low 32 bits are all zero. Cutting it to 32
        // bits would give margin 0, whereas the expected outcome has 3, the upper end of the
        // range.
        QTest::newRow("33-bit integer") << withLine(StoredFile, "MarginWidth", "\"MarginWidth\"=int:8589934592")
                                        << read;
        // The junk stands in the middle of the file, so the row also shows that reading goes on
        // with the lines after it.
        QTest::newRow("binary junk") << withLine(StoredFile, "FontName", "\"FontName\"=\"Times New Roman\"\n"
                                                                           + garbageLine())
                                     << read;
        // The first "int:5" in the text belongs to Dictionary, because PopupTime reads "int:45".
        // The file therefore ends in an unfinished Dictionary line without a line feed, and that
        // value alone is lost.
        QTest::newRow("cut off in a value") << StoredFile.left(StoredFile.indexOf("int:5")) + "in"
                                            << [] {
                                                   Outcome o = everyValueRead();
                                                   o.dictionary = 1;
                                                   return o;
                                               }();
        QTest::newRow("BOM + CRLF") << windowsFile << read;
        QTest::newRow("empty file") << QByteArray() << Outcome();
    }

    // Each file is read value by value, and a later write keeps every value read.
    void settingsFiles()
    {
        QFETCH(QByteArray, file);
        QFETCH(Outcome, expected);
        const QString path = RegistryStore::filePath(RegistryRoot::CurrentUser);
        // The registry file lies in a subfolder that a fresh temporary folder does not have yet.
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile written(path);
        QVERIFY(written.open(QIODevice::WriteOnly));
        written.write(file);
        // Closing flushes the bytes to disk, so that the read below finds the whole file.
        written.close();

        QCOMPARE(readOptions().describe(), expected.describe());
        m_context.options.gActiveStyle = 7;
        m_context.options.gActiveStyleName = "Black";
        // Set only after the first read, so a warning about a damaged file does not fail the row
        // there. From here on the write and the second read have to be silent.
        QTest::failOnWarning(QRegularExpression("."));
        WirteActiveStyle(m_context.options, m_context.gInterfaceLang);
        QCOMPARE(storedOption(SettingName::GlobalActiveStyle), RegistryValue::fromInteger(7));
        // The write must leave a file in which each line can be read, even if the file it started
        // from had junk in it. The comparison after it shows that no readable value was lost on
        // the way.
        QCOMPARE(RegistryStore::unreadableLines(readFile(path)), QList<int>());
        QCOMPARE(readOptions().describe(), expected.describe());
        RegistryStore::takeDamagedFileNotice();
    }

    // A style is valid from 1 up to the number of skins. Anything else becomes 25, or the last
    // skin if the list is shorter than that: 31 of 30 gives 25, but 40 of 10 gives 10.
    void activeStyleWithin_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("skinCount");
        QTest::addColumn<int>("selected");
        QTest::newRow("in the list") << 7 << 30 << 7;
        QTest::newRow("the last") << 30 << 30 << 30;
        QTest::newRow("beyond the list") << 31 << 30 << 25;
        QTest::newRow("none") << 0 << 30 << 25;
        QTest::newRow("negative") << -3 << 30 << 25;
        QTest::newRow("short list") << 40 << 10 << 10;
        QTest::newRow("one skin") << 2 << 1 << 1;
    }

    void activeStyleWithin()
    {
        QFETCH(int, stored);
        QFETCH(int, skinCount);
        QFETCH(int, selected);
        QCOMPARE(ActiveStyleWithin(stored, skinCount), selected);
    }

    // Only the path in quotes counts, compared as a whole. A missing quote, another letter case or
    // one blank at the end is enough to read as not registered. The expandable string type is
    // accepted like the plain one.
    void startWithWindows_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<RegistryValue>("runValue");
        QTest::addColumn<bool>("expected");
        QTest::newRow("quoted program path") << true << RegistryValue::fromString("\"/opt/Kelmora/Kelmora\"") << true;
        QTest::newRow("expandable") << true << RegistryValue::fromExpandString("\"/opt/Kelmora/Kelmora\"") << true;
        QTest::newRow("unquoted") << true << RegistryValue::fromString("/opt/Kelmora/Kelmora") << false;
        QTest::newRow("other letter case") << true << RegistryValue::fromString("\"/opt/kelmora/Kelmora\"") << false;
        QTest::newRow("trailing blank") << true << RegistryValue::fromString("\"/opt/Kelmora/Kelmora\" ") << false;
        QTest::newRow("another program") << true << RegistryValue::fromString("\"/opt/Other/Kelmora\"") << false;
        QTest::newRow("switched off") << true << RegistryValue::fromString("") << false;
        QTest::newRow("integer") << true << RegistryValue::fromInteger(1) << false;
        QTest::newRow("no value") << true << RegistryValue() << false;
        QTest::newRow("no key") << false << RegistryValue() << false;
    }

    void startWithWindows()
    {
        QFETCH(bool, keyExists);
        QFETCH(RegistryValue, runValue);
        QFETCH(bool, expected);
        // Creating the empty key first keeps the row without a value apart from the row without a
        // key. The value itself is stored by the second call, and only if the row has one.
        if (keyExists)
            store(RegistryRoot::LocalMachine, RunKeyPath, {});
        if (runValue.type != RegistryValueType::None)
            store(RegistryRoot::LocalMachine, RunKeyPath, {{RunValueName, runValue}});

        SettingsRecord settings;
        ReadSystemOptions(settings, m_context, ProgramPath);
        QCOMPARE(settings.vStartWin, expected);
    }

    void startWithWindowsUnreadable()
    {
        QVERIFY(QDir().mkpath(m_dir->filePath("folder.reg")));
        // The path names a folder, so something exists there but it cannot be read as a file.
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir->filePath("folder.reg"));
        SettingsRecord settings;
        // Set to true beforehand, so the test passes only if the read clears the flag and does not
        // merely leave it alone when the store cannot be read.
        settings.vStartWin = true;
        ReadSystemOptions(settings, m_context, ProgramPath);
        QVERIFY(!settings.vStartWin);
    }

    // Checks the value through the store and also in the text of the file, since the sign has to
    // be there: an unsigned 4278190085 would not be the same integer on reading.
    void colourIsStoredAsItsInteger()
    {
        QCOMPARE(WriteOptionsReportingFailure({{SettingName::BgColor, ColorRegistryValue(Colors::WindowBackground)}},
                                              InterfaceLanguage::Vietnamese),
                 OptionsWriteResult::Written);
        QCOMPARE(storedOption(SettingName::BgColor), RegistryValue::fromInteger(-16777211));
        QVERIFY(readFile(RegistryStore::filePath(RegistryRoot::CurrentUser)).contains("\"BgColor\"=int:-16777211"));
    }

    // Number and name fall back separately, to 25 and Office2010Blue. One of them being absent or
    // of the wrong type does not discard the other, so a stored number can end up beside the
    // default name.
    void readActiveStyle_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("name");
        const NamedRegistryValue style = integer(SettingName::GlobalActiveStyle, 7);
        const NamedRegistryValue name = text(SettingName::GlobalActiveName, "Black");
        QTest::newRow("no key") << false << Stored() << 25 << "Office2010Blue";
        QTest::newRow("both") << true << Stored{style, name} << 7 << "Black";
        QTest::newRow("no name") << true << Stored{style} << 7 << "Office2010Blue";
        QTest::newRow("no number") << true << Stored{name} << 25 << "Black";
        QTest::newRow("number as text") << true << Stored{text(SettingName::GlobalActiveStyle, "7"), name} << 25
                                        << "Black";
        QTest::newRow("name as integer") << true << Stored{style, integer(SettingName::GlobalActiveName, 1)} << 7
                                         << "Office2010Blue";
    }

    void readActiveStyle()
    {
        QFETCH(bool, keyExists);
        QFETCH(Stored, stored);
        QFETCH(int, style);
        QFETCH(QString, name);
        if (keyExists)
            store(RegistryRoot::CurrentUser, OptionsKeyPath, stored);
        ReadActiveStyle(m_context.options);
        QCOMPARE(m_context.options.gActiveStyle, style);
        QCOMPARE(m_context.options.gActiveStyleName, name);
    }

    void writersStoreTheirValue_data()
    {
        QTest::addColumn<QString>("writer");
        // The rows come from the table itself, so a writer added to writers() is tested without a
        // change here.
        for (const QString &name : writers().keys())
            QTest::newRow(qPrintable(name)) << name;
    }

    void writersStoreTheirValue()
    {
        QFETCH(QString, writer);
        QTest::failOnWarning(QRegularExpression("."));
        // The writers store the number as it is given. For MarginWidth 9 is beyond the range, but
        // the limit is applied on reading, not here.
        writers().value(writer)(9);  // creates the key
        QCOMPARE(storedOption(writer), RegistryValue::fromInteger(9));
        // The second write meets a key and a value that already exist, and has to replace the 9.
        writers().value(writer)(2);
        QCOMPARE(storedOption(writer), RegistryValue::fromInteger(2));
    }

    void writersReportAFailedFallback_data() { writersStoreTheirValue_data(); }

    void writersReportAFailedFallback()
    {
        QFETCH(QString, writer);
        store(RegistryRoot::CurrentUser, OptionsKeyPath, {integer(writer, 5)});
        // Allows this warning once and also demands it: the test fails if it does not come.
        // Together with the next line that means exactly one warning for each failed writer.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(RegistryErrorText(RegistryErrorKind::CannotWrite)));
        QTest::failOnWarning(QRegularExpression("."));
        {
            // A limit of 16 is shorter than the key's header line, so neither the value nor a
            // fallback can be written. The block ends the limit before the checks that follow.
            const FileSizeLimit full(16);
            writers().value(writer)(9);
        }
        QCOMPARE(storedOption(writer), RegistryValue::fromInteger(5));  // the old file is untouched
        // Nothing else may lie beside the settings file, so a failed write has to clear away any
        // temporary file it made.
        QCOMPARE(QDir(m_dir->filePath("user")).entryList(QDir::Files), QStringList{"HKEY_CURRENT_USER.reg"});
    }

    // The first write fails because of its size, but the fallback is small enough to fit. What is
    // stored afterwards must be the fallback pair, 16 and Office2007Blue, and neither the old 3
    // nor the 9 that was asked for. Since the fallback works, no warning is allowed.
    void fallbackReplacesAFailedWrite()
    {
        store(RegistryRoot::CurrentUser, OptionsKeyPath, {integer(SettingName::GlobalActiveStyle, 3)});
        QTest::failOnWarning(QRegularExpression("."));
        m_context.options.gActiveStyle = 9;
        // 20000 characters cannot fit under the limit of 4096 set below, whereas the short
        // fallback name can.
        m_context.options.gActiveStyleName = QString(20000, QLatin1Char('x'));
        {
            const FileSizeLimit limit(4096);
            WirteActiveStyle(m_context.options, m_context.gInterfaceLang);
        }
        QCOMPARE(storedOption(SettingName::GlobalActiveStyle), RegistryValue::fromInteger(16));
        QCOMPARE(storedOption(SettingName::GlobalActiveName), RegistryValue::fromString("Office2007Blue"));
    }

    void writersWithoutFallback_data()
    {
        QTest::addColumn<bool>("reporting");
        QTest::newRow("options dialog, reported") << true;
        QTest::newRow("dictionary window, ignored") << false;
    }

    void writersWithoutFallback()
    {
        QFETCH(bool, reporting);
        // Both functions go through the same steps, as they must differ only in the warning and
        // not in the result or in what is stored.
        const auto write = [reporting](const QList<NamedRegistryValue> &values) {
            return reporting ? WriteOptionsReportingFailure(values, InterfaceLanguage::Vietnamese)
                             : WriteOptionsIgnoringFailure(values);
        };
        // Stores 5 for Dictionary without any limit, so that the last check can tell an old value
        // from a new one.
        QCOMPARE(write({integer(SettingName::Dictionary, 5), text(SettingName::LastWord, "sati")}),
                 OptionsWriteResult::Written);
        QCOMPARE(storedOption(SettingName::LastWord), RegistryValue::fromString("sati"));

        // Only the reporting function is expected to warn. For the other row failOnWarning stands
        // alone, so a single message would fail it.
        if (reporting)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(RegistryErrorText(RegistryErrorKind::CannotWrite)));
        QTest::failOnWarning(QRegularExpression("."));
        // Declared outside the block so that it can be checked after the limit has ended.
        OptionsWriteResult result;
        {
            const FileSizeLimit limit(4096);
            // The order is the point here: the text that is too long comes first, so its failure
            // has to keep the 8 from being written and Dictionary stays at 5.
            result = write({text(SettingName::LastWord, QString(20000, QLatin1Char('x'))),
                            integer(SettingName::Dictionary, 8)});
        }
        QCOMPARE(result, OptionsWriteResult::Failed);
        QCOMPARE(storedOption(SettingName::Dictionary), RegistryValue::fromInteger(5));  // stopped at the first
    }

    // A settings file that cannot be opened for writing loses the change, and
    // says so once, in the interface language, whichever writer came first.
    void unavailableKeyIsToldOnce()
    {
        blockRoot(RegistryRoot::CurrentUser);
        // One ignored message covers one warning, and the line after it turns any further one into
        // a failure. Four writes follow, so three of them have to stay silent.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Kelmora không lưu được thiết lập"));
        QTest::failOnWarning(QRegularExpression("."));
        WriteLastVinaya(3, InterfaceLanguage::Vietnamese);
        // The fallback of this writer needs the same key, so it cannot help here and must not lead
        // to a second message.
        WirteActiveStyle(m_context.options, InterfaceLanguage::Vietnamese);
        QCOMPARE(WriteOptionsReportingFailure({integer(SettingName::OpenSutta, 1)}, InterfaceLanguage::Vietnamese),
                 OptionsWriteResult::KeyUnavailable);
        QCOMPARE(WriteOptionsIgnoringFailure({integer(SettingName::OpenSutta, 1)}), OptionsWriteResult::KeyUnavailable);
    }

    void getRegistryData_data()
    {
        QTest::addColumn<RegistryValue>("stored");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QString>("error");
        QTest::newRow("string") << RegistryValue::fromString("a") << QVariant(QString("a")) << QString();
        // The text comes back as it was stored; the percent signs are not expanded.
        QTest::newRow("expandable") << RegistryValue::fromExpandString("%a%") << QVariant(QString("%a%")) << QString();
        QTest::newRow("integer") << RegistryValue::fromInteger(-3) << QVariant(-3) << QString();
        QTest::newRow("missing value") << RegistryValue() << QVariant()
                                       << RegistryErrorText(RegistryErrorKind::CannotRead);
    }

    void getRegistryData()
    {
        QFETCH(RegistryValue, stored);
        QFETCH(QVariant, data);
        QFETCH(QString, error);
        // With the key in place, a row without a value ends in the error for an unreadable value
        // and not in the one for a missing key, which has a test of its own.
        store(RegistryRoot::LocalMachine, RunKeyPath, {});
        if (stored.type != RegistryValueType::None)
            store(RegistryRoot::LocalMachine, RunKeyPath, {{RunValueName, stored}});
        try {
            QCOMPARE(GetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunValueName), data);
            // Reached only when nothing was thrown, so a row that expects an error fails here if
            // the call returns normally.
            QVERIFY(error.isEmpty());
        } catch (const RegistryError &raised) {
            QCOMPARE(raised.text(), error);
        }
    }

    void getRegistryDataWithoutKey()
    {
        try {
            GetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunValueName);
            // Without this line the test would pass if the call returned quietly, because the
            // checks stand only in the handler.
            QFAIL("no error");
        } catch (const RegistryError &raised) {
            QCOMPARE(raised.kind(), RegistryErrorKind::KeyNotFound);
            // Only the beginning is compared, so the message may go on with further details.
            QVERIFY(raised.text().startsWith(RegistryErrorText(RegistryErrorKind::KeyNotFound)));
        }
    }

    void setRegistryData_data()
    {
        QTest::addColumn<RegistryValue>("before");
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<RegistryValueType>("type");
        QTest::addColumn<RegistryValue>("after");
        QTest::addColumn<bool>("fails");
        QTest::newRow("string") << RegistryValue() << QVariant("x") << RegistryValueType::String
                                << RegistryValue::fromString("x") << false;
        QTest::newRow("expandable") << RegistryValue::fromString("x") << QVariant("%y%")
                                    << RegistryValueType::ExpandString << RegistryValue::fromExpandString("%y%") << false;
        QTest::newRow("integer") << RegistryValue() << QVariant(-16777211) << RegistryValueType::Integer
                                 << RegistryValue::fromInteger(-16777211) << false;
        // Type None means that the stored value decides the type: the text "42" becomes the
        // integer 42 over an integer, and in the next row the number 7 becomes "7" over a string.
        QTest::newRow("none keeps a stored integer") << RegistryValue::fromInteger(1) << QVariant("42")
                                                     << RegistryValueType::None << RegistryValue::fromInteger(42)
                                                     << false;
        QTest::newRow("none keeps a stored string") << RegistryValue::fromString("a") << QVariant(7)
                                                    << RegistryValueType::None << RegistryValue::fromString("7")
                                                    << false;
        // With nothing stored there is no type to take over, so the call fails and leaves no value
        // behind.
        QTest::newRow("none without a stored value") << RegistryValue() << QVariant("x") << RegistryValueType::None
                                                     << RegistryValue() << true;
        // The conversion has to fail before anything is written, so the old 1 is still there
        // afterwards.
        QTest::newRow("integer that is not a number") << RegistryValue::fromInteger(1) << QVariant("abc")
                                                      << RegistryValueType::Integer << RegistryValue::fromInteger(1)
                                                      << true;
    }

    void setRegistryData()
    {
        QFETCH(RegistryValue, before);
        QFETCH(QVariant, data);
        QFETCH(RegistryValueType, type);
        QFETCH(RegistryValue, after);
        QFETCH(bool, fails);
        // The key is given with a backslash at both ends, a form that the store and
        // SetRegistryData must both accept.
        const QString key = "\\Software\\Test\\";
        if (before.type != RegistryValueType::None)
            store(RegistryRoot::CurrentUser, key, {{"V", before}});
        try {
            SetRegistryData(RegistryRoot::CurrentUser, key, data, type, "V");
            // Catches a row that should fail but did not throw; the handler checks the opposite
            // case.
            QVERIFY(!fails);
        } catch (const RegistryError &raised) {
            QVERIFY(fails);
            QCOMPARE(raised.text(), RegistryErrorText(RegistryErrorKind::CannotWrite));
        }
        const RegistryKey reopened = RegistryStore::openKey(RegistryRoot::CurrentUser, key, RegistryAccess::ReadOnly);
        // The type is compared first, because a row that ends without a value has only the type
        // None to compare. These checks also run after an error, to show that a failed call
        // changed nothing.
        QCOMPARE(reopened.valueType("V"), after.type);
        if (after.type != RegistryValueType::None)
            QCOMPARE(reopened.value("V"), after);
    }

    void runEntryWithoutRights()
    {
        blockRoot(RegistryRoot::LocalMachine);
        try {
            SetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunEntryText(ProgramPath),
                            RegistryValueType::String, RunValueName);
            QFAIL("no error");
        } catch (const RegistryError &raised) {
            QCOMPARE(raised.kind(), RegistryErrorKind::AccessDenied);
            QVERIFY(raised.text().startsWith(RegistryErrorText(RegistryErrorKind::AccessDenied)));
        }
        // The autostart file may not appear when the registry write was refused, or the program
        // would start with the session although the setting was not saved.
        QVERIFY(!QFile::exists(autostartFile()));
    }

    void runEntryIsMirroredToAutostart()
    {
        // The key is in lower case with outer backslashes and the value name in capitals. It must
        // still be taken for the program's own entry, both by the autostart copy and by
        // ReadSystemOptions below.
        SetRegistryData(RegistryRoot::LocalMachine, "\\software\\microsoft\\windows\\currentversion\\run\\",
                        RunEntryText(ProgramPath), RegistryValueType::String, "KELMORA");
        QCOMPARE(readFile(autostartFile()), QByteArray("[Desktop Entry]\n"
                                                       "Type=Application\n"
                                                       "Name=Kelmora\n"
                                                       "Exec=\"/opt/Kelmora/Kelmora\"\n"
                                                       "Terminal=false\n"
                                                       "X-GNOME-Autostart-enabled=true\n"));
        SettingsRecord settings;
        ReadSystemOptions(settings, m_context, ProgramPath);
        QVERIFY(settings.vStartWin);

        // Empty text switches the start off: the desktop file is removed, while the registry value
        // stays and reads as an empty string.
        SetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, QString(), RegistryValueType::String, RunValueName);
        QVERIFY(!QFile::exists(autostartFile()));
        QCOMPARE(GetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunValueName), QVariant(QString()));

        // The same text under another value name must not bring the desktop file back, so the name
        // decides and not the content.
        SetRegistryData(RegistryRoot::LocalMachine, RunKeyPath, RunEntryText(ProgramPath), RegistryValueType::String,
                        "Other");
        QVERIFY(!QFile::exists(autostartFile()));
    }

    void autostartQuotesThePath()
    {
        // The text without C++ escapes is "/opt/My Apps/100%/Kel$mora\x". In the Exec line the
        // percent sign is doubled. The dollar and the backslash are escaped twice, once for the
        // quoted argument and once for the string value, which gives two backslashes before the
        // dollar and four in place of the one.
        Autostart::mirrorRunEntry("\"/opt/My Apps/100%/Kel$mora\\x\"");
        QVERIFY(readFile(autostartFile()).contains("\nExec=\"/opt/My Apps/100%%/Kel\\\\$mora\\\\\\\\x\"\n"));
        // Text without quotes is not taken as a path to start. The file from the call above still
        // exists at this point, so the check shows that it is removed and not just left unwritten.
        Autostart::mirrorRunEntry("/opt/Kelmora/Kelmora");
        QVERIFY(!QFile::exists(autostartFile()));
    }
};

// Starts the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
