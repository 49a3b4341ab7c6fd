/*
 * Shows the stored marks as a searchable list beside an editor for the current one, and can lead
 * the reading pane back to the marked place. The shared dataset qryFocus holds the current row:
 * list, navigator and search keys ask moveToMark to change it, and its currentChanged signal
 * brings the list and the passage into line through onMarkChanged. A pending edit is stored before
 * moveToMark leaves a row, and a failure to store keeps the row where it is. m_shownRow and
 * m_rowsReplaced decide whether the passage must be drawn again, and m_syncingList keeps list and
 * dataset from answering each other.
 */
#include "FocusHighlight.h"

#include "ClientsDM.h"
#include "FocusDocument.h"
#include "FocusStatements.h"
#include "InertPassage.h"
#include "MarkFields.h"
#include "MarkLayout.h"
#include "MarkReturn.h"
#include "MarkConflict.h"
#include "MarksFileCommands.h"
#include "shared/Messages.h"
#include "MarksTexts.h"
#include "shared/Context.h"
#include "db/DataSet.h"
#include "data/DataSetModels.h"
#include "data/FieldLink.h"
#include "shared/ModelessWindows.h"
#include "settings/LanguageController.h"
#include "settings/StyleComponent.h"
#include "shared/ErrorReport.h"
#include "shared/Functions.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor PassagePanelColor(242, 243, 244);

// The order must match the field list that FocusListModel passes to DataSetTableModel:
// PRIORITY_FOC is column 0, NAME_FOC 1, LANG_FOC 2 and NAME_SUT_VIE 3. Moving one without the
// other would put icons and captions on the wrong fields.
enum ListColumn { PriorityColumn, TitleColumn, LayoutColumn, UnitColumn };
// The authors' filter on a server.
enum Authors { OwnMarks, GroupMarks, BothAuthors };

// The list pane holds the priority, the title and the layout without a scroll bar.
constexpr int LayoutColumnWidth = 80;
// Comes to 361; the constructor gives the mark pane the remaining 944 - 361 = 583 pixels of the
// initial width.
constexpr int ListPaneWidth = 281 + LayoutColumnWidth;

// The list's face of the marks: the priority as its icon, the layout as its
// caption, the unit as its label.
class FocusListModel : public QIdentityProxyModel
{
public:
    FocusListModel(data::DataSource *marks, const InterfaceLanguage &language, QObject *parent)
        : QIdentityProxyModel(parent)
        , m_language(language)
        , m_rows(new data::DataSetTableModel(
              marks,
              {QStringLiteral("PRIORITY_FOC"), QStringLiteral("NAME_FOC"), QStringLiteral("LANG_FOC"),
               QStringLiteral("NAME_SUT_VIE")},
              this))
    {
        setSourceModel(m_rows);
    }

    data::DataSetTableModel *rows() const { return m_rows; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        // The number is fetched from the base model and turned into an icon for the decoration
        // role. The display role returns nothing, or the bare number would be drawn beside the
        // icon.
        if (index.column() == PriorityColumn) {
            if (role == Qt::DecorationRole)
                return MarkFields::PriorityIcon(QIdentityProxyModel::data(index, Qt::DisplayRole).toInt());
            if (role == Qt::DisplayRole)
                return {};
        }
        if (index.column() == LayoutColumn && role == Qt::DisplayRole) {
            // A null LANG_FOC, or a code for which OfCode gives no layout, ends as an empty cell.
            // The null test comes first because toInt would turn null into 0, which would then be
            // looked up as if it were a recorded code.
            const QVariant layout = QIdentityProxyModel::data(index, Qt::DisplayRole);
            const std::optional<ContentLanguage> made =
                layout.isNull() ? std::nullopt : MarkLayout::OfCode(layout.toInt());
            return made ? MarkLayout::Caption(*made, m_language) : QString();
        }
        // The label is made from several fields and not only from the one behind this column, so
        // the index is taken back through the proxy to a dataset row, and unitLabel reads the
        // fields there.
        if (index.column() == UnitColumn && role == Qt::DisplayRole)
            return unitLabel(m_rows->rowOf(mapToSource(index)));
        return QIdentityProxyModel::data(index, role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The remaining horizontal sections return an empty string, because the default header
        // data would number the columns.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            if (section == TitleColumn)
                return m_titleCaption;
            if (section == LayoutColumn)
                return m_layoutCaption;
            return QString();
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    void setCaptions(const QString &title, const QString &layout)
    {
        m_titleCaption = title;
        m_layoutCaption = layout;
        // The signal covers the range from title to layout, which works as a single range because
        // the two columns are neighbours in ListColumn.
        emit headerDataChanged(Qt::Horizontal, TitleColumn, LayoutColumn);
        // The layouts' captions follow the interface language too.
        if (rowCount() > 0)
            emit dataChanged(index(0, LayoutColumn), index(rowCount() - 1, LayoutColumn));
    }

private:
    QString unitLabel(int row) const
    {
        // A missing dataset or a row of -1 gives an empty label instead of a read outside the
        // rows.
        const data::DataSet *marks = m_rows->dataSet();
        if (!marks || row < 0)
            return {};
        const auto field = [&](const char *name) { return marks->value(row, marks->fieldIndex(name)); };
        return MarkFields::UnitLabel(m_language, field("NIK_SUT").toInt(), field("NAME_SUT_VIE").toString(),
                                     field("NAME_SUT_PAL").toString(), field("NAME_SUT_ENG").toString());
    }

    // Held by reference, so captions and labels follow a change of language at the next read
    // without the model being told. The language object must therefore outlive the model.
    const InterfaceLanguage &m_language;
    data::DataSetTableModel *m_rows;
    QString m_titleCaption = QStringLiteral("Tiêu đề");
    QString m_layoutCaption = QStringLiteral("Ngôn ngữ");
};

// A layout caption: set from the interface number, never by a language file.
QLabel *CaptionAbove(const char *name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    LanguageController::markLayoutCaption(label);
    return label;
}

QAction *ToolAction(const QString &caption, const QString &hint, const char *name, QObject *parent)
{
    auto *action = new QAction(caption, parent);
    action->setObjectName(QLatin1String(name));
    action->setToolTip(hint);
    return action;
}

} // namespace

// Draws the hint over the empty table after the normal painting. A view without a model counts as
// empty too. The painter works on the viewport, since that is the surface an item view paints on
// during this event, and the text keeps 8 pixels from the top and 4 from the other edges.
void FocusListView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (model() && model()->rowCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::PlaceholderText));
    painter.drawText(viewport()->rect().adjusted(4, 8, -4, -4), Qt::AlignHCenter | Qt::AlignTop, emptyText);
}

