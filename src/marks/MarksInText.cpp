/*
 * Underlines the marks of the unit shown in the reading pane and leads from a click on one to that
 * mark in the browser. A redraw starts when the option is switched, when a page has finished
 * loading, or when the marks query reports a change, the last held back by a timer. refresh()
 * reads the unit's marks from the database and gives them to the pane's highlighter with the
 * mark's id as key; openMarkAt() gets that key back from the pane and shows the mark.
 */
#include "MarksInText.h"

#include "shared/Context.h"

#include "ClientsDM.h"
#include "FocusHighlight.h"
#include "MarkFields.h"
#include "db/DataSet.h"
#include "fb/FbQuery.h"
#include "shared/ModelessWindows.h"
#include "settings/SettingsStore.h"
#include "webview/HtmlView.h"

#include <QAction>

namespace {

const QString ShowMarksValue = QStringLiteral("ShowMarks");
// Each change starts the wait over: changes at 0, 100 and 250 ms lead to one redraw, at 550 ms.
constexpr int MarksSettleMs = 300;

// Only marks with NIK_SUT 6 are read. MarksOfUnit takes the columns by position, so their order
// must stay that of the fields of UnitMark.
const QString UnitMarksSql = QStringLiteral(
    "select F.ID_FOC, F.PRIORITY_FOC, F.NAME_FOC, F.TEXT_FOC from SUTTA_TEXT_FOCUS F "
    "where F.NIK_SUT = 6 and F.NIC_SUT = :NIC_SUT order by F.ID_FOC");

// Only a stored 1 means on; another value, or a read that throws, means off.
bool StoredChoice()
{
    try {
        return GetRegistryData(RegistryRoot::CurrentUser, OptionsKeyPath, ShowMarksValue).toInt() == 1;
    } catch (const std::exception &) {
        return false;
    }
}

void StoreChoice(bool shown)
{
    WriteOptionsIgnoringFailure({{ShowMarksValue, RegistryValue::fromInteger(shown ? 1 : 0)}});
}

} // namespace

MarksInText::MarksInText(MarksHost host, QAction &toggle, const Context &context, QObject *parent)
    : QObject(parent)
    , m_context(context)
    , m_host(std::move(host))
    , m_toggle(toggle)
{
    m_toggle.setCheckable(true);
    // Set before toggled is connected, so that taking over the stored choice neither writes it
    // back nor draws.
    m_toggle.setChecked(StoredChoice());
    connect(&m_toggle, &QAction::toggled, this, &MarksInText::setShown);
    connect(m_host.readingPane, &HtmlView::documentComplete, this, &MarksInText::refresh);
    connect(m_host.readingPane, &HtmlView::clicked, this,
            [this](Qt::MouseButton button, const QPoint &clientPos, bool ctrlHeld) {
                // The selection is checked so that a click which leaves text selected does not
                // open the browser.
                if (button == Qt::LeftButton && !ctrlHeld && m_drawn && !m_host.readingPane->hasSelection())
                    openMarkAt(clientPos);
            });
    m_marksChanged.setSingleShot(true);
    m_marksChanged.setInterval(MarksSettleMs);
    connect(&m_marksChanged, &QTimer::timeout, this, &MarksInText::refresh);
    // Without the clients module or its query the marks still follow the option and page loads,
    // but not changes made to them.
    if (const TfrmClientsDM *clients = m_context.frmClientsDM; clients && clients->qryFocus) {
        const auto marksChanged = [this] {
            if (m_toggle.isChecked())
                m_marksChanged.start();
        };
        connect(clients->qryFocus.get(), &data::DataSet::reset, this, marksChanged);
        connect(clients->qryFocus.get(), &data::DataSet::rowChanged, this, marksChanged);
        connect(clients->qryFocus.get(), &data::DataSet::stateChanged, this, marksChanged);
    }
}

void MarksInText::setShown(bool shown)
{
    StoreChoice(shown);
    refresh();
}

// Gives an empty list, without a query, when the marks database is not in use or the unit is not
// positive; a host left at its defaults reports unit 0. A failing query throws to the caller.
QList<MarksInText::UnitMark> MarksInText::MarksOfUnit(int idVic) const
{
    QList<UnitMark> marks;
    const TfrmClientsDM *clients = m_context.frmClientsDM;
    if (!clients || !clients->vIsOKClients || idVic <= 0)
        return marks;
    fb::FbQuery query(*clients->trClientNikaya, UnitMarksSql);
    query.setParam(QStringLiteral("NIC_SUT"), idVic);
    for (const fb::FbQuery::Row &row : query.fetchAll())
        marks.append({row.at(0).toInt(), row.at(1).toInt(), row.at(2).toString(), row.at(3).toByteArray()});
    return marks;
}

void MarksInText::refresh()
{
    TextHighlighter &pane = m_host.readingPane->highlighter();
    if (!m_toggle.isChecked()) {
        if (m_drawn)
            pane.clear(HighlightLayer::Marks);
        m_drawn = false;
        return;
    }
    // The marks are a courtesy of the page: a user database that fails here
    // leaves the text as it is.
    QList<HighlightItem> items;
    try {
        for (const UnitMark &mark : MarksOfUnit(m_host.shownUnit())) {
            HighlightStyle style;
            style.underline = MarkFields::PriorityColor(mark.priority).name();
            style.title = mark.title;
            // The way back from the page to the mark: id 42 is drawn under the key "42", which
            // openMarkAt turns into 42 again.
            style.key = QString::number(mark.id);
            items.append({QString::fromUtf8(mark.passage), style});
        }
    } catch (const std::exception &) {
        // Drops what was gathered before the failure, so that the page does not show an arbitrary
        // part of the marks.
        items.clear();
    }
    MatchOptions options;
    options.textIsHtml = true;
    options.limit = 1;
    pane.highlight(HighlightLayer::Marks, items, options);
    // True even when the unit has no marks: it records that the layer was handed over, and so has
    // to be cleared when the option goes off.
    m_drawn = true;
}

// Returns before the pane has answered. A key that is not a number, a browser window that cannot
// be had and a mark the browser does not show all end in false.
void MarksInText::openMarkAt(const QPoint &clientPos, std::function<void(bool opened)> opened)
{
    m_host.readingPane->highlighter().keyAt(
        HighlightLayer::Marks, clientPos, this, [this, opened = std::move(opened)](const QString &key) {
            bool isId = false;
            const int id = key.toInt(&isId);
            bool shown = false;
            if (isId) {
                if (auto *browser = qobject_cast<TfrmFocusHighlight *>(
                        m_host.windows->showOrRestore(ModelessWindows::FocusHighlight))) {
                    ModelessWindows::bringForward(browser);
                    shown = browser->ShowMark(id);
                }
            }
            if (opened)
                opened(shown);
        });
}
