#pragma once

#include "PageStamp.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class PdfPagesView;
class QBuffer;
class QCheckBox;
class QLabel;
class QPdfDocument;
class QPrinter;
class QSpinBox;
class QStackedWidget;
class QToolButton;
class WaitCursor;

// The pages as they will print, from the same PDF that printing and "save as
// PDF" use. It opens at once and shows the pages when they are laid out; only
// the pages in view are rendered.
class PrintPreviewWindow : public QDialog
{
    Q_OBJECT

public:
    using PdfReady = std::function<void(const PdfResult &)>;
    // Lays the document out, with or without its background colours, all of
    // it or its first page alone, and answers exactly once (possibly after the
    // window is gone). One request at a time.
    using PdfSource = std::function<void(bool backgrounds, bool firstPageOnly, PdfReady ready)>;

    PrintPreviewWindow(const QString &title, PdfSource source, QPrinter &printer, InterfaceLanguage language,
                       QWidget *parent);
    ~PrintPreviewWindow() override;

    PdfPagesView *pagesView() const { return m_pages; }
    int pageCount() const;
    const QByteArray &pdf() const { return m_pdf; }
    bool isLayingOut() const { return m_wait != nullptr; }

signals:
    // The pages are shown, or the failure is.
    void laidOut();

private:
    void requestPdf();
    void showPdf(const PdfResult &result, bool complete);
    void printPages();
    void savePdf();
    void updateControls();
    void buildToolBar(QWidget *bar);

    QString m_title;
    PdfSource m_source;
    QPrinter &m_printer;
    InterfaceLanguage m_language;
    QByteArray m_pdf;
    std::unique_ptr<QBuffer> m_buffer;
    QPdfDocument *m_document = nullptr;
    std::unique_ptr<WaitCursor> m_wait;
    int m_request = 0;

    QStackedWidget *m_stack = nullptr;
    QLabel *m_status = nullptr;
    PdfPagesView *m_pages = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QSpinBox *m_pageNumber = nullptr;
    QLabel *m_pageCount = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QToolButton *m_fitWidth = nullptr;
    QCheckBox *m_backgrounds = nullptr;
    QToolButton *m_print = nullptr;
    QToolButton *m_savePdf = nullptr;
};