TfrmFocusHighlight::TfrmFocusHighlight(MarksHost host, TfrmClientsDM &clients, QWidget *owner)
    : QWidget(owner, Qt::Window)
    , m_host(std::move(host))
    , m_clients(clients)
{
    setObjectName(ModelessWindows::FocusHighlight);
    setWindowTitle(QStringLiteral("Những đoạn kinh quan trọng ..."));
    QFont designed(BaseFontFamily());
    designed.setPixelSize(13);
    setFont(designed);
    resize(944, 602);
    // Subtracting the window's own centre from the screen's gives the top left corner. Without a
    // screen the window stays where the system puts it.
    if (const QScreen *shown = screen())
        move(shown->availableGeometry().center() - rect().center());

    // Actions and file commands come before the toolbar, which takes the action pointers and
    // m_fileCommands->menu() as they are at that moment. updateRecordActions, called further down,
    // uses them all as well.
    createActions();
    createFileCommands();
    auto *toolbar = new QToolBar(this);
    toolbar->setObjectName(QStringLiteral("bbFocus"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->addAction(bIsViewSutta);
    toolbar->addSeparator();
    toolbar->addAction(acCopy);
    toolbar->addAction(acSelectAll);
    toolbar->addSeparator();
    toolbar->addAction(acPost);
    toolbar->addAction(acCancel);
    toolbar->addSeparator();
    toolbar->addAction(acDelete);
    toolbar->addSeparator();
    auto *marksFile = new QToolButton(toolbar);
    marksFile->setObjectName(QStringLiteral("btnMarksFile"));
    marksFile->setText(QStringLiteral("Xuất, nhập"));
    marksFile->setToolTip(QStringLiteral("Xuất, nhập, khôi phục ghi chép"));
    marksFile->setIcon(QIcon::fromTheme(QStringLiteral("document-save-as")));
    marksFile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    marksFile->setPopupMode(QToolButton::InstantPopup);
    marksFile->setMenu(m_fileCommands->menu());
    toolbar->addWidget(marksFile);
    toolbar->addSeparator();
    toolbar->addAction(acReconnect);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(createListPane());
    splitter->addWidget(createMarkPane());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ListPaneWidth, 944 - ListPaneWidth});

    sbFocus = new QStatusBar(this);
    sbFocus->setObjectName(QStringLiteral("sbFocus"));
    sbFocus->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
    layout->addWidget(sbFocus);

    data::DataSet *marks = m_clients.qryFocus.get();
    connect(marks, &data::DataSet::currentChanged, this, &TfrmFocusHighlight::onMarkChanged);
    // After a reset the same row number can stand for another mark, so comparing row numbers is
    // not enough. The flag makes the next onMarkChanged draw the passage even if the row is still,
    // say, 0.
    connect(marks, &data::DataSet::reset, this, [this] { m_rowsReplaced = true; });
    connect(marks, &data::DataSet::stateChanged, this, &TfrmFocusHighlight::updateRecordActions);
    connect(marks, &data::DataSet::reset, this, &TfrmFocusHighlight::updateRecordActions);
    connect(&m_clients, &TfrmClientsDM::availabilityChanged, this, &TfrmFocusHighlight::onAvailabilityChanged);
    // Must be set before updateRecordActions, because isMine compares the mark's author with it to
    // decide on Delete.
    m_me = m_clients.CurrentUser();
    updateRecordActions();

    auto *languages = new LanguageController(this);
    // The controller gets a reader and a writer for the text. The writer asks for a repaint, since
    // assigning the member alone would leave the old words on screen.
    languages->addText(gtvFocus, QStringLiteral("emptyText"), [this] { return gtvFocus->emptyText; },
                       [this](const QString &text) {
                           gtvFocus->emptyText = text;
                           gtvFocus->viewport()->update();
                       });
}

TfrmFocusHighlight::~TfrmFocusHighlight() = default;

