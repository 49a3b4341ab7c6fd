// The print, preview and save operations of the HTML view.
#include "HtmlView.h"

#include "HtmlPage.h"
#include "shared/Messages.h"
#include "shared/WaitCursor.h"
#include "WebViewTexts.h"
#include "print/HtmlDocument.h"
#include "print/PageStamp.h"
#include "print/PdfOutput.h"
#include "print/PrintPreviewWindow.h"
#include "print/SaveAs.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

// A large unit takes a while to lay out for the printer.
constexpr int PrintWaitMs = 30000;
// Room for the title above and the page number below the text.
constexpr qreal MinVerticalMarginMm = 16;
constexpr qreal MinSideMarginMm = 12;
constexpr int MaxChosenPage = 9999;

// The style element is found again by its id, so a later layout with the other background choice
// replaces the rule instead of adding a second one. %1 takes the quoted CSS.
const char PrintStyleScript[] = R"JS(
(function (css) {
    var style = document.getElementById('kelmora-print-style');
    if (!style) {
        style = document.createElement('style');
        style.id = 'kelmora-print-style';
        (document.head || document.documentElement).appendChild(style);
    }
    style.textContent = css;
    return true;
})(%1)
)JS";

// Without the reader's wish the page's background stays off the paper; with it,
// every background prints as shown.
const char NoBackgroundCss[] = "@media print { html, body { background: none !important; } }";
const char BackgroundCss[] =
    "@media print { * { -webkit-print-color-adjust: exact !important; print-color-adjust: exact !important; } }";

// Works on a copy, so the printer keeps the reader's own margins. The unit changes first because
// the minimums are millimetres: margins of 5 left and 20 top come out as 12 and 20.
QPageLayout pdfLayout(const QPageLayout &chosen)
{
    QPageLayout layout = chosen;
    layout.setUnits(QPageLayout::Millimeter);
    const QMarginsF margins = layout.margins();
    layout.setMargins(QMarginsF(qMax(margins.left(), MinSideMarginMm), qMax(margins.top(), MinVerticalMarginMm),
                                qMax(margins.right(), MinSideMarginMm),
                                qMax(margins.bottom(), MinVerticalMarginMm)));
    return layout;
}

// Quotes without escaping, so the text must hold no single quote, backslash or line break.
QString jsStringLiteral(const char *text)
{
    return QLatin1Char('\'') + QString::fromLatin1(text) + QLatin1Char('\'');
}

void reportOnTop(QWidget *over, const QString &text)
{
    OpenWarning(over->window(), ApplicationTitle(), text);
}

} // namespace

// Created on first use. The print dialog edits this same object, so paper and margins chosen there
// also shape later PDF layouts.
QPrinter &HtmlView::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setPageOrientation(QPageLayout::Portrait);
    }
    return *m_printer;
}

void HtmlView::documentPdf(const QString &title, bool backgrounds, bool firstPageOnly, QObject *context,
                           std::function<void(const PdfResult &)> ready)
{
    // A second request is refused, not queued. The refusal goes through the event loop, so the
    // caller never hears it before this call returns; the language is copied because the timer
    // depends on the context, not on the view.
    if (m_printing) {
        QTimer::singleShot(0, context,
                           [ready, language = m_language] { ready({{}, WebViewTexts::StillLayingOut.in(language)}); });
        return;
    }
    m_printing = true;
    // The steps below run with the view as their context and only watch the caller's. Were they
    // bound to the caller's, its end would drop them and leave m_printing set, refusing all later
    // layouts.
    const QPointer<QObject> owner(context);
    m_page->whenDocumentReady(this, [this, title, backgrounds, firstPageOnly, owner,
                                     ready = std::move(ready)](bool complete) mutable {
        if (!complete) {
            m_printing = false;
            if (owner)
                ready({{}, WebViewTexts::NotLoaded.in(m_language)});
            return;
        }
        // The print style is in place before the engine lays out the pages.
        m_page->evaluate(QString::fromLatin1(PrintStyleScript)
                             .arg(jsStringLiteral(backgrounds ? BackgroundCss : NoBackgroundCss)),
                         this, [this, title, firstPageOnly, owner, ready = std::move(ready)](const QVariant &) {
                             layOutPdf(title, firstPageOnly, owner, ready);
                         });
    });
}

void HtmlView::layOutPdf(const QString &title, bool firstPageOnly, const QPointer<QObject> &owner,
                         const std::function<void(const PdfResult &)> &ready)
{
    const QPageLayout layout = pdfLayout(printer().pageLayout());
    // In points, the smaller of the two margins, so that one value suits both the title and the
    // page number: 16 mm above and 20 mm below give about 45 points.
    const qreal stampMargin = qMin(layout.margins(QPageLayout::Point).top(), layout.margins(QPageLayout::Point).bottom());
    const InterfaceLanguage lang = m_language;
    const PageStamp stamp{title, lang, firstPageOnly};
    // An empty range means the whole document to the engine.
    QPageRanges pages;
    if (firstPageOnly)
        pages.addPage(1);
    // Answered once: by the engine, or by the time limit when it never answers
    // (its renderer gone).
    QPointer<HtmlView> self(this);
    // Both callbacks hold copies of the same answer function, so the continuation sits behind a
    // shared pointer: whichever comes first empties it for the other.
    auto pending = std::make_shared<std::function<void(const PdfResult &)>>(ready);
    const auto answer = [self, owner, pending](const PdfResult &result) {
        if (!*pending)
            return;
        // Taken out before it is called, so a reply that runs an event loop cannot be answered
        // again by the timer.
        const std::function<void(const PdfResult &)> reply = std::move(*pending);
        *pending = nullptr;
        // Cleared ahead of the reply, which may then start the next layout, and also when the
        // caller has gone and nobody hears the result.
        if (self)
            self->m_printing = false;
        if (self && owner)
            reply(result);
    };
    m_page->printToPdf(
        [answer, stamp, stampMargin, lang](const QByteArray &pdf) {
            if (pdf.isEmpty())
                answer({{}, WebViewTexts::EngineMadeNoPdf.in(lang)});
            else
                answer(StampPages(pdf, stamp, stampMargin));
        },
        layout, pages);
    // The timer is not stopped by success; it then finds the continuation spent and does nothing.
    // An engine answer after 35 seconds is likewise dropped, without clearing the m_printing of a
    // newer layout.
    QTimer::singleShot(PrintWaitMs, this, [answer, lang] { answer({{}, WebViewTexts::TimedOut.in(lang)}); });
}

