#include "DictionaryWindow.h"

#include "DictionaryWindowWordList.h"
#include "EntryRenderer.h"
#include "PaliFormLookup.h"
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

// Set with its placeholders unfilled: only the declarations without one take
// effect, and the page brings its own font line.
const QString DictionaryStyleTemplate = QStringLiteral(
    "body {\r\n"
    "    background-color: %0:s;\r\n"
    "    color: %1:s;\r\n"
    "    font-family: \"%2:s\";\r\n"
    "    font-size: %3:dpt;\r\n"
    "    margin: 14px;\r\n"
    "}\r\n"
    "h1 {\r\n"
    "    font-size: %3:dpt;\r\n"
    "    font-weight: bold;\r\n"
    "    text-align: center;\r\n"
    "}\r\n"
    "input#button {\r\n"
    "    color: %1:s;\r\n"
    "    font-family: \"%2:s\";\r\n"
    "    font-size: %3:dpt;\r\n"
    "}\r\n"
    ".ruled {\r\n"
    "    border-bottom: %4:s solid 2px;\r\n"
    "    padding-bottom: 6px;\r\n"
    "}");

constexpr int ClientWidth = 734;
constexpr int ClientHeight = 462;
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

TfrmDictionary::TfrmDictionary(Context &context, TfrmDictionaryDM &dm, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_dm(dm)
{
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Từ điển"));
    setFont(segoeUi(13));
    resize(ClientWidth, ClientHeight);
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    createControls();
    auto *languages = new LanguageController(this);
    languages->addText(gWords, QStringLiteral("emptyText"), [this] { return gWords->emptyText(); },
                       [this](const QString &text) { gWords->setEmptyText(text); });
    FormCreate();
}

TfrmDictionary::~TfrmDictionary() = default;

void TfrmDictionary::RegisterWith(ModelessWindows &windows, Context &context, TfrmDictionaryDM &dm)
{
    windows.setFactory(WindowName,
                       [&context, &dm](QWidget *owner) -> QWidget * { return new TfrmDictionary(context, dm, owner); });
}

QAction *TfrmDictionary::makeDirectionCommand(const char *name, const QString &caption, int code)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, code] { directionCommand(code); });
    return action;
}

void TfrmDictionary::createControls()
{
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
    connect(bMultiDictionary, &QAction::triggered, this, &TfrmDictionary::multiDictionaryClick);

    acCopy = new QAction(QIcon::fromTheme(QStringLiteral("edit-copy")), QStringLiteral("Sao chép"), this);
    acCopy->setObjectName(QStringLiteral("acCopy"));
    acSelectAll = new QAction(QIcon::fromTheme(QStringLiteral("edit-select-all")), QStringLiteral("Chọn tất cả"), this);
    acSelectAll->setObjectName(QStringLiteral("acSelectAll"));
    acGotoWord = new QAction(QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                             QStringLiteral("Tìm từ đã chọn"), this);
    acGotoWord->setObjectName(QStringLiteral("acGotoWord"));

    auto *dictionaries = new QMenu(this);
    dictionaries->addActions({acEVShow, acVEShow});
    dictionaries->addSeparator();
    dictionaries->addActions({acPaliViet, acVietPali});
    dictionaries->addSeparator();
    dictionaries->addActions({acEngPali, acPaliEng});
    dictionaries->addSeparator();
    dictionaries->addActions({acFrViet, acVietFr});
    bsiDicts = new QToolButton(this);
    bsiDicts->setObjectName(QStringLiteral("bsiDicts"));
    bsiDicts->setText(QStringLiteral("Từ điển"));
    bsiDicts->setMenu(dictionaries);
    bsiDicts->setPopupMode(QToolButton::InstantPopup);
    bsiDicts->setToolButtonStyle(Qt::ToolButtonTextOnly);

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

    edSearchWord = new QLineEdit(this);
    edSearchWord->setObjectName(QStringLiteral("edSearchWord"));
    edSearchWord->setFont(segoeUi(15));
    edSearchWord->installEventFilter(this);

    qryWords = new WordListModel(this);
    gWords = new WordListView(this);
    gWords->setObjectName(QStringLiteral("gWords"));
    gWords->setEmptyText(QStringLiteral("Không có từ nào !"));
    gWords->setModel(qryWords);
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
    connect(acGotoWord, &QAction::triggered, this, [this] { SearchingText(ebContentWord->selection(false)); });
    // The view does not report every change of its selection; the rule is
    // checked while the application idles.
    connect(&m_idle, &QTimer::timeout, this, &TfrmDictionary::updateEntryCommands);
    m_idle.start(IdleIntervalMs);
    updateEntryCommands();

    auto *Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->addWidget(pnListWords);
    Splitter1->addWidget(ebContentWord);
    Splitter1->setStretchFactor(1, 1);
    Splitter1->setSizes({ListPanelWidth, ClientWidth - ListPanelWidth});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bmMainBar1);
    layout->addWidget(Splitter1, 1);
}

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
    makeAntialiased(edSearchWord);
    makeAntialiased(gWords);
    vIsInit = false;
}