void TfrmFocusHighlight::createActions()
{
    bIsViewSutta = ToolAction(QStringLiteral("Tìm đến bài kinh"), QStringLiteral("Tìm đến bài kinh"), "bIsViewSutta",
                              this);
    bIsViewSutta->setCheckable(true);
    bIsViewSutta->setIcon(QIcon::fromTheme(QStringLiteral("go-jump")));
    acCopy = ToolAction(QStringLiteral("Sao chép"), QStringLiteral("Sao chép"), "acCopy", this);
    acSelectAll = ToolAction(QStringLiteral("Chọn tất cả"), QStringLiteral("Chọn tất cả"), "acSelectAll", this);
    acPost = ToolAction(QStringLiteral("&Lưu"), QStringLiteral("Post"), "acPost", this);
    acCancel = ToolAction(QStringLiteral("&Không lưu"), QStringLiteral("Cancel"), "acCancel", this);
    acDelete = ToolAction(QStringLiteral("&Xóa"), QStringLiteral("Delete"), "acDelete", this);
    acReconnect = ToolAction(QStringLiteral("Kết nối lại"), QStringLiteral("Kết nối lại với nơi giữ ghi chép"),
                             "acReconnect", this);
    acReconnect->setIcon(QIcon::fromTheme(QStringLiteral("view-refresh")));
    acCopy->setIcon(QIcon::fromTheme(QStringLiteral("edit-copy")));
    acSelectAll->setIcon(QIcon::fromTheme(QStringLiteral("edit-select-all")));
    acPost->setIcon(QIcon::fromTheme(QStringLiteral("document-save")));
    acCancel->setIcon(QIcon::fromTheme(QStringLiteral("dialog-cancel")));
    acDelete->setIcon(QIcon::fromTheme(QStringLiteral("edit-delete")));
    // The record commands act on the marks wherever the keyboard focus is.
    for (QAction *action : {acPost, acCancel, acDelete})
        action->setShortcutContext(Qt::WindowShortcut);

    // triggered passes on the checked state of this checkable action, which arrives as the
    // argument down.
    connect(bIsViewSutta, &QAction::triggered, this, &TfrmFocusHighlight::bIsViewSuttaClick);
    connect(acCopy, &QAction::triggered, this, [this] { ebFocusText->copy(); });
    connect(acSelectAll, &QAction::triggered, this, [this] { ebFocusText->selectAll(); });
    connect(acPost, &QAction::triggered, this, &TfrmFocusHighlight::postMark);
    connect(acCancel, &QAction::triggered, this, &TfrmFocusHighlight::cancelMark);
    connect(acDelete, &QAction::triggered, this, &TfrmFocusHighlight::deleteMark);
    connect(acReconnect, &QAction::triggered, this, &TfrmFocusHighlight::reconnect);
    // Nothing is selected at the start; acCopyUpdate takes over with the first selectionChanged
    // from the passage view.
    acCopy->setEnabled(false);
}

void TfrmFocusHighlight::createFileCommands()
{
    // These callbacks are the file commands' access to the window: which marks are listed, storing
    // the pending edit, loading the list again and writing to the status bar. They capture this,
    // so they must not be called after the window has gone.
    MarksFileCommands::Browser browser;
    browser.window = this;
    browser.listedIds = [this] {
        const data::DataSet &marks = *m_clients.qryFocus;
        QSet<int> ids;
        const int column = marks.fieldIndex(QStringLiteral("ID_FOC"));
        // isActive stands in the loop condition, so a closed dataset gives an empty set and no row
        // is read from it.
        for (int row = 0; marks.isActive() && row < marks.rowCount(); ++row)
            ids.insert(marks.value(row, column).toInt());
        return ids;
    };
    // False means that PostFocus threw and the reader has already been told, so the caller need
    // not report it again.
    browser.storePending = [this] {
        try {
            m_clients.PostFocus();
            return true;
        } catch (const std::exception &error) {
            ShowErrorReport(m_clients.FailureMessage(error), this);
            return false;
        }
    };
    // The reload goes through LoadFocusHighLight, so the search text and the choice of authors
    // still apply to the list afterwards.
    browser.reload = [this] { LoadFocusHighLight(); };
    browser.status = [this](const QString &text) { sbFocus->showMessage(text); };
    m_fileCommands = new MarksFileCommands(std::move(browser), m_clients, this);
}

