#include "SearchSutas.h"

#include "ExcerptDelegate.h"
#include "SearchResultTable.h"
#include "SearchResultView.h"
#include "SearchSettings.h"
#include "SearchTexts.h"
#include "shared/Context.h"
#include "canon/VinayaDM.h"
#include "shared/ModelessWindows.h"
#include "settings/LanguageController.h"
#include "shared/Functions.h"
#include "shared/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TfrmSearchSutas::TfrmSearchSutas(const Context &context, SearchSutasHost host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_context(context), m_host(std::move(host)),
      m_scanner(*context.frmVinayaDM->trVinaya)
{
    setObjectName(WindowName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tìm kiếm bài kinh có từ ngữ..."));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(11);
    setFont(tahoma);
    resize(624, 262);
    setMinimumSize(300, 200);
    createControls();
    m_foldTimer.setInterval(0);
    connect(&m_foldTimer, &QTimer::timeout, this, &TfrmSearchSutas::foldUnitsWhileIdle);
    auto *languages = new LanguageController(this);
    languages->addText(gtvSutas, QStringLiteral("emptyText"), [this] { return gtvSutas->emptyText(); },
                       [this](const QString &text) { gtvSutas->setEmptyText(text); });
}

TfrmSearchSutas::~TfrmSearchSutas() = default;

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

    edSearchText = new QLineEdit(this);
    edSearchText->setObjectName(QStringLiteral("edSearchText"));
    edSearchText->setFixedWidth(300);
    edSearchText->setMaxLength(MaxSearchLength);
    edSearchText->addAction(acSearch, QLineEdit::TrailingPosition);
    edSearchText->addAction(acClear, QLineEdit::TrailingPosition);
    connect(edSearchText, &QLineEdit::returnPressed, this, &TfrmSearchSutas::edSearchTextKeyPress);
    connect(edSearchText, &QLineEdit::textChanged, this, &TfrmSearchSutas::edSearchTextPropertiesChange);

    cbIgnoreDiacritics = new QCheckBox(QStringLiteral("Bỏ dấu"), this);
    cbIgnoreDiacritics->setObjectName(QStringLiteral("cbIgnoreDiacritics"));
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

    mdSearchResult = new SearchResultTable(this);
    connect(mdSearchResult, &SearchResultTable::afterClose, lbResult, &QWidget::hide);
    connect(mdSearchResult, &SearchResultTable::afterClose, lbHit, &QWidget::hide);

    gtvSutas = new SearchResultView(this);
    gtvSutas->setObjectName(QStringLiteral("gtvSutas"));
    gtvSutas->setEmptyText(QStringLiteral("Không có bài kinh nào !"));
    gtvSutas->setModel(mdSearchResult);
    gtvSutas->setColumnHidden(SearchResultTable::ID_VIT, true);
    gtvSutas->setColumnHidden(SearchResultTable::ID_VIC, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, true);
    gtvSutas->setDesignedWidth(SearchResultTable::NAME_VIC_VIE, 150);
    gtvSutas->setDesignedWidth(SearchResultTable::NAME_VIC_PAL, 150);
    gtvSutas->setDesignedWidth(SearchResultTable::SAMPLE_TEXT, 300);
    gtvSutas->setDesignedWidth(SearchResultTable::HIT_COUNT, 50);
    gtvSutas->setItemDelegateForColumn(SearchResultTable::SAMPLE_TEXT, new ExcerptDelegate(gtvSutas));
    // The count reads between the title and the excerpt.
    QHeaderView *header = gtvSutas->horizontalHeader();
    header->moveSection(header->visualIndex(SearchResultTable::HIT_COUNT),
                        header->visualIndex(SearchResultTable::SAMPLE_TEXT));
    connect(gtvSutas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid())
                    dsSearchResultDataChange();
            });

    auto *top = new QHBoxLayout;
    top->addWidget(edSearchText);
    top->addWidget(cbIgnoreDiacritics);
    top->addWidget(btnPriorHit);
    top->addWidget(btnNextHit);
    top->addWidget(lbHit);
    top->addStretch();
    top->addWidget(pbSearch);
    top->addWidget(lbResult);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(gtvSutas, 1);
}

void TfrmSearchSutas::RegisterWith(ModelessWindows &windows, const Context &context, SearchSutasHost host)
{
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
    move(desk.x() + desk.width() - frameGeometry().width() - 25, desk.y() + 95);
    pbSearch->hide();
    lbResult->hide();
    edSearchText->setFocus();
    m_foldTimer.start();
}

void TfrmSearchSutas::foldUnitsWhileIdle()
{
    // Slices short enough that typing never waits on them.
    try {
        const ContentLanguage language = ContentLanguageOf(m_context.frmVinayaDM->vLanguageSutta);
        const bool done = m_scanner.FoldUnits(language, QDeadlineTimer(FoldSliceMs));
        // Once all are held, only another content language brings more to fold.
        m_foldTimer.setInterval(done ? LanguageCheckMs : 0);
    } catch (const std::exception &) {
        // The search itself reads what is missing, and reports what it must.
        m_foldTimer.stop();
    }
}

