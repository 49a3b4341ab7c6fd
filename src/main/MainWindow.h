#pragma once

#include "shared/ModelessWindows.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>

#include "ReadingPlaces.h"
#include "canon/CanonTree.h"
#include "canon/ContentLanguage.h"
#include "search/SearchSutasHost.h"
#include "shared/InterfaceLanguage.h"
#include "shared/DatabaseFault.h"
#include "shared/WordLookup.h"
#include "webview/TextHighlighter.h"

#include <memory>

class HtmlView;
class QAction;
class QActionGroup;
class QButtonGroup;
class QCompleter;
class QLabel;
class QLineEdit;
class QSplitter;
class QStandardItemModel;
class OverflowBar;
class PanePlace;
class QMenu;
class QModelIndex;
class QSystemTrayIcon;
class QToolButton;
class LanguageController;
class LanguageSwitcher;
class MarksInText;
struct MarksHost;
class SkinSwitcher;
class UnavailableCommands;
class QTreeView;
class WordLookup;
class TfrmVinayaDM;
struct Context;

namespace data {
class DataSet;
class DataSource;
class DataSetTreeModel;
} // namespace data

// The frame of the program: the canon tree on the left, the reading pane on
// the right, the menu bar and the tray icon.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    // Reads the canon through the context's canon module; the context
    // outlives the window (the session's).
    explicit TfrmMain(Context &context, QWidget *parent = nullptr);
    ~TfrmMain() override;

    // Highlighted after every page load; set and cleared by the text search.
    QString vFindSuttaStr;
    // How vFindSuttaStr matches: the text search's choice of diacritics.
    MatchOptions vFindSuttaOptions;
    // For a pattern: the texts its hits cover in a unit, highlighted instead of vFindSuttaStr.
    std::function<QStringList(int idVic)> vFindSuttaHits;
    // The tree query as designed; every reload starts from it.
    QString vDefTreeVinayaSQL;
    // True from creation to the end of the first show.
    bool vIsInit = true;

    // Readiness of the optional databases, answered by their data modules.
    std::function<bool()> isDictionaryReady = [] { return false; };
    std::function<bool()> isClientsReady = [] { return false; };
    // Why they are not, once they are not.
    std::function<std::optional<DatabaseFault>()> dictionaryFault = [] { return std::nullopt; };
    std::function<std::optional<DatabaseFault>()> clientsFault = [] { return std::nullopt; };
    // The Pali terms of a Vietnamese term, from the dictionary, for the text search.
    std::function<QStringList(const QString &)> paliEquivalents = [](const QString &) { return QStringList(); };

    // The dictionary, search and marks windows, each given its factory by its own code.
    ModelessWindows &windows() { return m_windows; }
    // The dictionary window as the look-up it offers; nullptr for any other window.
    std::function<WordLookup *(QWidget *dictionaryWindow)> dictionaryLookup = [](QWidget *) -> WordLookup * {
        return nullptr;
    };
    // What the search and marks windows are given to lead the reader back here.
    SearchSutasHost searchHost();
    MarksHost marksHost();

    // Canon tree.
    void LoadVinayaTree();
    void LoadContentData();
    void ViewSuttaName(ContentLanguage titleLang);
    // The visible title column as the interface language asks: Vietnamese
    // titles for the Vietnamese interface, Pali ones for English.
    void ShowTitleColumnForInterface(InterfaceLanguage language);
    // Moves the tree (and so the reading pane) to a unit; false when no row has it.
    // The unit opens where the reader left it.
    bool LocateVinaya(int idVic);
    // The same, the unit opening at its top (for windows that bring their own place into view).
    bool LocateVinayaAtTop(int idVic);
    // ID_VIC of the current tree row; 0 when there is none.
    int CurrentTreeIdVic() const;
    // The heading or unit current in the tree, with its title as shown.
    TreeChoice CurrentTreeChoice() const;
    // The current row's title as the tree shows it.
    QString CurrentUnitTitle() const;

    // Reading pane.
    void ViewSutta(ContentLanguage aLang);
    void SetContentLanguage(ContentLanguage aLang);
    // Leads the pane to a unit in a layout, rendering it once; the layout is
    // kept as the reader's choice.
    void ShowUnitInLayout(int idVic, ContentLanguage aLang);
    // A unit's stored text in a layout; empty when it has none or cannot be read.
    QByteArray UnitText(int idVic, ContentLanguage aLang) const;
    void SetMarginWidth(int level);
    void ApplyOptions();

    // The look-up shared by the selection command and Ctrl + right click.
    void LookupWord(const QString &word, const std::optional<WordPlace> &place = std::nullopt);

    // The commands' enabling rules; also run whenever the application is idle.
    void UpdateActions();

    // Where the reader is: the unit shown, its layout and the paragraph at the
    // pane's top; none while no unit is shown.
    std::optional<ReadingPlace> ShownPlace() const;
    // Back (negative) or forward through the history.
    void GoInHistory(int steps);
    // Opens what the reader typed: the first suggestion; false (and said so
    // beside the field) when nothing matches.
    bool GoTo(const QString &reference);
    QList<GoToTarget> GoToSuggestions(const QString &reference);
    void OpenTarget(const GoToTarget &target);
    // The selection with its source line on the clipboard; the answer comes
    // once the page has given the selection (false: nothing selected).
    void CopyWithReference(std::function<void(bool copied)> done = {});
    // The source line of the paragraphs first..last of the pane.
    CitationSource SourceOf(int firstParagraph, int lastParagraph);
    // Writes the places, the history and the window's placement now.
    void SavePlaces();
    const TextParagraphs &ShownText() const { return m_reading->shownText(); }

    data::DataSet *qryTreeSutas = nullptr;
    data::DataSet *qryVinayaContent = nullptr;
    data::DataSource *dsTreeSutas = nullptr;
    data::DataSource *dsVinayaContent = nullptr;
    HtmlView *ebContent = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Context &m_context;
    TfrmVinayaDM &m_canon;
    QAction *makeAction(const char *name, const QString &caption, const QString &category,
                        const QList<QKeySequence> &shortcuts = {});
    void createActions();
    void createMenuBar();
    QWidget *createTreePanel();
    QWidget *createReadingPane();
    void createContentMenu();
    void createTray();
    void createPlaceCommands();
    void installHistoryButtons();
    void readRulesAhead();
    QWidget *createGoToField();
    void initTreeAndContent();
    void restorePlacement();
    WindowPlacement currentPlacement() const;
    CanonIndex readCanonIndex() const;

    int titleColumnIndex(CanonTree::TitleColumn column) const;
    std::optional<CanonTree::TitleColumn> firstVisibleTitleColumn() const;
    void syncTreeToCurrentRow();
    // Runs a read of the canon; a failure is told in the reading pane and by message.
    void readCanon(const std::function<void()> &read);
    void showUnreadableCanon(const std::exception &error);
    void setMarginControlsEnabled(bool enabled);
    // The content buttons show the layout; none is down for one without a button.
    void showContentButton(ContentLanguage aLang);
    void onContentButton(ContentLanguage aLang);
    void onUnitChanged();
    // Shows a unit as asked; in the shown unit, moves the page instead.
    void openUnit(const ReadingPlaces::Request &request);
    bool locateShowingAll(int idVic);
    bool showsPaliTitles() const;
    void schedulePlaceSave();
    void updateHistoryCommands();
    void fillHistoryMenu(QMenu *menu, bool forward);
    void onGoToEdited(const QString &text);
    void showGoToStatus(const QString &text);
    void onDocumentComplete();
    void highlightSearch(const QStringList &texts, bool ignoreDiacritics, const HighlightStyle &style, bool scroll,
                         QObject *context = nullptr, std::function<void(int)> hits = {});
    void onBeforeNavigate(const QUrl &url, bool &cancel);
    void onViewClicked(Qt::MouseButton button, const QPoint &clientPos, bool ctrlHeld);
    void onFilterKeyReleased(int key);
    void moveTreeTo(const QModelIndex &row);
    // The reading pane's host style sheet: page colour and line height, then the skin's page look.
    QString pageStyleSheet() const;
    void onTrayActivated(int reason);
    void openWindow(const QString &name);
    void exitProgram();
    void showOptions();
    bool confirmExit() const;

    ModelessWindows m_windows{this};
    // The text search's folded canon, kept while the window comes and goes.
    std::shared_ptr<FoldedCanon> m_searchCanon;
    SkinSwitcher *m_skins = nullptr;
    LanguageController *m_languageController = nullptr;
    LanguageSwitcher *m_languages = nullptr;
    QTimer m_idle;
    bool FIsStartPage = false;
    bool m_canonFaultShown = false;
    UnavailableCommands *m_unavailable = nullptr;
    // The tree row and unit the page shows, so that a tree rebuild which
    // leaves them current does not show the same page again.
    struct ShownTreeRow
    {
        int treeIdVic = 0;
        int unitIdVic = 0;
        bool operator==(const ShownTreeRow &) const = default;
    };
    std::optional<ShownTreeRow> m_shownTreeRow;
    bool m_rebuildingTree = false;

    std::unique_ptr<ReadingPlaces> m_reading;
    QTimer m_saveTimer;
    // Gone first when the window goes: the page may answer while it is destroyed.
    std::unique_ptr<PanePlace> m_place;
    OverflowBar *m_contentBar = nullptr;
    QSplitter *m_splitter = nullptr;
    QLineEdit *edGoTo = nullptr;
    QLabel *lbGoToStatus = nullptr;
    QCompleter *m_goToCompleter = nullptr;
    QStandardItemModel *m_goToModel = nullptr;
    QList<GoToTarget> m_goToTargets;
    QToolButton *btnBack = nullptr;
    QToolButton *btnForward = nullptr;
    QMenu *ppBack = nullptr;
    QMenu *ppForward = nullptr;

    data::DataSetTreeModel *m_treeModel = nullptr;
    QTreeView *tlTreeSutas = nullptr;
    QLineEdit *edFilter = nullptr;
    QToolButton *btnMargin = nullptr;
    QToolButton *btnFocusHighlight = nullptr;
    QButtonGroup *m_contentButtons = nullptr;
    QMenu *ppContent = nullptr;
    QMenu *ppTree = nullptr;
    QMenu *ppMargin = nullptr;
    QMenu *bsiMarginWidth = nullptr;
    QMenu *ppTray = nullptr;
    QMenu *bsiSkins = nullptr;
    QMenu *bsiLanguages = nullptr;
    QSystemTrayIcon *tiMain = nullptr;

    QAction *acExit = nullptr;
    QAction *acOption = nullptr;
    QAction *acOptionFormat = nullptr;
    QAction *acAbout = nullptr;
    QAction *acProjectNews = nullptr;
    QAction *acHelp = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acFindDialog = nullptr;
    QAction *acPrint = nullptr;
    QAction *acPrintPreview = nullptr;
    QAction *acSave = nullptr;
    QAction *acSavePdf = nullptr;
    QAction *acDictionary = nullptr;
    QAction *acGetWord = nullptr;
    QAction *acSearchSutas = nullptr;
    QAction *acOrganization = nullptr;
    QAction *acFocusHighlight = nullptr;
    QAction *acShowMarks = nullptr;
    // Connects the marks again: a server gone and back, or a place the options changed.
    QAction *acReconnectMarks = nullptr;
    MarksInText *m_marksInText = nullptr;
    QAction *acZoomIn = nullptr;
    QAction *acZoomOut = nullptr;
    QAction *acMarginWidth[4] = {};
    QAction *acExpandTree = nullptr;
    QAction *acCollapseTree = nullptr;
    QAction *acNamePAL = nullptr;
    QAction *acNameVIE = nullptr;
    QAction *acNameVietPali = nullptr;
    QAction *acBack = nullptr;
    QAction *acForward = nullptr;
    QAction *acGoTo = nullptr;
    QAction *acCopyWithReference = nullptr;
    QAction *acContentPali = nullptr;
    QAction *acContentViet = nullptr;
    QAction *acContentPaliViet = nullptr;
    QActionGroup *m_contentLanguages = nullptr;
};

