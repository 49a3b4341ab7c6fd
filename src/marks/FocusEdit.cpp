/*
 * Runs the dialog that completes a new mark whose passage already lies in a temporary file. The
 * controls are tied to the shared marks dataset, so what the reader types goes to its current
 * record and not to members of the dialog. On the first show the passage and a default title are
 * taken from the file; OK reads the file once more and posts the record, while Cancel and the
 * close box cancel it. When the marks become unavailable, OK is disabled and Reconnect appears in
 * its row until they return.
 */
#include "FocusEdit.h"

#include "ClientsDM.h"
#include "FocusDocument.h"
#include "MarkFields.h"
#include "MarksTexts.h"
#include "shared/Context.h"
#include "db/DataSet.h"
#include "data/FieldLink.h"
#include "shared/ErrorReport.h"
#include "settings/LanguageController.h"
#include "settings/StyleComponent.h"
#include "shared/WindowPlacement.h"
#include "webview/HtmlView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor PreviewPanelColor(242, 243, 244);

// A layout caption: set from the interface number, never by a language file.
QLabel *Caption(const char *name, const QString &text, QWidget *parent, Qt::Alignment vertical = Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignRight | vertical);
    LanguageController::markLayoutCaption(label);
    return label;
}

QPushButton *CommandButton(QAction *action, QWidget *parent)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setFixedSize(90, 25);
    // Enter and Esc never close the editor.
    button->setAutoDefault(false);
    button->setDefault(false);
    // The click goes through the action, so the action's slot is the one place where the command
    // runs. The button does not follow the action's enabled state, which is why showAvailability
    // sets both.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

} // namespace

TfrmFocusEdit::TfrmFocusEdit(TfrmClientsDM &clients, QString focusFile, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                         | Qt::WindowCloseButtonHint)
    , m_clients(clients)
    , m_focusFile(std::move(focusFile))
{
    setObjectName(QStringLiteral("frmFocusEdit"));
    setWindowTitle(QStringLiteral("Đánh dấu đoạn kinh cần chú ý"));
    QFont designed(BaseFontFamily());
    designed.setPixelSize(13);
    setFont(designed);
    resize(734, 462);
    createControls();
    new LanguageController(this);
}

TfrmFocusEdit::~TfrmFocusEdit() = default;

