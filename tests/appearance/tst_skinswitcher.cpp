/*
 * Runs the skin switcher against a temporary program folder and a test registry. A new main
 * window, TInterfaceDM and SkinSwitcher are built before each test row; the test then puts a
 * library file and stored values in place, calls start, and reads back the drop-down list, the
 * application's palette and style sheet, the registry and the Context. File and values have to be
 * ready before start, since that is where the stored skin is chosen. The last tests call BaseFont
 * and StyleComponent directly, without the switcher.
 */
#include "ModalCatcher.h"
#include "TestRegistry.h"
#include "Contrast.h"
#include "shared/Context.h"
#include "settings/InterfaceDM.h"
#include "settings/SettingsStore.h"
#include "settings/SkinLibrary.h"
#include "settings/SkinSwitcher.h"
#include "settings/StyleComponent.h"

#include <QApplication>
#include <QIcon>
#include <QSignalSpy>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QWidgetAction>
#include <QtTest>
#include <functional>
#include <memory>

namespace {

QString shippedLibraryPath()
{
    return qEnvironmentVariable("KELMORA_SOURCE_DIR") + QStringLiteral("/resources/skins/AllSkins.skinres");
}

// Read straight from the source folder, so the expected skins stay the same when a test changes or
// damages the copy the switcher reads.
const SkinLibrary &shipped()
{
    static const SkinLibrary library = SkinLibrary::readFile(shippedLibraryPath());
    return library;
}

// Its 17 points differ from the 10 of the base font, so a widget that still has this font was left
// alone and one that lost it was styled.
const QFont DesignedFont(QStringLiteral("Courier"), 17);

// The number is the skin's place counted from 1, one more than its index in the list. The key is
// created when missing, since a test may write before the switcher has stored anything.
void storeActiveStyle(int number, const QString &name)
{
    RegistryKey key = RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadWrite,
                                             RegistryOpen::CreateIfMissing);
    key.writeInteger(SettingName::GlobalActiveStyle, number);
    key.writeString(SettingName::GlobalActiveName, name);
}

// Gives nullopt for a missing key as well as a missing value, so a comparison fails with a plain
// mismatch instead of an exception. The type is asked first, and the value is read only for an
// entry that exists.
std::optional<RegistryValue> stored(const QString &name)
{
    try {
        const RegistryKey key =
            RegistryStore::openKey(RegistryRoot::CurrentUser, OptionsKeyPath, RegistryAccess::ReadOnly);
        if (key.valueType(name) == RegistryValueType::None)
            return std::nullopt;
        return key.value(name);
    } catch (const RegistryError &) {
        return std::nullopt;
    }
}

bool hasBaseFont(const QWidget *widget)
{
    const QFont base = BaseFont();
    return widget->font().family() == base.family() && widget->font().pointSize() == 10
           && widget->font().styleStrategy() == base.styleStrategy();
}

// The colour a shown widget is painted with at a point.
QColor paintedAt(QWidget *widget, const QPoint &point)
{
    return widget->grab().toImage().pixelColor(point);
}

} // namespace

Q_DECLARE_METATYPE(std::function<QWidget *()>)

class TstSkinSwitcher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startSelectsTheStoredSkin_data();
    void startSelectsTheStoredSkin();
    void aBlockGoneBeforeTheChosenSkinKeepsIt();
    void nameNotInTheFileKeepsTheSkinButStyles();
    void unusableLibraryIsReportedOnceAndKeepsTheDefaultLook_data();
    void unusableLibraryIsReportedOnceAndKeepsTheDefaultLook();
    void switchingRestylesEveryOpenWindow();
    void listIsTheDesignedDropDown();
    void iconsStandOutOnEverySkin();

    void baseFontCoversVietnamese();
    void styleComponentByKind_data();
    void styleComponentByKind();
    void gridHeadersTakeTheBaseFont();

private:
    void copyShippedLibrary();
    void start();

    std::unique_ptr<TestRegistry> m_registry;
    std::unique_ptr<QTemporaryDir> m_folder;
    Context m_context;
    std::unique_ptr<TInterfaceDM> m_lookAndFeel;
    std::unique_ptr<QMainWindow> m_main;
    // Not owned here: the label, the tree and the switcher are children of m_main and go when it
    // is reset, so these pointers are valid from init to cleanup.
    QLabel *m_label = nullptr;
    QTreeView *m_tree = nullptr;
    SkinSwitcher *m_switcher = nullptr;
    QPalette m_defaultPalette;
    QString m_defaultStyle;
};

