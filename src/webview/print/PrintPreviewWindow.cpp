/*
 * Shows a print preview as a dialog and prints or saves the very bytes it shows. requestPdf asks
 * the source first for one page and then, from the event loop, for the whole document; the answers
 * go through showPdf, which rebuilds buffer and document and hands the document to the view.
 * m_request marks which answers still count, and m_wait is set from the request until the whole
 * document has come. updateControls sets the tool bar from this state and from the view.
 */
#include "PrintPreviewWindow.h"

#include "PdfOutput.h"
#include "PdfPagesView.h"
#include "SaveAs.h"
#include "shared/Messages.h"
#include "shared/WaitCursor.h"
#include "webview/WebViewTexts.h"

#include <QBuffer>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With a null icon the button keeps its text alone, which the zoom and fit buttons need where the
// theme has no such icon, as they name no fallback.
QToolButton *makeButton(QWidget *parent, const char *name, const QString &text, const QIcon &icon)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(text);
    if (!icon.isNull()) {
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setAutoRaise(true);
    return button;
}

QIcon themed(const char *name, QStyle::StandardPixmap fallback, const QWidget *widget)
{
    return QIcon::fromTheme(QLatin1String(name), widget->style()->standardIcon(fallback));
}

} // namespace

PrintPreviewWindow::PrintPreviewWindow(const QString &title, PdfSource source, QPrinter &printer,
                                       InterfaceLanguage language, QWidget *parent)
    : QDialog(parent)
    , m_title(title)
    , m_source(std::move(source))
    , m_printer(printer)
    , m_language(language)
{
    setObjectName(QStringLiteral("PrintPreviewWindow"));
    const QString caption = WebViewTexts::PrintPreview.in(m_language);
    setWindowTitle(title.isEmpty() ? caption : caption + QStringLiteral(" - ") + title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto *bar = new QWidget(this);
    buildToolBar(bar);
    m_status = new QLabel(WebViewTexts::Preparing.in(m_language), this);
    m_status->setObjectName(QStringLiteral("previewStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_status->setWordWrap(true);
    m_pages = new PdfPagesView(this);
    m_pages->setObjectName(QStringLiteral("previewPages"));
    m_stack = new QStackedWidget(this);
    // The first widget added is the one shown, so the status text stands there until showPdf
    // switches.
    m_stack->addWidget(m_status);
    m_stack->addWidget(m_pages);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(m_stack, 1);

    connect(m_pages, &PdfPagesView::currentPageChanged, this, &PrintPreviewWindow::updateControls);
    connect(m_pages, &PdfPagesView::zoomChanged, this, &PrintPreviewWindow::updateControls);

    if (parent) {
        const QRect area = parent->window()->geometry();
        resize(qMin(900, area.width()), area.height());
    } else {
        resize(900, 1000);
    }
    // Comes last, since updateControls, called from it, reads the view and the widgets of the tool
    // bar.
    requestPdf();
}

// Members go only after this body, so the document is deleted while m_buffer and m_pdf still
// exist. The view's QPointer turns null with it.
PrintPreviewWindow::~PrintPreviewWindow()
{
    // The document reads from the buffer until it is gone.
    delete m_document;
}

void PrintPreviewWindow::buildToolBar(QWidget *bar)
{
    const InterfaceLanguage lang = m_language;
    m_previous = makeButton(bar, "previewPrevious", WebViewTexts::PreviousPage.in(lang),
                            themed("go-previous", QStyle::SP_ArrowBack, this));
    m_next = makeButton(bar, "previewNext", WebViewTexts::NextPage.in(lang),
                        themed("go-next", QStyle::SP_ArrowForward, this));
    m_pageNumber = new QSpinBox(bar);
    m_pageNumber->setObjectName(QStringLiteral("previewPageNumber"));
    // Typing 12 would otherwise jump to page 1 on the way.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setAlignment(Qt::AlignRight);
    m_pageNumber->setMinimumWidth(m_pageNumber->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 24);
    m_pageCount = new QLabel(bar);
    m_zoomOut = makeButton(bar, "previewZoomOut", WebViewTexts::ZoomOut.in(lang),
                           QIcon::fromTheme(QStringLiteral("zoom-out")));
    m_zoomIn = makeButton(bar, "previewZoomIn", WebViewTexts::ZoomIn.in(lang),
                          QIcon::fromTheme(QStringLiteral("zoom-in")));
    m_zoomLabel = new QLabel(bar);
    m_zoomLabel->setMinimumWidth(m_zoomLabel->fontMetrics().horizontalAdvance(QStringLiteral("0000%")));
    m_fitWidth = makeButton(bar, "previewFitWidth", WebViewTexts::FitWidth.in(lang),
                            QIcon::fromTheme(QStringLiteral("zoom-fit-width")));
    m_fitWidth->setCheckable(true);
    // Set before toggled is connected below: m_pages does not exist yet while the tool bar is
    // built, and the handler would call it.
    m_fitWidth->setChecked(true);
    m_backgrounds = new QCheckBox(WebViewTexts::PrintBackgrounds.in(lang), bar);
    m_backgrounds->setObjectName(QStringLiteral("previewBackgrounds"));
    m_print = makeButton(bar, "previewPrint", WebViewTexts::Print.in(lang),
                         themed("document-print", QStyle::SP_DriveFDIcon, this));
    m_savePdf = makeButton(bar, "previewSavePdf", WebViewTexts::SaveAsPdf.in(lang),
                           themed("document-save-as", QStyle::SP_DialogSaveButton, this));
    auto *close = makeButton(bar, "previewClose", WebViewTexts::Close.in(lang),
                             themed("window-close", QStyle::SP_DialogCloseButton, this));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_previous, m_next, m_pageNumber, m_pageCount})
        row->addWidget(widget);
    row->addSpacing(12);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_zoomOut, m_zoomLabel, m_zoomIn, m_fitWidth})
        row->addWidget(widget);
    row->addSpacing(12);
    row->addWidget(m_backgrounds);
    row->addStretch(1);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_print, m_savePdf, close})
        row->addWidget(widget);

    // At the first page this asks for page -1, which goToPage ignores; the next button relies on
    // the same check past the last page.
    connect(m_previous, &QToolButton::clicked, this, [this] { m_pages->goToPage(m_pages->currentPage() - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { m_pages->goToPage(m_pages->currentPage() + 1); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int page) {
        // The box counts from 1, the view from 0. Entering the page already current leaves the
        // scroll position alone instead of jumping to its top.
        if (page - 1 != m_pages->currentPage())
            m_pages->goToPage(page - 1);
    });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { m_pages->setZoom(m_pages->zoom() / PdfPagesView::ZoomStep); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { m_pages->setZoom(m_pages->zoom() * PdfPagesView::ZoomStep); });
    connect(m_fitWidth, &QToolButton::toggled, this, [this](bool fit) { m_pages->setFitWidth(fit); });
    connect(m_backgrounds, &QCheckBox::toggled, this, &PrintPreviewWindow::requestPdf);
    connect(m_print, &QToolButton::clicked, this, &PrintPreviewWindow::printPages);
    connect(m_savePdf, &QToolButton::clicked, this, &PrintPreviewWindow::savePdf);
    connect(close, &QToolButton::clicked, this, &QDialog::close);
}

int PrintPreviewWindow::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void PrintPreviewWindow::requestPdf()
{
    if (!m_wait)
        m_wait = std::make_unique<WaitCursor>();
    // Only the answers to the latest request are shown. Laying out a long
    // unit takes a while, so its first page comes first, on its own.
    const int request = ++m_request;
    // m_wait is set by now, so this disables the backgrounds box and no second request starts from
    // it while one runs.
    updateControls();
    QPointer<PrintPreviewWindow> self(this);
    const bool backgrounds = m_backgrounds->isChecked();
    m_source(backgrounds, true, [self, request, backgrounds](const PdfResult &first) {
        if (!self || request != self->m_request)
            return;
        // A failure of the first page is not shown; the whole document is still asked for, and its
        // answer decides.
        if (first.error.isEmpty())
            self->showPdf(first, false);
        // Asked from the event loop: the engine does not answer the page's
        // scripts from inside its own answer.
        QTimer::singleShot(0, self, [self, request, backgrounds] {
            // The timer has the window as its context and does not fire once that is gone, so self
            // needs no null check here.
            if (request != self->m_request)
                return;
            self->m_source(backgrounds, false, [self, request](const PdfResult &all) {
                if (self && request == self->m_request)
                    self->showPdf(all, true);
            });
        });
    });
}

void PrintPreviewWindow::showPdf(const PdfResult &result, bool complete)
{
    if (complete)
        m_wait.reset();
    // Each of these reads from the next: the view from the document, the document from the buffer,
    // the buffer from m_pdf. They are let go in that order before the bytes are replaced.
    m_pages->setDocument(nullptr);
    delete m_document;
    m_document = nullptr;
    m_buffer.reset();
    m_pdf = result.pdf;
    if (!result.error.isEmpty() || m_pdf.isEmpty()) {
        m_status->setText(WebViewTexts::LayoutFailed.in(m_language).arg(result.error));
        m_stack->setCurrentWidget(m_status);
    } else {
        // The buffer works on m_pdf itself, not on a copy, so m_pdf must stay unchanged as long as
        // this document lives.
        m_buffer = std::make_unique<QBuffer>(&m_pdf);
        m_buffer->open(QIODevice::ReadOnly);
        m_document = new QPdfDocument;
        m_document->load(m_buffer.get());
        m_pages->setDocument(m_document);
        m_pages->setFitWidth(m_fitWidth->isChecked());
        m_stack->setCurrentWidget(m_pages);
        // Page keys and arrows scroll the pages from the start.
        m_pages->setFocus();
    }
    updateControls();
    if (complete)
        emit laidOut();
}

void PrintPreviewWindow::updateControls()
{
    const int count = pageCount();
    const int current = m_pages->currentPage();
    // While only the first page has arrived, m_wait is still set and printing and saving stay off,
    // so that one page is not taken for the whole text.
    const bool ready = count > 0 && !m_wait;
    m_previous->setEnabled(ready && current > 0);
    m_next->setEnabled(ready && current + 1 < count);
    m_pageNumber->setEnabled(ready);
    // With 10 pages and the third at hand the box runs from 1 to 10 and shows 3; with none, range
    // and value are 0.
    m_pageNumber->setRange(count > 0 ? 1 : 0, count);
    {
        const QSignalBlocker quiet(m_pageNumber);
        m_pageNumber->setValue(count > 0 ? current + 1 : 0);
    }
    m_pageCount->setText(m_wait ? QStringLiteral("/ …") : QStringLiteral("/ %1").arg(count));
    m_zoomOut->setEnabled(ready && m_pages->zoom() > PdfPagesView::MinZoom);
    m_zoomIn->setEnabled(ready && m_pages->zoom() < PdfPagesView::MaxZoom);
    m_zoomLabel->setText(QStringLiteral("%1%").arg(qRound(m_pages->zoom() * 100)));
    {
        // The button follows the view, for instance after setZoom has ended the fit. Unblocked,
        // toggled would call setFitWidth, which may lay the pages out again.
        const QSignalBlocker quiet(m_fitWidth);
        m_fitWidth->setChecked(m_pages->fitsWidth());
    }
    m_fitWidth->setEnabled(ready);
    // Not tied to ready: after a failed layout the box stays usable, and toggling it asks for the
    // pages again.
    m_backgrounds->setEnabled(!m_wait);
    m_print->setEnabled(ready);
    m_savePdf->setEnabled(ready);
}

void PrintPreviewWindow::printPages()
{
    SaveAs::NamePrintJob(m_printer, m_title);
    auto *dialog = new QPrintDialog(&m_printer, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setMinMax(1, pageCount());
    connect(dialog, &QDialog::accepted, this, [this] {
        // The wait cursor ends with this block, before a warning opens.
        QString failure;
        {
            WaitCursor wait;
            failure = PdfOutput::Print(m_pdf, m_printer, m_language);
        }
        if (!failure.isEmpty())
            OpenWarning(this, windowTitle(), failure);
    });
    dialog->open();
}

void PrintPreviewWindow::savePdf()
{
    // As the context is this window, the lambda does not run after it is gone; m_pdf is read once
    // a path is chosen.
    SaveAs::WithDialog(this, this, m_title, SaveAs::Kind::Pdf, m_language, [this] { return m_pdf; });
}
