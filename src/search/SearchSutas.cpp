/*
 * Builds the search window and drives a search from the text box to the highlighted unit in the
 * main window. LoadSutas turns the box and the options into a SearchRequest and hands it to the
 * SearchRunner; showResults then fills the flat table, the groups over it and the current rows, in
 * that order. Meanwhile vIsLoadData holds back dsSearchResultDataChange, which opens the current
 * unit and highlights its hits through the host's callbacks. Pali equivalents are looked up when
 * typing pauses; ticked ones replace the typed text in the query. closeResults is the common way
 * out for a cleared, faulty or failed search.
 */
#include "SearchSutas.h"

#include "ExcerptDelegate.h"
#include "SearchResultGroups.h"
#include "SearchResultTable.h"
#include "SearchResultView.h"
#include "SearchSettings.h"
#include "SearchTexts.h"
#include "canon/VinayaDM.h"
#include "settings/LanguageController.h"
#include "shared/DatabaseFault.h"
#include "shared/Functions.h"
#include "shared/Context.h"
#include "shared/ModelessWindows.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The scope box names the tree's choice as it is when the reader opens it.
class ScopeBox : public QComboBox
{
public:
    using QComboBox::QComboBox;
    // Runs before the list opens, so a caption it changes is already right there; it may be left
    // unset.
    std::function<void()> aboutToShowPopup;

    void showPopup() override
    {
        if (aboutToShowPopup)
            aboutToShowPopup();
        QComboBox::showPopup();
    }
};

SearchResultGroups::Titles titlesOf(ContentLanguage language)
{
    switch (language) {
    case ContentLanguage::Pali:
        return SearchResultGroups::Titles::Pali;
    case ContentLanguage::English:
        return SearchResultGroups::Titles::English;
    // The combined Pali and Vietnamese text also takes Vietnamese titles, as in ShowTitleColumn.
    default:
        return SearchResultGroups::Titles::Vietnamese;
    }
}

// A text written in Vietnamese letters: a tone mark, a hat, a breve or a horn
// on a vowel, or đ; and none of the marks only Pali has (ā ṃ ṅ ñ ṭ ḍ ṇ ḷ).
bool looksVietnamese(const QString &text)
{
    bool vietnamese = false;
    QChar base;
    // Decomposed, a letter is followed by its marks: "ế" becomes e, circumflex, acute, and both
    // marks are judged against the e. đ does not decompose, so it is looked for as a letter.
    for (const QChar c : text.toLower().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) {
            base = c;
            vietnamese = vietnamese || c == u'đ';
            continue;
        }
        // False as well for a mark that opens the text, where there is no base letter yet.
        const bool onVowel = QStringLiteral("aeiouy").contains(base);
        switch (c.unicode()) {
        // Grave, acute, tilde, hook above and dot below, then circumflex, breve and horn. On a
        // consonant they rule Vietnamese out: ñ is n with a tilde, ṭ is t with a dot below.
        case 0x0300: case 0x0301: case 0x0303: case 0x0309: case 0x0323:
        case 0x0302: case 0x0306: case 0x031B:
            if (!onVowel)
                return false;
            vietnamese = true;
            break;
        default:
            // Any other mark settles it at once, such as the macron of ā in "pācittiya".
            return false;
        }
    }
    // Text without any mark stays false, so plain "sati" does not count as Vietnamese.
    return vietnamese;
}

std::shared_ptr<FoldedCanon> canonOf(const Context &context, const SearchSutasHost &host)
{
    // A canon given by the host is shared, along with whatever has been folded in it; otherwise
    // the window makes its own from the database.
    if (host.canon)
        return host.canon;
    return std::make_shared<FoldedCanon>(CanonSource::Of(*context.frmVinayaDM->dbVinaya));
}

} // namespace