void TfrmFocusEdit::createControls()
{
    auto *preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("pnContentFocus"));
    preview->setAutoFillBackground(true);
    QPalette panel = preview->palette();
    panel.setColor(QPalette::Window, PreviewPanelColor);
    preview->setPalette(panel);
    ebContentFocus = new HtmlView(m_clients.context().gInterfaceLang, preview);
    ebContentFocus->setObjectName(QStringLiteral("ebContentFocus"));
    // A direct connection runs the handler before the view's emit returns, so its decision is made
    // while the navigation is still waiting.
    connect(ebContentFocus, &HtmlView::beforeNavigate, ebContentFocus, &HtmlView::applySafeNavigation,
            Qt::DirectConnection);
    auto *previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(4, 4, 4, 4);
    previewLayout->addWidget(ebContentFocus);

    edNameFocus = new QLineEdit(this);
    edNameFocus->setObjectName(QStringLiteral("edNameFocus"));
    edNameFocus->setMaxLength(MarkFields::TitleLength);
    edPriority = new QComboBox(this);
    edPriority->setObjectName(QStringLiteral("edPriority"));
    edPriority->setFixedWidth(121);
    MarkFields::FillPriorityPicker(*edPriority, false);
    edKeyWord = new QLineEdit(this);
    edKeyWord->setObjectName(QStringLiteral("edKeyWord"));
    edKeyWord->setMaxLength(MarkFields::KeywordLength);
    mmDesc = new QPlainTextEdit(this);
    mmDesc->setObjectName(QStringLiteral("mmDesc"));
    mmDesc->setFixedHeight(131);
    mmDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QLabel *descLength =
        MarkFields::LimitLength(*mmDesc, MarkFields::DescriptionLength, m_clients.context().gInterfaceLang);

    // These links carry title, priority, keywords, description and, further down, visibility
    // between the controls and the dataset. The passage has no control of its own, so FormShow and
    // acOKExecute set TEXT_FOC by hand.
    new data::FieldLink(m_clients.dsFocus, QStringLiteral("NAME_FOC"), edNameFocus);
    new data::FieldLink(m_clients.dsFocus, QStringLiteral("PRIORITY_FOC"), edPriority);
    new data::FieldLink(m_clients.dsFocus, QStringLiteral("KEYWORD_FOC"), edKeyWord);
    new data::FieldLink(m_clients.dsFocus, QStringLiteral("DESC_FOC"), mmDesc);
    // On a server a mark is the reader's own unless shared with the group.
    cbShared = new QCheckBox(QStringLiteral("Chia sẻ với nhóm"), this);
    cbShared->setObjectName(QStringLiteral("cbShared"));
    cbShared->setVisible(m_clients.isOnServer());
    new data::FieldLink(m_clients.dsFocus, QStringLiteral("VISIBILITY_FOC"), cbShared);

    lbName = Caption("lbName", QStringLiteral("Tiêu đề"), this);
    lbPriority = Caption("lbPriority", QStringLiteral("Mức quan tâm"), this);
    lbKeyWord = Caption("lbKeyWord", QStringLiteral("Từ khóa"), this);
    lbDesc = Caption("lbDesc", QStringLiteral("Ghi chú"), this, Qt::AlignTop);

    auto *fields = new QGridLayout;
    fields->addWidget(lbName, 0, 0);
    fields->addWidget(edNameFocus, 0, 1);
    fields->addWidget(lbPriority, 0, 2);
    fields->addWidget(edPriority, 0, 3);
    fields->addWidget(lbKeyWord, 1, 0);
    fields->addWidget(edKeyWord, 1, 1, 1, 3);
    fields->addWidget(lbDesc, 2, 0);
    fields->addWidget(mmDesc, 2, 1, 1, 3);
    fields->addWidget(descLength, 3, 1, 1, 3);
    fields->addWidget(cbShared, 4, 1, 1, 3);
    fields->setColumnStretch(1, 1);

    acOK = new QAction(QStringLiteral("Đồ&ng ý"), this);
    acOK->setObjectName(QStringLiteral("acOK"));
    acCancel = new QAction(QStringLiteral("&Bỏ qua"), this);
    acCancel->setObjectName(QStringLiteral("acCancel"));
    connect(acOK, &QAction::triggered, this, &TfrmFocusEdit::acOKExecute);
    connect(acCancel, &QAction::triggered, this, &TfrmFocusEdit::acCancelExecute);
    // While the server is gone the mark waits here; this connects again.
    acReconnect = new QAction(QStringLiteral("Kết nối lại"), this);
    acReconnect->setObjectName(QStringLiteral("acReconnect"));
    // A failed attempt is reported only when vFault holds the reason. On any outcome the buttons
    // are left to showAvailability, which follows availabilityChanged.
    connect(acReconnect, &QAction::triggered, this, [this] {
        if (!m_clients.Reconnect() && m_clients.vFault)
            ShowErrorReport(m_clients.vFault->message(m_clients.context().gInterfaceLang), this);
    });
    auto *buttons = new QHBoxLayout;
    btnReconnect = CommandButton(acReconnect, this);
    btnReconnect->setObjectName(QStringLiteral("btnReconnect"));
    buttons->addWidget(btnReconnect);
    buttons->addStretch();
    btnOK = CommandButton(acOK, this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    QPushButton *btnCancel = CommandButton(acCancel, this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    connect(&m_clients, &TfrmClientsDM::availabilityChanged, this, &TfrmFocusEdit::showAvailability);
    // The signal tells only of later changes, so the state at opening is applied once by hand.
    // This must come after acOK, btnOK and btnReconnect exist.
    showAvailability();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(preview, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
}

void TfrmFocusEdit::showAvailability()
{
    const bool usable = m_clients.vIsOKClients;
    acOK->setEnabled(usable);
    btnOK->setEnabled(usable);
    // The tooltip gives the reason while OK is disabled and a fault is known; otherwise an empty
    // string removes it, so an old reason does not linger once the marks are back.
    btnOK->setToolTip(!usable && m_clients.vFault ? m_clients.vFault->reason(m_clients.context().gInterfaceLang)
                                                  : QString());
    btnReconnect->setVisible(!usable);
}

void TfrmFocusEdit::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can receive several show events, for instance when it is hidden and shown again.
    // Running FormShow a second time would put the default title over the one the reader has
    // typed.
    if (m_shown)
        return;
    m_shown = true;
    CentreOnOwner(*this);
    FormShow();
}

void TfrmFocusEdit::FormShow()
{
    // vFocusS serves only as a switch here: when it is blank, neither preview nor fields are
    // filled. The content itself comes from m_focusFile, so the caller must set vFocusS before the
    // first show and have the file written by then.
    if (!vFocusS.trimmed().isEmpty()) {
        // A preview or title that cannot be made leaves the editor without it.
        try {
            ebContentFocus->loadFromFile(m_focusFile);
        } catch (const std::exception &) {
        }
        // This has its own try block so that a preview that fails does not cost the mark its
        // title. The file is read before either field is set, so an unreadable file leaves both
        // fields as they were.
        try {
            const QByteArray stored = FocusDocument::ReadFile(m_focusFile);
            // The bytes go in undecoded, byte-order mark included, because the readers of TEXT_FOC
            // expect the stored form; the title is cut from the same bytes.
            m_clients.qryFocus->setValue(QStringLiteral("TEXT_FOC"), stored);
            m_clients.qryFocus->setValue(QStringLiteral("NAME_FOC"), FocusDocument::DefaultTitle(stored));
        } catch (const std::exception &) {
        }
    }
    applyCaptions();
    edNameFocus->setFocus();
}

void TfrmFocusEdit::applyCaptions()
{
    const InterfaceLanguage language = m_clients.context().gInterfaceLang;
    lbName->setText(MarksTexts::Title.in(language));
    lbPriority->setText(MarksTexts::PriorityOfInterest.in(language));
    lbKeyWord->setText(MarksTexts::Keywords.in(language));
    lbDesc->setText(MarksTexts::Description.in(language));
}

void TfrmFocusEdit::acOKExecute()
{
    try {
        // The passage is read anew, so the temporary file must stay in place until OK has been
        // pressed. If the read throws, PostFocus is not reached and nothing is stored without its
        // passage.
        m_clients.qryFocus->setValue(QStringLiteral("TEXT_FOC"), FocusDocument::ReadFile(m_focusFile));
        m_clients.PostFocus();
    } catch (const std::exception &error) {
        // The editor stays open with everything typed, to try again or cancel.
        ShowErrorReport(m_clients.FailureMessage(error), this);
        return;
    }
    // Reached only when PostFocus returned without throwing, so an accepted dialog tells the
    // caller that the mark was posted.
    accept();
}

void TfrmFocusEdit::acCancelExecute()
{
    try {
        m_clients.qryFocus->cancel();
    } catch (const std::exception &) {
        // The editor closes all the same.
    }
    // The base class is named on purpose: a plain reject() would enter the override below, which
    // calls this method again, without end.
    QDialog::reject();
}

void TfrmFocusEdit::reject()
{
    // Sending each rejection through the cancel command keeps the new record from staying pending
    // in the shared dataset after the window has gone.
    acCancelExecute();
}

void TfrmFocusEdit::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Esc with reject(), which would throw away everything typed. The key is
    // therefore accepted here and not passed on; other keys take the usual path.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
