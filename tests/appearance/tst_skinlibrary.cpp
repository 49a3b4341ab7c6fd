/*
 * Tests the text format of skin libraries and then the shipped library itself. The first tests
 * write, parse and damage small libraries built here, and look at the skins or the
 * SkinLibraryError that come back. The others take the skins of the shipped file, read once
 * through a static, and measure their order, distinctness, contrast and style sheets. The contrast
 * test looks at palettes alone, which is enough only because another test holds the style sheets
 * to palette colours.
 */
#include "Contrast.h"
#include "shared/InterfaceLanguage.h"
#include "settings/SkinLibrary.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>
#include <cmath>

namespace {

QString shippedLibraryPath()
{
    return qEnvironmentVariable("KELMORA_SOURCE_DIR") + QStringLiteral("/resources/skins/AllSkins.skinres");
}

const SkinLibrary &shipped()
{
    static const SkinLibrary library = SkinLibrary::readFile(shippedLibraryPath());
    return library;
}

double contrast(const QColor &a, const QColor &b)
{
    return Contrast(a, b);
}

bool isDark(const Skin &skin)
{
    return RelativeLuminance(skin.palette.color(QPalette::Base)) < 0.2;
}

// Builds a palette that a plain list of opaque roles could not hold: one colour differs in the
// inactive group, one in the disabled group, and one is half transparent. The round trip has to
// keep all three.
Skin sampleSkin(const QString &name, const QColor &window, const QString &styleSheet)
{
    QPalette palette(QColor(0x33, 0x66, 0x99), window);
    // Sets the role in every group, so it has to come before the disabled colour of the same role,
    // which it would otherwise overwrite.
    palette.setColor(QPalette::Text, QColor(0x10, 0x20, 0x30));
    palette.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xaa, 0xbb, 0xcc));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::ToolTipBase, QColor(0x11, 0x22, 0x33, 0x80));
    return Skin{name, palette, styleSheet};
}

const QString MinimalSkin = QStringLiteral("[Plain]\nWindow = #eeeeee\nWindowText = #111111\nBase = #ffffff\n"
                                           "Text = #111111\nButton = #dddddd\nButtonText = #111111\n"
                                           "Highlight = #3366cc\nHighlightedText = #ffffff\n");

} // namespace

class TstSkinLibrary : public QObject
{
    Q_OBJECT

private slots:
    void writtenLibraryReadsBackUnchanged();
    void groupLinesOverrideForTheirGroupOnly();
    void damagedLibraryIsRefusedWithItsLine_data();
    void damagedLibraryIsRefusedWithItsLine();
    void missingFileIsAnError();

    void shippedLibraryHasTheFixedSkins();
    void everySkinLooksItsOwn();
    void everySkinIsLegible_data();
    void everySkinIsLegible();
    void styleSheetsTakeEveryColourFromThePalette_data();
    void styleSheetsTakeEveryColourFromThePalette();
    void styleSheetsParse();
};

void TstSkinLibrary::writtenLibraryReadsBackUnchanged()
{
    // The first style sheet has a blank line inside it, which must survive writing and reading.
    const SkinLibrary written({
        sampleSkin(QStringLiteral("Morning Light"), QColor(0xf0, 0xf0, 0xe8),
                   QStringLiteral("QMenu { background: palette(window); }\n\nQToolBar { border: none; }")),
        sampleSkin(QStringLiteral("Night"), QColor(0x20, 0x20, 0x28), QStringLiteral("QLabel { padding: 2px; }")),
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AllSkins.skinres"));
    written.writeFile(path);

    const SkinLibrary read = SkinLibrary::readFile(path);
    QCOMPARE(read.names(), (QStringList{QStringLiteral("Morning Light"), QStringLiteral("Night")}));
    QCOMPARE(read.skins().size(), 2);
    for (int i = 0; i < 2; ++i)
        QVERIFY2(read.skins().at(i) == written.skins().at(i), qPrintable(read.skins().at(i).name));
    QCOMPARE(read.find(QStringLiteral("Night"))->styleSheet, QStringLiteral("QLabel { padding: 2px; }"));
    QVERIFY(!read.find(QStringLiteral("night")));
}

void TstSkinLibrary::groupLinesOverrideForTheirGroupOnly()
{
    // The plain Text line of MinimalSkin fills all three groups and Disabled.Text then replaces
    // one. In the style sheet the four-space indent goes away, and neither the blank line nor the
    // note after it becomes part of the sheet.
    const SkinLibrary library = SkinLibrary::parse(
        QStringLiteral("KelmoraSkins 1\n") + MinimalSkin + QStringLiteral("Disabled.Text = #999999\nStyleSheet:\n"
                                                                          "    QMenu { padding: 1px; }\n\n; note\n"),
        QStringLiteral("test"));
    const QPalette palette = library.skins().first().palette;
    QCOMPARE(palette.color(QPalette::Active, QPalette::Text), QColor(0x11, 0x11, 0x11));
    QCOMPARE(palette.color(QPalette::Inactive, QPalette::Text), QColor(0x11, 0x11, 0x11));
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), QColor(0x99, 0x99, 0x99));
    QCOMPARE(library.skins().first().styleSheet, QStringLiteral("QMenu { padding: 1px; }"));
}

