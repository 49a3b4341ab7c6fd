#pragma once

#include "HitCursor.h"
#include "SearchSutasHost.h"
#include "SutasScanner.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class SearchResultTable;
class ModelessWindows;
class SearchResultView;
struct Context;

// The text search window: finds the units whose text in the current content
// language contains a word or phrase, and opens the chosen one in the main
// window with the text highlighted.
class TfrmSearchSutas : public QWidget
{
    Q_OBJECT

public:
    static inline const QString WindowName = QStringLiteral("frmSearchSutas");
    static constexpr int ProgressSteps = 400;
    static constexpr int MaxSearchLength = 255;
    // The progress bar is repainted at most this often during a scan.
    static constexpr int ProgressRepaintMs = 30;
    // The units are folded ahead in slices this long while the window is idle.
    static constexpr int FoldSliceMs = 8;
    // How often a window whose units are all folded looks for a change of content language.
    static constexpr int LanguageCheckMs = 200;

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

    QLineEdit *edSearchText = nullptr;
    QCheckBox *cbIgnoreDiacritics = nullptr;
    QAction *acSearch = nullptr;
    QAction *acClear = nullptr;
    QAction *acPriorHit = nullptr;
    QAction *acNextHit = nullptr;
    QLabel *lbHit = nullptr;
    QProgressBar *pbSearch = nullptr;
    QLabel *lbResult = nullptr;
    SearchResultView *gtvSutas = nullptr;
    SearchResultTable *mdSearchResult = nullptr;
    const SutasScanner &qryListSutas() const { return m_scanner; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void FormShow();
    void edSearchTextKeyPress();
    void edSearchTextPropertiesChange(const QString &text);
    void cbIgnoreDiacriticsToggled(bool ignore);
    bool ignoresDiacritics() const;
    SearchOptions searchOptions() const;
    void StepHit(int direction);
    void ShowHitStatus();
    void LoadSutas();
    void foldUnitsWhileIdle();
    void advanceProgress(bool unitFailed);
    void dsSearchResultDataChange();
    void ShowTitleColumn(ContentLanguage contentLang);
    void ShowResultCount(int count);

    const Context &m_context;
    SearchSutasHost m_host;
    SutasScanner m_scanner;
    bool vIsLoadData = false;
    QElapsedTimer m_sinceProgressPaint;
    int m_unitsDone = 0;
    QTimer m_foldTimer;
    HitCursor m_hits;
    int m_hitUnit = 0;
};
