// The reader's place as the reader sees it, on a private X display, on a copy
// of the built program folder and the real canon, through the real main window:
// - history_back_ms: Alt+Left after a switch from one unit to another, to the
//   last change of the reading pane (the unit before, at the paragraph it was
//   left at), median of 20; beside the floor showing the same pages;
// - resume_restart_ok: ten units scrolled to a paragraph (Page Down a chosen
//   number of times), the program ended and started again, each unit opened
//   from the tree: how many show the same paragraph at the top;
// - goto_ms / goto_found: thirty references of every form typed into the go-to
//   field, Enter, to the last change of the pane (median), and how many opened
//   the right unit with the right paragraph at the top.
#include "Controls.h"
#include "ReaderSettings.h"
#include "ScreenBench.h"
#include "app/KelmoraApplication.h"
#include "app/Session.h"
#include "app/WebEngineProcesses.h"
#include "canon/VinayaDM.h"
#include "fb/FbQuery.h"
#include "fb/FbTransaction.h"
#include "main/MainWindow.h"
#include "main/ReadingPage.h"
#include "shared/Context.h"
#include "webview/HtmlView.h"

#include <QLineEdit>
#include <QTreeView>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdio>

namespace {

constexpr int BenchLimitSeconds = 900;
constexpr int HistoryRuns = 20;
constexpr int ResumeUnits = 10;
constexpr StillFor Settled{300, 20000};

QRect screenRect(const QWidget &widget)
{
    return QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size());
}

// Alt+Left as from the keyboard (the harness's keys know Ctrl only).
class AltKeys
{
public:
    AltKeys() : m_display(XOpenDisplay(nullptr)) {}
    ~AltKeys() { XCloseDisplay(m_display); }
    AltKeys(const AltKeys &) = delete;
    AltKeys &operator=(const AltKeys &) = delete;

    void key(unsigned long keysym)
    {
        const KeyCode alt = XKeysymToKeycode(m_display, XK_Alt_L);
        const KeyCode code = XKeysymToKeycode(m_display, keysym);
        XTestFakeKeyEvent(m_display, alt, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, True, CurrentTime);
        XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        XTestFakeKeyEvent(m_display, alt, False, CurrentTime);
        XSync(m_display, False);
    }

private:
    Display *m_display;
};

struct Unit
{
    int id;
    QByteArray vietnamese;
};

// Units with a Vietnamese text, in reading order.
QVector<Unit> vietnameseUnits(fb::FbTransaction &transaction)
{
    fb::FbQuery query(transaction, "select ID_VIC, CONTENT_VIC_VIE from VINAYA_CONTENT "
                                   "where CONTENT_VIC_VIE is not null order by NUMBER_VIC");
    QVector<Unit> units;
    for (const auto &row : query.fetchAll())
        units.append({row.at(0).toInt(), row.at(1).toByteArray()});
    return units;
}

struct Reader
{
    TfrmMain &main;
    QTreeView &tree = control<QTreeView>(main, "tlTreeSutas");
    HtmlView &pane = control<HtmlView>(main, "ebContent");
    QLineEdit &goTo = control<QLineEdit>(main, "edGoTo");
};

void openUnit(Reader &reader, ScreenWatch &screen, int idVic)
{
    if (!reader.main.LocateVinaya(idVic)) {
        std::fprintf(stderr, "unit %d is not in the tree\n", idVic);
        std::_Exit(1);
    }
    screen.waitStill(screenRect(reader.pane), Settled, "a unit");
}

// Where the pane is: the unit and the paragraph at its top, as the page reports them.
ReadingPlace shownPlace(const Reader &reader)
{
    return reader.main.ShownPlace().value_or(ReadingPlace{});
}

QString topText(const Reader &reader)
{
    return reader.main.ShownText().paragraphs().value(shownPlace(reader).at.paragraph).text;
}

// A reference of the table: what it opens (the unit, and how the paragraph at
// the top begins), in which layout it is typed.
struct Reference
{
    const char *typed;
    ContentLanguage layout;
    int unit;
    const char *top;
};