TfrmSearchSutas::TfrmSearchSutas(const Context &context, SearchSutasHost host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_host(std::move(host))
{
    setObjectName(WindowName);
    // Closing destroys the window and with it the runner, its child, which then waits for its
    // threads.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tìm kiếm bài kinh có từ ngữ..."));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(624, 340);
    setMinimumSize(300, 200);
    m_runner = new SearchRunner(canonOf(m_context, m_host), this);
    connect(m_runner, &SearchRunner::finished, this, &TfrmSearchSutas::showResults);
    connect(m_runner, &SearchRunner::failed, this,
            [this](int, std::exception_ptr error) { showFailure(std::move(error)); });
    connect(m_runner, &SearchRunner::progressed, this, [this](int, int done, int total) {
        // At least 1, because a QProgressBar with the range 0 to 0 shows a busy animation instead
        // of a position.
        pbSearch->setRange(0, std::max(total, 1));
        pbSearch->setValue(done);
    });
    connect(m_runner, &SearchRunner::excerptsMade, this, [this](const SearchRunner::Excerpts &excerpts) {
        // The rows are numbered within one search, so a batch of another search must not reach the
        // table.
        if (excerpts.search == m_search)
            mdSearchResult->setExcerpts(excerpts.from, excerpts.rows);
    });
    createControls();
    // The bar appears only if the search is still running when the delay is over; a quick search
    // shows none.
    m_progressDelay.setSingleShot(true);
    m_progressDelay.setInterval(ProgressDelayMs);
    connect(&m_progressDelay, &QTimer::timeout, this, [this] {
        if (m_runner->isRunning())
            pbSearch->show();
    });
    // Repeats while the window is open: the text language may be changed in the main window, and
    // the new one is then prepared before the next search needs it.
    m_languageCheck.setInterval(LanguageCheckMs);
    connect(&m_languageCheck, &QTimer::timeout, this,
            [this] { m_runner->canon()->prepare(shownLanguage()); });
    // Each change of the text restarts this timer, so the lookup waits for a pause in typing.
    m_paliLookup.setSingleShot(true);
    m_paliLookup.setInterval(PaliLookupDelayMs);
    connect(&m_paliLookup, &QTimer::timeout, this, &TfrmSearchSutas::lookUpPaliTerms);
    auto *languages = new LanguageController(this);
    // emptyText is not a Qt property, so the controller is given a getter and a setter for it.
    languages->addText(gtvSutas, QStringLiteral("emptyText"), [this] { return gtvSutas->emptyText(); },
                       [this](const QString &text) { gtvSutas->setEmptyText(text); });
}

TfrmSearchSutas::~TfrmSearchSutas()
{
    // For a window destroyed without a close event; after closeEvent there is nothing left to
    // write.
    keepHistory();
}

void TfrmSearchSutas::createControls()
{
    acSearch = new QAction(QIcon::fromTheme(QStringLiteral("system-search"),
                                            style()->standardIcon(QStyle::SP_FileDialogContentsView)),
                           QString(), this);
    acSearch->setObjectName(QStringLiteral("acSearch"));
    acClear = new QAction(QIcon::fromTheme(QStringLiteral("edit-clear"),
                                           style()->standardIcon(QStyle::SP_DialogResetButton)),
                          QString(), this);
    acClear->setObjectName(QStringLiteral("acClear"));
    // F3 and Shift+F3 also step through the hits while the reader is in the main window.
    acPriorHit = new QAction(QIcon::fromTheme(QStringLiteral("go-up"), style()->standardIcon(QStyle::SP_ArrowUp)),
                             QStringLiteral("Lần trước"), this);
    acPriorHit->setObjectName(QStringLiteral("acPriorHit"));
    acPriorHit->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    acPriorHit->setShortcutContext(Qt::ApplicationShortcut);
    acNextHit = new QAction(QIcon::fromTheme(QStringLiteral("go-down"), style()->standardIcon(QStyle::SP_ArrowDown)),
                            QStringLiteral("Lần sau"), this);
    acNextHit->setObjectName(QStringLiteral("acNextHit"));
    acNextHit->setShortcut(QKeySequence(Qt::Key_F3));
    acNextHit->setShortcutContext(Qt::ApplicationShortcut);
    addAction(acPriorHit);
    addAction(acNextHit);
    connect(acPriorHit, &QAction::triggered, this, [this] { StepHit(-1); });
    connect(acNextHit, &QAction::triggered, this, [this] { StepHit(1); });
    connect(acSearch, &QAction::triggered, this, &TfrmSearchSutas::acSearchExecute);
    connect(acClear, &QAction::triggered, this, &TfrmSearchSutas::acClearExecute);
    // Works wherever the focus is within the window, but not in the main window, unlike F3.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &TfrmSearchSutas::escapePressed);

    edSearchText = new QLineEdit(this);
    edSearchText->setObjectName(QStringLiteral("edSearchText"));
    edSearchText->setMinimumWidth(180);
    edSearchText->setMaxLength(MaxSearchLength);
    // Trailing actions stand right to left in the order added: search, then clear.
    edSearchText->addAction(acClear, QLineEdit::TrailingPosition);
    edSearchText->addAction(acSearch, QLineEdit::TrailingPosition);
    edSearchText->installEventFilter(this);
    connect(edSearchText, &QLineEdit::returnPressed, this, &TfrmSearchSutas::edSearchTextKeyPress);
    connect(edSearchText, &QLineEdit::textChanged, this, &TfrmSearchSutas::edSearchTextPropertiesChange);
    m_history = new QStringListModel(SearchSettings::ReadHistory(), this);
    cpHistory = new QCompleter(m_history, this);
    cpHistory->setObjectName(QStringLiteral("cpHistory"));
    // The popup lists the whole history, whatever is in the box.
    cpHistory->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    // Attached by setWidget and not as the line edit's own completer, so typing does not open the
    // popup; only eventFilter does.
    cpHistory->setWidget(edSearchText);
    // Picking an old search runs it at once.
    connect(cpHistory, qOverload<const QString &>(&QCompleter::activated), this, [this](const QString &text) {
        edSearchText->setText(text);
        acSearchExecute();
    });

    cbIgnoreDiacritics = new QCheckBox(QStringLiteral("Bỏ dấu"), this);
    cbIgnoreDiacritics->setObjectName(QStringLiteral("cbIgnoreDiacritics"));
    // Set before the signal is connected, so restoring the choice neither writes it back nor
    // starts a search. The option controls below keep the same order.
    cbIgnoreDiacritics->setChecked(SearchSettings::ReadIgnoreDiacritics());
    connect(cbIgnoreDiacritics, &QCheckBox::toggled, this, &TfrmSearchSutas::cbIgnoreDiacriticsToggled);

    pbSearch = new QProgressBar(this);
    pbSearch->setObjectName(QStringLiteral("pbSearch"));
    pbSearch->setFixedWidth(150);
    pbSearch->setTextVisible(false);
    pbSearch->hide();
    lbResult = new QLabel(this);
    lbResult->setObjectName(QStringLiteral("lbResult"));
    lbResult->hide();

    lbHit = new QLabel(this);
    lbHit->setObjectName(QStringLiteral("lbHit"));
    lbHit->hide();
    auto *btnPriorHit = new QToolButton(this);
    btnPriorHit->setObjectName(QStringLiteral("btnPriorHit"));
    btnPriorHit->setDefaultAction(acPriorHit);
    btnPriorHit->setAutoRaise(true);
    auto *btnNextHit = new QToolButton(this);
    btnNextHit->setObjectName(QStringLiteral("btnNextHit"));
    btnNextHit->setDefaultAction(acNextHit);
    btnNextHit->setAutoRaise(true);

    // The options come first, because createResultViews reads cbGrouped at its end. It also
    // connects lbResult and lbHit, which therefore exist by now.
    createOptionControls();
    createResultViews();

    auto *top = new QHBoxLayout;
    top->addWidget(edSearchText, 1);
    top->addWidget(cbIgnoreDiacritics);
    top->addWidget(btnPriorHit);
    top->addWidget(btnNextHit);
    top->addWidget(lbHit);
    auto *options = new QHBoxLayout;
    options->addWidget(cbScope);
    options->addWidget(cbNear);
    options->addWidget(seNearWords);
    options->addWidget(lbNearWords);
    options->addWidget(cbGrouped);
    options->addStretch();
    // The status line: the progress of a scan, then the counts of its results.
    auto *status = new QHBoxLayout;
    status->addWidget(pbSearch);
    status->addWidget(lbResult, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addLayout(options);
    layout->addWidget(pnPaliTerms);
    layout->addWidget(pgResults, 1);
    layout->addLayout(status);
}

void TfrmSearchSutas::createOptionControls()
{
    auto *scope = new ScopeBox(this);
    scope->aboutToShowPopup = [this] { refreshScopeCaption(); };
    cbScope = scope;
    cbScope->setObjectName(QStringLiteral("cbScope"));
    // The tree's part is named in code, when the window shows and the box opens.
    cbScope->addItems({QStringLiteral("Toàn bộ Tạng Luật"), QString(), QStringLiteral("Trong kết quả trước")});
    cbScope->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The stored number is the position in the list, so the order of the items above must stay as
    // it is.
    cbScope->setCurrentIndex(SearchSettings::ReadScope());
    connect(cbScope, &QComboBox::currentIndexChanged, this, [](int scope) { SearchSettings::WriteScope(scope); });

    cbNear = new QCheckBox(QStringLiteral("gần nhau trong"), this);
    cbNear->setObjectName(QStringLiteral("cbNear"));
    cbNear->setChecked(SearchSettings::ReadNear());
    seNearWords = new QSpinBox(this);
    seNearWords->setObjectName(QStringLiteral("seNearWords"));
    seNearWords->setRange(SearchQuery::MinNearWords, SearchQuery::MaxNearWords);
    seNearWords->setValue(SearchSettings::ReadNearWords());
    // The word distance counts only while the box is ticked; currentQuery passes 0 otherwise.
    seNearWords->setEnabled(cbNear->isChecked());
    lbNearWords = new QLabel(QStringLiteral("từ"), this);
    lbNearWords->setObjectName(QStringLiteral("lbNearWords"));
    connect(cbNear, &QCheckBox::toggled, this, [this](bool near) {
        seNearWords->setEnabled(near);
        SearchSettings::WriteNear(near);
    });
    connect(seNearWords, &QSpinBox::valueChanged, this, [](int words) { SearchSettings::WriteNearWords(words); });

    cbGrouped = new QCheckBox(QStringLiteral("Theo bộ, chương"), this);
    cbGrouped->setObjectName(QStringLiteral("cbGrouped"));
    cbGrouped->setChecked(SearchSettings::ReadGrouped());
    connect(cbGrouped, &QCheckBox::toggled, this, [this](bool grouped) {
        SearchSettings::WriteGrouped(grouped);
        showGrouped(grouped);
    });

    pnPaliTerms = new QWidget(this);
    pnPaliTerms->setObjectName(QStringLiteral("pnPaliTerms"));
    auto *terms = new QHBoxLayout(pnPaliTerms);
    terms->setContentsMargins(0, 0, 0, 0);
    lbPaliTerms = new QLabel(pnPaliTerms);
    lbPaliTerms->setObjectName(QStringLiteral("lbPaliTerms"));
    terms->addWidget(lbPaliTerms);
    // Stays the last item of the row; showPaliTerms inserts the check boxes just before it.
    terms->addStretch();
    pnPaliTerms->hide();
}

void TfrmSearchSutas::createResultViews()
{
    mdSearchResult = new SearchResultTable(this);
    // Closing the table takes the messages down too, so a text meant to stay is set after
    // closeResults.
    connect(mdSearchResult, &SearchResultTable::afterClose, lbResult, &QWidget::hide);
    connect(mdSearchResult, &SearchResultTable::afterClose, lbHit, &QWidget::hide);
    mdGroups = new SearchResultGroups(*mdSearchResult, this);
    // The table knows nothing of search numbers. The number is added here, and the runner ignores
    // the request if that search is no longer current.
    connect(mdSearchResult, &SearchResultTable::excerptsWanted, this,
            [this](qsizetype from, qsizetype to) { m_runner->makeExcerpts(m_search, from, to); });

    gtvSutas = new SearchResultView(this);
    gtvSutas->setObjectName(QStringLiteral("gtvSutas"));
    gtvSutas->setEmptyText(QStringLiteral("Không có bài kinh nào !"));
    gtvSutas->setModel(mdSearchResult);
    // Of the three title columns only the Vietnamese one shows until ShowTitleColumn picks by
    // language.
    gtvSutas->setColumnHidden(SearchResultTable::ID_VIT, true);
    gtvSutas->setColumnHidden(SearchResultTable::ID_VIC, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_ENG, true);
    // The same width for all three, since only one of them is shown at a time and takes the
    // others' place.
    for (const int title : {SearchResultTable::NAME_VIC_VIE, SearchResultTable::NAME_VIC_PAL,
                            SearchResultTable::NAME_VIC_ENG})
        gtvSutas->setDesignedWidth(title, 150);
    gtvSutas->setDesignedWidth(SearchResultTable::SAMPLE_TEXT, 300);
    gtvSutas->setDesignedWidth(SearchResultTable::HIT_COUNT, 50);
    gtvSutas->setItemDelegateForColumn(SearchResultTable::SAMPLE_TEXT, new ExcerptDelegate(gtvSutas));
    // The titles, then the count, then the excerpt.
    QHeaderView *header = gtvSutas->horizontalHeader();
    // Only the visual order changes, and the model's column numbers stay valid. ENG moves from
    // place 6 to 4, which pushes the excerpt to 5 and the count to 6; the count then moves to 5,
    // leaving the excerpt last.
    header->moveSection(header->visualIndex(SearchResultTable::NAME_VIC_ENG),
                        header->visualIndex(SearchResultTable::SAMPLE_TEXT));
    header->moveSection(header->visualIndex(SearchResultTable::HIT_COUNT),
                        header->visualIndex(SearchResultTable::SAMPLE_TEXT));
    // The selection model exists only once setModel has been called, so the connection must follow
    // it.
    connect(gtvSutas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Emptying the table leaves an invalid current index, and there is no unit to open
                // for it.
                if (current.isValid())
                    dsSearchResultDataChange();
            });

    tvGroups = new QTreeView(this);
    tvGroups->setObjectName(QStringLiteral("tvGroups"));
    tvGroups->setModel(mdGroups);
    // Lets the tree take one row's height for all rows instead of measuring each, which matters
    // with many results.
    tvGroups->setUniformRowHeights(true);
    tvGroups->setAllColumnsShowFocus(true);
    tvGroups->setItemDelegateForColumn(SearchResultGroups::SAMPLE_TEXT, new ExcerptDelegate(tvGroups));
    tvGroups->header()->setStretchLastSection(true);
    tvGroups->header()->resizeSection(SearchResultGroups::TITLE, 220);
    tvGroups->header()->resizeSection(SearchResultGroups::HIT_COUNT, 50);
    connect(tvGroups->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // A group's row carries -1 here, so moving onto a book or chapter opens nothing.
                // Validity is tested first because an empty value would read as 0, a real row.
                if (current.isValid() && current.data(SearchResultGroups::ResultRowRole).toInt() >= 0)
                    dsSearchResultDataChange();
            });
    // A group's caption takes the whole row.
    connect(mdGroups, &QAbstractItemModel::modelReset, this, [this] {
        // A model reset makes the view forget spans and open branches, so both are set again each
        // time. Connected after setModel, this runs after the view's own reset.
        for (int book = 0; book < mdGroups->rowCount(); ++book) {
            const QModelIndex bookIndex = mdGroups->index(book, 0);
            tvGroups->setFirstColumnSpanned(book, {}, true);
            for (int chapter = 0; chapter < mdGroups->rowCount(bookIndex); ++chapter) {
                // A book can hold units directly beside its chapters. Those must not span, or
                // their count and excerpt would be hidden.
                if (mdGroups->index(chapter, 0, bookIndex).data(SearchResultGroups::ResultRowRole).toInt() < 0)
                    tvGroups->setFirstColumnSpanned(chapter, bookIndex, true);
            }
            // Only the books are opened, so their chapters start closed.
            tvGroups->expand(bookIndex);
        }
    });

    pgResults = new QStackedWidget(this);
    pgResults->setObjectName(QStringLiteral("pgResults"));
    pgResults->addWidget(gtvSutas);
    pgResults->addWidget(tvGroups);
    showGrouped(cbGrouped->isChecked());
}

