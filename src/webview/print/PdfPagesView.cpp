/*
 * Shows a PDF as one scrolling column of pages. relayout turns the page sizes and the zoom into
 * rectangles in content pixels and sets the scroll ranges; painting, page tracking and jumps read
 * those rectangles. A new document, a zoom change or a resize goes through relayout, which drops
 * the rendered images, while scrolling only repaints. paintEvent renders the pages that cross the
 * view and keeps just those images.
 */
#include "PdfPagesView.h"

#include <QPainter>
#include <QPaintEvent>
#include <QPdfDocument>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int PageGap = 12;
const QColor Backdrop(0x80, 0x80, 0x80);

} // namespace

PdfPagesView::PdfPagesView(QWidget *parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
}

void PdfPagesView::setDocument(QPdfDocument *document)
{
    m_document = document;
    m_rendered.clear();
    // No page has this number, so the next report goes out even when the new document also starts
    // at page 0.
    m_lastReportedPage = -1;
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PdfPagesView::setZoom(qreal zoom)
{
    // relayout would otherwise work the zoom out from the width again and overwrite the one asked
    // for.
    m_fitWidth = false;
    const qreal bounded = qBound(MinZoom, zoom, MaxZoom);
    if (qFuzzyCompare(bounded, m_zoom))
        return;
    const int page = currentPage();
    m_zoom = bounded;
    relayout();
    goToPage(page);
    // relayout signals only a zoom it changed itself; here m_zoom was already set before the call.
    emit zoomChanged(m_zoom);
}

void PdfPagesView::setFitWidth(bool fit)
{
    m_fitWidth = fit;
    if (fit) {
        const int page = currentPage();
        relayout();
        goToPage(page);
    }
}

int PdfPagesView::currentPage() const
{
    // The page reaching a line a third of the way down counts as current. Scrolled to 1000 in a
    // view 600 high, the line is at 1200; a page whose bottom is at 1134 ends with its gap at
    // 1146, so the next one is current.
    const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
    for (int i = 0; i < m_pageRects.size(); ++i) {
        if (m_pageRects[i].bottom() + PageGap >= probe)
            return i;
    }
    return qMax(0, int(m_pageRects.size()) - 1);
}

void PdfPagesView::goToPage(int page)
{
    if (page < 0 || page >= m_pageRects.size())
        return;
    verticalScrollBar()->setValue(m_pageRects[page].top() - PageGap);
    viewport()->update();
}

qint64 PdfPagesView::renderedBytes() const
{
    qint64 bytes = 0;
    for (const QImage &image : m_rendered)
        bytes += image.sizeInBytes();
    return bytes;
}

qreal PdfPagesView::pixelsPerPoint() const
{
    return m_zoom * logicalDpiY() / 72.0;
}

void PdfPagesView::relayout()
{
    m_pageRects.clear();
    // pageImage looks images up by page number alone, so those of the old size must go.
    m_rendered.clear();
    const int count = m_document ? m_document->pageCount() : 0;
    const qreal oldZoom = m_zoom;
    if (m_fitWidth && count > 0) {
        qreal widest = 0;
        for (int i = 0; i < count; ++i)
            widest = qMax(widest, m_document->pagePointSize(i).width());
        // With a view 900 wide, 876 remain; a widest page of 595 points is about 793 pixels at 96
        // dpi, giving a zoom of about 1.10. No room, or no width, keeps the old zoom.
        const int available = viewport()->width() - 2 * PageGap;
        if (widest > 0 && available > 0) {
            m_zoom = qBound(MinZoom, available / (widest * logicalDpiX() / 72.0), MaxZoom);
        }
    }
    int top = PageGap;
    int widest = 0;
    for (int i = 0; i < count; ++i) {
        const QSize size = (m_document->pagePointSize(i) * pixelsPerPoint()).toSize();
        m_pageRects.append(QRect(QPoint(0, top), size));
        top += size.height() + PageGap;
        widest = qMax(widest, size.width());
    }
    const int contentWidth = widest + 2 * PageGap;
    for (QRect &rect : m_pageRects)
        rect.moveLeft((qMax(contentWidth, viewport()->width()) - rect.width()) / 2);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, qMax(0, top - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, qMax(0, contentWidth - viewport()->width()));
    if (!qFuzzyCompare(oldZoom, m_zoom))
        emit zoomChanged(m_zoom);
}

QRect PdfPagesView::viewRect() const
{
    return QRect(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), viewport()->size());
}

QImage PdfPagesView::pageImage(int page, const QSize &size)
{
    const auto found = m_rendered.constFind(page);
    if (found != m_rendered.cend())
        return *found;
    const qreal ratio = devicePixelRatioF();
    // Rendered in device pixels: 800 by 1000 at ratio 2 gives 1600 by 2000.
    QImage image = m_document->render(page, size * ratio);
    image.setDevicePixelRatio(ratio);
    m_rendered.insert(page, image);
    return image;
}

void PdfPagesView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Backdrop);
    if (!m_document)
        return;
    const QRect visible = viewRect();
    QHash<int, QImage> kept;
    QVector<int> painted;
    for (int i = 0; i < m_pageRects.size(); ++i) {
        const QRect rect = m_pageRects[i];
        if (!rect.intersects(visible))
            continue;
        const QRect target = rect.translated(-visible.topLeft());
        painter.fillRect(target, Qt::white);
        const QImage image = pageImage(i, rect.size());
        painter.drawImage(target, image);
        kept.insert(i, image);
        painted.append(i);
    }
    // Pages scrolled out of view are let go at once.
    m_rendered = kept;
    // Receivers of the signals below run with no painter open on the viewport.
    painter.end();
    for (int page : painted)
        emit pagePainted(page);
    reportCurrentPage();
}

void PdfPagesView::reportCurrentPage()
{
    const int page = currentPage();
    if (page != m_lastReportedPage) {
        m_lastReportedPage = page;
        emit currentPageChanged(page);
    }
}

void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    relayout();
    if (m_fitWidth)
        goToPage(page);
}

void PdfPagesView::wheelEvent(QWheelEvent *event)
{
    if (!event->modifiers().testFlag(Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Only the direction counts, so one event is one zoom step, whatever its delta.
    const int steps = event->angleDelta().y();
    if (steps != 0)
        setZoom(steps > 0 ? m_zoom * ZoomStep : m_zoom / ZoomStep);
    event->accept();
}

void PdfPagesView::scrollContentsBy(int, int)
{
    reportCurrentPage();
    viewport()->update();
}
