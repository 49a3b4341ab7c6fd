#pragma once

#include "HitCursor.h"
#include "SearchRunner.h"
#include "SearchSutasHost.h"

#include <QTimer>
#include <QWidget>

#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class QStackedWidget;
class QStringListModel;
class QTreeView;
class ModelessWindows;
class SearchResultGroups;
class SearchResultTable;
class SearchResultView;
struct Context;

// The text search window: finds the units whose text in the current content
// language holds a phrase or pattern, in the whole canon, a part of the tree
// or the previous results, lists them flat or by book and chapter, and opens
// the chosen one in the main window with its hits highlighted. The scan runs
// beside the interface thread (SearchRunner).
class TfrmSearchSutas : public QWidget
{
    Q_OBJECT

public:
    static inline const QString WindowName = QStringLiteral("frmSearchSutas");
    static constexpr int MaxSearchLength = 255;
    // A search this quick shows no progress bar, so that it never flickers.
    static constexpr int ProgressDelayMs = 150;
    // How often the window looks for a change of content language, to fold its units ahead.
    static constexpr int LanguageCheckMs = 200;
    // The pause in typing after which the Pali equivalents are looked up.
    static constexpr int PaliLookupDelayMs = 250;

    enum ScopeItem { ScopeCanon, ScopeTree, ScopeResults };

    // Reads the canon through the context's canon module; the context outlives the window.
    TfrmSearchSutas(const Context &context, SearchSutasHost host, QWidget *parent = nullptr);
    ~TfrmSearchSutas() override;

    // Gives the main window's window list the factory of this window, so that
    // its search command finds or creates it.
    static void RegisterWith(ModelessWindows &windows, const Context &context, SearchSutasHost host);
    // Finds the open window (restored when minimised) or creates and shows it;
    // nullptr when it could not be created.
    static TfrmSearchSutas *ShowSearchWindow(ModelessWindows &windows, const Context &context,
                                             SearchSutasHost host);

    void acSearchExecute();
    void acClearExecute();
    bool isSearching() const { return m_runner->isRunning(); }
    const std::shared_ptr<FoldedCanon> &foldedCanon() const { return m_runner->canon(); }
    // The Pali terms shown under the box, ticked or not.
    QList<QCheckBox *> paliTermChips() const;

    QLineEdit *edSearchText = nullptr;
    QCheckBox *cbIgnoreDiacritics = nullptr;
    QComboBox *cbScope = nullptr;
    QCheckBox *cbNear = nullptr;
    QSpinBox *seNearWords = nullptr;
    QLabel *lbNearWords = nullptr;
    QCheckBox *cbGrouped = nullptr;
    QAction *acSearch = nullptr;
    QAction *acClear = nullptr;
    QAction *acPriorHit = nullptr;
    QAction *acNextHit = nullptr;
    QLabel *lbHit = nullptr;
    QProgressBar *pbSearch = nullptr;
    QLabel *lbResult = nullptr;
    QWidget *pnPaliTerms = nullptr;
    QLabel *lbPaliTerms = nullptr;
    QStackedWidget *pgResults = nullptr;
    SearchResultView *gtvSutas = nullptr;
    QTreeView *tvGroups = nullptr;
    SearchResultTable *mdSearchResult = nullptr;
    SearchResultGroups *mdGroups = nullptr;
    QCompleter *cpHistory = nullptr;

signals:
    // The results of a search are on show, and the first one opened.
    void resultsShown();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createOptionControls();
    void createResultViews();
    void FormShow();
    void edSearchTextKeyPress();
    void edSearchTextPropertiesChange(const QString &text);
    void cbIgnoreDiacriticsToggled(bool ignore);
    void escapePressed();
    bool ignoresDiacritics() const;
    SearchQuery currentQuery() const;
    SearchScope currentScope();
    void refreshScopeCaption();
    void StepHit(int direction);
    void StepHitBy(int direction);
    void ShowHitStatus();
    void LoadSutas();
    void showResults(const SearchRunner::Results &results);
    void showFailure(std::exception_ptr error);
    void showProblem(SearchQuery::Problem problem);
    void closeResults();
    void dsSearchResultDataChange();
    // The layout the reading pane shows.
    ContentLanguage shownLanguage() const;
    // The current result's row in the table; -1 for none (or a group's row).
    int currentResultRow() const;
    void showGrouped(bool grouped);
    void ShowTitleColumn(ContentLanguage language);
    void ShowResultCount(int units, qsizetype hits, ContentLanguage searched);
    void lookUpPaliTerms();
    // The text and content language last looked up.
    QString paliLookupKey() const;
    void showPaliTerms(const QStringList &terms);
    QStringList paliTerms(bool tickedOnly) const;
    void remember(const QString &searched);
    void keepHistory();
    SearchHighlight highlightOf(const SearchRunner::Results &results) const;

    const Context &m_context;
    SearchSutasHost m_host;
    SearchRunner *m_runner = nullptr;
    bool vIsLoadData = false;
    int m_search = 0;
    ContentLanguage m_searchLang = ContentLanguage::Vietnamese;
    QTimer m_progressDelay;
    QTimer m_languageCheck;
    QTimer m_paliLookup;
    QString m_paliLookedUp;
    QStringListModel *m_history = nullptr;
    bool m_historyChanged = false;
    HitCursor m_hits;
    int m_hitUnit = 0;
    SearchHighlight m_highlight;
    // The part of the tree the scope names: taken when the reader opens the scope box.
    TreeChoice m_scopeNode;
    // The units of the last results, for a search within them.
    std::optional<QVector<int>> m_previousResults;
};