void TfrmSearchSutas::RegisterWith(ModelessWindows &windows, const Context &context, SearchSutasHost host)
{
    // The context is captured by reference and must outlive the factory; the host is copied into
    // it.
    windows.setFactory(WindowName, [&context, host = std::move(host)](QWidget *owner) -> QWidget * {
        return new TfrmSearchSutas(context, host, owner);
    });
}

TfrmSearchSutas *TfrmSearchSutas::ShowSearchWindow(ModelessWindows &windows, const Context &context,
                                                   SearchSutasHost host)
{
    RegisterWith(windows, context, std::move(host));
    return qobject_cast<TfrmSearchSutas *>(windows.showOrRestore(WindowName));
}

QList<QCheckBox *> TfrmSearchSutas::paliTermChips() const
{
    // The check boxes in the panel are themselves the list of terms, so there is no second list to
    // keep in step.
    return pnPaliTerms->findChildren<QCheckBox *>(QString(), Qt::FindDirectChildrenOnly);
}

void TfrmSearchSutas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restoring from the task bar is no new show.
    if (!event->spontaneous())
        FormShow();
}

void TfrmSearchSutas::FormShow()
{
    const QRect desk = screen()->geometry();
    // Near the top right corner of the screen: on one 1920 wide starting at 0, a frame of 640 is
    // placed at x = 1920 - 640 - 25 = 1255 and y = 95.
    move(desk.x() + desk.width() - frameGeometry().width() - 25, desk.y() + 95);
    pbSearch->hide();
    lbResult->hide();
    edSearchText->setFocus();
    refreshScopeCaption();
    // The units are folded on worker threads while the reader types.
    m_runner->canon()->prepare(shownLanguage());
    m_languageCheck.start();
}