void TstSkinSwitcher::initTestCase()
{
    m_defaultPalette = QApplication::palette();
    m_defaultStyle = QApplication::style()->name();
}

void TstSkinSwitcher::init()
{
    // Style, palette and style sheet belong to the application and not to the window, so they
    // would carry over from the previous test.
    QApplication::setStyle(m_defaultStyle);
    QApplication::setPalette(m_defaultPalette);
    qApp->setStyleSheet(QString());
    m_registry = std::make_unique<TestRegistry>();
    m_folder = std::make_unique<QTemporaryDir>();
    m_context = Context();
    // The temporary folder plays the program folder, with a separator at the end of its path. It
    // starts empty, so a test that wants a library has to put one there.
    m_context.gAppPath = QDir::toNativeSeparators(m_folder->path()) + QDir::separator();
    m_lookAndFeel = std::make_unique<TInterfaceDM>();
    m_main = std::make_unique<QMainWindow>();
    m_label = new QLabel(QStringLiteral("Nhãn"), m_main.get());
    m_label->setFont(DesignedFont);
    m_tree = new QTreeView(m_main.get());
    m_tree->setFont(DesignedFont);
    m_switcher = new SkinSwitcher(*m_lookAndFeel, m_context, m_main.get());
}

void TstSkinSwitcher::cleanup()
{
    // The window goes first because it owns the switcher, which works on the TInterfaceDM object.
    // The registry goes last, after the objects that use it.
    m_main.reset();
    m_lookAndFeel.reset();
    m_folder.reset();
    m_registry.reset();
}

void TstSkinSwitcher::copyShippedLibrary()
{
    QVERIFY(QFile::copy(shippedLibraryPath(), m_switcher->LibraryPath()));
}

void TstSkinSwitcher::start()
{
    m_switcher->Start();
}

// The glyphs of the icon theme a skin picks, on the bars' colour of that skin;
// a switch also tells the pages built from the palette to build again.
void TstSkinSwitcher::iconsStandOutOnEverySkin()
{
    copyShippedLibrary();
    start();
    // Made after start, so a signal sent while starting is not counted.
    QSignalSpy changed(m_switcher, &SkinSwitcher::skinChanged);
    for (int index = 0; index < m_switcher->bcbInterface->count(); ++index) {
        m_switcher->bcbInterface->setCurrentIndex(index);
        // A first start selects index 24, so the step to index 0 is already a real change.
        // QComboBox stays silent when the current index is set again, and the counts would then be
        // one short.
        QCOMPARE(changed.count(), index + 1);
        const QString skin = m_switcher->bcbInterface->currentText();
        for (const char *name : {"document-print", "accessories-dictionary", "format-indent-more"}) {
            const QImage glyph = QIcon::fromTheme(QLatin1String(name)).pixmap(22, 22).toImage();
            QVERIFY2(!glyph.isNull(), name);
            // Starts fully transparent and takes the most opaque pixel, as the half-covered ones
            // at the edges have a lower alpha. The comparison is strict, so the first of equally
            // opaque pixels wins.
            QColor ink(0, 0, 0, 0);
            for (int y = 0; y < glyph.height(); ++y) {
                for (int x = 0; x < glyph.width(); ++x) {
                    const QColor pixel = glyph.pixelColor(x, y);
                    if (pixel.alpha() > ink.alpha())
                        ink = pixel;
                }
            }
            ink.setAlpha(255);
            const double ratio = Contrast(ink, QApplication::palette().color(QPalette::Button));
            QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3 (%4 in %5)").arg(QLatin1String(name), skin).arg(ratio).arg(ink.name(), QIcon::themeName())));
        }
    }
}