void TfrmSearchSutas::closeEvent(QCloseEvent *event)
{
    mdSearchResult->close();
    m_scanner.close();
    m_host.setFindText(QString(), false);
    event->accept();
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
    if (TrimBlanksAndControls(text).isEmpty())
        m_host.setFindText(QString(), false);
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

SearchOptions TfrmSearchSutas::searchOptions() const
{
    SearchOptions options;
    if (ignoresDiacritics())
        options.diacritics = TextFolding::Diacritics::Ignore;
    return options;
}

void TfrmSearchSutas::acSearchExecute()
{
    if (!TrimBlanksAndControls(edSearchText->text()).isEmpty()) {
        LoadSutas();
        return;
    }
    m_scanner.close();
    mdSearchResult->close();
}

void TfrmSearchSutas::acClearExecute()
{
    edSearchText->clear();
    mdSearchResult->close();
    m_scanner.close();
}

void TfrmSearchSutas::LoadSutas()
{
    WaitCursor cursor;
    m_foldTimer.stop();
    pbSearch->show();
    vIsLoadData = true;
    pbSearch->setRange(0, ProgressSteps);
    pbSearch->setValue(0);
    // A database failure mid-scan must leave the window usable.
    const auto endScan = qScopeGuard([this] {
        vIsLoadData = false;
        pbSearch->hide();
    });

    const QString searchText = TrimBlanksAndControls(edSearchText->text());
    m_host.setFindText(searchText, ignoresDiacritics());
    mdSearchResult->close();
    mdSearchResult->open();
    const ContentLanguage contentLang = ContentLanguageOf(m_context.frmVinayaDM->vLanguageSutta);
    m_unitsDone = 0;
    m_sinceProgressPaint.start();
    QVector<SutasHit> hits = m_scanner.LoadSutas(searchText, contentLang, searchOptions(),
                                                 [this](bool failed) { advanceProgress(failed); });
    pbSearch->setValue(m_unitsDone);
    const int count = static_cast<int>(hits.size());
    mdSearchResult->setRows(std::move(hits));
    if (count > 0)
        gtvSutas->setCurrentIndex(mdSearchResult->index(0, SearchResultTable::SAMPLE_TEXT));
    vIsLoadData = false;
    pbSearch->hide();
    lbResult->show();
    ShowTitleColumn(contentLang);
    ShowResultCount(count);
    // The list is on screen before the reading pane starts on the first unit.
    repaint();
    // The first result opens in the main window; without one the unit on
    // display still gets the text highlighted.
    dsSearchResultDataChange();
    m_foldTimer.start();
}

void TfrmSearchSutas::advanceProgress(bool unitFailed)
{
    if (unitFailed)
        WaitCursor::showArrow();
    m_unitsDone = qMin(m_unitsDone + 1, pbSearch->maximum());
    // A repaint costs more than examining many units, and the bar repaints
    // itself on every visible change of its value.
    if (m_sinceProgressPaint.elapsed() >= ProgressRepaintMs) {
        pbSearch->setValue(m_unitsDone);
        pbSearch->repaint();
        m_sinceProgressPaint.start();
    }
}

void TfrmSearchSutas::dsSearchResultDataChange()
{
    if (vIsLoadData)
        return;
    const QModelIndex current = gtvSutas->currentIndex();
    if (current.isValid())
        m_host.locateUnit(mdSearchResult->at(current.row()).idVic);
    m_host.highlight(edSearchText->text(), ignoresDiacritics());
    // The pane has scrolled to the first hit.
    m_hits.reset(m_host.hitCount(), 0);
    m_hitUnit = m_host.shownUnit();
    if (m_hits.count() > 0)
        m_host.showHit(0);
    ShowHitStatus();
}

void TfrmSearchSutas::StepHit(int direction)
{
    if (!mdSearchResult->isActive())
        return;
    // A unit opened since (from the tree as well) starts at its first hit, where it scrolled to.
    if (m_host.shownUnit() != m_hitUnit) {
        m_hits.reset(m_host.hitCount(), 0);
        m_hitUnit = m_host.shownUnit();
    }
    m_hits.step(direction);
    if (m_hits.current() >= 0)
        m_host.showHit(m_hits.current());
    ShowHitStatus();
}

void TfrmSearchSutas::ShowHitStatus()
{
    const QString position = QStringLiteral("%1 / %2").arg(m_hits.current() + 1).arg(m_hits.count());
    lbHit->setText(SearchTexts::Hit.in(m_context.gInterfaceLang).arg(position));
    lbHit->show();
}

void TfrmSearchSutas::ShowTitleColumn(ContentLanguage contentLang)
{
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_VIE, true);
    gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, true);
    if (contentLang == ContentLanguage::Pali)
        gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_PAL, false);
    else if (contentLang == ContentLanguage::Vietnamese || contentLang == ContentLanguage::PaliVietnamese)
        gtvSutas->setColumnHidden(SearchResultTable::NAME_VIC_VIE, false);
    gtvSutas->fitColumns();
}

void TfrmSearchSutas::ShowResultCount(int count)
{
    lbResult->setText(SearchTexts::ResultCount.in(m_context.gInterfaceLang).arg(count));
}
