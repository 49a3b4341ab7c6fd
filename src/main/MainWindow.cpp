/*
 * Shows a tree of canon units beside a page with the text of the current one, and wires the
 * commands, menus, tray icon and place history around them. The tree query is the master and the
 * unit query follows it: a click, a filter or a request moves the tree row, the unit query reads
 * the new row, and its dataChanged signal leads through onUnitChanged to ViewSutta, which builds
 * the page. Database reads that may fail go through readCanon, so that a fault is told in the pane
 * instead of escaping. Three flags steer this flow: vIsInit from construction to the first
 * showing, m_rebuildingTree while both queries are in motion, and FIsStartPage while the program
 * loads a page of its own. The constructor depends on its order, because commands must exist
 * before the bars that hold them, and panes and menus before the settings that act on them.
 */
#include "MainWindow.h"

#include "DictionaryHandOff.h"
#include "MainTexts.h"
#include "OverflowBar.h"
#include "PanePlace.h"
#include "shared/ProjectLinks.h"
#include "shared/WordLookup.h"
#include "ReadingPage.h"
#include "UnavailableCommands.h"
#include "shared/Context.h"
#include "canon/CanonQueries.h"
#include "canon/VinayaDM.h"
#include "marks/ClientsDM.h"
#include "marks/MarkCommands.h"
#include "marks/MarksInText.h"
#include "db/DataSet.h"
#include "data/DataSetModels.h"
#include "fb/FbError.h"
#include "fb/FbQuery.h"
#include "about/AboutBox.h"
#include "settings/IconTheme.h"
#include "settings/InterfaceDM.h"
#include "settings/LanguageController.h"
#include "settings/LanguageSwitcher.h"
#include "settings/OptionsCommand.h"
#include "settings/PageLook.h"
#include "settings/SettingsStore.h"
#include "settings/SkinSwitcher.h"
#include "shared/DatabaseFault.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"
#include "webview/HtmlView.h"
#include "webview/RendererWatch.h"
#include "webview/WebViewTexts.h"
#include "shared/WaitCursor.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QCompleter>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStatusBar>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// Applied by RowHeightDelegate in place of the height the style would work out.
constexpr int TreeRowHeight = 23;
constexpr int TreePanelWidth = 320;
constexpr int FilterBoxWidth = 150;
// UpdateActions runs at this pace, so a command may lag behind a new selection by up to a fifth of
// a second.
constexpr int IdleIntervalMs = 200;
// Long enough to be read, then the status line is the commands' again.
constexpr int RendererNoticeMs = 20000;
// Places are written a little after the reader stops moving, not at every step.
constexpr int PlaceSaveDelayMs = 1500;
// The rules' chapters are read a while after the start, one at a time, so that
// the first rule the reader goes to does not wait for them.
constexpr int ReadAheadDelayMs = 2000;

// How long each item of the reading pane's tool bar stays when the bar narrows.
namespace BarPriority {
// A greater number means the item stays longer. Zoom in and zoom out share one number, as do the
// back and forward buttons and the three language buttons.
constexpr int Gap = 0;
constexpr int SavePdf = 15;
constexpr int Save = 20;
constexpr int PrintPreview = 25;
constexpr int Print = 30;
constexpr int SelectAll = 40;
constexpr int Mark = 50;
constexpr int Margin = 55;
constexpr int Zoom = 60;
constexpr int Copy = 65;
constexpr int Find = 70;
constexpr int ContentLanguage = 90;
constexpr int GoTo = 95;
constexpr int History = 100;
} // namespace BarPriority

// The order counts: the three keys come first and the titles last, so that FirstTitleColumn can
// mark where the titles begin. The model's column numbers are the positions in this list, and
// titleColumnIndex finds them by field name.
const QStringList TreeColumns = {QStringLiteral("ID_VIC"),       QStringLiteral("TREE_ID"),
                                 QStringLiteral("P_TREE_ID"),    QStringLiteral("NAME_VIC_VIE"),
                                 QStringLiteral("NAME_VIC_ENG"), QStringLiteral("NAME_VIC_PAL")};
// Must stay the position of the first NAME_ field in TreeColumns. ViewSuttaName hides the columns
// from here to the end of the list, 3 to 5 at present.
constexpr int FirstTitleColumn = 3;

const QString CategorySystem = QStringLiteral("System");
const QString CategoryContent = QStringLiteral("Content");
const QString CategoryFeature = QStringLiteral("Feature");
const QString CategoryTree = QStringLiteral("TreeSutas");

// Gives the tree rows one fixed height. The tree is also told that its row heights are uniform,
// which holds because no row here can ask for another height.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), TreeRowHeight};
    }
};

QWidget *gap(int width)
{
    auto *spacer = new QWidget;
    spacer->setFixedWidth(width);
    return spacer;
}

// The reading order's first unit among the tree's rows; 0 when there is none.
int firstUnitNumber(const data::DataSet &tree)
{
    // Without that field the column is negative, the loop does not run and the result is 0. Rows
    // whose number is 0 are headings and are passed over: with 0, 7, 3 in that order, first
    // becomes 7 and then 3.
    const int column = tree.fieldIndex(QStringLiteral("NUMBER_VIC"));
    int first = 0;
    for (int row = 0; column >= 0 && row < tree.rowCount(); ++row) {
        const int number = tree.value(row, column).toInt();
        if (number > 0 && (first == 0 || number < first))
            first = number;
    }
    return first;
}

// A blank widget that takes up the spare width, so that what is added to the bar after it sits at
// the far end.
QWidget *stretch()
{
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return spacer;
}

} // namespace

// The steps build on each other: queries, then commands, then the panes and menus that show them,
// then the first load of data, and last the timer that keeps the commands up to date. Moving a
// step up can make it use a pointer that is not set yet.
TfrmMain::TfrmMain(Context &context, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_canon(*context.frmVinayaDM)
{
    setObjectName(QStringLiteral("frmMain"));
    PageLook::InstallPageFonts();
    setWindowTitle(QStringLiteral("Kelmora 1.1"));
    QFont windowFont(QStringLiteral("Segoe UI"));
    windowFont.setPixelSize(13);
    setFont(windowFont);
    setMinimumSize(800, 600);
    // Our bars are not to be hidden from a context menu.
    setContextMenuPolicy(Qt::NoContextMenu);

    qryTreeSutas = new data::DataSet(*m_canon.trVinaya, this);
    qryTreeSutas->setObjectName(QStringLiteral("qryTreeSutas"));
    qryTreeSutas->setSelectSql(CanonQueries::Tree);
    dsTreeSutas = new data::DataSource(qryTreeSutas, this);
    qryVinayaContent = new data::DataSet(*m_canon.trVinaya, this);
    qryVinayaContent->setObjectName(QStringLiteral("qryVinayaContent"));
    qryVinayaContent->setSelectSql(CanonQueries::Unit);
    // From here on a move of the tree's row makes the unit query read the matching row. No code in
    // this class has to pass the unit's id over by hand.
    qryVinayaContent->setMaster(dsTreeSutas);
    dsVinayaContent = new data::DataSource(qryVinayaContent, this);
    // The place keeper gets a way to fetch the text of any unit in any layout. It goes through
    // UnitText, which runs a query of its own and so leaves the tree and the page where they are.
    m_reading = std::make_unique<ReadingPlaces>([this](int unit, ContentLanguage layout) { return UnitText(unit, layout); },
                                                PlaceStore::read(), PlaceStore::ReadHistory());
    // Single shot, so that places are written once the interval has run out and not again until
    // the timer is started anew.
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(PlaceSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, [this] {
        m_reading->store().writeChanged();
        PlaceStore::WriteHistory(m_reading->history());
    });

    // Both steps come before the bars and menus, which take the QAction pointers as they are
    // built. The handlers connected inside use the page, the tree and the language buttons, which
    // do not exist yet; that works because the members are read when a command is triggered, not
    // when it is connected.
    createActions();
    createPlaceCommands();
    createMenuBar();
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("spMain"));
    m_splitter->setHandleWidth(1);
    // Needs dsTreeSutas, which the tree model is built on. The reading pane needs m_reading,
    // because its place handler reports there.
    m_splitter->addWidget(createTreePanel());
    m_splitter->addWidget(createReadingPane());
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
    restorePlacement();
    // Has to come before initTreeAndContent: choosing the title language there sets the margin
    // controls, and one of them is the submenu made here.
    createContentMenu();
    m_marksInText = new MarksInText(marksHost(), *acShowMarks, m_context, this);
    createTray();
    // The designed texts are all there now; what follows sets texts from data.
    m_languageController = new LanguageController(this);

    // A change that names a single field is passed over; one without a field name means the row or
    // the whole set changed. The view is then brought to the query's current row, and a unit query
    // that an earlier fault left closed is opened again, but not while the window is still
    // starting.
    connect(dsTreeSutas, &data::DataSource::dataChanged, this, [this](const QString &field) {
        if (!field.isEmpty())
            return;
        syncTreeToCurrentRow();
        // After a failed read the unit query is closed and no longer follows the tree.
        if (qryTreeSutas->isActive() && !qryVinayaContent->isActive() && !vIsInit)
            readCanon([this] { qryVinayaContent->open(); });
    });
    connect(dsVinayaContent, &data::DataSource::dataChanged, this, [this](const QString &field) {
        // The unit query closes before it opens on the next row: only the open one is shown.
        if (field.isEmpty() && qryVinayaContent->isActive())
            onUnitChanged();
    });

    // Without an interface module there is no skin menu to fill, and the window keeps the look it
    // has.
    if (m_context.InterfaceDM) {
        m_skins = new SkinSwitcher(*m_context.InterfaceDM, m_context, this);
        bsiSkins->addAction(m_skins->bcbInterfaceItem());
        m_skins->Start();
        // The page takes its colours from the skin when it is built.
        connect(m_skins, &SkinSwitcher::skinChanged, this, [this] {
            WaitCursor wait;
            ViewSutta(ContentLanguageOf(m_canon.vLanguageSutta));
        });
    }
    m_languages = new LanguageSwitcher(this, m_context.gInterfaceLang,
                                       [this](InterfaceLanguage language) { ShowTitleColumnForInterface(language); });
    bsiLanguages->addAction(m_languages->bcbLanguageItem());
    m_languages->Start(m_context.gAppPath);

    // Sets vIsInit and keeps the unfiltered tree query, both of which LoadVinayaTree reads, so it
    // has to run before LoadContentData.
    initTreeAndContent();
    LoadContentData();
    m_reading->setCanon(readCanonIndex());
    updateHistoryCommands();

    // Made before the first UpdateActions, which uses it without a check, and so before the idle
    // timer can fire.
    m_unavailable = new UnavailableCommands(this, m_context.gInterfaceLang);
    connect(&m_idle, &QTimer::timeout, this, &TfrmMain::UpdateActions);
    m_idle.start(IdleIntervalMs);
    // Called once by hand so that the commands are right at once instead of after the first
    // interval.
    UpdateActions();
}