void TstSkinSwitcher::startSelectsTheStoredSkin_data()
{
    // Stored numbers count from 1 and the list from 0: number 25 is index 24, Office2010Blue, the
    // default. The optional tells a missing value from a stored 0, though both lead to the
    // default.
    QTest::addColumn<std::optional<int>>("storedNumber");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("storedAfter");
    QTest::addColumn<QString>("nameAfter");

    // Taken from the library so that the edge rows move with it: with 28 skins, 28 selects index
    // 27 and 29 falls back to 24.
    const int count = int(shipped().skins().size());
    const QString last = shipped().skins().last().name;
    QTest::newRow("first start") << std::optional<int>() << 24 << 25 << QStringLiteral("Office2010Blue");
    QTest::newRow("first skin") << std::optional<int>(1) << 0 << 1 << shipped().skins().first().name;
    QTest::newRow("last skin") << std::optional<int>(count) << count - 1 << count << last;
    // A number that names no skin of the list gives the default skin.
    QTest::newRow("beyond the list") << std::optional<int>(count + 1) << 24 << 25 << QStringLiteral("Office2010Blue");
    QTest::newRow("none") << std::optional<int>(0) << 24 << 25 << QStringLiteral("Office2010Blue");
    QTest::newRow("negative") << std::optional<int>(-3) << 24 << 25 << QStringLiteral("Office2010Blue");
}

void TstSkinSwitcher::startSelectsTheStoredSkin()
{
    QFETCH(std::optional<int>, storedNumber);
    QFETCH(int, selected);
    QFETCH(int, storedAfter);
    QFETCH(QString, nameAfter);
    copyShippedLibrary();
    // This name fits no skin, so the number alone has to decide, and the name stored afterwards
    // must be the right one.
    if (storedNumber)
        storeActiveStyle(*storedNumber, QStringLiteral("stale name"));
    ModalCatcher catcher;

    start();

    QCOMPARE(m_switcher->bcbInterface->count(), shipped().skins().size());
    QCOMPARE(m_switcher->bcbInterface->currentIndex(), selected);
    QCOMPARE(stored(SettingName::GlobalActiveStyle), RegistryValue::fromInteger(storedAfter));
    QCOMPARE(stored(SettingName::GlobalActiveName), RegistryValue::fromString(nameAfter));
    QCOMPARE(m_context.options.gActiveStyle, storedAfter);
    QCOMPARE(m_context.options.gActiveStyleName, nameAfter);
    const Skin &skin = shipped().skins().at(selected);
    QCOMPARE(m_lookAndFeel->UserSkin()->name, skin.name);
    QCOMPARE(QApplication::palette().color(QPalette::Base), skin.palette.color(QPalette::Base));
    QVERIFY(qApp->styleSheet().startsWith(skin.styleSheet));
    // While a style sheet is set, style() returns Qt's style sheet style wrapped around the real
    // one; clearing the sheet brings the base style back so that its name can be compared.
    qApp->setStyleSheet(QString());
    QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    // The base font goes to the main window's components either way; tree views keep theirs.
    QVERIFY(hasBaseFont(m_label));
    QCOMPARE(m_tree->font(), DesignedFont);
    QCOMPARE(m_lookAndFeel->SkinLookAndFeel.itemCaptionFont.family(), BaseFontFamily());
    QVERIFY(catcher.texts().isEmpty());
}

