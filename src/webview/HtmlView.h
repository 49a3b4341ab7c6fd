#pragma once

#include "FindInPage.h"
#include "TextHighlighter.h"
#include "shared/InterfaceLanguage.h"

#include <QPointer>
#include <QWebEngineView>

#include <functional>
#include <memory>

class HtmlPage;
class PrintPreviewWindow;
struct PdfResult;
class QDialog;
class QPrintDialog;
class QPrinter;

// The embedded HTML view of every window. Pages come as UTF-8 bytes or files;
// calls that need an answer from the page take a continuation, which runs later
// and only while the view and its context object exist (HtmlPage's rules).
// The owner decides navigation and shows its own context menu; a reload never happens.
class HtmlView : public QWebEngineView
{
    Q_OBJECT

public:
    static constexpr int MinZoomPercent = 25;
    static constexpr int MaxZoomPercent = 500;
    static constexpr int ZoomStepPercent = 10;

    // Call once before the application object is created: engine switches and
    // our page scheme cannot be set later.
    static void prepareEngine();

    // The view words its find box, print dialog and messages in `language`,
    // which outlives it (the session's).
    explicit HtmlView(const InterfaceLanguage &language, QWidget *parent = nullptr);
    ~HtmlView() override;

    HtmlPage *htmlPage() const { return m_page; }
    InterfaceLanguage interfaceLanguage() const { return m_language; }

    // Applies to documents loaded afterwards.
    void setHostStyleSheet(const QString &css);
    const QString &hostStyleSheet() const { return m_hostStyleSheet; }

    void loadFromString(const QByteArray &utf8Html);
    // Like loadFromString, but the content replaces the shown one inside the
    // same document: no navigation, no blank frame (HtmlPage::showInPlace).
    void showInPlace(const QByteArray &utf8Html, const QString &afterPlaced = {});
    // Loads the document in-place contents go into, ahead of the first one.
    void prepareInPlace();
    void loadFromFile(const QString &path);
    template <class T>
    using Then = std::function<void(T)>;

    // Once the current document has settled; true when it is complete.
    void whenDocumentReady(QObject *context, Then<bool> then);
    bool isDocumentComplete() const;

    // Empty when nothing with text is selected or the document is not complete.
    void selection(bool asHtml, QObject *context, Then<QString> text);
    void copy();
    void selectAll();

    // Highlights every occurrence and brings the next (or previous) one into
    // view, wrapping around the document; false when the text does not occur.
    void find(const QString &text, bool backward, bool matchCase, bool ignoreDiacritics, QObject *context,
              Then<bool> found);
    void clearFind();
    const FindInPage &finder() const { return m_find; }
    void showFindDialog();

    // Print settings (portrait), kept for the view's lifetime. Each print and
    // save command takes the title printed on every page and offered as file name.
    QPrinter &printer();
    void printWithDialog(const QString &title);
    // Opens the preview window (it deletes itself when closed) and returns at once.
    PrintPreviewWindow *printPreview(const QString &title);
    void saveWithDialog(const QString &title);
    void savePdfWithDialog(const QString &title);
    // The current document on printer()'s pages, with the title at the top and
    // the page number at the bottom of each; the answer comes exactly once.
    // firstPageOnly gives that page alone, much sooner, its count still unknown.
    // It is dropped when the view or `context` goes first.
    void documentPdf(const QString &title, bool backgrounds, bool firstPageOnly, QObject *context,
                     std::function<void(const PdfResult &)> ready);
    // Prints the current document on printer(); `done` hears an empty text on
    // success, otherwise the reason.
    void printDocument(const QString &title, QObject *context, Then<QString> done);
    // The current document as a complete UTF-8 HTML file; empty on success, otherwise the reason.
    QString saveToFile(const QString &path, const QString &title) const;

    int zoomPercent() const;
    void setZoomPercent(int percent);
    void zoomIn() { setZoomPercent(zoomPercent() + ZoomStepPercent); }
    void zoomOut() { setZoomPercent(zoomPercent() - ZoomStepPercent); }

    // The word (letters, marks and digits) under a point in view coordinates.
    void wordAt(const QPoint &clientPoint, QObject *context, Then<QString> word);
    // The word under a point and up to `neighbours` words on each side that
    // only blanks separate from it, nearest last in `before`, first in `after`.
    // A hyphen between letters joins a word ("A-la-hán"). With them the
    // sentence and the paragraph the word is in, and where it is drawn.
    struct WordInContext
    {
        QString word;
        QStringList before;
        QStringList after;
        QString sentence;
        int paragraph = 0;   // 1 for the page's first paragraph
        QRect rect;          // in view coordinates
    };
    void wordInContextAt(const QPoint &clientPoint, int neighbours, QObject *context, Then<WordInContext> found);

    // The page's highlight layers: matching as the reader sees the text.
    TextHighlighter &highlighter() { return m_highlighter; }

    // Replaces the search layer by every occurrence (any letter case, also
    // inside words, across tags) in the background colour; `hits` hears how many. No scrolling.
    void searchAndHighlight(const QString &text, const QString &backgroundColor, QObject *context = nullptr,
                            Then<int> hits = {});
    // Scrolls the first occurrence to the top of the view; `found` hears false when there is none.
    void findAndScroll(const QString &text, QObject *context = nullptr, Then<bool> found = {});

    // Hands web addresses to the system browser. Owners call it from their
    // before-navigate handler while they are not loading a page of their own.
    std::function<void(const QUrl &)> openExternally;
    void applySafeNavigation(const QUrl &url, bool &cancel) const;

signals:
    void beforeNavigate(const QUrl &url, bool &cancel);
    void documentComplete();
    void refreshRequested();
    // The renderer went and the view is loading its content again.
    void contentReloaded();
    void contextMenuRequested(const QPoint &globalPos, bool ctrlHeld);
    void clicked(Qt::MouseButton button, const QPoint &clientPos, bool ctrlHeld);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void reloadAfterRendererLoss();
    void layOutPdf(const QString &title, bool firstPageOnly, const QPointer<QObject> &owner,
                   const std::function<void(const PdfResult &)> &ready);
    QByteArray completeDocument(const QString &title, QString &failure) const;

    const InterfaceLanguage &m_language;
    HtmlPage *m_page = nullptr;
    TextHighlighter m_highlighter;
    FindInPage m_find;
    QString m_hostStyleSheet;
    QByteArray m_source;
    QString m_sourceFile;
    bool m_sourceInPlace = false;
    std::unique_ptr<QPrinter> m_printer;
    QDialog *m_findDialog = nullptr;
    // Open while the reader looks or chooses; they go before the printer they
    // are set up on.
    QPointer<QPrintDialog> m_printDialog;
    QPointer<PrintPreviewWindow> m_preview;
    bool m_printing = false;
    bool m_printBackgrounds = false;
};