TfrmMain::~TfrmMain()
{
    // A run ended otherwise than by closing the window keeps its places too.
    SavePlaces();
    // The place keeper refers to the page view, and its moved handler uses m_reading. It goes
    // first, while both still exist, so that no late report of a move reaches a member already
    // destroyed.
    m_place.reset();
}

void TfrmMain::showOptions()
{
    // Nothing is applied when the dialog reports that it was not accepted.
    if (!RunOptionsDialog(m_canon, m_context, this))
        return;
    ApplyOptions();
    // A new place for the marks is taken at once.
    const TfrmClientsDM *clients = m_context.frmClientsDM;
    // The place is read back from the settings and compared with the one in use, so that the marks
    // are reconnected only when the reader chose another one.
    const MarksPlace chosen = MarksPlace::read(m_context.gAppPath);
    if (clients && chosen != clients->place())
        ReconnectMarks(m_context, this, chosen);
}

// Makes a command owned by the window. The object name is the fixed handle beside a caption that
// can change with the language, and the category is kept as a dynamic property that other code can
// read from the action.
QAction *TfrmMain::makeAction(const char *name, const QString &caption, const QString &category,
                              const QList<QKeySequence> &shortcuts)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setProperty("category", category);
    action->setShortcuts(shortcuts);
    // Shortcuts act wherever the focus is in this window, the page included.
    addAction(action);
    return action;
}