QWidget *TfrmFocusHighlight::createListPane()
{
    auto *pane = new QWidget(this);
    pane->setMinimumWidth(120);
    pane->resize(ListPaneWidth, pane->height());

    edSearch = new QLineEdit(pane);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->addAction(QIcon::fromTheme(QStringLiteral("edit-find")), QLineEdit::LeadingPosition);
    // The search parameter holds the text between two wildcards within the
    // title column's width.
    edSearch->setMaxLength(MarkFields::TitleLength - 2);
    // The window watches the field's key releases in eventFilter. It is these, and not changes of
    // the text, that start a search, so changing the text from code does not load the list.
    edSearch->installEventFilter(this);

    // On a server: the reader's own marks, the group's, or both.
    cbAuthors = new QComboBox(pane);
    cbAuthors->setObjectName(QStringLiteral("cbAuthors"));
    // The order must match the Authors enum, since LoadFocusHighLight compares the index of the
    // box with its values.
    cbAuthors->addItems({QStringLiteral("Của tôi"), QStringLiteral("Của nhóm"), QStringLiteral("Cả hai")});
    cbAuthors->setCurrentIndex(BothAuthors);
    cbAuthors->setVisible(m_clients.isOnServer());
    // Connected after the initial index is set, so building the pane loads nothing. A later choice
    // stores the pending edit first, because loading closes the dataset, and the list stays as it
    // is when storing fails.
    connect(cbAuthors, &QComboBox::currentIndexChanged, this, [this] {
        if (storePending())
            LoadFocusHighLight();
    });

    auto *model = new FocusListModel(m_clients.dsFocus, m_clients.context().gInterfaceLang, this);
    gtvFocus = new FocusListView(pane);
    gtvFocus->setObjectName(QStringLiteral("gtvFocus"));
    gtvFocus->setModel(model);
    gtvFocus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gtvFocus->setSelectionBehavior(QAbstractItemView::SelectRows);
    gtvFocus->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gtvFocus->setShowGrid(false);
    gtvFocus->setStyleSheet(QStringLiteral("QTableView::item { border-right: 1px solid palette(midlight); }"));
    gtvFocus->setWordWrap(false);
    gtvFocus->verticalHeader()->hide();
    gtvFocus->verticalHeader()->setMinimumSectionSize(22);
    gtvFocus->verticalHeader()->setDefaultSectionSize(22);
    gtvFocus->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    gtvFocus->horizontalHeader()->setSectionResizeMode(PriorityColumn, QHeaderView::Fixed);
    gtvFocus->setColumnWidth(PriorityColumn, 24);
    gtvFocus->setColumnWidth(TitleColumn, 200);
    gtvFocus->setColumnWidth(LayoutColumn, LayoutColumnWidth);
    gtvFocus->horizontalHeader()->setStretchLastSection(false);
    gtvFocus->setColumnHidden(UnitColumn, true);
    // This must follow setModel, which gives the view a new selection model; a connection made to
    // an earlier one would not see the reader's moves.
    connect(gtvFocus->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TfrmFocusHighlight::gtvFocusSelectionChanged);

    auto *navigator = new QToolBar(pane);
    navigator->setObjectName(QStringLiteral("navFocus"));
    navigator->setIconSize(QSize(16, 16));
    data::DataSet *marks = m_clients.qryFocus.get();
    // The inner lambda copies marks and target because it runs long after this function has
    // returned. The target row is worked out at each click from the dataset's state at that time.
    const auto addMove = [&](const QString &icon, const QString &hint, const char *name, auto target) {
        QAction *move = navigator->addAction(QIcon::fromTheme(icon), hint);
        move->setObjectName(QLatin1String(name));
        connect(move, &QAction::triggered, this, [this, marks, target] { moveToMark(target(*marks)); });
    };
    addMove(QStringLiteral("go-first"), QStringLiteral("Đầu"), "navFirst", [](const data::DataSet &) { return 0; });
    addMove(QStringLiteral("go-previous"), QStringLiteral("Trước"), "navPrior",
            [](const data::DataSet &m) { return qMax(0, m.currentRow() - 1); });
    // With 5 rows and the current row 4, the result is min(4, 5) = 4, the row already current, and
    // moveToMark does nothing. In an empty list the bound is -1, which moveToMark ignores as well.
    addMove(QStringLiteral("go-next"), QStringLiteral("Sau"), "navNext",
            [](const data::DataSet &m) { return qMin(m.rowCount() - 1, m.currentRow() + 1); });
    addMove(QStringLiteral("go-last"), QStringLiteral("Cuối"), "navLast",
            [](const data::DataSet &m) { return m.rowCount() - 1; });
    QAction *refresh = navigator->addAction(QIcon::fromTheme(QStringLiteral("view-refresh")), QStringLiteral("Làm mới"));
    refresh->setObjectName(QStringLiteral("navRefresh"));
    connect(refresh, &QAction::triggered, this, &TfrmFocusHighlight::reloadMarks);

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 4, 0, 4);
    layout->addWidget(cbAuthors);
    layout->addWidget(edSearch);
    layout->addWidget(gtvFocus, 1);
    layout->addWidget(navigator);
    return pane;
}

