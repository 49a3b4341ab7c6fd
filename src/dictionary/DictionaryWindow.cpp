/*
 * Lets the reader browse the headwords of one dictionary direction beside the rendered entry of
 * the current one. Typing, direction commands and look-ups from a text go through RefreshWordList,
 * which reopens the list from the data module, picks a row, reads its entry into m_entry and has
 * RenderEntry build the page. RenderEntry also leaves the shown headword in options.gLastWord,
 * which the look-up code reads back for the caption and the history, so both must follow the
 * look-up. ListEventsSuspension keeps the list's signals quiet during a rebuild, and vIsInit marks
 * the time before the first show.
 */
#include "DictionaryWindow.h"

#include "DictionaryTexts.h"
#include "DictionaryWindowWordList.h"
#include "EntryLook.h"
#include "EntryRenderer.h"
#include "PaliFormLookup.h"
#include "VietnameseRuns.h"
#include "WordListModel.h"
#include "shared/Context.h"
#include "fb/FbError.h"
#include "shared/ModelessWindows.h"
#include "settings/LanguageController.h"
#include "settings/SettingsStore.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ClientWidth = 734;
constexpr int ClientHeight = 462;
// Taken off ClientWidth for the first split: 200 for the list, 734 - 200 = 534 for the entry.
constexpr int ListPanelWidth = 200;
constexpr int IdleIntervalMs = 200;

QFont segoeUi(int pixelSize)
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPixelSize(pixelSize);
    return font;
}

void makeAntialiased(QWidget *widget)
{
    QFont font = widget->font();
    MakeFontAntialiased(font);
    widget->setFont(font);
}

// A database error ends the operation that met it with the standard report;
// the window stays as the failed step left it.
template<typename Operation>
void reportingDatabaseErrors(Operation &&operation)
{
    // Only FbError is turned into a report here; an exception of another type passes through to
    // the caller.
    try {
        operation();
    } catch (const fb::FbError &error) {
        ShowErrorReport(error.text());
    }
}

} // namespace

// While the list is reopened and positioned it neither paints nor reports row
// changes, also when the rebuild fails.
class TfrmDictionary::ListEventsSuspension
{
public:
    // The flag is a plain bool and not a count, so two suspensions must not overlap: the end of
    // the inner one would switch events and painting back on for the outer one.
    explicit ListEventsSuspension(TfrmDictionary &window) : m_window(window)
    {
        m_window.gWords->setUpdatesEnabled(false);
        m_window.m_listEventsSuspended = true;
    }
    ~ListEventsSuspension()
    {
        m_window.m_listEventsSuspended = false;
        m_window.gWords->setUpdatesEnabled(true);
    }
    ListEventsSuspension(const ListEventsSuspension &) = delete;
    ListEventsSuspension &operator=(const ListEventsSuspension &) = delete;

private:
    TfrmDictionary &m_window;
};

// A window given no history keeps one of its own, which ends with it. The controls must exist
// before FormCreate runs, because FormCreate already fills the list and renders an entry into
// them.
TfrmDictionary::TfrmDictionary(Context &context, TfrmDictionaryDM &dm, QWidget *parent,
                               std::shared_ptr<LookupHistory> history)
    : QWidget(parent, Qt::Window), m_context(context), m_dm(dm),
      m_history(history ? std::move(history) : std::make_shared<LookupHistory>())
{
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Từ điển"));
    setFont(segoeUi(13));
    resize(ClientWidth, ClientHeight);
    // Centres the window on the free area of its screen. With 1920 x 1040 free at the origin the
    // centre is (959, 519); less the window's own centre (366, 230), the corner lands on (593,
    // 289).
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    createControls();
    auto *languages = new LanguageController(this);
    languages->addText(gWords, QStringLiteral("emptyText"), [this] { return gWords->emptyText(); },
                       [this](const QString &text) { gWords->setEmptyText(text); });
    FormCreate();
}

TfrmDictionary::~TfrmDictionary() = default;

// The factory keeps references to the context and the data module, so both must outlive it. The
// history is held by shared pointer: a window deletes itself on close, and the next one made here
// goes on with the same look-ups.
void TfrmDictionary::RegisterWith(ModelessWindows &windows, Context &context, TfrmDictionaryDM &dm,
                                  std::shared_ptr<LookupHistory> history)
{
    windows.setFactory(WindowName, [&context, &dm, history](QWidget *owner) -> QWidget * {
        return new TfrmDictionary(context, dm, owner, history);
    });
}

// The code is captured by value, so each command carries its own direction into directionCommand.
QAction *TfrmDictionary::makeDirectionCommand(const char *name, const QString &caption, int code)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, code] { directionCommand(code); });
    return action;
}