// Creates the commands in their designed Vietnamese captions, gives them hints and icons, then
// connects them. Commands on places in the text and on the layout are made apart, in
// createPlaceCommands.
void TfrmMain::createActions()
{
    acExit = makeAction("acExit", QStringLiteral("Thoát"), CategorySystem);
    acOption = makeAction("acOption", QStringLiteral("Tùy chọn  "), CategorySystem);
    acOptionFormat = makeAction("acOptionFormat", QStringLiteral("Tùy chọn ..."), CategoryContent);
    acAbout = makeAction("acAbout", QStringLiteral("Giới thiệu "), QString());
    acProjectNews = makeAction("acProjectNews", QStringLiteral("Thông tin cập nhật..."), CategorySystem);
    acHelp = makeAction("acHelp", QStringLiteral("Hướng dẫn sử dụng"), CategorySystem);
    acCopy = makeAction("acCopy", QStringLiteral("Sao chép"), CategoryContent, {QKeySequence(Qt::CTRL | Qt::Key_C)});
    acSelectAll = makeAction("acSelectAll", QStringLiteral("Chọn tất cả"), CategoryContent,
                             {QKeySequence(Qt::CTRL | Qt::Key_A)});
    acFindDialog = makeAction("acFindDialog", QStringLiteral("Tìm..."), CategoryContent,
                              {QKeySequence(Qt::CTRL | Qt::Key_F)});
    acPrint = makeAction("acPrint", QStringLiteral("In..."), CategoryContent);
    acPrintPreview = makeAction("acPrintPreview", QStringLiteral("Xem trước khi in"), CategoryContent);
    acSave = makeAction("acSave", QStringLiteral("Lưu..."), CategoryContent);
    acSavePdf = makeAction("acSavePdf", QStringLiteral("Lưu thành PDF..."), CategoryContent);
    acDictionary = makeAction("acDictionary", QStringLiteral("Từ điển  "), CategoryFeature);
    acGetWord = makeAction("acGetWord", QStringLiteral("Xem từ điển..."), CategoryContent);
    acSearchSutas = makeAction("acSearchSutas", QStringLiteral("Tìm kiếm "), CategoryFeature,
                               {QKeySequence(Qt::Key_F2), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    acOrganization = makeAction("acOrganization", QStringLiteral(" Đánh dấu  "), CategoryFeature);
    acFocusHighlight = makeAction("acFocusHighlight", QStringLiteral("Đánh dấu đoạn kinh quan trọng"), CategoryContent);
    acShowMarks = makeAction("acShowMarks", QStringLiteral("Hiện đánh dấu"), CategoryContent);
    acReconnectMarks = makeAction("acReconnectMarks", QStringLiteral("Kết nối lại"), CategorySystem);
    acReconnectMarks->setToolTip(QStringLiteral("Kết nối lại với nơi giữ ghi chép"));
    acZoomIn = makeAction("acZoomIn", QStringLiteral("Phóng to"), CategoryContent);
    acZoomOut = makeAction("acZoomOut", QStringLiteral("Thu nhỏ"), CategoryContent);
    // Makes the four margin levels, captioned 0 to 3 and named acMarginWidth0 to acMarginWidth3.
    // The level is captured by value, because the loop variable is gone by the time a command is
    // triggered.
    for (int level = 0; level < 4; ++level) {
        const QByteArray name = "acMarginWidth" + QByteArray::number(level);
        acMarginWidth[level] = makeAction(name.constData(), QString::number(level), CategoryContent);
        connect(acMarginWidth[level], &QAction::triggered, this, [this, level] { SetMarginWidth(level); });
    }
    acMarginWidth[0]->setToolTip(QStringLiteral("Độ rộng lề"));
    acExpandTree = makeAction("acExpandTree", QStringLiteral("Mở rộng"), CategoryTree);
    acCollapseTree = makeAction("acCollapseTree", QStringLiteral("Thu gọn"), CategoryTree);
    acNamePAL = makeAction("acNamePAL", QStringLiteral("Pāli"), CategoryTree);
    acNameVIE = makeAction("acNameVIE", QStringLiteral("Việt"), CategoryTree);
    acNameVietPali = makeAction("acNameVietPali", QString(), CategoryTree);
    // These two have no action group: ViewSuttaName clears both checks and sets the right one, so
    // that choosing the checked one again does not leave it unchecked. The Vietnamese-Pali command
    // is not checkable, since its view uses the Vietnamese title column and checks acNameVIE.
    acNamePAL->setCheckable(true);
    acNameVIE->setCheckable(true);

    acFindDialog->setToolTip(QStringLiteral("Tìm từ, ngữ, đoạn văn trong bài kinh"));
    acCopy->setToolTip(QStringLiteral("Sao chép (copy) đoạn văn bản đang chọn"));
    acSelectAll->setToolTip(QStringLiteral("Chọn tất cả văn bản"));
    acPrint->setToolTip(QStringLiteral("In văn bản đang hiển thị"));
    acPrintPreview->setToolTip(QStringLiteral("Xem văn bản trước khi in"));
    acSave->setToolTip(QStringLiteral("Lưu thành tập tin..."));
    acSavePdf->setToolTip(QStringLiteral("Lưu các trang in thành tập tin PDF..."));
    acZoomIn->setToolTip(QStringLiteral("Hiển thị với phông chữ lớn hơn"));
    acZoomOut->setToolTip(QStringLiteral("Hiển thị với phông chữ nhỏ hơn"));

    // Commands and icon names in pairs, so that a further icon is one more entry. A name the icon
    // theme does not have gives an empty icon, and the command then shows its caption or a blank
    // button.
    const struct
    {
        QAction *command;
        const char *icon;
    } icons[] = {
        {acOrganization, "bookmarks"},       {acDictionary, "accessories-dictionary"},
        {acSearchSutas, "system-search"},    {acOption, "configure"},
        {acOptionFormat, "configure"},       {acHelp, "help-contents"},
        {acAbout, "help-about"},             {acExit, "application-exit"},
        {acFindDialog, "edit-find"},         {acCopy, "edit-copy"},
        {acSelectAll, "edit-select-all"},    {acPrint, "document-print"},
        {acPrintPreview, "document-print-preview"}, {acSave, "document-save-as"},
        {acSavePdf, "application-pdf"},
        {acZoomIn, "format-font-size-more"}, {acZoomOut, "format-font-size-less"},
        {acFocusHighlight, "bookmark-new"},  {acGetWord, "accessories-dictionary"},
        {acExpandTree, "expand-all"},        {acCollapseTree, "collapse-all"},
    };
    for (const auto &entry : icons)
        entry.command->setIcon(QIcon::fromTheme(QString::fromLatin1(entry.icon)));

    connect(acExit, &QAction::triggered, this, &TfrmMain::exitProgram);
    connect(acOption, &QAction::triggered, this, &TfrmMain::showOptions);
    connect(acOptionFormat, &QAction::triggered, this, &TfrmMain::showOptions);
    connect(acAbout, &QAction::triggered, this, [this] { ShowAboutBox(this, m_context.gInterfaceLang); });
    connect(acProjectNews, &QAction::triggered, this, [] { QDesktopServices::openUrl(QUrl(ProjectNewsAddress)); });
    connect(acHelp, &QAction::triggered, this, [this] {
        // The path and the file name are joined without a separator, so the path has to bring its
        // own. When the guide is not there the command does nothing.
        const QString guide = m_context.gAppPath + UserGuideFileName;
        if (QFileInfo::exists(guide))
            QDesktopServices::openUrl(QUrl::fromLocalFile(guide));
    });
    connect(acCopy, &QAction::triggered, this, [this] { ebContent->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { ebContent->selectAll(); });
    connect(acFindDialog, &QAction::triggered, this, [this] { ebContent->showFindDialog(); });
    connect(acPrint, &QAction::triggered, this, [this] { ebContent->printWithDialog(CurrentUnitTitle()); });
    connect(acPrintPreview, &QAction::triggered, this, [this] { ebContent->printPreview(CurrentUnitTitle()); });
    connect(acSave, &QAction::triggered, this, [this] { ebContent->saveWithDialog(CurrentUnitTitle()); });
    connect(acSavePdf, &QAction::triggered, this, [this] { ebContent->savePdfWithDialog(CurrentUnitTitle()); });
    connect(acZoomIn, &QAction::triggered, this, [this] { ebContent->zoomIn(); });
    connect(acZoomOut, &QAction::triggered, this, [this] { ebContent->zoomOut(); });
    connect(acDictionary, &QAction::triggered, this, [this] { openWindow(ModelessWindows::Dictionary); });
    connect(acSearchSutas, &QAction::triggered, this, [this] { openWindow(ModelessWindows::SearchSutas); });
    connect(acOrganization, &QAction::triggered, this, [this] { acOrganizationExecute(m_windows, m_context); });
    connect(acFocusHighlight, &QAction::triggered, this, [this] { RunMarkCommand(marksHost(), m_context); });
    connect(acReconnectMarks, &QAction::triggered, this, [this] { ReconnectMarks(m_context, this); });
    connect(acGetWord, &QAction::triggered, this, [this] {
        // The page hands its selection over through a callback rather than as a return value, so
        // the look-up has to run inside it. Blanks caught at the ends of the selection are cut off
        // first.
        ebContent->selection(false, this, [this](const QString &text) { LookupWord(text.trimmed()); });
    });
    connect(acExpandTree, &QAction::triggered, this, [this] { tlTreeSutas->expandAll(); });
    connect(acCollapseTree, &QAction::triggered, this, [this] { tlTreeSutas->collapseAll(); });
    connect(acNamePAL, &QAction::triggered, this, [this] { ViewSuttaName(ContentLanguage::Pali); });
    connect(acNameVIE, &QAction::triggered, this, [this] { ViewSuttaName(ContentLanguage::Vietnamese); });
    connect(acNameVietPali, &QAction::triggered, this, [this] { ViewSuttaName(ContentLanguage::PaliVietnamese); });
}

// Makes the commands for moving between places and for choosing the layout. The three layout
// commands do no work of their own: each one presses the matching button on the reading pane's
// bar.
void TfrmMain::createPlaceCommands()
{
    acBack = makeAction("acBack", QStringLiteral("Quay lại"), CategoryContent, {QKeySequence(Qt::ALT | Qt::Key_Left)});
    acForward = makeAction("acForward", QStringLiteral("Đi tiếp"), CategoryContent,
                           {QKeySequence(Qt::ALT | Qt::Key_Right)});
    acGoTo = makeAction("acGoTo", QStringLiteral("Đi tới..."), CategoryContent, {QKeySequence(Qt::CTRL | Qt::Key_G)});
    acCopyWithReference = makeAction("acCopyWithReference", QStringLiteral("Chép kèm nguồn"), CategoryContent,
                                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)});
    acContentPali = makeAction("acContentPali", QStringLiteral("Xem theo Tiếng Pali"), CategoryContent,
                               {QKeySequence(Qt::CTRL | Qt::Key_1)});
    acContentViet = makeAction("acContentViet", QStringLiteral("Xem theo Tiếng Việt"), CategoryContent,
                               {QKeySequence(Qt::CTRL | Qt::Key_2)});
    acContentPaliViet = makeAction("acContentPaliViet", QStringLiteral("Xem song ngữ Pāli-Việt"), CategoryContent,
                                   {QKeySequence(Qt::CTRL | Qt::Key_3)});
    acBack->setToolTip(QStringLiteral("Trở lại chỗ vừa đọc (Alt+Trái)"));
    acForward->setToolTip(QStringLiteral("Đến chỗ đã đọc sau đó (Alt+Phải)"));
    acGoTo->setToolTip(QStringLiteral("Đi tới một điều luật, một đoạn hoặc một bài (Ctrl+G)"));
    acCopyWithReference->setToolTip(QStringLiteral("Sao chép đoạn đang chọn kèm dòng ghi nguồn"));
    acBack->setIcon(QIcon::fromTheme(QStringLiteral("go-previous")));
    acForward->setIcon(QIcon::fromTheme(QStringLiteral("go-next")));
    acGoTo->setIcon(QIcon::fromTheme(QStringLiteral("go-jump")));
    acCopyWithReference->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));

    m_contentLanguages = new QActionGroup(this);
    m_contentLanguages->setExclusive(true);
    // The order Pali, Vietnamese, Pali-Vietnamese must be the same as that of contentButtons in
    // createReadingPane. Button and command are matched by position: the Vietnamese button is at
    // index 1, and so is acContentViet. A different order here would check the wrong command.
    const struct
    {
        QAction *command;
        ContentLanguage language;
    } languages[] = {{acContentPali, ContentLanguage::Pali},
                     {acContentViet, ContentLanguage::Vietnamese},
                     {acContentPaliViet, ContentLanguage::PaliVietnamese}};
    for (const auto &entry : languages) {
        entry.command->setCheckable(true);
        m_contentLanguages->addAction(entry.command);
        // As the button does: the same command, the same checks.
        connect(entry.command, &QAction::triggered, this, [this, language = entry.language] {
            // The click makes the button group report the layout to onContentButton, as a click of
            // the mouse would. That method sets this command's check with setChecked, which does
            // not emit triggered, so the two do not call each other in a circle.
            if (QAbstractButton *button = m_contentButtons->button(CodeOf(language)))
                button->click();
        });
    }

    connect(acBack, &QAction::triggered, this, [this] { GoInHistory(-1); });
    connect(acForward, &QAction::triggered, this, [this] { GoInHistory(1); });
    connect(acGoTo, &QAction::triggered, this, [this] {
        // With the old text selected, the first key typed replaces it.
        edGoTo->setFocus(Qt::ShortcutFocusReason);
        edGoTo->selectAll();
    });
    connect(acCopyWithReference, &QAction::triggered, this, [this] { CopyWithReference(); });
    installHistoryButtons();
}