QWidget *TfrmFocusHighlight::createMarkPane()
{
    auto *pane = new QWidget(this);
    data::DataSource *source = m_clients.dsFocus;

    lbTitle = CaptionAbove("lbTitle", QStringLiteral("Tiêu đề"), pane);
    edTitleFocus = new QLineEdit(pane);
    edTitleFocus->setObjectName(QStringLiteral("edTitleFocus"));
    edTitleFocus->setMaxLength(MarkFields::TitleLength);
    lbPriority = CaptionAbove("lbPriority", QStringLiteral("Mức"), pane);
    edPriority = new QComboBox(pane);
    edPriority->setObjectName(QStringLiteral("edPriority"));
    edPriority->setFixedWidth(120);
    MarkFields::FillPriorityPicker(*edPriority, true);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(lbTitle);
    titleRow->addWidget(edTitleFocus, 1);
    titleRow->addWidget(lbPriority);
    titleRow->addWidget(edPriority);

    auto *passage = new QFrame(pane);
    passage->setObjectName(QStringLiteral("pnFocusText"));
    passage->setAutoFillBackground(true);
    QPalette panel = passage->palette();
    panel.setColor(QPalette::Window, PassagePanelColor);
    passage->setPalette(panel);
    ebFocusText = new HtmlView(m_clients.context().gInterfaceLang, passage);
    ebFocusText->setObjectName(QStringLiteral("ebFocusText"));
    InertPassage::MakeInert(*ebFocusText);
    // The copy command is switched on and off by the view's selection, so it needs no check of its
    // own when triggered.
    connect(ebFocusText, &QWebEngineView::selectionChanged, this, &TfrmFocusHighlight::acCopyUpdate);
    auto *passageLayout = new QVBoxLayout(passage);
    passageLayout->setContentsMargins(4, 4, 4, 4);
    passageLayout->addWidget(ebFocusText);

    edSuttaName = new QLabel(pane);
    edSuttaName->setObjectName(QStringLiteral("edSuttaName"));
    edSuttaName->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edSuttaName->setWordWrap(false);
    // The text comes from the data module and not from a field link. It is fetched again on each
    // dataChanged, so the label follows the current mark.
    connect(source, &data::DataSource::dataChanged, edSuttaName,
            [this] { edSuttaName->setText(m_clients.qryFocusNAME_SUT_VIEGetText()); });

    lbKeyWord = CaptionAbove("lbKeyWord", QStringLiteral("Từ khóa"), pane);
    edKeyWord = new QLineEdit(pane);
    edKeyWord->setObjectName(QStringLiteral("edKeyWord"));
    edKeyWord->setMaxLength(MarkFields::KeywordLength);
    lbDesc = CaptionAbove("lbDesc", QStringLiteral("Ghi chú"), pane);
    mmDesc = new QPlainTextEdit(pane);
    mmDesc->setObjectName(QStringLiteral("mmDesc"));
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QLabel *descLength =
        MarkFields::LimitLength(*mmDesc, MarkFields::DescriptionLength, m_clients.context().gInterfaceLang);

    cbShared = new QCheckBox(QStringLiteral("Chia sẻ với nhóm"), pane);
    cbShared->setObjectName(QStringLiteral("cbShared"));
    cbShared->setVisible(m_clients.isOnServer());
    lbAuthor = new QLabel(pane);
    lbAuthor->setObjectName(QStringLiteral("lbAuthor"));
    lbAuthor->setVisible(m_clients.isOnServer());
    auto *ownerRow = new QHBoxLayout;
    ownerRow->addWidget(cbShared);
    ownerRow->addStretch();
    ownerRow->addWidget(lbAuthor);

    // The links write straight into the current record. An edit made here is therefore pending in
    // the shared dataset until PostFocus stores it or cancelMark drops it.
    new data::FieldLink(source, QStringLiteral("NAME_FOC"), edTitleFocus);
    new data::FieldLink(source, QStringLiteral("PRIORITY_FOC"), edPriority);
    new data::FieldLink(source, QStringLiteral("KEYWORD_FOC"), edKeyWord);
    new data::FieldLink(source, QStringLiteral("DESC_FOC"), mmDesc);
    new data::FieldLink(source, QStringLiteral("VISIBILITY_FOC"), cbShared);
    // After the links, which enable their controls for any mark.
    connect(source, &data::DataSource::dataChanged, this, &TfrmFocusHighlight::showOwner);

    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 4, 4, 4);
    layout->addLayout(titleRow);
    layout->addWidget(passage, 1);
    layout->addWidget(edSuttaName);
    layout->addWidget(lbKeyWord);
    layout->addWidget(edKeyWord);
    layout->addWidget(lbDesc);
    layout->addWidget(mmDesc);
    layout->addWidget(descLength);
    layout->addLayout(ownerRow);
    return pane;
}

void TfrmFocusHighlight::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Later shows must not run FormShow again, which would load the list anew. The flag also tells
    // changeEvent that the captions have been set up once.
    if (m_shown)
        return;
    m_shown = true;
    FormShow();
}

void TfrmFocusHighlight::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A language change before the first show can be skipped, because FormShow applies the
    // captions in whatever language is then current. The repaint is for texts that the list builds
    // while painting.
    if (event->type() == QEvent::LanguageChange && m_shown) {
        applyCaptions();
        gtvFocus->viewport()->update();
    }
}

void TfrmFocusHighlight::FormShow()
{
    StyleComponents(this);
    LoadFocusHighLight();
    applyCaptions();
    // While this flag is set, ViewHighLight shows the passage but leaves the reading pane alone.
    // Clearing it after the load means the first mark of the list does not move the text the
    // reader has open.
    vIsInitFocus = false;
}

void TfrmFocusHighlight::applyCaptions()
{
    // The cast holds because createListPane gives the view a FocusListModel and no other model is
    // set here.
    auto *model = static_cast<FocusListModel *>(gtvFocus->model());
    const InterfaceLanguage language = m_clients.context().gInterfaceLang;
    lbTitle->setText(MarksTexts::Title.in(language));
    lbPriority->setText(MarksTexts::Priority.in(language));
    lbKeyWord->setText(MarksTexts::Keywords.in(language));
    lbDesc->setText(MarksTexts::Description.in(language));
    model->setCaptions(MarksTexts::Title.in(language), MarksTexts::Layout.in(language));
}

// Rebuilds the list from the search field and the authors' box. The dataset is closed, its
// statement is put together from the default one plus the filter lines in force, and it is opened
// again. The first load, the search keys, the authors' box and the file commands all come here.
void TfrmFocusHighlight::LoadFocusHighLight()
{
    data::DataSet &marks = *m_clients.qryFocus;
    const QString searchText = edSearch->text().trimmed();
    marks.close();
    QString sql = m_clients.vDefFocusSQL + FocusStatements::VinayaOnlyLine + QStringLiteral("\r\n");
    // The box is hidden without a server, so its index counts only on one. BothAuthors adds no
    // line; the other two values choose between the reader's own marks and the group's.
    if (m_clients.isOnServer() && cbAuthors->currentIndex() != BothAuthors)
        sql += (cbAuthors->currentIndex() == OwnMarks ? FocusStatements::MineOnlyLine : FocusStatements::GroupOnlyLine)
               + QStringLiteral("\r\n");
    // The parameter is set only together with the line that uses it. Typing " dhamma " gives
    // "%DHAMMA%", while blanks alone trim to nothing and leave the list unfiltered.
    if (!searchText.isEmpty()) {
        sql += FocusStatements::SearchLine + QStringLiteral("\r\n");
        marks.setParam(QStringLiteral("SEARCH_TEXT"), QLatin1Char('%') + searchText.toUpper() + QLatin1Char('%'));
    }
    marks.setSelectSql(sql);
    // Set before opening, because opening can already announce the first row. With the old values
    // a new row 0 could pass for the one on display and keep the old passage.
    m_shownRow = -1;
    m_rowsReplaced = true;
    try {
        marks.open();
    } catch (const std::exception &error) {
        reportReadFailure(error);
    }
    // Opening showed the first mark, or the empty passage of an empty list;
    // a list that did not open shows nothing.
    if (!marks.isActive())
        ViewHighLight();
}