QToolButton *TfrmDictionary::makeMenuButton(const char *name, const QString &caption, QMenu *menu)
{
    auto *button = new QToolButton(this);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

void TfrmDictionary::createControls()
{
    // Only the interval is set here; the first edit in the search box starts the timer.
    TimerDelta.setInterval(TypingPause::TickMs);
    connect(&TimerDelta, &QTimer::timeout, this, &TfrmDictionary::TimerDeltaTimer);

    acEVShow = makeDirectionCommand("acEVShow", QStringLiteral("Anh - Việt"), DirectionCode::EnglishVietnamese);
    acVEShow = makeDirectionCommand("acVEShow", QStringLiteral("Việt - Anh"), DirectionCode::VietnameseEnglish);
    acPaliViet = makeDirectionCommand("acPaliViet", QStringLiteral("Pali - Việt"), DirectionCode::PaliVietnamese);
    acVietPali = makeDirectionCommand("acVietPali", QStringLiteral("Việt - Pali"), DirectionCode::VietnamesePali);
    acEngPali = makeDirectionCommand("acEngPali", QStringLiteral("Anh - Pali"), DirectionCode::EnglishPali);
    acPaliEng = makeDirectionCommand("acPaliEng", QStringLiteral("Pali - Anh"), DirectionCode::PaliEnglish);
    acFrViet = makeDirectionCommand("acFrViet", QStringLiteral("Pháp - Việt"), DirectionCode::FrenchVietnamese);
    acVietFr = makeDirectionCommand("acVietFr", QStringLiteral("Việt - Pháp"), DirectionCode::VietnameseFrench);

    bMultiDictionary = new QAction(QStringLiteral("Đa ngôn ngữ"), this);
    bMultiDictionary->setObjectName(QStringLiteral("bMultiDictionary"));
    bMultiDictionary->setToolTip(QStringLiteral("Hiển thị nội dung bằng nhiều ngôn ngữ"));
    bMultiDictionary->setCheckable(true);
    // Connected to triggered and not to toggled, so that setChecked in FormCreate does not run the
    // click handler.
    connect(bMultiDictionary, &QAction::triggered, this, &TfrmDictionary::multiDictionaryClick);

    acCopy = new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Sao chép"), this);
    acCopy->setObjectName(QStringLiteral("acCopy"));
    acSelectAll = new QAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("Chọn tất cả"), this);
    acSelectAll->setObjectName(QStringLiteral("acSelectAll"));
    acGotoWord = new QAction(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                             QStringLiteral("Tìm từ đã chọn"), this);
    acGotoWord->setObjectName(QStringLiteral("acGotoWord"));

    // Back and forward through this run's look-ups; the keys work anywhere in the window.
    acBack = new QAction(QIcon::fromTheme(QStringLiteral("go-previous"), style()->standardIcon(QStyle::SP_ArrowBack)),
                         QStringLiteral("Từ trước"), this);
    acBack->setObjectName(QStringLiteral("acBack"));
    acBack->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    acBack->setShortcutContext(Qt::WindowShortcut);
    acForward = new QAction(QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowForward)),
                            QStringLiteral("Từ sau"), this);
    acForward->setObjectName(QStringLiteral("acForward"));
    acForward->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    acForward->setShortcutContext(Qt::WindowShortcut);
    addActions({acBack, acForward});
    connect(acBack, &QAction::triggered, this, &TfrmDictionary::goBack);
    connect(acForward, &QAction::triggered, this, &TfrmDictionary::goForward);
    acExportWords = new QAction(QStringLiteral("Xuất danh sách từ..."), this);
    acExportWords->setObjectName(QStringLiteral("acExportWords"));
    connect(acExportWords, &QAction::triggered, this, &TfrmDictionary::exportWordList);
    auto *historyMenu = new QMenu(this);
    historyMenu->setObjectName(QStringLiteral("ppHistory"));
    connect(historyMenu, &QMenu::aboutToShow, this, &TfrmDictionary::fillHistoryMenu);
    bHistory = makeMenuButton("bHistory", QStringLiteral("Đã tra"), historyMenu);

    auto *dictionaries = new QMenu(this);
    dictionaries->addActions({acEVShow, acVEShow});
    dictionaries->addSeparator();
    dictionaries->addActions({acPaliViet, acVietPali});
    dictionaries->addSeparator();
    dictionaries->addActions({acEngPali, acPaliEng});
    dictionaries->addSeparator();
    dictionaries->addActions({acFrViet, acVietFr});
    bsiDicts = makeMenuButton("bsiDicts", QStringLiteral("Từ điển"), dictionaries);

    bmMainBar1 = new QToolBar(this);
    bmMainBar1->setObjectName(QStringLiteral("bmMainBar1"));
    bmMainBar1->setMovable(false);
    bmMainBar1->setFloatable(false);
    bmMainBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    bmMainBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bmMainBar1->addWidget(bsiDicts);
    bmMainBar1->addAction(bMultiDictionary);
    bmMainBar1->addSeparator();
    bmMainBar1->addAction(acCopy);
    bmMainBar1->addAction(acSelectAll);
    bmMainBar1->addSeparator();
    bmMainBar1->addAction(acGotoWord);
    if (auto *gotoButton = qobject_cast<QToolButton *>(bmMainBar1->widgetForAction(acGotoWord)))
        gotoButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bmMainBar1->addSeparator();
    bmMainBar1->addAction(acBack);
    bmMainBar1->addAction(acForward);
    for (QAction *step : {acBack, acForward}) {
        if (auto *button = qobject_cast<QToolButton *>(bmMainBar1->widgetForAction(step)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    bmMainBar1->addWidget(bHistory);
    // A shared history may already hold look-ups from an earlier window, so the commands start
    // from its state and not simply disabled.
    updateHistoryCommands();

    lbLookedUp = new QLabel(this);
    lbLookedUp->setObjectName(QStringLiteral("lbLookedUp"));
    lbLookedUp->setContentsMargins(6, 2, 6, 2);
    lbLookedUp->setTextFormat(Qt::PlainText);
    lbLookedUp->hide();

    edSearchWord = new QLineEdit(this);
    edSearchWord->setObjectName(QStringLiteral("edSearchWord"));
    edSearchWord->setFont(segoeUi(15));
    // The filter sees the box's keys before the box does, which lets the keyboard move the list
    // while the focus stays in the text.
    edSearchWord->installEventFilter(this);

    qryWords = new WordListModel(this);
    gWords = new WordListView(this);
    gWords->setObjectName(QStringLiteral("gWords"));
    gWords->setEmptyText(QStringLiteral("Không có từ nào !"));
    gWords->setModel(qryWords);
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would hang on the old one.
    connect(gWords->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TfrmDictionary::listRowChanged);
    connect(gWords->verticalScrollBar(), &QScrollBar::valueChanged, this, &TfrmDictionary::listScrolled);

    auto *pnListWords = new QWidget(this);
    pnListWords->setObjectName(QStringLiteral("pnListWords"));
    auto *listLayout = new QVBoxLayout(pnListWords);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->setSpacing(2);
    listLayout->addWidget(edSearchWord);
    listLayout->addWidget(gWords, 1);

    ebContentWord = new HtmlView(m_context.gInterfaceLang, this);
    ebContentWord->setObjectName(QStringLiteral("ebContentWord"));
    // The slot answers through the cancel reference, so it must run before the signal's emission
    // returns. A queued call would come too late to stop the navigation.
    connect(ebContentWord, &HtmlView::beforeNavigate, this, &TfrmDictionary::beforeNavigate, Qt::DirectConnection);
    connect(ebContentWord, &HtmlView::contextMenuRequested, this,
            [this](const QPoint &globalPos, bool) { ppContent->popup(globalPos); });

    ppContent = new QMenu(this);
    ppContent->setObjectName(QStringLiteral("ppContent"));
    ppContent->addAction(acGotoWord);
    ppContent->addSeparator();
    ppContent->addActions({acCopy, acSelectAll});

    connect(acCopy, &QAction::triggered, ebContentWord, &HtmlView::copy);
    connect(acSelectAll, &QAction::triggered, ebContentWord, &HtmlView::selectAll);
    connect(acGotoWord, &QAction::triggered, this, [this] {
        ebContentWord->selection(false, this, [this](const QString &text) { SearchingText(text); });
    });
    // The view does not report every change of its selection; the rule is
    // checked while the application idles.
    connect(&m_idle, &QTimer::timeout, this, &TfrmDictionary::updateEntryCommands);
    m_idle.start(IdleIntervalMs);
    updateEntryCommands();

    auto *Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(pnListWords);
    Splitter1->addWidget(ebContentWord);
    // The entry pane takes the extra width when the window grows; the list keeps its own.
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ListPanelWidth, ClientWidth - ListPanelWidth});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bmMainBar1);
    layout->addWidget(lbLookedUp);
    layout->addWidget(Splitter1, 1);
}