void TfrmMain::createMenuBar()
{
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("bbMainMenu"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setFixedHeight(33);
    bar->setIconSize(QSize(24, 24));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->toggleViewAction()->setVisible(false);
    bar->addAction(acOrganization);
    bar->addAction(acDictionary);
    bar->addAction(acSearchSutas);
    bar->addAction(acOption);
    bar->addAction(acHelp);
    // The bar makes the button when the action is added, so it can only be looked up after that.
    // The help command alone shows its icon without text.
    if (auto *help = qobject_cast<QToolButton *>(bar->widgetForAction(acHelp)))
        help->setToolButtonStyle(Qt::ToolButtonIconOnly);
    bar->addWidget(stretch());

    auto *system = new QMenu(QStringLiteral("Hệ thống"), this);
    system->setObjectName(QStringLiteral("bsiSystem"));
    // Left empty here, like the language menu below. The constructor puts the skin and language
    // items in once their switchers exist.
    bsiSkins = system->addMenu(QStringLiteral("Giao diện"));
    bsiSkins->setObjectName(QStringLiteral("bsiSkins"));
    bsiLanguages = system->addMenu(QStringLiteral("Ngôn ngữ"));
    bsiLanguages->setObjectName(QStringLiteral("bsiLanguages"));
    system->addSeparator();
    system->addAction(acOption);
    system->addAction(acReconnectMarks);
    system->addSeparator();
    system->addAction(acHelp);
    system->addAction(acProjectNews);
    system->addSeparator();
    system->addAction(acAbout);
    auto *systemButton = new QToolButton(bar);
    systemButton->setObjectName(QStringLiteral("bbSystem"));
    systemButton->setText(system->title());
    systemButton->setMenu(system);
    // The button has no command of its own, so a click anywhere on it opens the menu.
    systemButton->setPopupMode(QToolButton::InstantPopup);
    systemButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(systemButton);
    addToolBar(Qt::TopToolBarArea, bar);
}

// Builds the filter row and the tree. The tree view and the tree query drive each other, and
// syncTreeToCurrentRow is the way back from query to view.
QWidget *TfrmMain::createTreePanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnTree"));
    auto *top = new QHBoxLayout;
    top->setContentsMargins(2, 2, 2, 2);
    for (QAction *command : {acExpandTree, acCollapseTree}) {
        auto *button = new QToolButton(panel);
        button->setDefaultAction(command);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        top->addWidget(button);
    }
    top->addStretch(1);
    edFilter = new QLineEdit(panel);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setFixedWidth(FilterBoxWidth);
    edFilter->setMaxLength(CanonTree::FilterLength);
    edFilter->setClearButtonEnabled(false);
    // Key releases in the filter box arrive in eventFilter. By then the box has taken the key, so
    // its text is already the new one.
    edFilter->installEventFilter(this);
    top->addWidget(edFilter);

    // The query's flat rows become a tree by their ids: a row hangs under the row whose TREE_ID
    // equals its P_TREE_ID, and "-1" stands for the root.
    m_treeModel = new data::DataSetTreeModel(dsTreeSutas, TreeColumns, QStringLiteral("TREE_ID"),
                                             QStringLiteral("P_TREE_ID"), QStringLiteral("-1"), this);
    tlTreeSutas = new QTreeView(panel);
    tlTreeSutas->setObjectName(QStringLiteral("tlTreeSutas"));
    // Its own font: under a skin's style sheet a view no longer inherits one.
    tlTreeSutas->setFont(font());
    tlTreeSutas->setModel(m_treeModel);
    tlTreeSutas->setItemDelegate(new RowHeightDelegate(tlTreeSutas));
    tlTreeSutas->setHeaderHidden(true);
    tlTreeSutas->setFrameShape(QFrame::NoFrame);
    tlTreeSutas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tlTreeSutas->setSelectionBehavior(QAbstractItemView::SelectRows);
    tlTreeSutas->setUniformRowHeights(true);
    tlTreeSutas->header()->setStretchLastSection(false);
    tlTreeSutas->header()->setSectionResizeMode(QHeaderView::Stretch);
    // Everything is hidden first, then one title column is shown. The branch arrows are drawn in
    // column 0 by default, which holds a hidden key here, so the tree position must move along
    // with the visible title.
    for (int column = 0; column < TreeColumns.size(); ++column)
        tlTreeSutas->setColumnHidden(column, true);
    tlTreeSutas->setColumnHidden(titleColumnIndex(CanonTree::TitleColumn::Vietnamese), false);
    tlTreeSutas->setTreePosition(titleColumnIndex(CanonTree::TitleColumn::Vietnamese));
    tlTreeSutas->setContextMenuPolicy(Qt::CustomContextMenu);
    // A new current row in the view moves the query, and the unit query reads along with it; hence
    // readCanon, since that read can fail. The query's own change signal then calls
    // syncTreeToCurrentRow, which finds the same row and stops there. The selection model exists
    // only once the model is set, so this line cannot move above that.
    connect(tlTreeSutas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { readCanon([&] { m_treeModel->setCurrentFromIndex(current); }); });

    ppTree = new QMenu(this);
    ppTree->setObjectName(QStringLiteral("ppTree"));
    QMenu *titles = ppTree->addMenu(QStringLiteral("Hiển thị tên bài kinh theo tiếng"));
    titles->setObjectName(QStringLiteral("bsiTitleLanguage"));
    titles->addAction(acNamePAL);
    titles->addAction(acNameVIE);
    ppTree->addSeparator();
    ppTree->addAction(acExpandTree);
    ppTree->addAction(acCollapseTree);
    // The position comes in the coordinates of the viewport, not of the tree widget, so the
    // viewport has to translate it.
    connect(tlTreeSutas, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ppTree->popup(tlTreeSutas->viewport()->mapToGlobal(pos)); });

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(top);
    layout->addWidget(tlTreeSutas, 1);
    return panel;
}

// Builds the tool bar, the page view and what listens to it. Widgets go into OverflowBar with a
// priority and, apart from the gaps, with the action that belongs to them.
QWidget *TfrmMain::createReadingPane()
{
    auto *pane = new QWidget;
    pane->setObjectName(QStringLiteral("pnContent"));
    auto *bar = new QToolBar(pane);
    bar->setObjectName(QStringLiteral("bbContent"));
    bar->setIconSize(QSize(16, 16));
    bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_contentBar = new OverflowBar(*bar);
    // These buttons take no keyboard focus, so that a click on one leaves the focus where the
    // reader had it.
    const auto commandButton = [bar](QAction *command) {
        auto *button = new QToolButton(bar);
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(bar->iconSize());
        button->setFixedSize(30, 25);
        return button;
    };
    const auto addButton = [this, &commandButton](QAction *command, int priority) {
        m_contentBar->add(commandButton(command), priority, command);
    };
    const auto addGap = [this] { m_contentBar->add(gap(4), BarPriority::Gap); };

    // The menu comes as a reference to the member pointer, so ppBack or ppForward is set before
    // anything can open it. The handler reads the member through this and not the parameter, which
    // is gone when the handler runs. The list is filled anew at each opening, since the history
    // changes in between.
    const auto historyButton = [this, bar](QAction *command, QMenu *&menu, bool forward) {
        menu = new QMenu(this);
        menu->setObjectName(forward ? QStringLiteral("ppForward") : QStringLiteral("ppBack"));
        connect(menu, &QMenu::aboutToShow, this, [this, forward] { fillHistoryMenu(forward ? ppForward : ppBack, forward); });
        auto *button = new QToolButton(bar);
        button->setObjectName(forward ? QStringLiteral("btnForward") : QStringLiteral("btnBack"));
        button->setDefaultAction(command);
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(bar->iconSize());
        button->setMenu(menu);
        // The main part of the button goes one step, and its arrow opens the list of places.
        button->setPopupMode(QToolButton::MenuButtonPopup);
        button->setFixedHeight(25);
        m_contentBar->add(button, BarPriority::History, command);
        return button;
    };
    btnBack = historyButton(acBack, ppBack, false);
    btnForward = historyButton(acForward, ppForward, true);
    m_contentBar->add(createGoToField(), BarPriority::GoTo, acGoTo);
    addGap();
    addButton(acFindDialog, BarPriority::Find);
    addButton(acCopy, BarPriority::Copy);
    addButton(acSelectAll, BarPriority::SelectAll);
    addGap();
    addButton(acPrint, BarPriority::Print);
    addButton(acPrintPreview, BarPriority::PrintPreview);
    addButton(acSave, BarPriority::Save);
    addButton(acSavePdf, BarPriority::SavePdf);
    addGap();
    addButton(acZoomIn, BarPriority::Zoom);
    addButton(acZoomOut, BarPriority::Zoom);

    ppMargin = new QMenu(QStringLiteral("Độ rộng lề"), this);
    ppMargin->setObjectName(QStringLiteral("ppMargin"));
    for (QAction *level : acMarginWidth)
        ppMargin->addAction(level);
    btnMargin = new QToolButton(bar);
    btnMargin->setObjectName(QStringLiteral("btnMargin"));
    btnMargin->setToolTip(QStringLiteral("Độ rộng lề"));
    btnMargin->setIcon(QIcon::fromTheme(QStringLiteral("format-indent-more")));
    btnMargin->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMargin->setPopupMode(QToolButton::MenuButtonPopup);
    btnMargin->setMenu(ppMargin);
    btnMargin->setFixedWidth(50);
    // A click on the button itself returns to margin level 0; the other levels are in the menu
    // behind its arrow.
    connect(btnMargin, &QToolButton::clicked, acMarginWidth[0], &QAction::trigger);
    m_contentBar->add(btnMargin, BarPriority::Margin, ppMargin->menuAction());

    addGap();
    btnFocusHighlight = new QToolButton(bar);
    btnFocusHighlight->setObjectName(QStringLiteral("btnFocusHighlight"));
    btnFocusHighlight->setText(QStringLiteral("Đánh dấu..."));
    btnFocusHighlight->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnFocusHighlight->setFixedWidth(100);
    // This button keeps a caption of its own instead of taking acFocusHighlight as its default
    // action. That is why its click is passed on by hand and its enabled state copied whenever the
    // command changes.
    connect(btnFocusHighlight, &QToolButton::clicked, acFocusHighlight, &QAction::trigger);
    connect(acFocusHighlight, &QAction::changed, btnFocusHighlight,
            [this] { btnFocusHighlight->setEnabled(acFocusHighlight->isEnabled()); });
    m_contentBar->add(btnFocusHighlight, BarPriority::Mark, acFocusHighlight);
    m_contentBar->addStretch();

    m_contentButtons = new QButtonGroup(this);
    m_contentButtons->setExclusive(true);
    // Keep this in step with the table of commands in createPlaceCommands, as the two are matched
    // by position. The id given to a button is the code of its language, which is what idClicked
    // reports and what ContentLanguageOf turns back into a language.
    const struct
    {
        ContentLanguage language;
        const char *name;
        QString caption;
        QString hint;
        QAction *command;
    } contentButtons[] = {
        {ContentLanguage::Pali, "btnContentPali", QStringLiteral("Pāli"), QStringLiteral("Xem theo Tiếng Pali"),
         acContentPali},
        {ContentLanguage::Vietnamese, "btnContentViet", QStringLiteral("Việt"), QStringLiteral("Xem theo Tiếng Việt"),
         acContentViet},
        {ContentLanguage::PaliVietnamese, "btnContentPaliViet", QStringLiteral("Pāli-Việt"), QString(),
         acContentPaliViet},
    };
    for (const auto &entry : contentButtons) {
        auto *button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setText(entry.caption);
        button->setToolTip(entry.hint);
        button->setCheckable(true);
        button->setMinimumHeight(25);
        m_contentButtons->addButton(button, CodeOf(entry.language));
        m_contentBar->add(button, BarPriority::ContentLanguage, entry.command);
    }
    // A first state until initTreeAndContent applies the stored setting. Setting a check does not
    // emit idClicked, so nothing is rendered or stored by this.
    m_contentButtons->button(CodeOf(ContentLanguage::Vietnamese))->setChecked(true);
    acContentViet->setChecked(true);
    connect(m_contentButtons, &QButtonGroup::idClicked, this,
            [this](int code) { onContentButton(ContentLanguageOf(code)); });

    ebContent = new HtmlView(m_context.gInterfaceLang, pane);
    ebContent->setObjectName(QStringLiteral("ebContent"));
    // The page units are shown in loads while the rest of the window is built,
    // in the page colour the units will have.
    ebContent->setHostStyleSheet(pageStyleSheet());
    ebContent->prepareInPlace();
    // Follows the position inside the page view. Its moves go to m_reading at once, and to the
    // disk only after the delay of the save timer.
    m_place = std::make_unique<PanePlace>(*ebContent);
    connect(m_place.get(), &PanePlace::moved, this, [this] {
        m_reading->moved(m_place->current());
        schedulePlaceSave();
    });
    connect(ebContent, &HtmlView::beforeNavigate, this, &TfrmMain::onBeforeNavigate);
    connect(ebContent, &HtmlView::documentComplete, this, &TfrmMain::onDocumentComplete);
    // A page given as a string cannot be fetched again: a refresh keeps it.
    connect(ebContent, &HtmlView::refreshRequested, this, [] {});
    // A right click with Ctrl held opens no menu, because onViewClicked takes it as a request to
    // look the word up in the dictionary.
    connect(ebContent, &HtmlView::contextMenuRequested, this, [this](const QPoint &globalPos, bool ctrlHeld) {
        if (!ctrlHeld)
            ppContent->popup(globalPos);
    });
    connect(ebContent, &HtmlView::clicked, this, &TfrmMain::onViewClicked);
    // One renderer serves every view: its loss is told here, for all of them.
    connect(&RendererWatch::instance(), &RendererWatch::restarted, this,
            [this] { statusBar()->showMessage(WebViewTexts::RendererRestarted.in(m_context.gInterfaceLang), RendererNoticeMs); });
    connect(&RendererWatch::instance(), &RendererWatch::gaveUp, this, [this] {
        // The report is placed over the window the reader is working in, which may be another one
        // than this.
        QWidget *over = QApplication::activeWindow() ? QApplication::activeWindow() : this;
        ShowErrorReport(WebViewTexts::RendererGaveUp.in(m_context.gInterfaceLang), over);
    });

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(ebContent, 1);
    return pane;
}