// A library whose skin before the chosen one is gone (a copy mended by
// cutting out a damaged block): the chosen skin stands one place higher, the
// stored name still finds it, and the choice stays as it was.
void TstSkinSwitcher::aBlockGoneBeforeTheChosenSkinKeepsIt()
{
    const QList<Skin> &skins = shipped().skins();
    QVERIFY(skins.size() > 3);
    QFile file(shippedLibraryPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    const qsizetype from = text.indexOf(QLatin1Char('[') + skins.at(1).name + QLatin1Char(']'));
    const qsizetype to = text.indexOf(QLatin1Char('[') + skins.at(2).name + QLatin1Char(']'));
    QVERIFY(from > 0 && to > from);
    text.remove(from, to - from);
    QFile damaged(m_switcher->LibraryPath());
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(text.toUtf8());
    damaged.close();
    const Skin &chosen = skins.at(3);
    // Number 4 was right in the full file. After the cut the chosen skin is third, and 4 would now
    // mean the skin behind it, so the stored name has to win over the number.
    storeActiveStyle(4, chosen.name);
    ModalCatcher catcher;

    start();

    QCOMPARE(m_switcher->bcbInterface->count(), skins.size() - 1);
    QCOMPARE(m_switcher->bcbInterface->currentText(), chosen.name);
    QCOMPARE(m_lookAndFeel->UserSkin()->name, chosen.name);
    QCOMPARE(stored(SettingName::GlobalActiveName), RegistryValue::fromString(chosen.name));
    QVERIFY(catcher.texts().isEmpty());
}

void TstSkinSwitcher::nameNotInTheFileKeepsTheSkinButStyles()
{
    copyShippedLibrary();
    start();
    const QPalette before = QApplication::palette();
    const QString sheetBefore = qApp->styleSheet();
    // The file changed under the running program: skin 3 is no longer in it.
    QList<Skin> others{shipped().skins().at(0)};
    others.first().name = QStringLiteral("Renamed");
    SkinLibrary(others).writeFile(m_switcher->LibraryPath());
    // Undoes the font given at start, so the check for the base font below proves that this switch
    // styled the components again.
    m_label->setFont(DesignedFont);
    ModalCatcher catcher;

    // The list still shows the skins read at start, so index 2 can be chosen although its skin is
    // gone. The choice is stored as 3 with its name, yet palette, style sheet and UserSkin stay
    // those of the start.
    m_switcher->bcbInterface->setCurrentIndex(2);

    QCOMPARE(QApplication::palette().color(QPalette::Window), before.color(QPalette::Window));
    QCOMPARE(qApp->styleSheet(), sheetBefore);
    QCOMPARE(m_lookAndFeel->UserSkin()->name, QStringLiteral("Office2010Blue"));
    QVERIFY(hasBaseFont(m_label));
    QCOMPARE(stored(SettingName::GlobalActiveStyle), RegistryValue::fromInteger(3));
    QCOMPARE(stored(SettingName::GlobalActiveName), RegistryValue::fromString(shipped().skins().at(2).name));
    QVERIFY(catcher.texts().isEmpty());
}

void TstSkinSwitcher::unusableLibraryIsReportedOnceAndKeepsTheDefaultLook_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << QStringLiteral("Không mở được thư viện giao diện");
    QTest::newRow("damaged") << QByteArray("KelmoraSkins 1\n[Broken]\nWindow = nonsense\n")
                             << QStringLiteral("bị hỏng: dòng 3");
    QTest::newRow("not a library") << QByteArray("\x89PNG\r\n") << QStringLiteral("bị hỏng: dòng 1");
}

void TstSkinSwitcher::unusableLibraryIsReportedOnceAndKeepsTheDefaultLook()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    // An empty row writes nothing and leaves the folder without a library. The file object closes
    // at the end of the block, before start reads what was written.
    if (!content.isEmpty()) {
        QFile file(m_switcher->LibraryPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    storeActiveStyle(7, QStringLiteral("Sand"));
    ModalCatcher catcher;

    start();

    // The report may come through the event loop after start has returned, so the test waits for
    // it. The extra 100 ms give a second report the time to show up.
    QTRY_COMPARE(catcher.texts().size(), 1);
    QTest::qWait(100);
    QCOMPARE(catcher.texts().size(), 1);
    QVERIFY2(catcher.texts().first().contains(reason), qPrintable(catcher.texts().first()));
    QVERIFY(catcher.texts().first().contains(QLatin1String(SkinLibrary::FileName)));
    QCOMPARE(m_switcher->bcbInterface->count(), 0);
    QVERIFY(qApp->styleSheet().isEmpty());
    QCOMPARE(QApplication::palette().color(QPalette::Window), m_defaultPalette.color(QPalette::Window));
    QCOMPARE(QApplication::style()->name(), m_defaultStyle);
    // The reader's choice waits for the library to come back.
    QCOMPARE(stored(SettingName::GlobalActiveStyle), RegistryValue::fromInteger(7));
    QCOMPARE(stored(SettingName::GlobalActiveName), RegistryValue::fromString(QStringLiteral("Sand")));
}

void TstSkinSwitcher::switchingRestylesEveryOpenWindow()
{
    copyShippedLibrary();
    start();
    // Neither window is a child of the main window, so a change reaches them only through the
    // application.
    QWidget first;
    QWidget second;
    auto *firstButton = new QPushButton(QStringLiteral("Một"), &first);
    auto *secondButton = new QPushButton(QStringLiteral("Hai"), &second);
    first.show();
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));

    // Light, dark and light again: each switch repaints what is open.
    for (const QString &name : {QStringLiteral("Night"), QStringLiteral("Paper"), QStringLiteral("Ink")}) {
        const int index = int(shipped().names().indexOf(name));
        QVERIFY(index >= 0);
        m_switcher->bcbInterface->setCurrentIndex(index);
        const QPalette &palette = shipped().skins().at(index).palette;
        for (QWidget *window : {&first, &second})
            QCOMPARE(window->palette().color(QPalette::Window), palette.color(QPalette::Window));
        // Four pixels in from the left edge at half height lies on the button's face, past the
        // frame and clear of the centred text.
        for (QPushButton *button : {firstButton, secondButton})
            QCOMPARE(paintedAt(button, QPoint(4, button->height() / 2)), palette.color(QPalette::Button));
        QCOMPARE(m_context.options.gActiveStyle, index + 1);
        QCOMPARE(stored(SettingName::GlobalActiveName), RegistryValue::fromString(name));
    }
}

