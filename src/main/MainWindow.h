#pragma once

#include "shared/ModelessWindows.h"

#include <QMainWindow>
#include <QTimer>

#include <functional>
#include <optional>

#include "canon/CanonTree.h"
#include "canon/ContentLanguage.h"
#include "shared/InterfaceLanguage.h"
#include "shared/DatabaseFault.h"
#include "webview/TextHighlighter.h"

class HtmlView;
class QAction;
class QActionGroup;
class QButtonGroup;
class QLineEdit;
class QMenu;
class QModelIndex;
class QSystemTrayIcon;
class QToolButton;
class LanguageController;
class LanguageSwitcher;
class MarksInText;
struct MarksHost;
struct SearchSutasHost;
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
    bool LocateVinaya(int idVic);
    // ID_VIC of the current tree row; 0 when there is none.
    int CurrentTreeIdVic() const;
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
    void LookupWord(const QString &word, const QStringList &before = {}, const QStringList &after = {});

    // The commands' enabling rules; also run whenever the application is idle.
    void UpdateActions();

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
    void initTreeAndContent();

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
    void onDocumentComplete();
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
};