// Draws the current mark's passage and, when asked for, leads the reading pane to its place. These
// are two stages: a failure in the first is reported, while one in the second is passed over.
void TfrmFocusHighlight::ViewHighLight()
{
    const data::DataSet &marks = *m_clients.qryFocus;
    // Noted before the read, so a passage that cannot be read counts as handled and is not tried
    // and reported again at each further signal for the same row.
    m_shownRow = marks.currentRow();
    m_rowsReplaced = false;
    QByteArray stored;
    try {
        // The passage is read from the database only now.
        stored = marks.value(QStringLiteral("TEXT_FOC")).toByteArray();
    } catch (const std::exception &error) {
        reportReadFailure(error);
        return;
    }
    ebFocusText->loadFromString(InertPassage::Document(stored));
    sbFocus->clearMessage();
    // From here on only the reading pane is concerned. It stays put during the first load, with
    // the view option off, without a pane, and when an empty list has no current row.
    if (vIsInitFocus || !vIsViewSutta || !m_host.readingPane || marks.currentRow() < 0)
        return;
    QString passage;
    int paragraph = 0;
    try {
        const int unit = marks.value(QStringLiteral("NIC_SUT")).toInt();
        passage = FocusDocument::Html(stored);
        const QVariant made = marks.value(QStringLiteral("LANG_FOC"));
        // A layout recorded with the mark is used as it is. When the field is null or the code
        // gives no layout, ForOlderMark settles on one from the passage, the layout now shown and
        // the unit's text, which it can fetch in other layouts through the callback.
        const std::optional<ContentLanguage> recorded =
            made.isNull() ? std::nullopt : MarkLayout::OfCode(made.toInt());
        const ContentLanguage layout =
            recorded ? *recorded
                     : MarkLayout::ForOlderMark(passage, m_host.shownLayout(),
                                                [&](ContentLanguage other) { return m_host.unitText(unit, other); });
        // The unit must be on display before MarkReturn::Show, which works on the reading pane and
        // would otherwise meet the text of another unit.
        m_host.showUnitInLayout(unit, layout);
        paragraph = marks.value(QStringLiteral("PARA_FOC")).toInt();
    } catch (const std::exception &) {
        // Leading back is a convenience; the mark itself is on display.
        return;
    }
    // The result comes through a callback, which puts it in the status bar. The bar was cleared
    // above, so a message about the previous mark does not remain if nothing is reported.
    MarkReturn::Show(*m_host.readingPane, passage, paragraph, this, [this](const LongestRun &found) {
        sbFocus->showMessage(MarkReturn::StatusText(found, m_clients.context().gInterfaceLang));
    });
}

// Makes the mark with this ID current. It returns false when the mark is not among the rows, even
// after a retry without the search text, or when a pending edit could not be stored and so holds
// the list in place.
bool TfrmFocusHighlight::ShowMark(int idFoc)
{
    const data::DataSet &marks = *m_clients.qryFocus;
    const auto rowOf = [&] {
        const int column = marks.fieldIndex(QStringLiteral("ID_FOC"));
        for (int row = 0; marks.isActive() && row < marks.rowCount(); ++row) {
            if (marks.value(row, column).toInt() == idFoc)
                return row;
        }
        return -1;
    };
    int row = rowOf();
    if (row < 0 && !edSearch->text().isEmpty()) {
        // Clearing the field from code releases no key and so starts no search; the load has to be
        // asked for. Row numbers change with it, which is why the row is looked up again.
        edSearch->clear();
        LoadFocusHighLight();
        row = rowOf();
    }
    return row >= 0 && moveToMark(row);
}

void TfrmFocusHighlight::reportReadFailure(const std::exception &error)
{
    // The message is shown first; the window closes only if the marks are unavailable as a whole,
    // not for one failed read. The zero timer puts the close off until control is back in the
    // event loop, since this can be called in the middle of a load or a show.
    ShowErrorReport(m_clients.FailureMessage(error), this);
    // Left open, an unreadable list would look as if the reader had no marks.
    if (!m_clients.vIsOKClients)
        QTimer::singleShot(0, this, &QWidget::close);
}

// Follows the dataset's current row. The list is brought into line in every case, but the passage
// is drawn only for a different row or replaced rows, which spares a read of the stored text when
// the signal comes for the mark already shown.
void TfrmFocusHighlight::onMarkChanged()
{
    syncListToMark();
    const data::DataSet &marks = *m_clients.qryFocus;
    // A row being inserted or edited is not another mark.
    if (marks.state() == data::DataSetState::Insert || marks.state() == data::DataSetState::Edit)
        return;
    if (marks.isActive() && (m_rowsReplaced || marks.currentRow() != m_shownRow))
        ViewHighLight();
}