void TfrmSearchSutas::closeEvent(QCloseEvent *event)
{
    keepHistory();
    // Stopped before the table closes, so results still on their way do not fill it again.
    m_runner->stop();
    mdSearchResult->close();
    // An empty highlight takes this search's text out of the host.
    m_host.setFindText(SearchHighlight());
    event->accept();
}

bool TfrmSearchSutas::eventFilter(QObject *watched, QEvent *event)
{
    // Down in the box opens the last searches.
    if (watched == edSearchText && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down && m_history->rowCount() > 0) {
        cpHistory->complete();
        // Swallowed so that the line edit does not act on the key as well; with an empty history
        // it gets the key as usual.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmSearchSutas::escapePressed()
{
    // The first Escape clears the text and the results, the next one closes the window.
    if (!edSearchText->text().isEmpty())
        acClearExecute();
    else
        close();
}

void TfrmSearchSutas::edSearchTextKeyPress()
{
    // A search started with Enter fails quietly.
    try {
        acSearchExecute();
    } catch (...) {
    }
}

void TfrmSearchSutas::edSearchTextPropertiesChange(const QString &text)
{
    // An emptied box drops the find text at once, without waiting for a search.
    if (TrimBlanksAndControls(text).isEmpty())
        m_host.setFindText(SearchHighlight());
    // Starting a running timer begins its delay anew.
    m_paliLookup.start();
}

void TfrmSearchSutas::cbIgnoreDiacriticsToggled(bool ignore)
{
    SearchSettings::WriteIgnoreDiacritics(ignore);
    // Results on show follow the choice at once.
    if (mdSearchResult->isActive() && !TrimBlanksAndControls(edSearchText->text()).isEmpty())
        LoadSutas();
}

bool TfrmSearchSutas::ignoresDiacritics() const
{
    return cbIgnoreDiacritics->isChecked();
}

void TfrmSearchSutas::acSearchExecute()
{
    // Searching for nothing but blanks closes the results, as clearing does.
    if (!TrimBlanksAndControls(edSearchText->text()).isEmpty()) {
        LoadSutas();
        return;
    }
    closeResults();
}

void TfrmSearchSutas::acClearExecute()
{
    // This also fires textChanged, which clears the host's find text and starts a lookup that will
    // take the Pali terms down.
    edSearchText->clear();
    closeResults();
}

void TfrmSearchSutas::closeResults()
{
    m_runner->stop();
    // A stopped search never reaches showResults, which would otherwise lower the flag; left up,
    // it would keep dsSearchResultDataChange from opening units.
    vIsLoadData = false;
    m_progressDelay.stop();
    pbSearch->hide();
    mdSearchResult->close();
    // After the table, so the groups are rebuilt over no rows. m_previousResults is kept, and the
    // scope of the previous results still works after clearing.
    mdGroups->clear();
}

SearchQuery TfrmSearchSutas::currentQuery() const
{
    // Ticked Pali terms replace the typed text entirely; the near option then plays no part.
    const QStringList pali = paliTerms(true);
    if (!pali.isEmpty())
        return SearchQuery::AnyOf(pali);
    return SearchQuery::Parse(TrimBlanksAndControls(edSearchText->text()),
                              cbNear->isChecked() ? seNearWords->value() : 0);
}

void TfrmSearchSutas::refreshScopeCaption()
{
    // The scope keeps the node named in the caption. A later choice in the tree counts only after
    // the box is opened again, so what is searched matches what is shown.
    m_scopeNode = m_host.chosenInTree();
    const QString title = m_scopeNode.kind == TreeChoice::Kind::None ? QString() : m_scopeNode.title;
    cbScope->setItemText(ScopeTree, SearchTexts::InTree.in(m_context.gInterfaceLang).arg(title));
}

SearchScope TfrmSearchSutas::currentScope()
{
    switch (cbScope->currentIndex()) {
    case ScopeTree:
        // With nothing chosen so far, the tree is asked once more; if there is still no choice,
        // the whole canon is searched.
        if (m_scopeNode.kind == TreeChoice::Kind::None)
            refreshScopeCaption();
        if (m_scopeNode.kind == TreeChoice::Kind::Heading)
            return SearchScope::OfHeading(m_scopeNode.id);
        if (m_scopeNode.kind == TreeChoice::Kind::Unit)
            return SearchScope::OfUnit(m_scopeNode.id);
        return SearchScope::Canon();
    // Each search that brings results replaces the list, so repeated searches narrow step by step:
    // from the canon to 40 units, then to the 12 of them that also match the next text.
    case ScopeResults:
        // Before any results there is nothing to narrow: the whole canon.
        return m_previousResults ? SearchScope::OfUnits(*m_previousResults) : SearchScope::Canon();
    default:
        return SearchScope::Canon();
    }
}

void TfrmSearchSutas::LoadSutas()
{
    // Enter may come before the lookup timer fires; the terms must belong to the text now in the
    // box before currentQuery reads them.
    if (m_paliLookedUp != paliLookupKey())
        lookUpPaliTerms();
    const SearchQuery query = currentQuery();
    if (query.problem != SearchQuery::Problem::None) {
        // Before showProblem, because closing hides lbResult.
        closeResults();
        showProblem(query.problem);
        return;
    }
    const QString searchText = TrimBlanksAndControls(edSearchText->text());
    remember(searchText);
    // Until the results are in, moving through the old rows opens no unit.
    vIsLoadData = true;
    pbSearch->setValue(0);
    m_progressDelay.start();
    // Kept for the whole search: the main window may change its language during the scan, and the
    // titles and counts must follow the one searched.
    m_searchLang = shownLanguage();
    const TextFolding::Diacritics diacritics
        = ignoresDiacritics() ? TextFolding::Diacritics::Ignore : TextFolding::Diacritics::Keep;
    // Enough excerpts for the rows a screen shows; the others follow.
    const int firstExcerpts = std::max(pgResults->height() / SearchResultView::RowHeight + 4, 16);
    SearchRequest request{query, m_searchLang, diacritics, currentScope(), std::nullopt};
    // Pali terms only offered are searched when the text as typed finds nothing.
    if (const QStringList offered = paliTerms(false); query.form != SearchQuery::Form::AnyOf && !offered.isEmpty())
        request.otherwise = SearchQuery::AnyOf(offered);
    // The runner's signals are queued, so none of them arrives before m_search holds the new
    // number.
    m_search = m_runner->start(std::move(request), firstExcerpts);
}

void TfrmSearchSutas::showResults(const SearchRunner::Results &results)
{
    m_progressDelay.stop();
    pbSearch->hide();
    const SearchOutcome &outcome = results.outcome;
    // The line under the box shows what was searched.
    if (results.searchedOtherwise) {
        for (QCheckBox *chip : paliTermChips())
            chip->setChecked(true);
    }
    m_highlight = highlightOf(results);
    m_host.setFindText(m_highlight);
    // The table is filled before the groups, whose lookup by result row is sized by the table's
    // row count.
    mdSearchResult->setRows(outcome.hits);
    mdGroups->setGroups(results.groups, titlesOf(m_searchLang), m_context.gInterfaceLang);
    m_previousResults = outcome.unitIds();
    const int count = int(outcome.hits.size());
    // The first result is made current in both views, so a switch between them finds it.
    // vIsLoadData is still set, which keeps these changes from opening the unit; the single call
    // at the end does that.
    if (count > 0) {
        gtvSutas->setCurrentIndex(mdSearchResult->index(0, SearchResultTable::SAMPLE_TEXT));
        tvGroups->setCurrentIndex(mdGroups->indexOfRow(0));
    }
    vIsLoadData = false;
    lbResult->show();
    ShowTitleColumn(m_searchLang);
    ShowResultCount(count, outcome.totalHits(), m_searchLang);
    // The list is on screen before the reading pane starts on the first unit.
    repaint();
    // The first result opens in the main window; without one the unit on
    // display still gets the text highlighted.
    dsSearchResultDataChange();
    emit resultsShown();
}

SearchHighlight TfrmSearchSutas::highlightOf(const SearchRunner::Results &results) const
{
    SearchHighlight highlight{TrimBlanksAndControls(edSearchText->text()), ignoresDiacritics(), {}};
    // A phrase can be found from its text alone. For other forms the words that matched differ
    // from unit to unit, so the highlight carries a function that works them out.
    if (results.matcher && results.folded && results.matcher->form() != SearchQuery::Form::Phrase) {
        // Captured as shared pointers, the folded text and the matcher live as long as the
        // highlight, even when another search has replaced them.
        highlight.hitTextsIn = [folded = results.folded, matcher = results.matcher](int idVic) {
            // A binary search, which relies on the units being in ascending order of idVic.
            const auto unit = std::lower_bound(folded->units.cbegin(), folded->units.cend(), idVic,
                                               [](const FoldedLanguage::Unit &u, int id) { return u.idVic < id; });
            // The search stops at the first id not below the one asked for: among 3, 7 and 9,
            // asking for 8 ends at 9, which is another unit and gives no texts.
            if (unit == folded->units.cend() || unit->idVic != idVic)
                return QStringList();
            return matcher->hitTexts(unit->text);
        };
    }
    return highlight;
}

void TfrmSearchSutas::showFailure(std::exception_ptr error)
{
    // Closes first, because that hides lbResult, which is to show the reason.
    closeResults();
    QString reason;
    try {
        // Rethrown to get at the exception behind the pointer. The runner passes on only what it
        // caught as std::exception, so the one handler is enough.
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        reason = m_context.frmVinayaDM->faultOf(e).reason(m_context.gInterfaceLang);
    }
    lbResult->setText(SearchTexts::Failed.in(m_context.gInterfaceLang).arg(reason));
    lbResult->show();
}

void TfrmSearchSutas::showProblem(SearchQuery::Problem problem)
{
    lbResult->setText(SearchTexts::ProblemText(m_context.gInterfaceLang, problem));
    lbResult->show();
}

void TfrmSearchSutas::remember(const QString &searched)
{
    const QStringList history = SearchSettings::WithSearch(m_history->stringList(), searched);
    // Repeating the latest search leaves the list as it was, so there is nothing to write later.
    if (history == m_history->stringList())
        return;
    m_history->setStringList(history);
    m_historyChanged = true;
}

void TfrmSearchSutas::keepHistory()
{
    // Written once, as the window goes: a write waits for the disk, and a search must not.
    if (m_historyChanged)
        SearchSettings::WriteHistory(m_history->stringList());
    // closeEvent and the destructor both come here; lowering the flag makes the second call do
    // nothing.
    m_historyChanged = false;
}

ContentLanguage TfrmSearchSutas::shownLanguage() const
{
    return ContentLanguageOf(m_context.frmVinayaDM->vLanguageSutta);
}

int TfrmSearchSutas::currentResultRow() const
{
    // In the tree the result row comes from the model, with -1 on a book or chapter; in the list
    // the view's row is the result row itself.
    if (pgResults->currentWidget() == tvGroups)
        return tvGroups->currentIndex().data(SearchResultGroups::ResultRowRole).toInt();
    const QModelIndex current = gtvSutas->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TfrmSearchSutas::showGrouped(bool grouped)
{
    // Read before the page changes, because currentResultRow asks whichever view is on show.
    const int row = currentResultRow();
    pgResults->setCurrentWidget(grouped ? static_cast<QWidget *>(tvGroups) : gtvSutas);
    // The same result stays current.
    if (row >= 0 && grouped)
        tvGroups->setCurrentIndex(mdGroups->indexOfRow(row));
    else if (row >= 0)
        gtvSutas->setCurrentIndex(mdSearchResult->index(row, SearchResultTable::SAMPLE_TEXT));
}

void TfrmSearchSutas::dsSearchResultDataChange()
{
    // The rows may be changing under a running search; showResults calls again when they are
    // settled.
    if (vIsLoadData)
        return;
    const int row = currentResultRow();
    // Without a current result no unit is opened, but the highlighting below still goes to the
    // unit on display.
    if (row >= 0 && row < mdSearchResult->rowCount())
        m_host.locateUnit(mdSearchResult->at(row).idVic);
    // Asked after locateUnit, so that it names the unit just opened.
    const int unit = m_host.shownUnit();
    // Plain text is highlighted as the box holds it, blanks included.
    m_host.highlight(SearchHighlight{edSearchText->text(), ignoresDiacritics(), m_highlight.hitTextsIn}, this,
                     [this, unit](int hits) {
                         // The pane has scrolled to the first hit.
                         m_hits.reset(hits, 0);
                         // Ties the count to its unit, so that StepHit can tell when another one
                         // has been opened.
                         m_hitUnit = unit;
                         if (m_hits.count() > 0)
                             m_host.showHit(0);
                         ShowHitStatus();
                     });
}

void TfrmSearchSutas::StepHit(int direction)
{
    // Without results on show, F3 and Shift+F3 do nothing.
    if (!mdSearchResult->isActive())
        return;
    // A unit opened since (from the tree as well) starts at its first hit, where it scrolled to.
    const int unit = m_host.shownUnit();
    if (unit == m_hitUnit) {
        StepHitBy(direction);
        return;
    }
    // The count arrives through a callback, so the step is taken inside it; the position restarts
    // at the first hit and moves on from there.
    m_host.hitCount(this, [this, unit, direction](int count) {
        m_hits.reset(count, 0);
        m_hitUnit = unit;
        StepHitBy(direction);
    });
}

void TfrmSearchSutas::StepHitBy(int direction)
{
    m_hits.step(direction);
    // With no current hit there is nothing to scroll to, but the status is still refreshed.
    if (m_hits.current() >= 0)
        m_host.showHit(m_hits.current());
    ShowHitStatus();
}

void TfrmSearchSutas::ShowHitStatus()
{
    // Hits are counted from 0 inside and shown from 1: the first of five reads "1 / 5", and a
    // current of -1 with no hits reads "0 / 0".
    const QString position = QStringLiteral("%1 / %2").arg(m_hits.current() + 1).arg(m_hits.count());
    lbHit->setText(SearchTexts::Hit.in(m_context.gInterfaceLang).arg(position));
    lbHit->show();
}

void TfrmSearchSutas::ShowTitleColumn(ContentLanguage language)
{
    // All three are hidden first, so that at most one title column is left showing, whichever was
    // there before.
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_VIE, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_ENG, true);
    if (language == ContentLanguage::Pali)
        gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, false);
    else if (language == ContentLanguage::Vietnamese || language == ContentLanguage::PaliVietnamese)
        gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_VIE, false);
    else if (language == ContentLanguage::English)
        gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_ENG, false);
    // The widths are shared among the visible columns, so they are fitted after the choice is
    // made.
    gtvSutas->fitColumns();
}