// Rules by class and number (the Vietnamese rule titles checked against the
// data pack by hand), paragraph numbers of the unit just opened (in Pali and in
// the bilingual layout), unit ids and titles.
const Reference References[] = {
    {"Pārājika 1", ContentLanguage::Vietnamese, 1201, "1. ĐIỀU PĀRĀJIKA THỨ NHẤT"},
    {"pār 2", ContentLanguage::Vietnamese, 1202, "2. ĐIỀU PĀRĀJIKA THỨ NHÌ"},
    {"pārājika 4", ContentLanguage::Vietnamese, 1204, "4. CHƯƠNG PĀRĀJIKA THỨ TƯ"},
    {"saṅghādisesa 13", ContentLanguage::Vietnamese, 1313, "13. ĐIỀU HỌC VỀ VỊ LÀM HƯ HỎNG"},
    {"sanghadisesa 1", ContentLanguage::Vietnamese, 1301, "1. ĐIỀU SAṄGHĀDISESA THỨ NHẤT"},
    {"ss 5", ContentLanguage::Vietnamese, 1305, "5. ĐIỀU HỌC VỀ VIỆC MAI MỐI"},
    {"aniyata 2", ContentLanguage::Vietnamese, 1402, "2. ĐIỀU HỌC ANIYATA THỨ NHÌ"},
    {"nissaggiya 12", ContentLanguage::Vietnamese, 1502, "2. ĐIỀU HỌC VỀ THUẦN MÀU ĐEN"},
    {"np 30", ContentLanguage::Vietnamese, 1503, "10. ĐIỀU HỌC VỀ ‘ĐÃ ĐƯỢC KHẲNG ĐỊNH’"},
    {"pācittiya 84", ContentLanguage::Vietnamese, 2109, "2. ĐIỀU HỌC VỀ VẬT QUÝ GIÁ"},
    {"pācittiya 1", ContentLanguage::Vietnamese, 2101, "1. ĐIỀU HỌC VỀ NÓI DỐI"},
    {"pc 92", ContentLanguage::Vietnamese, 2109, "10. ĐIỀU HỌC VỀ TRƯỞNG LÃO NANDA"},
    {"pācittiya 71", ContentLanguage::Vietnamese, 2108, "1. ĐIỀU HỌC VỀ (NÓI) THEO PHÁP"},
    {"pāṭidesanīya 3", ContentLanguage::Vietnamese, 2201, "3. ĐIỀU HỌC PĀṬIDESANĪYA THỨ BA"},
    {"Sekhiya 3", ContentLanguage::Vietnamese, 2301, "3."},
    {"sekhiya 45", ContentLanguage::Vietnamese, 2304, "45."},
    {"sk 61", ContentLanguage::Vietnamese, 2307, "61."},
    {"bhikkhunī pācittiya 5", ContentLanguage::Vietnamese, 3401, "5. ĐIỀU HỌC THỨ NĂM"},
    {"2101", ContentLanguage::Pali, 2101, "namo tassa bhagavato"},
    {"§84", ContentLanguage::Pali, 2101, "84. "},
    {"12", ContentLanguage::Pali, 2101, "12. "},
    {"2109", ContentLanguage::Pali, 2109, "9. Ratanavaggo"},
    {"§494", ContentLanguage::Pali, 2109, "494. "},
    {"§520", ContentLanguage::PaliVietnamese, 2109, "520. "},
    // The bilingual text opens with the Vietnamese headers, beside no Pali.
    {"1203", ContentLanguage::PaliVietnamese, 1203, "PHÂN TÍCH GIỚI TỲ KHƯU"},
    {"170", ContentLanguage::PaliVietnamese, 1203, "170. "},
    {"Chương Verañja", ContentLanguage::Vietnamese, 1101, "PHÂN TÍCH GIỚI TỲ KHƯU"},
    {"phẩm đức vua", ContentLanguage::Vietnamese, 2109, "PHÂN TÍCH GIỚI TỲ KHƯU"},
    {"tung pham suppiya", ContentLanguage::Vietnamese, 5102, "Tụng phẩm Suppiya"},
    {"Kosiyavaggo", ContentLanguage::Vietnamese, 1502, "PHÂN TÍCH GIỚI TỲ KHƯU"},
};

struct GoToFigures
{
    QVector<double> ms;
    int found = 0;
};