// Sets up the state the window starts with. While vIsInit holds, RefreshWordList looks for the
// last word of the options and changes of row, palette or language draw nothing. A stored
// direction that is not selectable leaves the list unopened.
void TfrmDictionary::FormCreate()
{
    vIsInit = true;
    bMultiDictionary->setChecked(m_context.options.gMultiDictionary);
    vTypeDict = m_context.options.gDictionaryType;
    if (DirectionCode::isSelectable(vTypeDict))
        SwitchDirection(vTypeDict, QString(), DirectionCaption(vTypeDict, m_context.gInterfaceLang));
}

void TfrmDictionary::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is no new show.
    if (event->spontaneous())
        return;
    // Done at show time on whatever font the widgets have by then; makeAntialiased alters a copy
    // and sets it back, since a widget's font cannot be changed in place.
    makeAntialiased(edSearchWord);
    makeAntialiased(gWords);
    // Ends the start phase: from now on a row change renders its entry, and a refresh begins at
    // the first row and no longer at the remembered word.
    vIsInit = false;
}

// Stores the direction and the last word shown. gLastWord is already current, because RenderEntry
// updates it, while the direction lives in vTypeDict until now.
void TfrmDictionary::closeEvent(QCloseEvent *event)
{
    const OptionsWriteResult written = WriteOptionsIgnoringFailure(
        {{SettingName::Dictionary, RegistryValue::fromInteger(vTypeDict)},
         {SettingName::LastWord, RegistryValue::fromString(m_context.options.gLastWord)}});
    // The options in memory follow only a successful write, so they do not claim a direction that
    // was not stored.
    if (written == OptionsWriteResult::Written)
        m_context.options.gDictionaryType = vTypeDict;
    QWidget::closeEvent(event);
}