void TstSkinLibrary::damagedLibraryIsRefusedWithItsLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");

    const QString head = QStringLiteral("KelmoraSkins 1\n");
    QTest::newRow("no signature") << MinimalSkin << "line 1:";
    QTest::newRow("other version") << QStringLiteral("KelmoraSkins 2\n") + MinimalSkin << "line 1:";
    QTest::newRow("unknown role") << head + MinimalSkin + "Windw = #ffffff\n" << "line 11: unknown colour role";
    QTest::newRow("unknown group") << head + MinimalSkin + "Dimmed.Text = #ffffff\n" << "line 11: unknown colour group";
    QTest::newRow("bad colour") << head + MinimalSkin + "Link = blue\n" << "line 11: \"blue\" is not a colour";
    QTest::newRow("short colour") << head + MinimalSkin + "Link = #fff\n" << "line 11:";
    QTest::newRow("role twice") << head + MinimalSkin + "Text = #000000\n" << "line 11: \"Text\" is given twice";
    QTest::newRow("no equals sign") << head + MinimalSkin + "Link #0000ff\n" << "line 11: expected";
    QTest::newRow("same name twice") << head + MinimalSkin + MinimalSkin << "line 11: a second skin named \"Plain\"";
    QTest::newRow("empty name") << head + "[ ]\n" << "line 2: a skin without a name";
    QTest::newRow("unclosed name") << head + "[Plain\n" << "line 2:";
    QTest::newRow("line before any skin") << head + "Window = #ffffff\n" << "line 2: a line before the first skin";
    // A missing role has no line of its own, so the message gives the line of the skin's name. The
    // copy is needed because remove changes the string in place.
    QTest::newRow("required role missing")
        << head + QString(MinimalSkin).remove(QStringLiteral("Highlight = #3366cc\n")) << "line 2: skin \"Plain\" lacks Highlight";
    QTest::newRow("two style sheets") << head + MinimalSkin + "StyleSheet:\n    QMenu {}\nStyleSheet:\n" << "line 13:";
    QTest::newRow("indent outside a style sheet") << head + MinimalSkin + "    QMenu {}\n" << "line 11: an indented line";
}

void TstSkinLibrary::damagedLibraryIsRefusedWithItsLine()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    try {
        // Has to throw; if it returns, the next line fails the test. The file name is only wording
        // for the messages here, as the library text is passed in directly.
        SkinLibrary::parse(text, QStringLiteral("AllSkins.skinres"));
        QFAIL("a damaged library was accepted");
    } catch (const SkinLibraryError &error) {
        const QString english = QString::fromUtf8(error.what());
        QVERIFY2(english.contains(QStringLiteral("\"AllSkins.skinres\" is damaged")), qPrintable(english));
        QVERIFY2(english.contains(reason), qPrintable(english));
        const QString vietnamese = error.text(InterfaceLanguage::Vietnamese);
        QVERIFY2(vietnamese.startsWith(QStringLiteral("Thư viện giao diện \"AllSkins.skinres\" bị hỏng: dòng ")),
                 qPrintable(vietnamese));
    }
}

