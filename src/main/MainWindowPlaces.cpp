// The main window's part in the reader's places: history, resume, go to,
// copy with reference and the window's own placement. The logic is in
// ReadingPlaces; this is the wiring to the window's widgets.
#include "MainWindow.h"

#include "OverflowBar.h"
#include "PanePlace.h"
#include "ReadingPage.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "webview/HtmlView.h"
#include "shared/Context.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>

namespace {

constexpr int GoToFieldWidth = 160;
constexpr int GoToPopupWidth = 440;
constexpr int DefaultTreeWidth = 320;
constexpr int ReadAheadStepMs = 30;

// The mouse's back and forward buttons, wherever they are pressed in one
// window; taken before the page sees them, so that it does not go through a
// history of its own.
class HistoryButtons : public QObject
{
public:
    // The window is the parent and so deletes this object. The filter sits on the application,
    // because the presses go to whichever child widget is under the mouse; events of other windows
    // are sorted out in eventFilter.
    HistoryButtons(QWidget &window, std::function<void(int steps)> go) : QObject(&window), m_window(window), m_go(std::move(go))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return false;
        const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
        // The application filter also sees the event on its way to the native QWindow, which is no
        // QWidget. That one is let through, so that a press is counted once, at the widget.
        const auto *widget = qobject_cast<QWidget *>(watched);
        if ((button != Qt::BackButton && button != Qt::ForwardButton) || !widget || widget->window() != &m_window)
            return false;
        // Only the press takes a step. Release and double click are swallowed too, so the page
        // does not get half of a click.
        if (type == QEvent::MouseButtonPress)
            m_go(button == Qt::BackButton ? -1 : 1);
        return true;
    }

private:
    QWidget &m_window;
    std::function<void(int)> m_go;
};

} // namespace

// Reads the rows of the open tree query, so the query has to be loaded first. Column positions are
// looked up once, before the loop, instead of by name in each row.
CanonIndex TfrmMain::readCanonIndex() const
{
    QList<CanonEntry> entries;
    const data::DataSet &tree = *qryTreeSutas;
    const auto column = [&tree](const char *name) { return tree.fieldIndex(QLatin1String(name)); };
    const int idVic = column("ID_VIC");
    const int treeId = column("TREE_ID");
    const int parentId = column("P_TREE_ID");
    const int number = column("NUMBER_VIC");
    const int vie = column("NAME_VIC_VIE");
    const int pal = column("NAME_VIC_PAL");
    const int eng = column("NAME_VIC_ENG");
    for (int row = 0; row < tree.rowCount(); ++row) {
        CanonEntry entry;
        const int id = tree.value(row, idVic).toInt();
        const int ownTreeId = tree.value(row, treeId).toInt();
        // A heading's row carries 1000 + its heading id.
        entry.heading = ownTreeId + 1000 == id;
        // Headings are numbered by tree id and units by ID_VIC. Tree id 12 with ID_VIC 1012
        // becomes heading 12, while tree id 12 with ID_VIC 57 becomes unit 57.
        entry.id = entry.heading ? ownTreeId : id;
        entry.parent = tree.value(row, parentId).toInt();
        entry.number = tree.value(row, number).toInt();
        entry.titleVie = tree.value(row, vie).toString();
        entry.titlePal = tree.value(row, pal).toString();
        entry.titleEng = tree.value(row, eng).toString();
        entries.append(entry);
    }
    return CanonIndex(entries);
}

// With several title columns visible the first one decides; with none visible the answer is false,
// as an empty optional equals no column.
bool TfrmMain::showsPaliTitles() const
{
    return firstVisibleTitleColumn() == CanonTree::TitleColumn::Pali;
}

std::optional<ReadingPlace> TfrmMain::ShownPlace() const
{
    return m_reading->shownPlace(m_place->current());
}

// Starting a running timer begins its interval again, so a quick run of changes is counted from
// the last of them.
void TfrmMain::schedulePlaceSave()
{
    m_saveTimer.start();
}

// May be called before the places exist, and then does nothing. The pane's position is handed over
// before the store is written; in the other order the latest scrolling would be missing from what
// is saved.
void TfrmMain::SavePlaces()
{
    if (!m_reading)
        return;
    // This call writes everything, so a save still pending is dropped.
    m_saveTimer.stop();
    if (m_place)
        m_reading->moved(m_place->current());
    m_reading->store().writeChanged();
    PlaceStore::WriteHistory(m_reading->history());
    PlaceStore::WriteWindow(currentPlacement());
}