void TstSkinSwitcher::listIsTheDesignedDropDown()
{
    QComboBox *list = m_switcher->bcbInterface;
    QCOMPARE(list->width(), 120);
    QCOMPARE(list->maxVisibleItems(), 28);
    QVERIFY(!list->isEditable());
    // The switcher has not been started, so the list is empty but already has its size and limits.
    // Once the menu is open the list's parent must be the menu: the item shows bcbInterface itself
    // and not a copy.
    QMenu skins(QStringLiteral("Giao diện"));
    skins.addAction(m_switcher->bcbInterfaceItem());
    skins.popup(QPoint(0, 0));
    QTRY_VERIFY(list->isVisible());
    QCOMPARE(list->parentWidget(), &skins);
}

void TstSkinSwitcher::baseFontCoversVietnamese()
{
    const QFont font = BaseFont();
    QCOMPARE(font.pointSize(), 10);
    QVERIFY(font.styleStrategy() & QFont::PreferAntialias);
    // Segoe UI is expected where it is installed; elsewhere any family will do that covers
    // Vietnamese.
    if (QFontDatabase::hasFamily(QStringLiteral("Segoe UI")))
        QCOMPARE(font.family(), QStringLiteral("Segoe UI"));
    else
        QVERIFY2(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Vietnamese),
                 qPrintable(font.family()));
}

void TstSkinSwitcher::styleComponentByKind_data()
{
    QTest::addColumn<std::function<QWidget *()>>("make");
    QTest::addColumn<bool>("takesBaseFont");
    const auto row = [](const char *name, std::function<QWidget *()> make, bool takes) {
        QTest::newRow(name) << make << takes;
    };
    row("panel", [] { return new QFrame; }, true);
    row("plain container", [] { return new QWidget; }, true);
    row("label", [] { return new QLabel; }, true);
    row("grid", [] { return new QTableView; }, true);
    row("edit box", [] { return new QLineEdit; }, true);
    row("memo", [] { return new QPlainTextEdit; }, true);
    row("rich memo", [] { return new QTextEdit; }, true);
    row("button", [] { return new QPushButton; }, true);
    row("combo box", [] { return new QComboBox; }, true);
    row("spin box", [] { return new QSpinBox; }, true);
    row("page control", [] { return new QTabWidget; }, true);
    row("dock panel", [] { return new QDockWidget; }, true);
    row("bar manager", [] { return new QMenuBar; }, true);
    row("bar", [] { return new QToolBar; }, true);
    row("pop-up menu", [] { return new QMenu; }, true);
    // These three keep their own font. QTreeView and QSplitter inherit QFrame, and QProgressBar
    // inherits QWidget, and both base classes take the base font above, so a cast to the base
    // class alone cannot tell the kinds apart.
    row("tree list", [] { return new QTreeView; }, false);
    row("splitter", [] { return new QSplitter; }, false);
    row("progress bar", [] { return new QProgressBar; }, false);
}

void TstSkinSwitcher::styleComponentByKind()
{
    QFETCH(std::function<QWidget *()>, make);
    QFETCH(bool, takesBaseFont);
    const std::unique_ptr<QWidget> component(make());
    // Set first so that both outcomes show: a styled widget must lose this font, the others must
    // still have exactly it.
    component->setFont(DesignedFont);

    StyleComponent(component.get());

    if (takesBaseFont)
        QVERIFY(hasBaseFont(component.get()));
    else
        QCOMPARE(component->font(), DesignedFont);
}

void TstSkinSwitcher::gridHeadersTakeTheBaseFont()
{
    QTableView grid;
    // A header with a font set on it no longer follows the grid's font, so StyleComponent has to
    // reach both headers itself.
    grid.horizontalHeader()->setFont(DesignedFont);
    grid.verticalHeader()->setFont(DesignedFont);
    StyleComponent(&grid);
    QVERIFY(hasBaseFont(grid.horizontalHeader()));
    QVERIFY(hasBaseFont(grid.verticalHeader()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TstSkinSwitcher test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skinswitcher.moc"