GoToFigures goToRun(Reader &reader, ScreenWatch &screen, XTestInput &input)
{
    GoToFigures figures;
    const QRect pane = screenRect(reader.pane);
    for (const Reference &reference : References) {
        if (reader.main.ShownPlace() && reader.main.ShownPlace()->layout != reference.layout) {
            reader.main.SetContentLanguage(reference.layout);
            screen.waitStill(pane, Settled, "the layout");
        }
        reader.main.activateWindow();
        reader.goTo.setFocus();
        // The reference is typed; only what follows Enter is timed.
        reader.goTo.setText(QString::fromUtf8(reference.typed));
        const ScreenChange change = screen.untilStill(pane, [&] { input.key(XK_Return); }, AfterSwitch, "go to");
        const ReadingPlace place = shownPlace(reader);
        const bool right = place.unit == reference.unit && topText(reader).startsWith(QString::fromUtf8(reference.top));
        figures.ms.append(change.lastMs);
        figures.found += right ? 1 : 0;
        std::printf("go to \"%s\": %.0f ms, unit %d, top \"%s\"%s\n", reference.typed, change.lastMs, place.unit,
                    qPrintable(topText(reader).left(40)), right ? "" : "  <- not the place expected");
    }
    return figures;
}

// Alt+Left after a switch from a unit to the next one; the unit before comes
// back at the place it was left at.
QVector<double> historyRun(Reader &reader, ScreenWatch &screen, AltKeys &keys, const QVector<Unit> &units)
{
    QVector<double> ms;
    const QRect pane = screenRect(reader.pane);
    for (int i = 0; i < HistoryRuns; ++i) {
        const int from = units.at((i * 7) % units.size()).id;
        const int to = units.at((i * 7 + 3) % units.size()).id;
        openUnit(reader, screen, from);
        openUnit(reader, screen, to);
        reader.main.activateWindow();
        reader.pane.setFocus();
        const ScreenChange change = screen.untilStill(pane, [&] { keys.key(XK_Left); }, AfterSwitch, "back");
        ms.append(change.lastMs);
        if (shownPlace(reader).unit != from)
            std::printf("Alt+Left after %d -> %d did not lead back to %d\n", from, to, from);
    }
    return ms;
}

// Where the floor shows when it is not given its place (its program's
// option is taken by the X platform's own "-geometry"): the area watched holds
// both, and the pointer, whose window has the keyboard, stands where they meet.
const QRect FloorDefaultPlace(0, 0, 800, 600);

// The floor: the same pages shown one after the other, the unit switched back to timed.
double floorRun(ReaderHome &home, ScreenWatch &screen, XTestInput &input, const QRect &area,
                const QString &hostStyleSheet, const QString &fontName, const QVector<Unit> &units)
{
    const auto page = [&](int index) {
        return FloorPage(hostStyleSheet,
                         ReadingPage::UnitPage(units.at(index % units.size()).vietnamese, ContentLanguage::Vietnamese,
                                               0, fontName));
    };
    QList<QByteArray> pages;
    for (int i = 0; i < HistoryRuns; ++i)
        pages << page(i * 7) << page(i * 7 + 3) << page(i * 7);
    QVector<double> ms;
    const QRect watched = area.united(FloorDefaultPlace);
    const QRect common = area.intersected(FloorDefaultPlace);
    const QPoint pointer = common.isEmpty() ? area.center() : common.center();
    for (const FloorSwap swap : {FloorSwap::Load, FloorSwap::Dom}) {
        FloorProgram floor(area, pages, swap, home.environment());
        std::printf("floor (%s): start %.0f ms\n", FloorSwapName(swap),
                    screen.untilStill(watched, [&] { floor.start(); }, AfterStart, "floor start").lastMs);
        QVector<double> backs;
        input.moveTo(pointer);
        for (qsizetype shown = 1; shown < pages.size(); ++shown) {
            const ScreenChange change =
                screen.untilStill(watched, [&] { input.key(XK_Down); }, AfterSwitch, "floor switch");
            if (shown % 3 == 2)
                backs.append(change.lastMs);
        }
        ms.append(Median(backs));
        std::printf("floor (%s): back median %.0f ms\n", FloorSwapName(swap), Median(backs));
    }
    return *std::min_element(ms.cbegin(), ms.cend());
}