void TfrmDictionary::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new skin colours the entry page too.
    if (event->type() == QEvent::PaletteChange && !vIsInit) {
        // The style sheet is built from the palette, so rendering the same entry again is enough;
        // nothing is read from the database.
        RenderEntry();
        return;
    }
    if (event->type() != QEvent::LanguageChange || vIsInit)
        return;
    // The caption line is composed from m_lookedUp in the current language, so setting it again
    // translates it.
    showLookedUp();
    if (!DirectionCode::isSelectable(vTypeDict))
        return;
    if (const QString caption = DirectionCaption(vTypeDict, m_context.gInterfaceLang); !caption.isEmpty())
        bsiDicts->setText(caption);
}

// Returns the direction's caption and, as a side effect, sets the text of the multi-dictionary
// switch. The class member hides the free function of the same name, hence the leading colons. An
// empty result means there is no caption to set, which callers such as RefreshWordList check for.
QString TfrmDictionary::DirectionCaption(int code, InterfaceLanguage language)
{
    const DirectionCaptions captions = ::DirectionCaption(code, language, m_context.options.gMultiDictionary);
    if (captions.multiDictionarySwitch)
        bMultiDictionary->setText(*captions.multiDictionarySwitch);
    return captions.direction;
}

// Changes direction, search text and list in one go. The box's text is remembered first, while
// vTypeDict still names the direction being left: going from 1 to 2 with "house" in the box files
// "house" under 1. Setting the code or the box earlier would file the wrong pair.
void TfrmDictionary::SwitchDirection(int code, const QString &text, const QString &caption)
{
    m_searchTexts.RememberSearchText(vTypeDict, edSearchWord->text());
    vTypeDict = code;
    edSearchWord->setText(text);
    bsiDicts->setText(caption);
    // The refreshed list renders the entry of its current row.
    RefreshWordList();
}

// Rebuilds the list for vTypeDict and the box's text, then opens and renders the entry of the
// chosen row. Row changes are suspended meanwhile, so the entry is read once, at the end, and not
// for each step of the rebuild.
void TfrmDictionary::RefreshWordList()
{
    // A caller may have set vTypeDict without a switch: the caption follows the list.
    if (const QString caption = DirectionCaption(vTypeDict, m_context.gInterfaceLang); !caption.isEmpty())
        bsiDicts->setText(caption);
    const WordListFilter filter = WordListFilter::fromTyped(edSearchWord->text());
    // Dropped before the list is touched: if reopening it throws, no entry of the former list
    // stays behind as if it belonged to the new one.
    closeContents();
    m_composedEntry = false;
    {
        ListEventsSuspension suspended(*this);
        qryWords->close();
        // Only the first filling of the window returns to the word of the last run.
        const bool onRemembered = vIsInit && !m_context.options.gLastWord.isEmpty();
        int row = -1;
        if (onRemembered && filter.searchText.isEmpty())
            row = openOnHeadword(m_context.options.gLastWord);
        // Reached with a filter, without a remembered word, or when the direction does not list
        // that word. The list then opens at its beginning, and an empty one leaves row at -1.
        if (row < 0) {
            qryWords->open(m_dm.openWordList(vTypeDict, filter.searchText, filter.searchTextMixer));
            row = qryWords->rowCount() > 0 ? 0 : -1;
            // A filtered list is short; the whole one never holds a word that has no row of its own.
            if (onRemembered && !filter.searchText.isEmpty()) {
                // A remembered word outside the filter gives a negative row, and the first row
                // chosen above stands.
                const int remembered = qryWords->locate(m_context.options.gLastWord);
                if (remembered >= 0)
                    row = remembered;
            }
        }
        moveList(row);
    }
    // Comes after the suspension has ended, because openContents reads the row that moveList has
    // just made current. With no row it opens with no entry, and an empty page is rendered.
    openContents(m_context.options.gMultiDictionary);
    RenderEntry();
}

// The whole list opened on the headword, read from it both ways; -1 and
// nothing open when the direction does not list exactly that word.
int TfrmDictionary::openOnHeadword(const QString &word)
{
    // Two statements feed the model: one from the word onward, one for the rows before it, nearest
    // first. Opening at the word avoids reading the headwords that precede it.
    const int row = qryWords->openAt(m_dm.openWordListFrom(vTypeDict, word), m_dm.openWordListBefore(vTypeDict, word));
    // The engine's comparison ignores trailing blanks; the list's does not.
    if (row >= 0 && qryWords->rowAt(row).wordName == word)
        return row;
    // Leaves the model empty again, so that the caller can open the ordinary list in its place.
    qryWords->close();
    return -1;
}