void TfrmFocusHighlight::syncListToMark()
{
    auto *model = static_cast<FocusListModel *>(gtvFocus->model());
    const QModelIndex current = model->mapFromSource(model->rows()->currentIndex(TitleColumn));
    // Nothing to do when both sides agree, including when neither has a current row. Leaving early
    // also spares a selection of several rows, which ClearAndSelect would reduce to one.
    if (gtvFocus->currentIndex().row() == current.row() && current.isValid() == gtvFocus->currentIndex().isValid())
        return;
    // While the flag is set, gtvFocusSelectionChanged ignores the signal that setCurrentIndex
    // sends. Without it this correction would be taken for a move by the reader and lead back into
    // moveToMark.
    m_syncingList = true;
    gtvFocus->selectionModel()->setCurrentIndex(current, QItemSelectionModel::ClearAndSelect
                                                             | QItemSelectionModel::Rows);
    m_syncingList = false;
}

// Carries the reader's move in the list to the dataset, the opposite direction of syncListToMark.
// The view's index is mapped through the proxy to a dataset row, and nothing happens if that row
// is already current.
void TfrmFocusHighlight::gtvFocusSelectionChanged()
{
    if (m_syncingList)
        return;
    auto *model = static_cast<FocusListModel *>(gtvFocus->model());
    const int row = model->rows()->rowOf(model->mapToSource(gtvFocus->currentIndex()));
    if (row < 0 || row == m_clients.qryFocus->currentRow())
        return;
    // The view has moved already, but the edit could not be stored and the dataset stayed. The
    // list is set back so that it points to the mark being edited.
    if (!moveToMark(row))
        syncListToMark();
}

bool TfrmFocusHighlight::moveToMark(int row)
{
    data::DataSet &marks = *m_clients.qryFocus;
    // A closed dataset, a negative row or the row already current needs no move and counts as
    // success. This lets callers pass a computed row such as -1 for an empty list, and it stores
    // no edit when the reader stays on the mark.
    if (!marks.isActive() || row < 0 || row == marks.currentRow())
        return true;
    if (!storePending())
        return false;
    // The dataset's signal does the rest: onMarkChanged selects the row in the list and shows its
    // passage.
    marks.setCurrentRow(row);
    return true;
}

// Up and Down walk through the list while the keyboard focus stays in the search field, and stop
// at its ends. Enter is left out because the search has already run as the text was typed.
void TfrmFocusHighlight::edSearchKeyUp(int key)
{
    const data::DataSet &marks = *m_clients.qryFocus;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    case Qt::Key_Down:
        if (!marks.isLast())
            moveToMark(marks.currentRow() + 1);
        return;
    case Qt::Key_Up:
        if (!marks.isFirst())
            moveToMark(marks.currentRow() - 1);
        return;
    default:
        LoadFocusHighLight();
    }
}

bool TfrmFocusHighlight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edSearch && event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key held down sends repeated releases marked as auto-repeat. Skipping them means one
        // search when the key is finally let go, not one for each repeated character.
        if (!key->isAutoRepeat())
            edSearchKeyUp(key->key());
    }
    // The event is passed on and not consumed, so the search field still gets its own key
    // releases.
    return QWidget::eventFilter(watched, event);
}

void TfrmFocusHighlight::bIsViewSuttaClick(bool down)
{
    // Switching on shows the current mark again, so the reading pane goes to it at once and not
    // only at the next move. Switching off leaves the pane where it is.
    vIsViewSutta = down;
    if (down)
        ViewHighLight();
}

void TfrmFocusHighlight::acCopyUpdate()
{
    acCopy->setEnabled(!ebFocusText->selectedText().isEmpty());
}

// Sets each command from the dataset's state, the availability of the marks and the author. Cancel
// needs only a pending edit, so a change can be dropped even while nothing can be stored. Delete
// asks isMine last, after it is known that there is a current mark to read the author from.
void TfrmFocusHighlight::updateRecordActions()
{
    const data::DataSet &marks = *m_clients.qryFocus;
    const bool pending = marks.state() == data::DataSetState::Insert || marks.state() == data::DataSetState::Edit;
    const bool usable = m_clients.vIsOKClients;
    acPost->setEnabled(usable && pending);
    acCancel->setEnabled(pending);
    acDelete->setEnabled(usable && marks.isActive() && !marks.isEmpty() && isMine());
    acReconnect->setEnabled(!usable);
    m_fileCommands->menu()->setEnabled(usable);
}

// Callers do not test whether an edit is pending, so true means just that PostFocus did not throw.
// On false the reader has been told, and the caller must leave the current row alone.
bool TfrmFocusHighlight::storePending()
{
    try {
        m_clients.PostFocus();
        return true;
    } catch (const std::exception &error) {
        tellFailure(error);
        return false;
    }
}