// Builds the menu of the page. It shares its commands with the tool bar, so enabling or renaming
// an action shows in both; the margin submenu is a second menu over the same four level actions.
void TfrmMain::createContentMenu()
{
    ppContent = new QMenu(this);
    ppContent->setObjectName(QStringLiteral("ppContent"));
    ppContent->addAction(acFindDialog);
    ppContent->addSeparator();
    ppContent->addAction(acCopy);
    ppContent->addAction(acCopyWithReference);
    ppContent->addAction(acSelectAll);
    ppContent->addSeparator();
    ppContent->addAction(acPrint);
    ppContent->addAction(acPrintPreview);
    ppContent->addAction(acSave);
    ppContent->addAction(acSavePdf);
    ppContent->addSeparator();
    ppContent->addAction(acZoomIn);
    ppContent->addAction(acZoomOut);
    bsiMarginWidth = ppContent->addMenu(QStringLiteral("Độ rộng lề"));
    bsiMarginWidth->setObjectName(QStringLiteral("bsiMarginWidth"));
    for (QAction *level : acMarginWidth)
        bsiMarginWidth->addAction(level);
    ppContent->addSeparator();
    ppContent->addAction(acOptionFormat);
    ppContent->addSeparator();
    ppContent->addAction(acFocusHighlight);
    ppContent->addAction(acShowMarks);
    ppContent->addAction(acGetWord);
}

void TfrmMain::createTray()
{
    ppTray = new QMenu(this);
    ppTray->setObjectName(QStringLiteral("ppTray"));
    ppTray->addAction(acOption);
    ppTray->addSeparator();
    ppTray->addAction(acAbout);
    ppTray->addAction(acHelp);
    ppTray->addAction(acProjectNews);
    ppTray->addSeparator();
    ppTray->addAction(acExit);

    // The icon and its menu are made on every desktop, and only the showing depends on a
    // notification area.
    tiMain = new QSystemTrayIcon(IconTheme::ProgramIcon(), this);
    tiMain->setObjectName(QStringLiteral("tiMain"));
    tiMain->setToolTip(QStringLiteral("Dravonel"));
    tiMain->setContextMenu(ppTray);
    connect(tiMain, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { onTrayActivated(reason); });
    // A desktop without a notification area simply has no icon.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tiMain->show();
}

void TfrmMain::initTreeAndContent()
{
    // Stays true until the first showEvent. While it is set, LoadVinayaTree looks for the unit to
    // start with, layout changes are not stored, and a fault's message waits for the event loop.
    vIsInit = true;
    // The query text without a filter. LoadVinayaTree starts from it at each call, so that filter
    // clauses do not pile up on one another.
    vDefTreeVinayaSQL = qryTreeSutas->selectSql();
    // The buttons offer every language but English, which only a stored setting chooses.
    const ContentLanguage language = ContentLanguageOf(m_canon.vLanguageSutta);
    if (QAbstractButton *button = m_contentButtons->button(CodeOf(language))) {
        button->setChecked(true);
        // Finds the command by the position of its button, which works because both lists were
        // filled in the same order.
        m_contentLanguages->actions().at(m_contentButtons->buttons().indexOf(button))->setChecked(true);
        ViewSuttaName(language);
    }
    btnMargin->setText(QString::number(m_canon.vMarginWidth));
}

// Translates a title column into its place in the view by way of its field name. A field that is
// not in TreeColumns would give -1, which is no column.
int TfrmMain::titleColumnIndex(CanonTree::TitleColumn column) const
{
    return static_cast<int>(TreeColumns.indexOf(CanonTree::FieldOf(column)));
}

// Tells which title the reader sees, asking in the order Pali, Vietnamese, English. With all three
// hidden there is no answer, and the callers make do: LoadVinayaTree leaves the filter out,
// CurrentUnitTitle takes the Vietnamese title, and syncTreeToCurrentRow uses column 0.
std::optional<CanonTree::TitleColumn> TfrmMain::firstVisibleTitleColumn() const
{
    using CanonTree::TitleColumn;
    for (TitleColumn column : {TitleColumn::Pali, TitleColumn::Vietnamese, TitleColumn::English}) {
        if (!tlTreeSutas->isColumnHidden(titleColumnIndex(column)))
            return column;
    }
    return std::nullopt;
}