// Fetches earlier rows once the bar reaches its top, which matters for a list opened in the middle
// by openOnHeadword.
void TfrmDictionary::listScrolled(int value)
{
    QScrollBar *bar = gWords->verticalScrollBar();
    if (m_listEventsSuspended || value != bar->minimum() || !qryWords->canFetchBefore())
        return;
    reportingDatabaseErrors([&] {
        // Also guards against re-entry: moving the bar below signals valueChanged again, and the
        // flag makes that call return at once.
        const ListEventsSuspension suspended(*this);
        const int added = qryWords->fetchBefore(WordListModel::FetchRows);
        // The rows in view stay where they were.
        const int step = gWords->verticalScrollMode() == QAbstractItemView::ScrollPerPixel ? WordListView::RowHeight : 1;
        // Rows put in front push the old ones down, so the bar moves by the same amount. Scrolling
        // by item, 50 added rows take it from 0 to 50; by pixel, to 50 times RowHeight.
        bar->setValue(value + added * step);
    });
}

// Builds the page from m_entry and the current row; it reads nothing from the database, so m_entry
// must already match the row. FIsStartPage is up while the window loads its own page, which
// beforeNavigate then lets pass.
void TfrmDictionary::RenderEntry()
{
    FIsStartPage = true;
    try {
        const int row = currentRow();
        // Cleared when no row is current. The look-up methods rely on this: an empty gLastWord
        // tells them that no headword was found for the word.
        m_context.options.gLastWord = row < 0 ? QString() : qryWords->rowAt(row).wordName;
        ebContentWord->setHostStyleSheet(EntryStyleSheet(palette(), m_context.options.gFontName));
        SaveHTMLFormatted();
        ebContentWord->showInPlace(vHTMLString.toUtf8());
    } catch (const std::exception &) {
        // The view keeps the entry it showed.
    }
    // Stands after the catch so that a failed rendering lowers the flag too; left up, it would let
    // later navigation bypass the check in beforeNavigate.
    FIsStartPage = false;
}


void TfrmDictionary::SaveHTMLFormatted()
{
    vHTMLString = ::SaveHTMLFormatted(m_entry ? m_entry->content : QString(), m_context.options.gFontName);
}

// An empty list renders the page of an empty entry.
void TfrmDictionary::RunSearch()
{
    RefreshWordList();
}

// Sets only the direction and the box; the list and the entry stay as they are until the next
// refresh. Text set by code brings no key event, so the typing pause does not start either.
void TfrmDictionary::ShowWord(int direction, const QString &word)
{
    vTypeDict = direction;
    edSearchWord->setText(word);
}

void TfrmDictionary::SearchingText(const QString &aText)
{
    reportingDatabaseErrors([&] {
        // Comes first because the caption and the record are made from what it leaves behind:
        // gLastWord, vTypeDict, m_entry and the box. If it throws, both are skipped and the
        // history gains nothing.
        LookUp(aText);
        const QString word = TrimBlanksAndControls(aText);
        m_lookedUp = LookedUp{word, m_context.options.gLastWord.isEmpty() ? QString() : word, true};
        showLookedUp();
        recordLookUp(word, WordPlace{});
    });
}

void TfrmDictionary::SearchingTextInContext(const QString &aText, const WordPlace &place)
{
    reportingDatabaseErrors([&] { LookUpInContext(aText, place); });
}

// Looks up a word together with its surroundings. A direction with a Vietnamese source also weighs
// the text before and after the word, as a headword may span several written words; the others
// look up the word alone. Both ways end in the same caption and history record.
void TfrmDictionary::LookUpInContext(const QString &aText, const WordPlace &place)
{
    const QString word = TrimBlanksAndControls(aText);
    if (!place.screenRect.isEmpty())
        keepOffWord(place.screenRect);
    if (DirectionCode::hasVietnameseSource(vTypeDict)) {
        lookUpVietnamese(word, place);
    } else {
        LookUp(word);
        m_lookedUp = LookedUp{word, m_context.options.gLastWord.isEmpty() ? QString() : word, true};
    }
    showLookedUp();
    recordLookUp(word, place);
}

// Finds the run of words around the given one that a dictionary holds, then shows it in the
// direction that holds it, which need not be the current one. m_lookedUp keeps the given word
// beside the run, so the caption can name both.
void TfrmDictionary::lookUpVietnamese(const QString &word, const WordPlace &place)
{
    // The words are upper-cased here, before checkWord gets them; the finder itself works on the
    // text as written.
    const VietnameseRunFinder finder(
        [this](int direction, const QString &text) { return m_dm.checkWord(direction, text.toUpper()); });
    const std::optional<VietnameseLookup> found = finder.find(vTypeDict, place.before, word, place.after);
    if (!found) {
        m_lookedUp = LookedUp{word, QString(), true};
        showNothingFor(word);
        return;
    }
    m_lookedUp = LookedUp{word, found->text, found->wholeRun};
    SwitchDirection(found->direction, found->text, DirectionCaption(found->direction, m_context.gInterfaceLang));
    // The switch leaves the first headword that begins with the run as the current row; this moves
    // on to the one that equals it.
    selectHeadword(found->text);
}

