#pragma once

#include "DictionaryDM.h"
#include "DictionaryWindowLogic.h"
#include "LookupHistory.h"
#include "shared/WordLookup.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class HtmlView;
struct Context;
class ModelessWindows;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class WordListModel;
class WordListView;

// The dictionary window: a search box over the headwords of one direction and
// the entry of the current headword. Its SearchingText is the program's
// look-up entry point.
class TfrmDictionary : public QWidget, public WordLookup
{
    Q_OBJECT

public:
    static inline const QString WindowName = QStringLiteral("frmDictionary");

    // Opens the direction of the context's gDictionaryType, if one was chosen;
    // the context outlives the window. Throws fb::FbError when that first
    // list cannot be read. Without a history the window keeps its own for as
    // long as it is open.
    TfrmDictionary(Context &context, TfrmDictionaryDM &dm, QWidget *parent = nullptr,
                   std::shared_ptr<LookupHistory> history = nullptr);
    ~TfrmDictionary() override;

    // Gives the window list the factory of this window, over the data module,
    // with the history of look-ups that outlives each window.
    static void RegisterWith(ModelessWindows &windows, Context &context, TfrmDictionaryDM &dm,
                             std::shared_ptr<LookupHistory> history);

    // Looks the word up in the pair of vTypeDict, switches to the dictionary
    // that holds it and shows the headwords that begin with it. A database
    // error is reported; the window stays open.
    void SearchingText(const QString &aText) override;
    // A look-up of a word clicked in a text, given where it stands: in a
    // Vietnamese direction the longest run of syllables around it that is a
    // headword is looked up, else the clicked word alone, and never a headword
    // that merely begins with it. The window moves off the word, and the
    // look-up goes into the history with its sentence.
    void SearchingTextInContext(const QString &aText, const WordPlace &place) override;
    // Writes the history's word list as CSV; the failure's text, empty when it went well.
    QString writeWordList(const QString &path);
    LookupHistory &history() { return *m_history; }
    // Sets vTypeDict and the search box without a switch: the look-up that follows refreshes the list.
    void ShowWord(int direction, const QString &word) override;
    // The page of the current entry, into vHTMLString.
    void SaveHTMLFormatted();

    int vTypeDict = DirectionCode::None;
    bool vIsInit = true;
    QString vHTMLString;

    QLineEdit *edSearchWord = nullptr;
    WordListView *gWords = nullptr;
    WordListModel *qryWords = nullptr;
    HtmlView *ebContentWord = nullptr;
    QToolBar *bmMainBar1 = nullptr;
    QToolButton *bsiDicts = nullptr;
    QAction *bMultiDictionary = nullptr;
    QAction *acEVShow = nullptr;
    QAction *acVEShow = nullptr;
    QAction *acPaliViet = nullptr;
    QAction *acVietPali = nullptr;
    QAction *acEngPali = nullptr;
    QAction *acPaliEng = nullptr;
    QAction *acFrViet = nullptr;
    QAction *acVietFr = nullptr;
    QAction *acCopy = nullptr;
    QAction *acSelectAll = nullptr;
    QAction *acGotoWord = nullptr;
    QAction *acBack = nullptr;
    QAction *acForward = nullptr;
    QAction *acExportWords = nullptr;
    QToolButton *bHistory = nullptr;
    QLabel *lbLookedUp = nullptr;
    QMenu *ppContent = nullptr;
    QTimer TimerDelta;

    // The entry statement's current row, following the word list.
    const std::optional<DictionaryEntry> &qryContents() const { return m_entry; }

protected:
    void showEvent(QShowEvent *event) override;
    // A switch of the interface language while the window is open.
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class ListEventsSuspension;

    void createControls();
    QAction *makeDirectionCommand(const char *name, const QString &caption, int code);
    QToolButton *makeMenuButton(const char *name, const QString &caption, QMenu *menu);
    void FormCreate();

    QString DirectionCaption(int code, InterfaceLanguage language);
    void SwitchDirection(int code, const QString &text, const QString &caption);
    void RefreshWordList();
    int openOnHeadword(const QString &word);
    void listScrolled(int value);
    void RenderEntry();
    void RunSearch();
    void LookUp(const QString &aText);
    bool LookUpPaliForm(const QString &word);
    void LookUpInContext(const QString &aText, const WordPlace &place);
    void lookUpVietnamese(const QString &word, const WordPlace &place);
    void selectHeadword(const QString &text);
    void showComposedEntry(const QString &headword, const QString &entry);
    void showNothingFor(const QString &word);
    void keepOffWord(const QRect &word);
    void recordLookUp(const QString &word, const WordPlace &place);
    void showLookedUp();
    void showRecord(const LookupRecord &record);
    void goBack();
    void goForward();
    void fillHistoryMenu();
    void exportWordList();
    void updateHistoryCommands();

    void openContents(bool multiDict);
    void closeContents();
    void followList();
    int currentRow() const;
    void moveList(int row);

    void directionCommand(int code);
    void multiDictionaryClick(bool down);
    void searchBoxKey(SearchBoxKey key);
    void searchBoxEdited();
    void TimerDeltaTimer();
    void listRowChanged();
    void beforeNavigate(const QUrl &url, bool &cancel);
    void updateEntryCommands();

    Context &m_context;
    TfrmDictionaryDM &m_dm;
    RememberedSearchTexts m_searchTexts;
    TypingPause m_pause;
    QTimer m_idle;
    std::optional<DictionaryEntry> m_entry;
    // The entry shown was composed by the look-up, not the row's own.
    bool m_composedEntry = false;
    std::shared_ptr<LookupHistory> m_history;
    std::optional<LookedUp> m_lookedUp;
    bool m_contentsOpen = false;
    bool m_multiDictParam = false;
    bool m_listEventsSuspended = false;
    bool FIsStartPage = false;

};