void TfrmDictionary::closeEvent(QCloseEvent *event)
{
    const OptionsWriteResult written = WriteOptionsIgnoringFailure(
        {{SettingName::Dictionary, RegistryValue::fromInteger(vTypeDict)},
         {SettingName::LastWord, RegistryValue::fromString(m_context.options.gLastWord)}});
    if (written == OptionsWriteResult::Written)
        m_context.options.gDictionaryType = vTypeDict;
    QWidget::closeEvent(event);
}

void TfrmDictionary::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || vIsInit || !DirectionCode::isSelectable(vTypeDict))
        return;
    if (const QString caption = DirectionCaption(vTypeDict, m_context.gInterfaceLang); !caption.isEmpty())
        bsiDicts->setText(caption);
}

QString TfrmDictionary::DirectionCaption(int code, InterfaceLanguage language)
{
    const DirectionCaptions captions = ::DirectionCaption(code, language, m_context.options.gMultiDictionary);
    if (captions.multiDictionarySwitch)
        bMultiDictionary->setText(*captions.multiDictionarySwitch);
    return captions.direction;
}

void TfrmDictionary::SwitchDirection(int code, const QString &text, const QString &caption)
{
    m_searchTexts.RememberSearchText(vTypeDict, edSearchWord->text());
    vTypeDict = code;
    edSearchWord->setText(text);
    bsiDicts->setText(caption);
    // The refreshed list renders the entry of its current row.
    RefreshWordList();
}

void TfrmDictionary::RefreshWordList()
{
    // A caller may have set vTypeDict without a switch: the caption follows the list.
    if (const QString caption = DirectionCaption(vTypeDict, m_context.gInterfaceLang); !caption.isEmpty())
        bsiDicts->setText(caption);
    const WordListFilter filter = WordListFilter::fromTyped(edSearchWord->text());
    closeContents();
    {
        ListEventsSuspension suspended(*this);
        qryWords->close();
        const bool onRemembered = vIsInit && !m_context.options.gLastWord.isEmpty();
        int row = -1;
        if (onRemembered && filter.searchText.isEmpty())
            row = openOnHeadword(m_context.options.gLastWord);
        if (row < 0) {
            qryWords->open(m_dm.openWordList(vTypeDict, filter.searchText, filter.searchTextMixer));
            row = qryWords->rowCount() > 0 ? 0 : -1;
            // A filtered list is short; the whole one never holds a word that has no row of its own.
            if (onRemembered && !filter.searchText.isEmpty()) {
                const int remembered = qryWords->locate(m_context.options.gLastWord);
                if (remembered >= 0)
                    row = remembered;
            }
        }
        moveList(row);
    }
    openContents(m_context.options.gMultiDictionary);
    RenderEntry();
}

// The whole list opened on the headword, read from it both ways; -1 and
// nothing open when the direction does not list exactly that word.
int TfrmDictionary::openOnHeadword(const QString &word)
{
    const int row = qryWords->openAt(m_dm.openWordListFrom(vTypeDict, word), m_dm.openWordListBefore(vTypeDict, word));
    // The engine's comparison ignores trailing blanks; the list's does not.
    if (row >= 0 && qryWords->rowAt(row).wordName == word)
        return row;
    qryWords->close();
    return -1;
}

void TfrmDictionary::listScrolled(int value)
{
    QScrollBar *bar = gWords->verticalScrollBar();
    if (m_listEventsSuspended || value != bar->minimum() || !qryWords->canFetchBefore())
        return;
    reportingDatabaseErrors([&] {
        const ListEventsSuspension suspended(*this);
        const int added = qryWords->fetchBefore(WordListModel::FetchRows);
        // The rows in view stay where they were.
        const int step = gWords->verticalScrollMode() == QAbstractItemView::ScrollPerPixel ? WordListView::RowHeight : 1;
        bar->setValue(value + added * step);
    });
}