// Reads the tree again with the filter typed at the moment, and during the start also picks the
// first row to show. Errors are not caught here, so a caller that must survive a failed read has
// to wrap the call in readCanon.
void TfrmMain::LoadVinayaTree()
{
    const QString filter = CanonTree::CleanFilterText(edFilter->text());
    qryTreeSutas->close();
    QString sql = vDefTreeVinayaSQL;
    if (!filter.isEmpty()) {
        // The filter looks in the title column the reader sees, so the same text can find other
        // units after a change of title language.
        if (const auto column = firstVisibleTitleColumn()) {
            sql += CanonTree::FilterClause(*column);
            qryTreeSutas->setParam(QStringLiteral("SEARCH_TEXT"), CanonTree::SearchTextValue(filter));
        }
    }
    qryTreeSutas->setSelectSql(sql);
    qryTreeSutas->open();
    if (vIsInit) {
        // Seeded from the clock, cut to its low 32 bits, so that a start that draws on chance
        // differs from run to run.
        QRandomGenerator random(static_cast<quint32>(QDateTime::currentMSecsSinceEpoch()));
        const auto startup = CanonTree::StartupLocateFor(m_canon.vOpenSutta, m_canon.vLastVinaya, random);
        // No proposed place counts as not found. The fallback below then applies for the value 1
        // of vOpenSutta; with other values the row stays where opening the query put it.
        const bool found = startup && qryTreeSutas->locate(startup->field, startup->value);
        // A first start, or a last unit that is gone or was a heading: the
        // first unit to read rather than the collection's bare title.
        if (!found && m_canon.vOpenSutta == 1) {
            if (const int first = firstUnitNumber(*qryTreeSutas); first > 0)
                qryTreeSutas->locate(QStringLiteral("NUMBER_VIC"), first);
        }
    }
    // Opening the query gives the view new rows, and those come collapsed. Expanding them also
    // brings the matches of a filter into sight.
    tlTreeSutas->expandAll();
}

void TfrmMain::LoadContentData()
{
    // A rebuild that leaves the same row current keeps the page as it is.
    bool opened = false;
    {
        // Holds onUnitChanged back while the queries close, open and move, so that rows passed on
        // the way are not rendered. The old value comes back when the block is left, also when an
        // exception leaves it.
        const QScopedValueRollback<bool> quiet(m_rebuildingTree, true);
        qryVinayaContent->close();
        LoadVinayaTree();
        // A unit that cannot be read leaves the tree usable for the others.
        readCanon([this, &opened] {
            qryVinayaContent->open();
            opened = true;
        });
    }
    // Comes after the block, since onUnitChanged does nothing while m_rebuildingTree is set. The
    // pair of tree id and unit id is compared with the pair last rendered: if unit 2101 is still
    // current after another letter in the filter, the pairs are equal and the page stays put.
    // After a failed read nothing is remembered, so the next good read is always rendered.
    if (opened && m_shownTreeRow != ShownTreeRow{CurrentTreeIdVic(), qryVinayaContent->value(QStringLiteral("ID_VIC")).toInt()})
        onUnitChanged();
}

// Runs a read and turns a database error into the pane's fault page. Only FbError is caught. Where
// calls are nested, the innermost one handles the error and the outer ones go on as if the read
// had returned, so a caller that needs the outcome has to note it itself, as LoadContentData does
// with opened.
void TfrmMain::readCanon(const std::function<void()> &read)
{
    try {
        read();
    } catch (const fb::FbError &error) {
        showUnreadableCanon(error);
    }
}

// The pane tells what is wrong at every failed read; the message box comes
// once a run, so that clicking through damaged units does not bury the reader.
void TfrmMain::showUnreadableCanon(const std::exception &error)
{
    const DatabaseFault fault = m_canon.faultOf(error);
    // There is no place keeper until the reading pane has been built. Unit 0 tells the history
    // that no text is shown, and the place just left is handed over with it.
    if (m_place)
        m_reading->show(0, ContentLanguageOf(m_canon.vLanguageSutta), TextParagraphs(), m_place->current());
    // The flag lets this load pass onBeforeNavigate, which treats other navigation as a link. The
    // reason is plain text going into HTML, hence the escaping.
    FIsStartPage = true;
    ebContent->loadFromString(ReadingPage::EmptyPage(fault.reason(m_context.gInterfaceLang).toHtmlEscaped()));
    FIsStartPage = false;
    // Forgets the last rendered pair, so that going back to the same unit after a fault renders it
    // again instead of leaving the fault page up.
    m_shownTreeRow.reset();
    syncTreeToCurrentRow();
    if (m_canonFaultShown)
        return;
    m_canonFaultShown = true;
    const QString text = fault.message(m_context.gInterfaceLang, MainTexts::UnitNotShown.in(m_context.gInterfaceLang));
    // Met while the window is being made, the message waits to sit on it.
    if (vIsInit)
        QTimer::singleShot(0, this, [this, text] { ShowErrorReport(text, this); });
    else
        ShowErrorReport(text, this);
}

// Shows one title column in the tree and hides the others. The bilingual layout has no title
// column of its own: it uses the Vietnamese titles and turns the margin controls off.
void TfrmMain::ViewSuttaName(ContentLanguage titleLang)
{
    for (int column = FirstTitleColumn; column < TreeColumns.size(); ++column)
        tlTreeSutas->setColumnHidden(column, true);
    acNamePAL->setChecked(false);
    acNameVIE->setChecked(false);
    // Turned on for all languages first, so that leaving the bilingual view enables the margins
    // again; the bilingual case below switches them off.
    setMarginControlsEnabled(true);
    CanonTree::TitleColumn shown = CanonTree::TitleColumn::Vietnamese;
    switch (titleLang) {
    case ContentLanguage::Pali:
        shown = CanonTree::TitleColumn::Pali;
        acNamePAL->setChecked(true);
        break;
    case ContentLanguage::Vietnamese:
        acNameVIE->setChecked(true);
        break;
    case ContentLanguage::PaliVietnamese:
        acNameVIE->setChecked(true);
        setMarginControlsEnabled(false);
        break;
    default:
        return;
    }
    tlTreeSutas->setColumnHidden(titleColumnIndex(shown), false);
    tlTreeSutas->setTreePosition(titleColumnIndex(shown));
}

void TfrmMain::ShowTitleColumnForInterface(InterfaceLanguage language)
{
    using CanonTree::TitleColumn;
    // A further language file leaves the columns as they are.
    if (!HasOwnTexts(language))
        return;
    // Vietnamese titles go with the Vietnamese interface, Pali titles with the other languages
    // that get this far. The English column is not touched.
    const bool vietnamese = language == InterfaceLanguage::Vietnamese;
    const TitleColumn shown = vietnamese ? TitleColumn::Vietnamese : TitleColumn::Pali;
    const TitleColumn hidden = vietnamese ? TitleColumn::Pali : TitleColumn::Vietnamese;
    tlTreeSutas->setColumnHidden(titleColumnIndex(hidden), true);
    tlTreeSutas->setColumnHidden(titleColumnIndex(shown), false);
    tlTreeSutas->setTreePosition(titleColumnIndex(shown));
}

// Goes to a unit without naming a place in it. Success means that the tree stands on the unit,
// which can be true even when its text could not be read.
bool TfrmMain::LocateVinaya(int idVic)
{
    ReadingPlaces::Request request;
    request.unit = idVic;
    openUnit(request);
    return CurrentTreeIdVic() == idVic;
}

bool TfrmMain::LocateVinayaAtTop(int idVic)
{
    // The unit shown already stays where it is: the caller brings its own place into view.
    if (idVic > 0 && idVic == m_reading->shownUnit() && CurrentTreeIdVic() == idVic)
        return true;
    ReadingPlaces::Request request;
    request.kind = ReadingPlaces::Request::Kind::Top;
    request.unit = idVic;
    openUnit(request);
    return CurrentTreeIdVic() == idVic;
}

// Carries out a request for a unit and a place in it. If the unit is on the page already, only the
// position moves; otherwise the request is left with m_reading and the tree is moved.
void TfrmMain::openUnit(const ReadingPlaces::Request &request)
{
    if (request.unit > 0 && request.unit == m_reading->shownUnit() && CurrentTreeIdVic() == request.unit) {
        // When no position comes back there is nowhere to move to, and neither the page nor the
        // history commands change.
        if (const std::optional<TextPosition> at = m_reading->moveWithin(request, m_place->current())) {
            m_place->moveTo(*at);
            updateHistoryCommands();
            schedulePlaceSave();
        }
        return;
    }
    // The request must be in place before the tree moves. The move itself leads through the unit
    // query to ViewSutta, and the call of show there is where the request is answered with a
    // position.
    m_reading->request(request);
    locateShowingAll(request.unit);
    // A unit that was not found, or was already current, is not shown anew.
    m_reading->dropRequest();
}

// Looks for the unit in the tree as it stands, and tries again without the filter if that fails
// and a filter is set. The filter box is emptied only in that second case.
bool TfrmMain::locateShowingAll(int idVic)
{
    bool found = false;
    readCanon([&] { found = qryTreeSutas->locate(QStringLiteral("ID_VIC"), idVic); });
    if (!found && CurrentTreeIdVic() != idVic && !CanonTree::CleanFilterText(edFilter->text()).isEmpty()) {
        // A unit the filter hides: the whole tree again, with the unit current in it.
        {
            const QSignalBlocker quietFilter(edFilter);
            edFilter->clear();
            // One rendering is enough for the whole rebuild. It is held back here and done by the
            // call of onUnitChanged after the block, when the tree is at its final row.
            const QScopedValueRollback<bool> quiet(m_rebuildingTree, true);
            readCanon([&] {
                // The row is located before the unit query opens, so that the text read is that of
                // the unit asked for and not of the first row. If opening it fails, found is
                // already set, and onUnitChanged then returns at once because the query is closed.
                qryVinayaContent->close();
                LoadVinayaTree();
                found = qryTreeSutas->locate(QStringLiteral("ID_VIC"), idVic);
                qryVinayaContent->open();
            });
        }
        syncTreeToCurrentRow();
        onUnitChanged();
    }
    // A unit whose text cannot be read is still found; the pane says why it is empty.
    return found || CurrentTreeIdVic() == idVic;
}