// Uses the stored placement if there is one, else the first-start geometry; both go through
// GeometryOnScreen with the present screens, as a screen may have gone since the last session.
void TfrmMain::restorePlacement()
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QScreen *primary = QGuiApplication::primaryScreen();
    const std::optional<WindowPlacement> stored = PlaceStore::ReadWindow();
    QRect geometry;
    if (stored)
        geometry = GeometryOnScreen(stored->normalGeometry, screens, minimumSize());
    else
        geometry = GeometryOnScreen(FirstStartGeometry(primary ? primary->availableGeometry() : QRect(0, 0, 1008, 730)),
                                    screens, minimumSize());
    // The normal geometry is set before the window is maximized, so that there is a size to return
    // to when the reader restores it.
    setGeometry(geometry);
    // A stored width of 0 counts as none. In a window 1000 wide the tree then gets 320 and the
    // text 680; the max keeps the second size from going negative in a narrow window.
    const int tree = stored && stored->treeWidth > 0 ? stored->treeWidth : DefaultTreeWidth;
    m_splitter->setSizes({tree, std::max(0, geometry.width() - tree)});
    if (stored && stored->maximized)
        setWindowState(Qt::WindowMaximized);
}

WindowPlacement TfrmMain::currentPlacement() const
{
    WindowPlacement placement;
    // While maximized or minimized, geometry() is not the size to come back to, so the normal one
    // is kept.
    placement.normalGeometry = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    placement.maximized = isMaximized();
    // value(0) gives 0 for an empty list, which restorePlacement reads as no stored width.
    placement.treeWidth = m_splitter->sizes().value(0);
    return placement;
}

// The actions do not follow the history by themselves, so this has to run after each change to it.
void TfrmMain::updateHistoryCommands()
{
    acBack->setEnabled(m_reading->history().canGoBack());
    acForward->setEnabled(m_reading->history().canGoForward());
}

void TfrmMain::fillHistoryMenu(QMenu *menu, bool forward)
{
    menu->clear();
    const QList<ReadingPlace> places = forward ? m_reading->history().forwardList() : m_reading->history().backList();
    for (int index = 0; index < places.size(); ++index) {
        // The place in the list gives the distance: the third entry, index 2, is 3 steps forward
        // or -3 back. This relies on both lists starting with the nearest place.
        const int steps = forward ? index + 1 : -(index + 1);
        menu->addAction(m_reading->caption(places.at(index), showsPaliTitles(), m_context.gInterfaceLang), this,
                        [this, steps] { GoInHistory(steps); });
    }
}

// Does one portion per call and books the next as long as readAhead reports more, so the event
// loop runs in between. With the window as the timer's context, a booked call is dropped when the
// window goes.
void TfrmMain::readRulesAhead()
{
    if (m_reading->readAhead())
        QTimer::singleShot(ReadAheadStepMs, this, &TfrmMain::readRulesAhead);
}

void TfrmMain::installHistoryButtons()
{
    new HistoryButtons(*this, [this](int steps) { GoInHistory(steps); });
}

void TfrmMain::GoInHistory(int steps)
{
    // The pane's present place goes along with the step. When no request comes back the page stays
    // put, yet the commands are still refreshed and a save is booked.
    if (const std::optional<ReadingPlaces::Request> request = m_reading->historyStep(steps, m_place->current()))
        openUnit(*request);
    updateHistoryCommands();
    schedulePlaceSave();
}

// acGoTo must exist before this runs, since its tooltip is read here. The box has no parent yet;
// the caller places it in a layout or bar that takes it over.
QWidget *TfrmMain::createGoToField()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("pnGoTo"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    edGoTo = new QLineEdit(box);
    edGoTo->setObjectName(QStringLiteral("edGoTo"));
    edGoTo->setFixedWidth(GoToFieldWidth);
    edGoTo->setClearButtonEnabled(true);
    edGoTo->setPlaceholderText(QStringLiteral("Đi tới: điều, §, bài…"));
    edGoTo->setToolTip(acGoTo->toolTip());
    lbGoToStatus = new QLabel(box);
    lbGoToStatus->setObjectName(QStringLiteral("lbGoToStatus"));
    lbGoToStatus->setStyleSheet(QStringLiteral("color: #b00020;"));
    lbGoToStatus->hide();
    layout->addWidget(edGoTo);
    layout->addWidget(lbGoToStatus);

    m_goToModel = new QStandardItemModel(this);
    m_goToCompleter = new QCompleter(m_goToModel, this);
    m_goToCompleter->setObjectName(QStringLiteral("goToSuggestions"));
    // The finder ranks the suggestions; the completer only shows them.
    m_goToCompleter->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_goToCompleter->setMaxVisibleItems(GoToFinder::MaxSuggestions);
    // Attached with setWidget and not through the line edit's setCompleter, so the field neither
    // opens the list itself nor takes the chosen caption as its text; onGoToEdited decides when
    // the list shows.
    m_goToCompleter->setWidget(edGoTo);
    m_goToCompleter->popup()->setMinimumWidth(GoToPopupWidth);
    connect(m_goToCompleter, QOverload<const QModelIndex &>::of(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                // The row is an index into m_goToTargets, which onGoToEdited fills in step with
                // the model.
                if (index.row() >= 0 && index.row() < m_goToTargets.size())
                    OpenTarget(m_goToTargets.at(index.row()));
            });
    // textEdited comes only from the reader's typing, so clearing the field from code starts no
    // search.
    connect(edGoTo, &QLineEdit::textEdited, this, &TfrmMain::onGoToEdited);
    connect(edGoTo, &QLineEdit::returnPressed, this, [this] {
        // A suggestion picked in the list is opened by the list.
        const QAbstractItemView *popup = m_goToCompleter->popup();
        // With the list open but no row picked, Return goes on to GoTo and opens the first
        // suggestion.
        if (popup->isVisible() && popup->currentIndex().isValid())
            return;
        GoTo(edGoTo->text());
    });
    return box;
}