void TstSkinLibrary::missingFileIsAnError()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("AllSkins.skinres"));
    try {
        // The folder exists but the file was never written. Listing the names has to report this
        // as a SkinLibraryError too, with its message available in both languages.
        ListSkinNames(path);
        QFAIL("a missing library was read");
    } catch (const SkinLibraryError &error) {
        const QString vietnamese = error.text(InterfaceLanguage::Vietnamese);
        QVERIFY2(vietnamese.startsWith(QStringLiteral("Không mở được thư viện giao diện")), qPrintable(vietnamese));
        QVERIFY(vietnamese.contains(path));
        const QString english = error.text(InterfaceLanguage::English);
        QVERIFY2(english.startsWith(QStringLiteral("Cannot open the skin library")), qPrintable(english));
    }
}

void TstSkinLibrary::shippedLibraryHasTheFixedSkins()
{
    const QList<Skin> &skins = shipped().skins();
    QVERIFY2(skins.size() >= 28, qPrintable(QString::number(skins.size())));
    // These places are fixed: the choice is stored as a number, 25 for index 24, so a skin
    // inserted ahead of it would change what a stored number means.
    QCOMPARE(skins.at(15).name, QStringLiteral("Office2007Blue"));
    QCOMPARE(skins.at(24).name, QStringLiteral("Office2010Blue"));
    QVERIFY(std::any_of(skins.begin(), skins.end(), isDark));
    QVERIFY(std::any_of(skins.begin(), skins.end(), [](const Skin &skin) { return !isDark(skin); }));

    // The default is read for hours: light, quiet and sharp, with no glaring pure white.
    const QPalette reading = skins.at(24).palette;
    QVERIFY(!isDark(skins.at(24)));
    QVERIFY(contrast(reading.color(QPalette::Text), reading.color(QPalette::Base)) >= 7.0);
    QVERIFY(reading.color(QPalette::Base) != QColor(Qt::white));
    QVERIFY(reading.color(QPalette::Window).hsvSaturationF() < 0.15);
}

// Two entries of the list that look the same are one choice offered twice.
void TstSkinLibrary::everySkinLooksItsOwn()
{
    const QList<Skin> &skins = shipped().skins();
    // The largest gap of one colour channel over the four roles. Windows #f0f0e8 and #e6f0e8
    // differ by 10 in red; with the other roles equal the result is 10, which just passes.
    const auto difference = [](const Skin &a, const Skin &b) {
        int most = 0;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Highlight}) {
            const QColor x = a.palette.color(role);
            const QColor y = b.palette.color(role);
            most = std::max({most, std::abs(x.red() - y.red()), std::abs(x.green() - y.green()),
                             std::abs(x.blue() - y.blue())});
        }
        return most;
    };
    for (qsizetype i = 0; i < skins.size(); ++i) {
        for (qsizetype j = i + 1; j < skins.size(); ++j) {
            const int apart = difference(skins.at(i), skins.at(j));
            QVERIFY2(apart >= 10, qPrintable(QStringLiteral("%1 and %2 differ by %3 only")
                                                 .arg(skins.at(i).name, skins.at(j).name).arg(apart)));
        }
    }
}

void TstSkinLibrary::everySkinIsLegible_data()
{
    QTest::addColumn<Skin>("skin");
    for (const Skin &skin : shipped().skins())
        QTest::newRow(qPrintable(skin.name)) << skin;
}

void TstSkinLibrary::everySkinIsLegible()
{
    QFETCH(Skin, skin);
    const QPalette &p = skin.palette;
    // A failed check returns from the lambda only, so the remaining pairs are still measured.
    // Groups and roles print as their enum numbers: "0 0 on 10" is active WindowText on Window.
    const auto check = [&](QPalette::ColorGroup group, QPalette::ColorRole fore, QPalette::ColorRole back,
                           double least) {
        const double ratio = contrast(p.color(group, fore), p.color(group, back));
        QVERIFY2(ratio >= least, qPrintable(QStringLiteral("%1 %2 on %3: %4")
                                                .arg(group).arg(fore).arg(back).arg(ratio, 0, 'f', 2)));
    };
    // Text of windows, views and buttons on every surface the style sheets paint.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole fore : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::AlternateBase,
                                             QPalette::Button, QPalette::Midlight})
                check(group, fore, back, 4.5);
        }
        // Selection, also the tree's bold current row and menu entries.
        check(group, QPalette::HighlightedText, QPalette::Highlight, 4.5);
        check(group, QPalette::ToolTipText, QPalette::ToolTipBase, 4.5);
        check(group, QPalette::Link, QPalette::Base, 4.5);
        check(group, QPalette::LinkVisited, QPalette::Base, 4.5);
        check(group, QPalette::PlaceholderText, QPalette::Base, 3.0);
    }
    // Disabled items stay readable and still look disabled.
    for (QPalette::ColorRole fore : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        for (QPalette::ColorRole back : {QPalette::Window, QPalette::Base, QPalette::Button})
            check(QPalette::Disabled, fore, back, 3.0);
        QVERIFY(p.color(QPalette::Disabled, fore) != p.color(QPalette::Active, fore));
    }
}