// The list begins with the headwords that begin with the text; the one that
// is the text is shown, whatever its letter case.
void TfrmDictionary::selectHeadword(const QString &text)
{
    // The switch before this call has already rendered the current row, so a match there needs no
    // second reading.
    const int current = currentRow();
    if (current >= 0 && qryWords->rowAt(current).wordName.compare(text, Qt::CaseInsensitive) == 0)
        return;
    for (int row = 0; row < qryWords->rowCount(); ++row) {
        if (qryWords->rowAt(row).wordName.compare(text, Qt::CaseInsensitive) != 0)
            continue;
        {
            ListEventsSuspension suspended(*this);
            moveList(row);
        }
        // The move was made with row events suspended, so listRowChanged did not load the entry;
        // it is read and rendered by hand. If no row matches, the current row stays.
        followList();
        RenderEntry();
        return;
    }
}

// Shows a text put together from several sources in place of the headword's own entry, under that
// headword's row. The source attribution of the own entry is kept.
void TfrmDictionary::showComposedEntry(const QString &headword, const QString &entry)
{
    {
        ListEventsSuspension suspended(*this);
        moveList(qryWords->locate(headword));
    }
    // Must precede the two assignments: followList reads the row's own entry into m_entry and
    // clears m_composedEntry, so a later call would undo the composed text.
    followList();
    m_entry = DictionaryEntry{entry, m_entry ? m_entry->content2 : QString()};
    m_composedEntry = true;
    RenderEntry();
}

// The headwords that begin with the word stay listed, but none is shown for it.
void TfrmDictionary::showNothingFor(const QString &word)
{
    edSearchWord->setText(word);
    // Selects and renders the first row as usual, which is why the selection, the entry and the
    // page are cleared again afterwards.
    RefreshWordList();
    {
        ListEventsSuspension suspended(*this);
        gWords->setCurrentIndex(QModelIndex());
    }
    closeContents();
    // With no current row this also empties gLastWord, so the record that follows carries no
    // headword.
    RenderEntry();
}

// Moves the window only when it covers the word. The frame, title bar included, is what is
// compared and placed, and the screen is the one the word is on, or the window's own when the
// word's centre lies on none.
void TfrmDictionary::keepOffWord(const QRect &word)
{
    const QRect frame = frameGeometry();
    if (!frame.intersects(word))
        return;
    const QScreen *screen = QGuiApplication::screenAt(word.center());
    if (!screen)
        screen = this->screen();
    if (screen)
        move(PlaceBeside(word, frame.size(), screen->availableGeometry()));
}

// Files what the look-up left in the window, so it has to run after it. The text of a composed
// entry is stored whole, as no single row holds it; an ordinary entry is left out and read again
// when the record is shown.
void TfrmDictionary::recordLookUp(const QString &word, const WordPlace &place)
{
    if (word.isEmpty())
        return;
    const QString content = m_entry ? m_entry->content : QString();
    m_history->add({word, m_context.options.gLastWord, vTypeDict, FirstMeaningOf(content), place.sentence, place.unit, place.paragraph,
                    edSearchWord->text(), m_composedEntry ? content : QString()});
    updateHistoryCommands();
}

void TfrmDictionary::showLookedUp()
{
    if (!m_lookedUp) {
        lbLookedUp->hide();
        return;
    }
    lbLookedUp->setText(LookedUpCaption(*m_lookedUp, m_context.gInterfaceLang));
    lbLookedUp->show();
}

// Replays a look-up without adding it to the history, so stepping back and forward does not create
// new records. A composed entry is put back from its stored text; otherwise the stored headword is
// selected again.
void TfrmDictionary::showRecord(const LookupRecord &record)
{
    reportingDatabaseErrors([&] {
        SwitchDirection(record.direction, record.searchText, DirectionCaption(record.direction, m_context.gInterfaceLang));
        if (!record.entry.isEmpty())
            showComposedEntry(record.headword, record.entry);
        else if (!record.headword.isEmpty())
            selectHeadword(record.headword);
        m_lookedUp = LookedUp{record.word, record.headword.isEmpty() ? QString() : record.searchText, true};
        showLookedUp();
    });
    // Outside the reported block: the position in the history has moved already, even when the
    // database fails to show the record.
    updateHistoryCommands();
}

void TfrmDictionary::goBack()
{
    if (m_history->canGoBack())
        showRecord(m_history->back());
}

void TfrmDictionary::goForward()
{
    if (m_history->canGoForward())
        showRecord(m_history->forward());
}

void TfrmDictionary::updateHistoryCommands()
{
    acBack->setEnabled(m_history->canGoBack());
    acForward->setEnabled(m_history->canGoForward());
    acExportWords->setEnabled(!m_history->records().isEmpty());
}

