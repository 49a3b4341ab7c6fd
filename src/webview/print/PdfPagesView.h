#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QVector>

class QPdfDocument;

// The pages of a PDF one under the other. Only the pages in view are rendered,
// and only those stay rendered, so memory follows the window, not the page count.
class PdfPagesView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal MinZoom = 0.25;
    static constexpr qreal MaxZoom = 4.0;
    static constexpr qreal ZoomStep = 1.25;

    explicit PdfPagesView(QWidget *parent = nullptr);

    // The document is not owned; the view forgets it when it is deleted.
    void setDocument(QPdfDocument *document);

    qreal zoom() const { return m_zoom; }
    void setZoom(qreal zoom);
    bool fitsWidth() const { return m_fitWidth; }
    void setFitWidth(bool fit);

    int pageCount() const { return int(m_pageRects.size()); }
    // 0-based: the page at the top of the view.
    int currentPage() const;
    void goToPage(int page);

    // Bytes of the page images held now.
    qint64 renderedBytes() const;

signals:
    void currentPageChanged(int page);
    void zoomChanged(qreal zoom);
    void pagePainted(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void relayout();
    void reportCurrentPage();
    qreal pixelsPerPoint() const;
    QRect viewRect() const;
    QImage pageImage(int page, const QSize &size);

    QPointer<QPdfDocument> m_document;
    QVector<QRect> m_pageRects; // in content pixels at the current zoom
    QHash<int, QImage> m_rendered;
    qreal m_zoom = 1.0;
    bool m_fitWidth = true;
    int m_lastReportedPage = -1;
};