void TfrmSearchSutas::ShowResultCount(int units, qsizetype hits, ContentLanguage searched)
{
    lbResult->setText(SearchTexts::ResultLine(m_context.gInterfaceLang, units, hits, searched));
}

void TfrmSearchSutas::lookUpPaliTerms()
{
    // LoadSutas also calls this directly; stopping the timer spares a second lookup of the same
    // text.
    m_paliLookup.stop();
    m_paliLookedUp = paliLookupKey();
    const ContentLanguage language = shownLanguage();
    const QString typed = TrimBlanksAndControls(edSearchText->text());
    // Only the Pali texts hold the Pali for a Vietnamese term, which is plain text.
    const bool wanted = (language == ContentLanguage::Pali || language == ContentLanguage::PaliVietnamese)
                        && !typed.isEmpty() && SearchQuery::Parse(typed).form == SearchQuery::Form::Phrase;
    // An empty list removes the old terms and hides their panel.
    showPaliTerms(wanted ? m_host.paliEquivalents(typed) : QStringList());
}

QString TfrmSearchSutas::paliLookupKey() const
{
    // The language belongs to the key because the same text can have terms over one text and none
    // over another. For language 1 and "giới" the key is "1 giới".
    return QString::number(m_context.frmVinayaDM->vLanguageSutta) + QLatin1Char(' ') + edSearchText->text();
}