void TfrmDictionary::RenderEntry()
{
    FIsStartPage = true;
    try {
        const int row = currentRow();
        m_context.options.gLastWord = row < 0 ? QString() : qryWords->rowAt(row).wordName;
        ebContentWord->setHostStyleSheet(DictionaryStyleTemplate);
        SaveHTMLFormatted();
        ebContentWord->showInPlace(vHTMLString.toUtf8());
    } catch (const std::exception &) {
        // The view keeps the entry it showed.
    }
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

void TfrmDictionary::ShowWord(int direction, const QString &word)
{
    vTypeDict = direction;
    edSearchWord->setText(word);
}

void TfrmDictionary::SearchingText(const QString &aText)
{
    reportingDatabaseErrors([&] { LookUp(aText); });
}

void TfrmDictionary::SearchingTextInContext(const QString &aText, const QStringList &before,
                                            const QStringList &after)
{
    reportingDatabaseErrors([&] { LookUpInContext(aText, before, after); });
}

void TfrmDictionary::LookUpInContext(const QString &aText, const QStringList &before, const QStringList &after)
{
    const QString word = TrimBlanksAndControls(aText);
    if (DirectionCode::hasVietnameseSource(vTypeDict)) {
        for (const QString &run : VietnameseRunCandidates(before, word, after)) {
            if (m_dm.checkWord(vTypeDict, run.toUpper())) {
                SwitchDirection(vTypeDict, run, DirectionCaption(vTypeDict, m_context.gInterfaceLang));
                return;
            }
        }
    }
    LookUp(word);
}

// A Pali word of the text that Pali-Vietnamese does not hold as it stands.
bool TfrmDictionary::LookUpPaliForm(const QString &word)
{
    const QString upper = word.toUpper();
    if (m_dm.checkWord(DirectionCode::PaliVietnamese, upper)
        || (vTypeDict == DirectionCode::VietnamesePali && m_dm.checkWord(DirectionCode::VietnamesePali, upper)))
        return false;
    const std::optional<PaliFormLookup> form =
        ::LookUpPaliForm(m_dm, word, m_context.options.gMultiDictionary, m_context.gInterfaceLang);
    if (!form)
        return false;
    SwitchDirection(form->code, form->headword, DirectionCaption(form->code, m_context.gInterfaceLang));
    if (form->entry) {
        {
            ListEventsSuspension suspended(*this);
            moveList(qryWords->locate(form->headword));
        }
        followList();
        m_entry = DictionaryEntry{*form->entry, m_entry ? m_entry->content2 : QString()};
        RenderEntry();
    }
    return true;
}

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

void TfrmDictionary::openContents(bool multiDict)
{
    m_multiDictParam = multiDict;
    const int row = currentRow();
    m_entry = row < 0 ? std::nullopt
                      : m_dm.wordContent(qryWords->rowAt(row).dictType, qryWords->rowAt(row).wordName, m_multiDictParam);
    m_contentsOpen = true;
}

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
        SwitchDirection(code, m_searchTexts.textForCommand(code), DirectionCaption(code, m_context.gInterfaceLang));
    });
}

void TfrmDictionary::multiDictionaryClick(bool down)
{
    m_context.options.gMultiDictionary = down;
    DirectionCaption(vTypeDict, m_context.gInterfaceLang);
    reportingDatabaseErrors([&] {
        closeContents();
        openContents(m_context.options.gMultiDictionary);
    });
    RenderEntry();
}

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
    m_pause.restart();
    // A running timer keeps its phase.
    if (!TimerDelta.isActive())
        TimerDelta.start();
}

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
    if (m_pause.tick())
        reportingDatabaseErrors([this] { RunSearch(); });
}

void TfrmDictionary::listRowChanged()
{
    if (m_listEventsSuspended)
        return;
    reportingDatabaseErrors([this] {
        followList();
        if (!vIsInit)
            RenderEntry();
    });
}

void TfrmDictionary::beforeNavigate(const QUrl &url, bool &cancel)
{
    if (!FIsStartPage)
        ebContentWord->applySafeNavigation(url, cancel);
}

void TfrmDictionary::updateEntryCommands()
{
    const bool selected = !ebContentWord->selectedText().isEmpty();
    acCopy->setEnabled(selected);
    acGotoWord->setEnabled(selected);
}