void TstSkinLibrary::styleSheetsTakeEveryColourFromThePalette_data()
{
    everySkinIsLegible_data();
}

// Colours only through palette(), so the contrast checks above cover every surface.
void TstSkinLibrary::styleSheetsTakeEveryColourFromThePalette()
{
    QFETCH(Skin, skin);
    static const QRegularExpression declaration(QStringLiteral("([a-z-]+)\\s*:\\s*([^;{}]+)"));
    // Whole words that a declaration may consist of. "1px solid palette(mid)" passes word by word;
    // "#fff" or "white" does not.
    static const QRegularExpression allowedWord(
        QStringLiteral("^(palette\\([a-z-]+\\)|transparent|none|solid|dashed|dotted|center|-?\\d+(px)?)$"));
    static const QRegularExpression selectorState(QStringLiteral(":[a-z!-]+[ ,{]"));
    QString body = skin.styleSheet;
    // Takes out states such as ":hover " so that the pattern for declarations does not read them
    // as values. It counts on a space after the colon of a declaration: "border:solid 1px" would
    // lose ":solid ".
    body.remove(selectorState);
    int colourDeclarations = 0;
    for (const QRegularExpressionMatch &match : declaration.globalMatch(body)) {
        const QString property = match.captured(1);
        if (!property.contains(QLatin1String("color")) && !property.contains(QLatin1String("background"))
            && !property.startsWith(QLatin1String("border")))
            continue;
        if (property.contains(QLatin1String("radius")))
            continue;
        ++colourDeclarations;
        for (const QString &word : match.captured(2).simplified().split(QLatin1Char(' ')))
            QVERIFY2(allowedWord.match(word).hasMatch(), qPrintable(property + QStringLiteral(": ") + word));
    }
    // Guards against an empty pass: a pattern that matched nothing would find no forbidden word
    // either.
    QVERIFY(colourDeclarations > 10);
}

void TstSkinLibrary::styleSheetsParse()
{
    // Qt applies a style sheet when it styles widgets, so the window holds several common kinds.
    // The layout gives the window ownership of what is added to it; the model lives on the stack
    // and serves both views.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *bar = new QToolBar;
    bar->addAction(QStringLiteral("Tool"));
    layout->addWidget(bar);
    layout->addWidget(new QLabel(QStringLiteral("Nhãn")));
    layout->addWidget(new QPushButton(QStringLiteral("Nút")));
    layout->addWidget(new QComboBox);
    auto *tabs = new QTabWidget;
    tabs->addTab(new QWidget, QStringLiteral("Tab"));
    layout->addWidget(tabs);
    QStandardItemModel model(3, 2);
    auto *grid = new QTableView;
    grid->setModel(&model);
    layout->addWidget(grid);
    auto *tree = new QTreeView;
    tree->setModel(&model);
    layout->addWidget(tree);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // From here a warning with this text fails the test. Qt reports a broken style sheet only as a
    // warning, so nothing else would show it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("[Cc]ould not parse")));
    for (const Skin &skin : shipped().skins()) {
        qApp->setStyleSheet(skin.styleSheet);
        // Grabbing makes the window paint with the new sheet, so that it is really used before the
        // next one replaces it.
        window.grab();
    }
    // The style sheet belongs to the application and would otherwise outlive the test.
    qApp->setStyleSheet(QString());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstSkinLibrary test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinlibrary.moc"