void TfrmDictionary::fillHistoryMenu()
{
    QMenu *menu = bHistory->menu();
    // Removes the items of the last showing. The export action belongs to the window and not to
    // the menu, so it survives the clearing and is added again at the end.
    menu->clear();
    const QVector<LookupRecord> &records = m_history->records();
    const QFontMetrics metrics(menu->font());
    // Newest first, each with the sentence it came from.
    for (qsizetype i = records.size() - 1; i >= 0; --i) {
        // A copy, which the item's handler captures in turn; the item does not depend on the
        // history staying unchanged.
        const LookupRecord record = records.at(i);
        // A word found under another headword shows both, as in "dhammassa → dhamma"; one found as
        // it stands, or not found, shows alone. Both values go in with one arg call, so a percent
        // sign in the word is not taken for a placeholder.
        QString text = record.headword.isEmpty() || record.headword == record.word
                           ? record.word
                           : QStringLiteral("%1 → %2").arg(record.word, record.headword);
        if (!record.sentence.isEmpty())
            text += QStringLiteral("   ") + metrics.elidedText(record.sentence, Qt::ElideRight, 360);
        QAction *item = menu->addAction(text);
        item->setToolTip(record.sentence);
        connect(item, &QAction::triggered, this, [this, record] { showRecord(record); });
    }
    if (!records.isEmpty())
        menu->addSeparator();
    menu->addAction(acExportWords);
}

// Returns an empty string on success and the file's error text otherwise. The direction names are
// asked for with the multi-dictionary option off, whatever the switch says.
QString TfrmDictionary::writeWordList(const QString &path)
{
    QSaveFile file(path);
    const InterfaceLanguage language = m_context.gInterfaceLang;
    const QByteArray csv = m_history->csv(language, [language](int code) {
        return ::DirectionCaption(code, language, false).direction;
    });
    // QSaveFile writes to a temporary file and replaces the target only in commit. A failed
    // opening or a short write returns before that, so an earlier file of that name stays intact.
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size() || !file.commit())
        return file.errorString();
    return QString();
}

// Both the file dialog and the failure message are opened without waiting for them. They are
// therefore made on the heap and delete themselves on closing, and the writing happens in the
// fileSelected handler.
void TfrmDictionary::exportWordList()
{
    auto *dialog = new QFileDialog(this, acExportWords->text().remove(QStringLiteral("...")),
                                   QDir::home().filePath(DictionaryTexts::WordListFileName.in(m_context.gInterfaceLang)),
                                   QStringLiteral("CSV (*.csv)"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("csv"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        const QString failure = writeWordList(path);
        if (failure.isEmpty())
            return;
        auto *message = new QMessageBox(QMessageBox::Warning, windowTitle(),
                                        DictionaryTexts::WordListNotWritten.in(m_context.gInterfaceLang)
                                            .arg(QDir::toNativeSeparators(path), failure),
                                        QMessageBox::Ok, this);
        message->setAttribute(Qt::WA_DeleteOnClose);
        message->open();
    });
    dialog->open();
}

// A Pali word of the text that Pali-Vietnamese does not hold as it stands.
bool TfrmDictionary::LookUpPaliForm(const QString &word)
{
    const QString upper = word.toUpper();
    // The word is a headword already, so the ordinary look-up in LookUp can take it; false means
    // only that nothing was shown here.
    if (m_dm.checkWord(DirectionCode::PaliVietnamese, upper)
        || (vTypeDict == DirectionCode::VietnamesePali && m_dm.checkWord(DirectionCode::VietnamesePali, upper)))
        return false;
    const std::optional<PaliFormLookup> form =
        ::LookUpPaliForm(m_dm, word, m_context.options.gMultiDictionary, m_context.gInterfaceLang);
    if (!form)
        return false;
    SwitchDirection(form->code, form->headword, DirectionCaption(form->code, m_context.gInterfaceLang));
    // Has to follow the switch, which renders the headword's own entry and would replace a
    // composed one. Without a composed text, the entry shown by the switch stands.
    if (form->entry)
        showComposedEntry(form->headword, *form->entry);
    return true;
}

// Tries the ways of finding a word in order. In the two Pali-Vietnamese directions an inflected
// form comes first and ends the search when found; then ResolveLookupPair may change the direction
// or shorten the word. If neither applies, the text simply filters the current direction.
void TfrmDictionary::LookUp(const QString &aText)
{
    edSearchWord->setText(TrimBlanksAndControls(aText));
    const bool paliPair = vTypeDict == DirectionCode::PaliVietnamese || vTypeDict == DirectionCode::VietnamesePali;
    if (paliPair && LookUpPaliForm(edSearchWord->text()))
        return;
    const std::optional<LookupSwitch> found =
        ResolveLookupPair(vTypeDict, edSearchWord->text(),
                          [this](int code, const QString &word) { return m_dm.checkWord(code, word); });
    if (found) {
        // The box holds the shortened word before the direction is left.
        edSearchWord->setText(found->text);
        SwitchDirection(found->code, found->text, DirectionCaption(found->code, m_context.gInterfaceLang));
    }
    RunSearch();
}

// Reads the entry of the current row and keeps the multi-dictionary choice for followList to
// reuse. The direction comes from the row and not from vTypeDict.
void TfrmDictionary::openContents(bool multiDict)
{
    m_multiDictParam = multiDict;
    m_composedEntry = false;
    const int row = currentRow();
    m_entry = row < 0 ? std::nullopt
                      : m_dm.wordContent(qryWords->rowAt(row).dictType, qryWords->rowAt(row).wordName, m_multiDictParam);
    // Set after the reading, so an entry that was closed stays closed when wordContent throws.
    // Open with an empty m_entry is a valid state: there is no row, or no entry for it.
    m_contentsOpen = true;
}

// Besides dropping the entry, this stops followList from reading a new one until openContents runs
// again.
void TfrmDictionary::closeContents()
{
    m_contentsOpen = false;
    m_entry.reset();
}

void TfrmDictionary::followList()
{
    if (m_contentsOpen)
        openContents(m_multiDictParam);
}

int TfrmDictionary::currentRow() const
{
    const QModelIndex current = gWords->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// A negative row keeps the current one. Unless events are suspended, setting the index triggers
// listRowChanged, which loads and renders the entry; callers that suspend them must do that
// themselves.
void TfrmDictionary::moveList(int row)
{
    if (row < 0)
        return;
    const QModelIndex index = qryWords->index(row);
    gWords->setCurrentIndex(index);
    gWords->scrollTo(index);
}

void TfrmDictionary::directionCommand(int code)
{
    reportingDatabaseErrors([&] {
        // The text for the new direction is fetched before SwitchDirection files the current one.
        SwitchDirection(code, m_searchTexts.textForCommand(code), DirectionCaption(code, m_context.gInterfaceLang));
    });
}

void TfrmDictionary::multiDictionaryClick(bool down)
{
    m_context.options.gMultiDictionary = down;
    // Called for its side effect on the switch's text, so the option must already have its new
    // value; the returned caption is not needed.
    DirectionCaption(vTypeDict, m_context.gInterfaceLang);
    reportingDatabaseErrors([&] {
        // The list stays as it is, and only the entry is read again with the new choice. If that
        // fails, m_entry remains empty and the rendering below shows an empty page.
        closeContents();
        openContents(m_context.options.gMultiDictionary);
    });
    RenderEntry();
}

// Sorts the search box's events. Returning true keeps a list key from the box; returning false
// lets the box handle an edit itself after the pause has been restarted.
bool TfrmDictionary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != edSearchWord)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::InputMethod) {
        // Text composed by an input method arrives without a key of its own.
        if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
            searchBoxEdited();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const SearchBoxKey key = ClassifySearchBoxKey(static_cast<QKeyEvent *>(event)->key());
    switch (key) {
    case SearchBoxKey::Ignored:
        return false;
    case SearchBoxKey::Edit:
        searchBoxEdited();
        return false;
    default:
        reportingDatabaseErrors([&] { searchBoxKey(key); });
        return true;
    }
}

