/*
 * Sends a finished PDF to a printer or a file, and makes file names for saving. Print() picks the
 * route: a printer set to write a PDF file gets the PDF's own bytes, cut to the chosen pages if
 * need be, while another printer gets the pages drawn as images. File output ends in WriteFile().
 * Printing and writing return an empty string on success and otherwise a message in the given
 * language, ready to show.
 */
#include "PdfOutput.h"

#include "PageStamp.h"
#include "webview/WebViewTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>

#include <limits>

namespace PdfOutput {

namespace {

// Enough for print quality; keeps each page's image to a few tens of megabytes.
constexpr int MaxRenderDpi = 300;
constexpr int MaxTitleInFileName = 120;

// 1-based, inclusive; the whole document unless the reader chose pages.
std::pair<int, int> chosenPages(const QPrinter &printer, int count)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return {1, count};
    // Clamped to the document: pages 5 to 40 of 26 become 5 to 26, and an end of 0 means the last
    // page.
    return {qMax(1, printer.fromPage()), qMin(count, printer.toPage() > 0 ? printer.toPage() : count)};
}

QString writePdfFile(const QByteArray &pdf, QPrinter &printer, InterfaceLanguage language)
{
    if (printer.printRange() != QPrinter::PageRange)
        return WriteFile(printer.outputFileName(), pdf, language);
    // The page count is not known here, so the largest int stands for an open end; KeepPages()
    // just compares page numbers with it.
    const auto [first, last] = chosenPages(printer, std::numeric_limits<int>::max());
    const PdfResult chosen = KeepPages(pdf, first, last);
    if (!chosen.error.isEmpty())
        return WebViewTexts::LayoutFailed.in(language).arg(chosen.error);
    return WriteFile(printer.outputFileName(), chosen.pdf, language);
}

QString drawPages(const QByteArray &pdf, QPrinter &printer, InterfaceLanguage language)
{
    QBuffer buffer;
    buffer.setData(pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready)
        return WebViewTexts::LayoutFailed.arg(WebViewTexts::EngineMadeNoPdf).in(language);

    const auto [first, last] = chosenPages(printer, document.pageCount());
    // The PDF's pages already hold their margins.
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return WebViewTexts::PrinterFailed.in(language);
    const int dpi = qMin(printer.resolution(), MaxRenderDpi);
    for (int page = first; page <= last; ++page) {
        if (page > first && !printer.newPage())
            return WebViewTexts::PrinterFailed.in(language);
        // Points to pixels: a page 595 points wide on a 1200 dpi printer is rendered at 300 dpi,
        // 2479 pixels wide, and drawImage() scales it up to the paper.
        const QSize pixels = (document.pagePointSize(page - 1) * dpi / 72.0).toSize();
        const QImage image = document.render(page - 1, pixels);
        painter.drawImage(printer.paperRect(QPrinter::DevicePixel), image);
    }
    // Ending the painter closes the print job, so the printer's state is checked after it to catch
    // a failure at that last step.
    if (!painter.end() || printer.printerState() == QPrinter::Error)
        return WebViewTexts::PrinterFailed.in(language);
    return {};
}

} // namespace

QString Print(const QByteArray &pdf, QPrinter &printer, InterfaceLanguage language)
{
    // Writing the PDF itself keeps its text selectable, which page images would lose.
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return writePdfFile(pdf, printer, language);
    return drawPages(pdf, printer, language);
}

QString WriteFile(const QString &path, const QByteArray &bytes, InterfaceLanguage language)
{
    // Unbuffered: a short write (a full disk) shows here, where a buffered
    // one would be cut short silently when the file is committed.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return WebViewTexts::FolderNotWritable.in(language).arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    const qint64 written = file.write(bytes);
    // Returning before commit() discards the temporary file QSaveFile writes to, so a file already
    // at `path` keeps its old content.
    if (written != bytes.size()) {
        const QString reason = written < 0 ? file.errorString()
                                           : QStringLiteral("%1 / %2 bytes").arg(written).arg(bytes.size());
        return WebViewTexts::SaveFailed.in(language).arg(QDir::toNativeSeparators(path), reason);
    }
    if (!file.commit())
        return WebViewTexts::SaveFailed.in(language).arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

QString WithDefaultSuffix(const QString &path, const QString &suffix)
{
    // "notes" becomes "notes.pdf" and "notes.html" stays; an empty path stays empty instead of
    // turning into ".pdf".
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

QString FileNameFor(const QString &title, const QString &suffix, const QString &fallback)
{
    static const QRegularExpression refused(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    QString name = title;
    // A space instead of nothing keeps words apart, and simplified() then merges runs of them:
    // "a/b: c" becomes "a b c".
    name.replace(refused, QStringLiteral(" "));
    // Well inside every file system's limit on a name, even in UTF-8.
    name = name.simplified().left(MaxTitleInFileName).trimmed();
    // A leading dot would hide the file on Unix systems. A title made of dots alone ends up empty
    // here and takes the fallback.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = fallback;
    return name + QLatin1Char('.') + suffix;
}

} // namespace PdfOutput