int TfrmMain::CurrentTreeIdVic() const
{
    // An empty ID_VIC reads as 0, which the rest of this class takes as no unit.
    return qryTreeSutas->value(QStringLiteral("ID_VIC")).toInt();
}

TreeChoice TfrmMain::CurrentTreeChoice() const
{
    // With no row to stand on, an empty choice goes back.
    if (!qryTreeSutas->isActive() || qryTreeSutas->isEmpty())
        return {};
    // Headings carry no unit number; their tree id is their ID_VIT.
    const bool heading = qryTreeSutas->value(QStringLiteral("NUMBER_VIC")).toInt() == 0;
    return TreeChoice{heading ? TreeChoice::Kind::Heading : TreeChoice::Kind::Unit,
                      heading ? qryTreeSutas->value(QStringLiteral("TREE_ID")).toInt() : CurrentTreeIdVic(),
                      CurrentUnitTitle()};
}

QString TfrmMain::CurrentUnitTitle() const
{
    // The title as the tree shows it, for the printed pages and the file name.
    const auto column = firstVisibleTitleColumn();
    // With no title column visible, or with an empty title in the visible one, the Vietnamese
    // title stands in.
    const QString shown = column ? qryTreeSutas->value(CanonTree::FieldOf(*column)).toString() : QString();
    return shown.isEmpty() ? qryTreeSutas->value(QStringLiteral("NAME_VIC_VIE")).toString() : shown;
}

// Brings the tree view to the row the query is on. It is the counterpart of the currentChanged
// handler in createTreePanel, and the comparison of rows keeps the two from calling each other
// without end.
void TfrmMain::syncTreeToCurrentRow()
{
    const int shown = firstVisibleTitleColumn() ? titleColumnIndex(*firstVisibleTitleColumn()) : 0;
    const QModelIndex wanted = m_treeModel->currentIndex(shown);
    // Rows are compared, not indexes, since the view's index may lie in another column of the same
    // row. Nothing is done either when the query has no row the model could point to.
    if (!wanted.isValid() || m_treeModel->rowOf(tlTreeSutas->currentIndex()) == m_treeModel->rowOf(wanted))
        return;
    tlTreeSutas->selectionModel()->setCurrentIndex(wanted, QItemSelectionModel::ClearAndSelect
                                                               | QItemSelectionModel::Rows);
    tlTreeSutas->scrollTo(wanted);
}

// Works the tree from the filter box. The arrows move through the rows while the focus stays in
// the box, Enter changes nothing, and any other key reads the tree anew.
void TfrmMain::onFilterKeyReleased(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        break;
    case Qt::Key_Down:
        readCanon([this] { moveTreeTo(tlTreeSutas->indexBelow(tlTreeSutas->currentIndex())); });
        break;
    case Qt::Key_Up:
        readCanon([this] { moveTreeTo(tlTreeSutas->indexAbove(tlTreeSutas->currentIndex())); });
        break;
    default:
        // Wrapped as a whole, because LoadContentData protects only its reading of the unit; an
        // error from the tree query would otherwise leave an event handler. Keys that change no
        // text come here too, and LoadContentData then finds the same row and keeps the page.
        readCanon([this] { LoadContentData(); });
        break;
    }
}

// The rows in the order the tree shows them, not the query's (all headings first).
void TfrmMain::moveTreeTo(const QModelIndex &row)
{
    // Above the first row and below the last one the view returns an invalid index, and the
    // current row stays.
    if (!row.isValid())
        return;
    // Setting the view's row is enough: the currentChanged handler moves the query, and the page
    // follows from there.
    tlTreeSutas->setCurrentIndex(row);
    tlTreeSutas->scrollTo(row);
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edFilter && event->type() == QEvent::KeyRelease)
        onFilterKeyReleased(static_cast<QKeyEvent *>(event)->key());
    // The event is passed on rather than consumed, so the box still gets its key.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::onUnitChanged()
{
    // A move of the tree closes the unit query before it reads the next unit:
    // the page shown stays until then, so that no empty page is painted between the two.
    if (m_rebuildingTree || !qryVinayaContent->isActive())
        return;
    WaitCursor wait;
    ViewSutta(ContentLanguageOf(m_canon.vLanguageSutta));
    // Only after ViewSutta has told m_reading about the new unit can the back and forward commands
    // reflect it.
    updateHistoryCommands();
    schedulePlaceSave();
}

QString TfrmMain::pageStyleSheet() const
{
    // Put together afresh at each call from the current colours and font, so that a new skin or
    // option takes effect with the next page. ViewSutta sets it before it loads a page.
    return ReadingPage::HostStyleSheet(ColorToHtml(m_canon.vBgColor))
           + PageLook::ReadingStyleSheet(m_canon.vBgColor, m_canon.vHighlightColor, m_context.options.gFontName);
}

// Renders the current unit in the given layout. The stored text is read, made into a page, and
// reported to m_reading, which answers with the position to open it at. A failed read ends in the
// fault page, and a unit without text in a page that says so.
void TfrmMain::ViewSutta(ContentLanguage aLang)
{
    ebContent->setHostStyleSheet(pageStyleSheet());
    // A language without a column gives an empty name, which is treated like a unit without text.
    const QString field = ContentColumn(aLang);
    QByteArray stored;
    try {
        // The text is read from the database only now.
        stored = field.isEmpty() ? QByteArray() : qryVinayaContent->value(field).toByteArray();
    } catch (const fb::FbError &error) {
        showUnreadableCanon(error);
        return;
    }
    QByteArray page = ReadingPage::UnitPage(stored, aLang, m_canon.vMarginWidth, m_context.options.gFontName);
    // Stays 0 for a page without text, so that the places and history take it as no unit rather
    // than as the top of one.
    const int unit = page.isEmpty() ? 0 : qryVinayaContent->value(QStringLiteral("ID_VIC")).toInt();
    if (page.isEmpty()) {
        page = ReadingPage::EmptyPage(ReadingPage::EmptyPageMessage(
            CurrentTreeIdVic(), qryTreeSutas->value(QStringLiteral("NAME_VIC_VIE")).toString(),
            qryTreeSutas->value(QStringLiteral("NAME_VIC_ENG")).toString(), m_context.gInterfaceLang));
    }
    // Has to come before the new page is put in, because m_place->current() must still describe
    // the old page: it is the place being left. What comes back is the place to open in the new
    // text, for instance where a waiting request points.
    const TextPosition at =
        m_reading->show(unit, aLang, unit > 0 ? TextParagraphs::parse(stored) : TextParagraphs(), m_place->current());
    FIsStartPage = true;
    ebContent->showInPlace(page, m_place->showAt(at));
    FIsStartPage = false;
    // Remembers what was rendered, so that LoadContentData can tell whether a rebuilt tree still
    // stands on the same unit.
    m_shownTreeRow = ShownTreeRow{CurrentTreeIdVic(), qryVinayaContent->value(QStringLiteral("ID_VIC")).toInt()};
}

void TfrmMain::SetContentLanguage(ContentLanguage aLang)
{
    // While the window is starting, the layout comes from the stored setting and must not be
    // written over it.
    if (vIsInit)
        return;
    m_canon.vLanguageSutta = CodeOf(aLang);
    {
        WaitCursor wait;
        ViewSutta(aLang);
    }
    WriteLanguageSutta(CodeOf(aLang), m_context.gInterfaceLang);
}

void TfrmMain::onContentButton(ContentLanguage aLang)
{
    // Checks the menu command that belongs to the button. This emits no triggered signal, so the
    // button is not clicked a second time.
    if (QAbstractButton *button = m_contentButtons->button(CodeOf(aLang)))
        m_contentLanguages->actions().at(m_contentButtons->buttons().indexOf(button))->setChecked(true);
    SetContentLanguage(aLang);
    setMarginControlsEnabled(aLang != ContentLanguage::PaliVietnamese);
}

// Shows a layout on the buttons without rendering or storing it. Setting a check does not emit
// idClicked, so onContentButton is not called.
void TfrmMain::showContentButton(ContentLanguage aLang)
{
    if (QAbstractButton *button = m_contentButtons->button(CodeOf(aLang))) {
        button->setChecked(true);
    } else {
        // A layout without a button, such as English, must leave none checked. An exclusive group
        // refuses to uncheck its checked button, so the rule is lifted for the loop and then put
        // back.
        m_contentButtons->setExclusive(false);
        for (QAbstractButton *other : m_contentButtons->buttons())
            other->setChecked(false);
        m_contentButtons->setExclusive(true);
    }
    setMarginControlsEnabled(aLang != ContentLanguage::PaliVietnamese);
}