void TfrmDictionary::searchBoxEdited()
{
    // Each edit begins the wait anew, so the search runs after the reader stops typing and not at
    // each letter.
    m_pause.restart();
    // A running timer keeps its phase.
    if (!TimerDelta.isActive())
        TimerDelta.start();
}

// Moves the current row for a key pressed in the search box, fetching rows as needed. The model
// returns the row it could reach, which may be nearer than the one asked for at either end of the
// list. Events are not suspended, so the entry follows by way of listRowChanged.
void TfrmDictionary::searchBoxKey(SearchBoxKey key)
{
    const int row = currentRow();
    if (row < 0)
        return;
    int target = row;
    switch (key) {
    case SearchBoxKey::NextRow:
        target = qryWords->fetchUpTo(row + 1);
        break;
    case SearchBoxKey::PreviousRow:
        // Rows fetched in front renumber the others, so the target is taken from the model and not
        // worked out as row - 1.
        target = qryWords->fetchBackTo(row, 1);
        break;
    case SearchBoxKey::PageForward:
        target = qryWords->fetchUpTo(row + WordListPageRows);
        break;
    case SearchBoxKey::PageBack:
        target = qryWords->fetchBackTo(row, WordListPageRows);
        break;
    default:
        break;
    }
    if (target != row)
        moveList(target);
}

void TfrmDictionary::TimerDeltaTimer()
{
    // The tick decides whether the pause is over; until then the text in the box is left alone.
    if (m_pause.tick())
        reportingDatabaseErrors([this] { RunSearch(); });
}

void TfrmDictionary::listRowChanged()
{
    // Whoever suspends the events reads the entry itself afterwards; doing it here as well would
    // query the database for rows only passed through.
    if (m_listEventsSuspended)
        return;
    reportingDatabaseErrors([this] {
        followList();
        // Before the first show the entry is only read; RefreshWordList does the rendering then.
        if (!vIsInit)
            RenderEntry();
    });
}

void TfrmDictionary::beforeNavigate(const QUrl &url, bool &cancel)
{
    // A load begun by RenderEntry passes untouched; other navigation, such as a followed link, is
    // left to applySafeNavigation, which may cancel it.
    if (!FIsStartPage)
        ebContentWord->applySafeNavigation(url, cancel);
}

// Runs on the idle timer, so copying and searching for the selection may lag behind a change by up
// to 200 ms.
void TfrmDictionary::updateEntryCommands()
{
    const bool selected = !ebContentWord->selectedText().isEmpty();
    acCopy->setEnabled(selected);
    acGotoWord->setEnabled(selected);
}