void TfrmSearchSutas::showPaliTerms(const QStringList &terms)
{
    // Deleted at once and not later, so that paliTermChips finds only the new ones from here on.
    qDeleteAll(paliTermChips());
    auto *layout = static_cast<QHBoxLayout *>(pnPaliTerms->layout());
    lbPaliTerms->setText(SearchTexts::PaliTerms.in(m_context.gInterfaceLang));
    // Ticked for a text in Vietnamese letters over the Pali text; only offered
    // for one that may be Pali itself (searched when the text finds nothing),
    // and beside the Vietnamese text, which holds the term as typed.
    const bool ticked = shownLanguage() == ContentLanguage::Pali && looksVietnamese(edSearchText->text());
    for (const QString &term : terms) {
        auto *chip = new QCheckBox(term, pnPaliTerms);
        chip->setChecked(ticked);
        // The last item is the stretch. With the label and the stretch the count is 2, so the
        // first box goes in at 1 and the next at 2, in the order of the terms.
        layout->insertWidget(layout->count() - 1, chip);
    }
    pnPaliTerms->setVisible(!terms.isEmpty());
}

QStringList TfrmSearchSutas::paliTerms(bool tickedOnly) const
{
    QStringList terms;
    // isHidden tells whether the panel itself was hidden, so the answer does not depend on the
    // window being on screen.
    if (pnPaliTerms->isHidden())
        return terms;
    for (const QCheckBox *chip : paliTermChips()) {
        // With tickedOnly false the unticked terms come along too; LoadSutas uses them for its
        // second try.
        if (chip->isChecked() || !tickedOnly)
            terms.append(chip->text());
    }
    return terms;
}