// A conflict keeps both versions: the reader chooses to store theirs as a
// new mark now, or later; any other failure is told as it is.
void TfrmFocusHighlight::tellFailure(const std::exception &error)
{
    const InterfaceLanguage language = m_clients.context().gInterfaceLang;
    // The pointer form of the cast gives null for any other kind of error and does not throw, so
    // ordinary failures take the short way out.
    if (!dynamic_cast<const MarkConflict *>(&error)) {
        ShowErrorReport(m_clients.FailureMessage(error), this);
        return;
    }
    // Made on the heap and deleted on closing, since the box outlives this call. Its text is built
    // now because the exception object is gone once the handler that called here ends.
    auto *box = new QMessageBox(QMessageBox::Warning, ApplicationTitle(), m_clients.FailureMessage(error),
                                QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("msgMarkConflict"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    QPushButton *asNew = box->addButton(MarksTexts::SaveAsNewMark.in(language), QMessageBox::AcceptRole);
    box->addButton(MarksTexts::Later.in(language), QMessageBox::RejectRole);
    // Only the button for a new mark acts. A failure while storing it comes back to this method,
    // which opens another box if it is again a conflict.
    connect(box, &QMessageBox::buttonClicked, this, [this, asNew](QAbstractButton *button) {
        if (button != asNew)
            return;
        try {
            m_clients.StoreEditAsNewMark();
        } catch (const std::exception &failure) {
            tellFailure(failure);
        }
    });
    // open() returns at once, so storePending gives false before the reader has chosen, and the
    // move that caused the attempt is given up.
    box->open();
}

// Without a server each mark counts as the reader's own, and so does one with no author recorded.
// Otherwise the name must equal m_me exactly, including upper and lower case.
bool TfrmFocusHighlight::isMine() const
{
    const QString author = m_clients.qryFocus->value(QStringLiteral("AUTHOR_FOC")).toString();
    return !m_clients.isOnServer() || author.isEmpty() || author == m_me;
}

// On a server, whose the mark is; only the author changes it.
void TfrmFocusHighlight::showOwner()
{
    if (!m_clients.isOnServer())
        return;
    const InterfaceLanguage language = m_clients.context().gInterfaceLang;
    const bool mine = isMine();
    const QString author = m_clients.qryFocus->value(QStringLiteral("AUTHOR_FOC")).toString();
    lbAuthor->setText(mine ? MarksTexts::Mine.in(language) : MarksTexts::ByAuthor.in(language).arg(author));
    // The text fields are made read-only and not disabled, so the text of another author's mark
    // can still be selected and copied. The priority box and the check box have no such state and
    // are disabled.
    for (QLineEdit *edit : {edTitleFocus, edKeyWord})
        edit->setReadOnly(!mine);
    mmDesc->setReadOnly(!mine);
    edPriority->setEnabled(mine);
    cbShared->setEnabled(mine);
    // Whether Delete is allowed depends on the author, who can differ from row to row without any
    // change in the dataset's state.
    updateRecordActions();
}

void TfrmFocusHighlight::onAvailabilityChanged()
{
    const InterfaceLanguage language = m_clients.context().gInterfaceLang;
    if (m_clients.vIsOKClients) {
        // The user is read again, as the new connection may not be under the same name. Marking
        // the rows as replaced makes onMarkChanged draw the passage again, unless an edit is in
        // progress.
        m_me = m_clients.CurrentUser();
        sbFocus->clearMessage();
        m_rowsReplaced = true;
        onMarkChanged();
    } else if (m_clients.vFault) {
        sbFocus->showMessage(m_clients.vFault->reason(language));
    }
    // The disabled commands say why; their own hints come back with the marks.
    for (QAction *action : {acPost, acDelete}) {
        if (!m_clients.vIsOKClients && m_clients.vFault) {
            // The signal can come twice during one outage. The first time the action's own hint is
            // stored; the second time its tooltip is already the fault's reason, but value() finds
            // the stored hint and keeps it.
            m_hints.insert(action, m_hints.value(action, action->toolTip()));
            action->setToolTip(m_clients.vFault->reason(language));
        } else if (m_hints.contains(action)) {
            // take() removes the entry as well, so the next outage stores the hint afresh.
            action->setToolTip(m_hints.take(action));
        }
    }
    updateRecordActions();
}

void TfrmFocusHighlight::reconnect()
{
    if (!m_clients.Reconnect() && m_clients.vFault)
        ShowErrorReport(m_clients.vFault->message(m_clients.context().gInterfaceLang), this);
}

// Stores the pending edit and runs the present statement again, so unlike LoadFocusHighLight it
// does not look at the search field. The place is kept by row number: from row 3 it returns to row
// 3. If storing throws, the list is not opened again and the edit is not lost to the refresh.
void TfrmFocusHighlight::reloadMarks()
{
    data::DataSet &marks = *m_clients.qryFocus;
    try {
        m_clients.PostFocus();
        const int row = marks.currentRow();
        marks.reopen();
        marks.setCurrentRow(row);
    } catch (const std::exception &error) {
        tellFailure(error);
    }
}

void TfrmFocusHighlight::postMark()
{
    storePending();
}

void TfrmFocusHighlight::cancelMark()
{
    m_clients.qryFocus->cancel();
}

void TfrmFocusHighlight::deleteMark()
{
    const data::DataSet &marks = *m_clients.qryFocus;
    if (!marks.isActive() || marks.currentRow() < 0)
        return;
    // The mark asked about is the one deleted, or none when the list moved meanwhile.
    const QVariant asked = marks.value(QStringLiteral("ID_FOC"));
    // The answer comes through a callback, so the ID is copied now. By the time it runs, another
    // row may be current or the list closed.
    AskDeleteSelected(this, [this, asked] { deleteAskedMark(asked); });
}

void TfrmFocusHighlight::deleteAskedMark(const QVariant &idFoc)
{
    const data::DataSet &marks = *m_clients.qryFocus;
    // Compares the ID and not the row, since after a reload the same row number may hold another
    // mark.
    if (!marks.isActive() || marks.currentRow() < 0 || marks.value(QStringLiteral("ID_FOC")) != idFoc)
        return;
    try {
        // Asked already.
        m_clients.DeleteFocus([] {});
    } catch (const std::exception &error) {
        tellFailure(error);
    }
}

// The dataset belongs to m_clients and not to the window, so it would stay open after the window
// has gone if it were not closed here.
void TfrmFocusHighlight::closeEvent(QCloseEvent *event)
{
    // Changes not yet stored are dropped with the list.
    m_clients.qryFocus->close();
    event->accept();
}