struct Resumed
{
    int unit;
    int paragraph;
};

// Ten long units, each scrolled a different number of pages down.
QVector<Resumed> scrollUnits(Reader &reader, ScreenWatch &screen, XTestInput &input, const QVector<Unit> &units)
{
    QVector<Unit> longest = units;
    std::sort(longest.begin(), longest.end(),
              [](const Unit &a, const Unit &b) { return a.vietnamese.size() > b.vietnamese.size(); });
    QVector<Resumed> left;
    const QRect pane = screenRect(reader.pane);
    for (int i = 0; i < ResumeUnits; ++i) {
        const int unit = longest.at(i * 3).id;
        openUnit(reader, screen, unit);
        reader.main.activateWindow();
        reader.pane.setFocus();
        for (int page = 0; page < 2 + (i * 5) % 11; ++page)
            input.key(XK_Next);
        screen.waitStill(pane, Settled, "scrolled");
        left.append({unit, shownPlace(reader).at.paragraph});
    }
    return left;
}

} // namespace

int main(int argc, char *argv[])
{
    BenchLimit limit(BenchLimitSeconds);
    ReaderHome home;
    PrivateDisplay display;
    ProgramCopy program;
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName(QStringLiteral("Kelmora 1.0"));

    QVector<Unit> units;
    {
        Context context;
        TfrmVinayaDM dm(context);
        if (!dm.open(program.executable()))
            return 1;
        units = vietnameseUnits(*dm.trVinaya);
    }
    if (units.size() < 3 * ResumeUnits)
        return 1;
    WriteReaderSettings(units.first().id, ContentLanguage::Vietnamese);

    ScreenWatch screen;
    XTestInput input;
    AltKeys keys;
    QVector<double> backMs;
    double floorBack = -1;
    GoToFigures goTo;
    QVector<Resumed> left;
    QRect pane;
    QString hostStyleSheet;
    QString fontName;
    {
        Session session;
        if (!session.start(program.executable()))
            return 1;
        Reader reader{*session.mainWindow()};
        screen.waitStill(reader.main.frameGeometry(), AfterStart, "the first window");
        // The rules' chapters are read a little after the start.
        screen.waitStill(screenRect(reader.pane), StillFor{3000, 20000}, "the start");

        backMs = historyRun(reader, screen, keys, units);
        goTo = goToRun(reader, screen, input);
        reader.main.SetContentLanguage(ContentLanguage::Vietnamese);
        left = scrollUnits(reader, screen, input, units);
        pane = screenRect(reader.pane);
        hostStyleSheet = reader.pane.hostStyleSheet();
        fontName = session.context().options.gFontName;
        // The session ends as the program does, keeping the places.
    }
    // The floor alone on the screen, where the pane was.
    screen.waitStill(pane, Settled, "the window gone");
    floorBack = floorRun(home, screen, input, pane, hostStyleSheet, fontName, units);

    int resumed = 0;
    {
        Session session;
        if (!session.start(program.executable()))
            return 1;
        Reader reader{*session.mainWindow()};
        screen.waitStill(reader.main.frameGeometry(), AfterStart, "the window started again");
        for (const Resumed &unit : left) {
            openUnit(reader, screen, unit.unit);
            const int paragraph = shownPlace(reader).at.paragraph;
            resumed += paragraph == unit.paragraph ? 1 : 0;
            std::printf("unit %d: left at paragraph %d, reopened at %d\n", unit.unit, unit.paragraph, paragraph);
        }
    }

    PrintPollPeriod(screen);
    std::printf("history_back_ms=%.0f\n", Median(backMs));
    std::printf("floor_back_ms=%.0f\n", floorBack);
    PrintRatio("history_back_vs_floor", Median(backMs), floorBack);
    std::printf("resume_restart_ok=%d\n", resumed);
    std::printf("goto_ms=%.0f\n", Median(goTo.ms));
    PrintRatio("goto_vs_floor", Median(goTo.ms), floorBack);
    std::printf("goto_found=%d\n", goTo.found);
    std::fflush(stdout);
    return 0;
}