void TfrmMain::ShowUnitInLayout(int idVic, ContentLanguage aLang)
{
    // In the layout already in use, moving to the unit is all there is to do.
    if (vIsInit || CodeOf(aLang) == m_canon.vLanguageSutta) {
        LocateVinaya(idVic);
        return;
    }
    const int before = CurrentTreeIdVic();
    // A move of the tree renders the unit in the layout set here.
    m_canon.vLanguageSutta = CodeOf(aLang);
    WriteLanguageSutta(CodeOf(aLang), m_context.gInterfaceLang);
    showContentButton(aLang);
    LocateVinaya(idVic);
    // If the tree did not move, LocateVinaya rendered nothing, and the page is still in the old
    // layout. With the tree on 2101 and 2101 asked for, this call does the rendering; with another
    // unit the move has done it already.
    if (CurrentTreeIdVic() == before) {
        WaitCursor wait;
        ViewSutta(aLang);
    }
}

QByteArray TfrmMain::UnitText(int idVic, ContentLanguage aLang) const
{
    // Reads one text without touching the tree or the page. A column cannot be bound as a
    // parameter, so its name goes into the statement, while the id is bound. An empty result can
    // mean no column, no such unit, no text or a failed read; the caller cannot tell these apart.
    const QString column = ContentColumn(aLang);
    if (column.isEmpty())
        return {};
    try {
        // The column name is one of the four fixed ones, never outside text.
        fb::FbQuery query(*m_canon.trVinaya,
                          QStringLiteral("select N.%1 from VINAYA_CONTENT N where N.ID_VIC = :ID_VIC").arg(column));
        query.setParam(QStringLiteral("ID_VIC"), idVic);
        const auto rows = query.fetchAll();
        return rows.isEmpty() ? QByteArray() : rows.first().value(0).toByteArray();
    } catch (const fb::FbError &) {
        return {};
    }
}

// Switches the two ways to the margin levels, the bar's button and the submenu of the page's menu.
// The level actions themselves stay enabled.
void TfrmMain::setMarginControlsEnabled(bool enabled)
{
    btnMargin->setEnabled(enabled);
    bsiMarginWidth->setEnabled(enabled);
}

void TfrmMain::SetMarginWidth(int level)
{
    WriteMarginWidth(level, m_context.gInterfaceLang);
    // Must be set before ViewSutta, which takes the margin from this field and not from a
    // parameter.
    m_canon.vMarginWidth = level;
    {
        WaitCursor wait;
        ViewSutta(ContentLanguageOf(m_canon.vLanguageSutta));
    }
    btnMargin->setText(QString::number(level));
}

void TfrmMain::ApplyOptions()
{
    // Reads only the unit again, not the tree. The new look reaches the page through the unit
    // query's change signal, which leads to ViewSutta and its fresh style sheet.
    readCanon([this] { qryVinayaContent->refresh(); });
}

void TfrmMain::onDocumentComplete()
{
    // A text that had to be loaded rather than put in place comes at its top.
    m_place->confirm();
    // Without a search there is nothing to mark in the text.
    if (vFindSuttaStr.isEmpty())
        return;
    // The reader's place comes before the first hit of a search.
    const bool placed = !(m_place->current() == TextPosition{});
    // A search can supply the exact texts it found in this unit; if it does not, the words
    // searched for are marked as they were typed.
    const QStringList texts = vFindSuttaHits ? vFindSuttaHits(CurrentTreeIdVic()) : QStringList{vFindSuttaStr};
    highlightSearch(texts, vFindSuttaOptions.ignoreDiacritics,
                    HighlightStyle::Background(ColorToHtml(m_canon.vHighlightColor)), !placed);
}

void TfrmMain::onBeforeNavigate(const QUrl &url, bool &cancel)
{
    // A load started by this class passes unhindered. Anything else is left to the view, which may
    // set cancel.
    if (!FIsStartPage)
        ebContent->applySafeNavigation(url, cancel);
}

void TfrmMain::onViewClicked(Qt::MouseButton button, const QPoint &clientPos, bool ctrlHeld)
{
    // Only a right click with Ctrl held asks for the dictionary; a plain right click opens the
    // page's menu instead.
    if (button != Qt::RightButton || !ctrlHeld)
        return;
    if (!isDictionaryReady()) {
        m_unavailable->tell(acGetWord);
        return;
    }
    // The neighbours let the dictionary take a Vietnamese word of several
    // syllables whole; the sentence and place go into its history, and the
    // word's rectangle keeps the window off it.
    ebContent->wordInContextAt(clientPos, DictionaryHandOff::Neighbours, this,
                               [this](const HtmlView::WordInContext &clicked) {
                                   // Takes its list by value, so the words are lowered in a copy.
                                   // The neighbours are lowered like the clicked word itself, so
                                   // that they can be joined to it.
                                   const auto lowered = [](QStringList words) {
                                       for (QString &word : words)
                                           word = word.toLower();
                                       return words;
                                   };
                                   WordPlace place{lowered(clicked.before), lowered(clicked.after), clicked.sentence,
                                                   CurrentUnitTitle(), clicked.paragraph, {}};
                                   // The rectangle comes in the view's coordinates and is moved to
                                   // those of the screen. Only its corner needs translating; the
                                   // size stays. Without a rectangle the field keeps its empty
                                   // default.
                                   if (!clicked.rect.isEmpty())
                                       place.screenRect = QRect(ebContent->mapToGlobal(clicked.rect.topLeft()),
                                                                clicked.rect.size());
                                   LookupWord(clicked.word.trimmed().toLower(), place);
                               });
}

// Opens the dictionary window, or brings it back, and searches the word there. When the dictionary
// cannot be used, the reader is told why and no window opens.
void TfrmMain::LookupWord(const QString &word, const std::optional<WordPlace> &place)
{
    if (!isDictionaryReady()) {
        m_unavailable->tell(acGetWord);
        return;
    }
    WaitCursor wait;
    // A reference, so the direction chosen for the current layout is written back into the options
    // and holds for later look-ups too.
    int &direction = m_context.options.gDictionaryType;
    direction = DictionaryDirectionFor(ContentLanguageOf(m_canon.vLanguageSutta), direction);
    // Set by showOrRestore when the window had to be made. The search is told the opposite,
    // whether the window was there before. Without a look-up behind the window no search is made.
    bool created = false;
    if (WordLookup *dictionary = dictionaryLookup(m_windows.showOrRestore(ModelessWindows::Dictionary, created)))
        DictionaryHandOff::SearchIn(*dictionary, !created, direction, word, place);
}

void TfrmMain::openWindow(const QString &name)
{
    m_windows.showOrRestore(name);
}

// Brings the commands in line with the selection and with the state of the dictionary and the
// marks. It is called by the idle timer, so it has to stay cheap and free of messages.
void TfrmMain::UpdateActions()
{
    const bool selected = ebContent->hasSelection();
    acCopy->setEnabled(selected);
    acCopyWithReference->setEnabled(selected);
    acDictionary->setEnabled(isDictionaryReady());
    acGetWord->setEnabled(isDictionaryReady());
    acOrganization->setEnabled(isClientsReady());
    acFocusHighlight->setEnabled(selected && isClientsReady());
    acShowMarks->setEnabled(isClientsReady());
    // The reverse of the mark commands: reconnecting makes sense only while the marks cannot be
    // reached.
    acReconnectMarks->setEnabled(!isClientsReady());
    m_unavailable->show({acDictionary, acGetWord}, dictionaryFault());
    m_unavailable->show({acOrganization, acFocusHighlight, acShowMarks}, clientsFault());
    // A dictionary found damaged while in use has told so; its window goes.
    if (!isDictionaryReady() && !QApplication::activeModalWidget()) {
        if (QWidget *dictionary = m_windows.find(ModelessWindows::Dictionary))
            dictionary->close();
    }
}

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The rest belongs to the first showing. When the window comes back later, from the tray for
    // instance, vIsInit is already false and nothing is set up twice.
    if (!vIsInit)
        return;
    tlTreeSutas->expandAll();
    m_languages->bcbLanguageChange();
    m_languageController->rebuild();
    // Cleared after the language steps, so that they still count as part of the start. From here
    // on layout choices are stored and faults are reported at once.
    vIsInit = false;
    QTimer::singleShot(ReadAheadDelayMs, this, &TfrmMain::readRulesAhead);
}

bool TfrmMain::confirmExit() const
{
    const InterfaceLanguage language = m_context.gInterfaceLang;
    // The box has no parent, so it does not depend on the window, which may be hidden when the
    // exit command is chosen from the tray. Anything but Yes counts as No.
    return QMessageBox::question(nullptr, MainTexts::Information.in(language), MainTexts::ConfirmExit.in(language),
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

void TfrmMain::exitProgram()
{
    if (!confirmExit())
        return;
    SavePlaces();
    QCoreApplication::quit();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    if (!confirmExit()) {
        // An ignored close event keeps the window open.
        event->ignore();
        return;
    }
    // Stores the unit the unit query stands on, while that query is still open to be asked.
    WriteLastVinaya(qryVinayaContent->value(QStringLiteral("ID_VIC")).toInt(), m_context.gInterfaceLang);
    SavePlaces();
    event->accept();
    // Ends the program with this window, even if the dictionary or another window is still open.
    QCoreApplication::quit();
}

// A single click on the icon brings the window back. A hidden window is shown as it was and a
// minimized one comes back maximized and in front; a window already on the screen is left alone.
void TfrmMain::onTrayActivated(int reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (!isVisible()) {
        show();
    } else if (isMinimized()) {
        showMaximized();
        raise();
        activateWindow();
    }
}
