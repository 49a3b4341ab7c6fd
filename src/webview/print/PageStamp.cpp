/*
 * Works on finished PDFs in memory, either laying a title and page number over the pages or
 * cutting a document down to a page range. For stamping, the page sizes are measured first, Qt
 * then draws a second PDF with a matching stamp page for each of them, and qpdf places those pages
 * on top of the originals as form objects. Both entry points serialize the result through
 * written() and turn a std::exception into PdfResult::error, so a broken PDF reaches the caller as
 * a text.
 */
#include "PageStamp.h"

#include "webview/WebViewTexts.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

// qpdf 11: std::shared_ptr throughout, no legacy pointer holder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <vector>

namespace {

constexpr qreal StampFontPoints = 9;

QSizeF pageSizePoints(QPDFPageObjectHelper &page)
{
    // A media box need not start at zero, so the size is the difference of its corners: [10 20 605
    // 862] is 595 by 842 points.
    const QPDFObjectHandle::Rectangle box = page.getMediaBox().getArrayAsRectangle();
    return {box.urx - box.llx, box.ury - box.lly};
}

// One page per page of the document, holding nothing but the stamp: Qt's PDF
// writer embeds the font, so the stamp stays text a reader can select.
QByteArray stampPages(const std::vector<QSizeF> &sizes, const PageStamp &stamp, qreal marginPoints)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // At 72 dots per inch one painter unit is one point, so page sizes and margins are used
    // without conversion.
    writer.setResolution(72);
    // front() needs at least one size; StampPages() returns before this call when the document has
    // no pages.
    writer.setPageLayout(QPageLayout(QPageSize(sizes.front(), QPageSize::Point), QPageLayout::Portrait, {}));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSizeF(StampFontPoints);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const qreal lineHeight = QFontMetricsF(font).height();
    const int count = int(sizes.size());
    for (int i = 0; i < count; ++i) {
        // The writer already stands on its first page. For later ones the size has to be set
        // before newPage() to apply to the page being started.
        if (i > 0) {
            writer.setPageSize(QPageSize(sizes[i], QPageSize::Point));
            writer.newPage();
        }
        const QSizeF size = sizes[i];
        // A margin thinner than a line of text is widened to the line's height. With a margin of
        // 40 on a page 842 high, the header spans 0 to 24 and the footer 818 to 842; the
        // alignments push both texts towards the content, away from the paper's edge.
        const qreal band = qMax(marginPoints, lineHeight);
        const QRectF header(marginPoints, 0, size.width() - 2 * marginPoints, band * 0.6);
        const QRectF footer(marginPoints, size.height() - band * 0.6, size.width() - 2 * marginPoints, band * 0.6);
        const QString title = QFontMetricsF(font).elidedText(stamp.title, Qt::ElideMiddle, header.width());
        painter.drawText(header, Qt::AlignHCenter | Qt::AlignBottom, title);
        painter.drawText(footer, Qt::AlignHCenter | Qt::AlignTop,
                         PageNumberText(i + 1, stamp.countUnknown ? 0 : count, stamp.language));
    }
    // Ending the painter completes the PDF; read earlier, the buffer would hold an unfinished
    // file.
    painter.end();
    return buffer.data();
}

QByteArray written(QPDF &document)
{
    QPDFWriter writer(document);
    writer.setOutputMemory();
    writer.setCompressStreams(true);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    // The bytes are copied here, since `out` releases its buffer on return.
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace

QString PageNumberText(int page, int pageCount, InterfaceLanguage language)
{
    if (pageCount <= 0)
        return WebViewTexts::PageNumber.in(language).arg(page);
    return WebViewTexts::PageNumberOfCount.in(language).arg(page).arg(pageCount);
}

PdfResult KeepPages(const QByteArray &pdf, int first, int last)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("pages", pdf.constData(), size_t(pdf.size()));
        QPDFPageDocumentHelper pages(document);
        const std::vector<QPDFPageObjectHelper> all = pages.getAllPages();
        // `all` is a list taken beforehand, so its indexes hold while pages are removed: keeping 2
        // to 3 of five pages removes indexes 0, 3 and 4.
        for (int i = 0; i < int(all.size()); ++i) {
            if (i + 1 < first || i + 1 > last)
                pages.removePage(all[size_t(i)]);
        }
        // A range beyond the document, such as 8 to 9 of five pages, leaves nothing and is
        // reported as an error.
        if (pages.getAllPages().empty())
            return {{}, QStringLiteral("no pages")};
        return {written(document), {}};
    } catch (const std::exception &failure) {
        return {{}, QString::fromLocal8Bit(failure.what())};
    }
}

PdfResult StampPages(const QByteArray &pdf, const PageStamp &stamp, qreal marginPoints)
{
    try {
        QPDF document;
        document.setSuppressWarnings(true);
        document.processMemoryFile("page", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(document).getAllPages();
        if (pages.empty())
            return {{}, QStringLiteral("no pages")};
        std::vector<QSizeF> sizes;
        for (QPDFPageObjectHelper &page : pages)
            sizes.push_back(pageSizePoints(page));

        const QByteArray stampBytes = stampPages(sizes, stamp, marginPoints);
        // This document and stampBytes must live until written() is done, because stream data of
        // copied objects may be fetched from them only then.
        QPDF stamps;
        stamps.setSuppressWarnings(true);
        stamps.processMemoryFile("stamp", stampBytes.constData(), size_t(stampBytes.size()));
        std::vector<QPDFPageObjectHelper> stampPagesList = QPDFPageDocumentHelper(stamps).getAllPages();

        for (size_t i = 0; i < pages.size() && i < stampPagesList.size(); ++i) {
            QPDFPageObjectHelper &page = pages[i];
            QPDFObjectHandle form = document.copyForeignObject(stampPagesList[i].getFormXObjectForPage());
            // `true` asks for a private copy when the resources are shared or inherited, so that
            // the stamp's name is added to this page alone.
            QPDFObjectHandle resources = page.getAttribute("/Resources", true);
            if (!resources.isDictionary()) {
                resources = QPDFObjectHandle::newDictionary();
                page.getObjectHandle().replaceKey("/Resources", resources);
            }
            if (!resources.getKey("/XObject").isDictionary())
                resources.replaceKey("/XObject", QPDFObjectHandle::newDictionary());
            int suffix = 0;
            const std::string name = resources.getUniqueResourceName("/KelmoraStamp", suffix);
            resources.getKey("/XObject").replaceKey(name, form);
            const std::string placement =
                page.placeFormXObject(form, name, page.getMediaBox().getArrayAsRectangle());
            // The page's own drawing is wrapped so that its graphics state cannot leak onto the stamp.
            page.addPageContents(QPDFObjectHandle::newStream(&document, "q\n"), true);
            // The appended part closes the wrapped drawing first and then places the stamp, which
            // is therefore painted last, on top of the page.
            page.addPageContents(QPDFObjectHandle::newStream(&document, "\nQ\n" + placement), false);
        }

        return {written(document), {}};
    } catch (const std::exception &failure) {
        return {{}, QString::fromLocal8Bit(failure.what())};
    }
}
