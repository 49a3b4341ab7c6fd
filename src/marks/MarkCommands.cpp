/*
 * Carries out the commands that create a mark from the selected passage, open the marks browser
 * and renew the connection. A new mark goes from the reading pane's answers into an inserted row
 * of the shared dataset, which the editor then takes over. The browser is made by a factory that
 * has to be registered before the command that shows it is used.
 */
#include "MarkCommands.h"

#include "ClientsDM.h"
#include "FocusDocument.h"
#include "FocusEdit.h"
#include "FocusHighlight.h"
#include "MarksTexts.h"
#include "canon/VinayaDM.h"
#include "db/DataSet.h"
#include "fb/FbTransaction.h"
#include "webview/HtmlView.h"
#include "shared/Context.h"
#include "shared/ErrorReport.h"
#include "shared/Messages.h"
#include "shared/ModelessWindows.h"
#include "shared/UserFiles.h"

#include <memory>

namespace {

// Runs when the pane has answered. On success it returns with the dataset still in its insert
// state and the editor open; on failure the editor is destroyed unseen.
void OpenMarkEditor(const MarksHost &host, TfrmClientsDM &clients, fb::FbTransaction &canon,
                    const QString &focusFile, const QString &selection, int paragraph)
{
    auto editor = std::make_unique<TfrmFocusEdit>(clients, focusFile, host.window);
    try {
        const QString document = FocusDocument::Wrap(selection);
        FocusDocument::WriteFile(focusFile, document);
        editor->vFocusS = FocusDocument::AsWritten(document);
        clients.FillUnitListIfEmpty(canon);
        data::DataSet &marks = *clients.qryFocus;
        if (!marks.isActive())
            marks.open();
        // A mark the browser is editing is stored before the new one starts.
        clients.PostFocus();
        // Must precede the values below, which belong to the new row.
        marks.append();
        marks.setValue(QStringLiteral("NIK_SUT"), TfrmClientsDM::VinayaCollection);
        marks.setValue(QStringLiteral("NIC_SUT"), host.shownUnit());
        marks.setValue(QStringLiteral("LANG_FOC"), CodeOf(host.shownLayout()));
        // A paragraph of 12 is stored as 12, while 0 or less is stored as null.
        marks.setValue(QStringLiteral("PARA_FOC"), paragraph > 0 ? QVariant(paragraph) : QVariant());
    } catch (const std::exception &error) {
        // The failure may have come before the append, when there may be no new row to drop. A row
        // in edit state is not cancelled here.
        if (clients.qryFocus->state() == data::DataSetState::Insert)
            clients.qryFocus->cancel();
        ShowErrorReport(clients.FailureMessage(error), host.window);
        return;
    }
    // Nothing waits for it: the editor stores or drops the mark itself. It
    // keeps every other window of the program still meanwhile, the marks
    // browser on the same marks among them.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setWindowModality(Qt::ApplicationModal);
    // Ownership passes to Qt, which deletes the editor on closing; if the pointer kept it, the
    // window would vanish at the end of this function.
    editor.release()->show();
}

} // namespace

void acFocusHighlightExecute(const MarksHost &host, TfrmClientsDM &clients, fb::FbTransaction &canon,
                             const QString &programFolder)
{
    const QString focusFile = UserFiles::passageFile(programFolder, FocusDocument::FileName);
    // The editor opens once the pane has handed over its selection and where
    // it starts, and not at all when the main window went meanwhile. Both are
    // asked at once, and answers come in order.
    auto selection = std::make_shared<QString>();
    // The answer may come after this function has returned, so the text lives in a shared string
    // that both callbacks hold.
    host.readingPane->selection(true, host.window, [selection](const QString &text) { *selection = text; });
    // The host is copied into the callback, but the clients and the transaction are held by
    // reference and must outlive the answer.
    host.readingPane->highlighter().selectionParagraph(
        host.window, [host, &clients, &canon, focusFile, selection](int paragraph) {
            OpenMarkEditor(host, clients, canon, focusFile, *selection, paragraph);
        });
}

void RunMarkCommand(const MarksHost &host, const Context &context)
{
    TfrmClientsDM *clients = context.frmClientsDM;
    TfrmVinayaDM *canon = context.frmVinayaDM;
    // Without a usable store or canon transaction the command ends silently.
    if (!clients || !clients->vIsOKClients || !canon || !canon->trVinaya)
        return;
    acFocusHighlightExecute(host, *clients, *canon->trVinaya, context.gAppPath);
}

void RegisterFocusHighlight(ModelessWindows &windows, MarksHost host, const Context &context)
{
    // The context is captured by reference and must live as long as the factory. Its data module
    // is looked up at each call, so one set after registration is found too.
    windows.setFactory(ModelessWindows::FocusHighlight,
                       [host = std::move(host), &context](QWidget *owner) -> QWidget * {
                           TfrmClientsDM *clients = context.frmClientsDM;
                           if (!clients || !clients->vIsOKClients)
                               return nullptr;
                           return new TfrmFocusHighlight(host, *clients, owner);
                       });
}

void acOrganizationExecute(ModelessWindows &windows, const Context &context)
{
    // Tests the same condition as the factory, so the reader gets a message where the factory
    // would only return null.
    if (!context.frmClientsDM || !context.frmClientsDM->vIsOKClients) {
        ShowPlainMessage(MarksTexts::NotReady.in(context.gInterfaceLang));
        return;
    }
    windows.showOrRestore(ModelessWindows::FocusHighlight);
}

void ReconnectMarks(const Context &context, QWidget *window, std::optional<MarksPlace> place)
{
    TfrmClientsDM *clients = context.frmClientsDM;
    if (!clients)
        return;
    // A given place is moved into the call; without one, the overload with no argument is used.
    const bool connected = place ? clients->Reconnect(std::move(*place)) : clients->Reconnect();
    // A failed attempt that leaves no fault set is not reported.
    if (connected || !clients->vFault)
        return;
    ShowErrorReport(clients->vFault->message(context.gInterfaceLang), window);
}