void TfrmMain::showGoToStatus(const QString &text)
{
    lbGoToStatus->setText(text);
    lbGoToStatus->setVisible(!text.isEmpty());
    // The label lies inside a bar item, and showing or hiding it changes that item's width, so the
    // bar has to be fitted again.
    m_contentBar->relayout();
}

QList<GoToTarget> TfrmMain::GoToSuggestions(const QString &reference)
{
    return m_reading->suggestions(reference, m_context.gInterfaceLang);
}

void TfrmMain::onGoToEdited(const QString &text)
{
    // Targets and model rows are replaced together, in the same order; if one changed without the
    // other, a picked row would open the wrong target. Blank text gives no targets and also no
    // message.
    m_goToTargets = text.trimmed().isEmpty() ? QList<GoToTarget>() : GoToSuggestions(text);
    m_goToModel->clear();
    for (const GoToTarget &target : std::as_const(m_goToTargets))
        m_goToModel->appendRow(new QStandardItem(target.caption));
    showGoToStatus(!text.trimmed().isEmpty() && m_goToTargets.isEmpty() ? GoToFinder::NothingFound(text, m_context.gInterfaceLang)
                                                                         : QString());
    if (m_goToTargets.isEmpty()) {
        m_goToCompleter->popup()->hide();
        return;
    }
    // Comes after the model is filled, since the popup shows the model's rows as they are.
    m_goToCompleter->complete();
}

bool TfrmMain::GoTo(const QString &reference)
{
    // Blank text is refused without touching the status beside the field.
    if (reference.trimmed().isEmpty())
        return false;
    const QList<GoToTarget> targets = GoToSuggestions(reference);
    if (targets.isEmpty()) {
        showGoToStatus(GoToFinder::NothingFound(reference, m_context.gInterfaceLang));
        return false;
    }
    OpenTarget(targets.first());
    return true;
}

void TfrmMain::OpenTarget(const GoToTarget &target)
{
    m_goToCompleter->popup()->hide();
    // The target may be a reference into m_goToTargets. Clearing the field does not emit
    // textEdited, so that list is not rebuilt and the reference still holds when openUnit needs
    // it. Anything that empties the list must come after that line.
    edGoTo->clear();
    showGoToStatus(QString());
    openUnit(ReadingPlaces::requestFor(target));
    // The reader goes on with the keys in the text.
    ebContent->setFocus(Qt::OtherFocusReason);
}

CitationSource TfrmMain::SourceOf(int firstParagraph, int lastParagraph)
{
    return m_reading->sourceOf(firstParagraph, lastParagraph, showsPaliTitles());
}

void TfrmMain::CopyWithReference(std::function<void(bool copied)> done)
{
    // The selection arrives by callback, possibly after this method has returned, so done is
    // captured by value. The title language and interface language are read when the answer comes.
    m_place->readSelection([this, done](const std::optional<PanePlace::Selection> &selection) {
        const bool copied = selection.has_value();
        if (selection) {
            const CitedPassage cited = Citation::Cite(selection->text, selection->html,
                                                      SourceOf(selection->first, selection->last), m_context.gInterfaceLang);
            auto *mime = new QMimeData;
            mime->setText(cited.text);
            mime->setHtml(cited.html);
            // The clipboard takes ownership of the mime data, so it is not deleted here. Without a
            // selection this is not reached, and the clipboard keeps what it had.
            QGuiApplication::clipboard()->setMimeData(mime);
        }
        if (done)
            done(copied);
    });
}