void HtmlView::printDocument(const QString &title, QObject *context, Then<QString> done)
{
    // Shared because a std::function must be copyable; it lasts as long as the continuation does,
    // even when the answer is dropped.
    auto wait = std::make_shared<WaitCursor>();
    documentPdf(title, m_printBackgrounds, false, context,
                [this, wait, done = std::move(done)](const PdfResult &result) {
                    if (!result.error.isEmpty()) {
                        done(WebViewTexts::LayoutFailed.in(m_language).arg(result.error));
                        return;
                    }
                    done(PdfOutput::Print(result.pdf, printer(), m_language));
                });
}

void HtmlView::printWithDialog(const QString &title)
{
    // The dialog deletes itself on closing, which empties this guarded pointer, so the next call
    // builds a new one.
    if (m_printDialog) {
        m_printDialog->raise();
        return;
    }
    SaveAs::NamePrintJob(printer(), title);
    auto *dialog = new QPrintDialog(&printer(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The page count is known only once the pages are laid out.
    dialog->setMinMax(1, MaxChosenPage);
    // Has no parent because the dialog takes ownership of its option tabs; the window title
    // becomes the tab's label.
    auto *options = new QWidget;
    options->setWindowTitle(WebViewTexts::PrintOptions.in(m_language));
    auto *backgrounds = new QCheckBox(WebViewTexts::PrintBackgrounds.in(m_language), options);
    backgrounds->setChecked(m_printBackgrounds);
    (new QVBoxLayout(options))->addWidget(backgrounds);
    dialog->setOptionTabs({options});
    connect(dialog, &QDialog::accepted, this, [this, title, backgrounds] {
        // Kept in the view, so the next print dialog starts with this choice and savePdfWithDialog
        // follows it.
        m_printBackgrounds = backgrounds->isChecked();
        printDocument(title, this, [this](const QString &failure) {
            if (!failure.isEmpty())
                reportOnTop(this, failure);
        });
    });
    m_printDialog = dialog;
    dialog->open();
}

PrintPreviewWindow *HtmlView::printPreview(const QString &title)
{
    // The preview may ask again after the view has gone; it then gets an error worded in the
    // copied language. Backgrounds follow the preview's own request, not m_printBackgrounds.
    QPointer<HtmlView> self(this);
    // The preview guards its own answers.
    auto source = [self, title, language = m_language](bool backgrounds, bool firstPageOnly,
                                                        PrintPreviewWindow::PdfReady ready) {
        if (self)
            self->documentPdf(title, backgrounds, firstPageOnly, self, std::move(ready));
        else
            ready({{}, WebViewTexts::NotLoaded.in(language)});
    };
    auto *preview = new PrintPreviewWindow(title, source, printer(), m_language, window());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowModality(Qt::ApplicationModal);
    preview->show();
    m_preview = preview;
    return preview;
}

// Needs no page layout, so it also works while a PDF is being laid out.
void HtmlView::saveWithDialog(const QString &title)
{
    SaveAs::WithDialog(window(), this, title, SaveAs::Kind::Html, m_language, [this, title] {
        QString unused;
        return completeDocument(title, unused);
    });
}

void HtmlView::savePdfWithDialog(const QString &title)
{
    auto wait = std::make_shared<WaitCursor>();
    documentPdf(title, m_printBackgrounds, false, this, [this, title, wait](const PdfResult &result) mutable {
        // Lets go of the wait cursor before a message or the file dialog opens, instead of holding
        // it until the reader has answered.
        wait.reset();
        if (!result.error.isEmpty()) {
            reportOnTop(this, WebViewTexts::LayoutFailed.in(m_language).arg(result.error));
            return;
        }
        SaveAs::WithDialog(window(), this, title, SaveAs::Kind::Pdf, m_language, [pdf = result.pdf] { return pdf; });
    });
}

// A source file takes precedence over the bytes in memory and is read anew, so the result has its
// content at the time of saving. `failure` is written only on error; callers pass it in empty.
QByteArray HtmlView::completeDocument(const QString &title, QString &failure) const
{
    QByteArray page = m_source;
    if (!m_sourceFile.isEmpty()) {
        QFile source(m_sourceFile);
        if (!source.open(QIODevice::ReadOnly)) {
            failure = source.errorString();
            return {};
        }
        page = source.readAll();
    }
    return CompleteHtmlDocument(page, title, m_hostStyleSheet);
}

QString HtmlView::saveToFile(const QString &path, const QString &title) const
{
    QString failure;
    const QByteArray document = completeDocument(title, failure);
    // Tests the reason rather than the bytes.
    if (!failure.isEmpty())
        return WebViewTexts::SaveFailed.in(m_language).arg(QDir::toNativeSeparators(path), failure);
    return PdfOutput::WriteFile(path, document, m_language);
}
