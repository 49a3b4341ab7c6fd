/*
 * Shows stored HTML in a web engine view and handles what a reader does with it: finding,
 * selecting, zooming, clicking and asking for the word at a point. prepareEngine() sets up the
 * environment and the URL scheme first; the constructor then puts an HtmlPage in the view and
 * forwards its signals. The load methods remember their source, so that reloadAfterRendererLoss()
 * can load it again. Questions about the document go to the page as scripts, and their answers
 * come back later through continuations. Input is picked up by an event filter on the engine's
 * child widgets.
 */
#include "HtmlView.h"

#include "HtmlPage.h"
#include "HtmlSchemeHandler.h"
#include "WebViewTexts.h"
#include "RendererWatch.h"
#include "print/PrintPreviewWindow.h"

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>


#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// The name by which setHostStyleSheet() finds its earlier script again to replace it.
const QString HostStyleScriptName = QStringLiteral("kelmora-host-style");

bool runsAsRoot()
{
#ifdef Q_OS_UNIX
    return geteuid() == 0;
#else
    return false;
#endif
}

// Compares whole flags, not substrings: with "--disable-gpu-compositing" already present,
// "--disable-gpu" is still added. Flags are separated by one space.
void addChromiumFlag(QByteArray &flags, const QByteArray &flag)
{
    if (flags.split(' ').contains(flag))
        return;
    if (!flags.isEmpty())
        flags += ' ';
    flags += flag;
}

// A JavaScript string literal that stands for exactly this text.
QString jsString(const QString &text)
{
    // JSON does the escaping of quotes, backslashes and line breaks. A document needs an array
    // around the string, so the brackets are cut off afterwards: ["hi"] is 6 bytes, and the 4 from
    // index 1 are "hi" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Inserted first so that the page's own rules still win over ours.
const char HostStyleScript[] = R"JS(
(function (css) {
    var style = document.createElement('style');
    style.textContent = css;
    var insert = function () {
        var root = document.documentElement;
        root.insertBefore(style, root.firstChild);
    };
    if (document.documentElement)
        insert();
    else
        document.addEventListener('DOMContentLoaded', insert);
})(%1)
)JS";

// Answers an empty string when nothing is selected, including a bare caret, which has a range but
// no text. For HTML the ranges are cloned into a detached div, so the page itself is not changed
// and tags cut by the selection come out closed.
const char SelectionScript[] = R"JS(
(function (asHtml) {
    var selection = window.getSelection();
    if (!selection || selection.rangeCount === 0 || selection.toString() === '')
        return '';
    if (!asHtml)
        return selection.toString();
    var holder = document.createElement('div');
    for (var i = 0; i < selection.rangeCount; ++i)
        holder.appendChild(selection.getRangeAt(i).cloneContents());
    return holder.innerHTML;
})(%1)
)JS";

// Replaces the earlier selection with the whole body; without a body it only clears it.
const char SelectAllScript[] = R"JS(
(function () {
    var selection = window.getSelection();
    selection.removeAllRanges();
    if (document.body)
        selection.selectAllChildren(document.body);
    return true;
})()
)JS";

// The caret offset lies between two characters and is widened both ways over letters, marks and
// digits. In "the dharma" an offset of 6 grows to 4 and 10 and gives "dharma". A point over no
// text, or between two characters that are no letters, gives an empty string.
const char WordAtScript[] = R"JS(
(function (x, y) {
    var range = document.caretRangeFromPoint(x, y);
    if (!range || range.startContainer.nodeType !== Node.TEXT_NODE)
        return '';
    var text = range.startContainer.data;
    var start = range.startOffset, end = start;
    var letter = /[\p{L}\p{M}\p{N}]/u;
    while (start > 0 && letter.test(text.charAt(start - 1)))
        --start;
    while (end < text.length && letter.test(text.charAt(end)))
        ++end;
    return text.substring(start, end);
})(%1, %2)
)JS";

// Answers six parts in the order wordInContextAt() unpacks them: word, words before, words after,
// sentence, paragraph number, box. Neighbours are reached over blanks only, within the same text
// node: in "Yes, my old friend" with two neighbours, "old" gets "my" before it, because the comma
// ends the walk, and "friend" after it. The sentence runs between the nearest . ! or ? in the
// enclosing block. Paragraphs count from 1 in document order; 0 means that the block is a DIV or
// BODY, or that there is none. The box is in CSS pixels, and empty without a word.
const char WordInContextScript[] = R"JS(
(function (x, y, neighbours) {
    var range = document.caretRangeFromPoint(x, y);
    if (!range || range.startContainer.nodeType !== Node.TEXT_NODE)
        return ['', [], [], '', 0, []];
    var node = range.startContainer, text = node.data;
    var letter = /[\p{L}\p{M}\p{N}]/u, blank = /[ \t\u00a0]/;
    // A hyphen with a letter on either side belongs to the word.
    var inWord = function (at) {
        var c = text.charAt(at);
        if (letter.test(c))
            return true;
        return c === '-' && at > 0 && letter.test(text.charAt(at - 1)) && letter.test(text.charAt(at + 1));
    };
    var start = range.startOffset, end = start;
    while (start > 0 && inWord(start - 1))
        --start;
    while (end < text.length && inWord(end))
        ++end;
    var before = [], after = [], at = start;
    while (before.length < neighbours) {
        var gap = at;
        while (gap > 0 && blank.test(text.charAt(gap - 1)))
            --gap;
        if (gap === at || gap === 0 || !inWord(gap - 1))
            break;
        at = gap;
        while (at > 0 && inWord(at - 1))
            --at;
        before.unshift(text.substring(at, gap));
    }
    at = end;
    while (after.length < neighbours) {
        var next = at;
        while (next < text.length && blank.test(text.charAt(next)))
            ++next;
        if (next === at || next >= text.length || !inWord(next))
            break;
        at = next;
        while (at < text.length && inWord(at))
            ++at;
        after.push(text.substring(next, at));
    }
    var box = [];
    if (end > start) {
        var word = document.createRange();
        word.setStart(node, start);
        word.setEnd(node, end);
        var r = word.getBoundingClientRect();
        box = [r.left, r.top, r.width, r.height];
    }
    // The sentence around the word, within its paragraph.
    var blocks = 'P,LI,TD,TH,H1,H2,H3,H4,H5,H6,BLOCKQUOTE,DIV,BODY';
    var block = node.parentElement;
    while (block && blocks.split(',').indexOf(block.tagName) < 0)
        block = block.parentElement;
    var sentence = '', paragraph = 0;
    if (block) {
        var offset = 0, walker = document.createTreeWalker(block, NodeFilter.SHOW_TEXT), t;
        while ((t = walker.nextNode()) && t !== node)
            offset += t.data.length;
        var all = block.textContent, from = offset + start, to = offset + end;
        while (from > 0 && !/[.!?]/.test(all.charAt(from - 1)))
            --from;
        while (to < all.length && !/[.!?]/.test(all.charAt(to)))
            ++to;
        sentence = all.substring(from, Math.min(all.length, to + 1)).replace(/\s+/g, ' ').trim();
        var list = Array.prototype.slice.call(document.querySelectorAll('p,li,td,th,h1,h2,h3,h4,h5,h6,blockquote'));
        paragraph = list.indexOf(block) + 1;
    }
    return [text.substring(start, end), before, after, sentence, paragraph, box];
})(%1, %2, %3)
)JS";

// Our own find dialog: modeless, it stays over the page while the reader steps through it.
class HtmlFindDialog : public QDialog
{
public:
    explicit HtmlFindDialog(HtmlView *view)
        : QDialog(view)
        , m_view(view)
    {
        setObjectName(QStringLiteral("HtmlFindDialog"));
        setWindowTitle(WebViewTexts::Find.in(m_view->interfaceLanguage()));
        m_text->setObjectName(QStringLiteral("findText"));
        m_matchCase->setObjectName(QStringLiteral("matchCase"));
        m_ignoreDiacritics->setObjectName(QStringLiteral("ignoreDiacritics"));
        m_status->setObjectName(QStringLiteral("findStatus"));
        auto *next = new QPushButton(WebViewTexts::FindNext.in(m_view->interfaceLanguage()), this);
        next->setObjectName(QStringLiteral("findNext"));
        // Enter in the text field then steps forward.
        next->setDefault(true);
        auto *previous = new QPushButton(WebViewTexts::FindPrevious.in(m_view->interfaceLanguage()), this);
        previous->setObjectName(QStringLiteral("findPrevious"));
        auto *close = new QPushButton(WebViewTexts::Close.in(m_view->interfaceLanguage()), this);

        auto *textRow = new QHBoxLayout;
        textRow->addWidget(new QLabel(WebViewTexts::FindWhat.in(m_view->interfaceLanguage()), this));
        textRow->addWidget(m_text, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addWidget(m_matchCase);
        buttons->addWidget(m_ignoreDiacritics);
        buttons->addStretch(1);
        buttons->addWidget(next);
        buttons->addWidget(previous);
        buttons->addWidget(close);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(textRow);
        layout->addLayout(buttons);
        layout->addWidget(m_status);

        connect(next, &QPushButton::clicked, this, [this] { step(false); });
        connect(previous, &QPushButton::clicked, this, [this] { step(true); });
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        // The shown count belongs to the text last searched for, so it goes as soon as the text is
        // edited.
        connect(m_text, &QLineEdit::textChanged, m_status, &QLabel::clear);
    }

protected:
    // Its highlights go with it.
    void hideEvent(QHideEvent *event) override
    {
        // Hiding covers the Close button too, since close() hides the dialog and does not delete
        // it.
        m_view->clearFind();
        m_status->clear();
        QDialog::hideEvent(event);
    }

private:
    void step(bool backward)
    {
        // The dialog is passed as the context because the continuation writes to its status label.
        m_view->find(m_text->text(), backward, m_matchCase->isChecked(), m_ignoreDiacritics->isChecked(), this,
                     [this](bool found) {
                         if (!found) {
                             m_status->setText(WebViewTexts::NotFound.in(m_view->interfaceLanguage()));
                             return;
                         }
                         const FindInPage &find = m_view->finder();
                         // currentHit() is shown one higher, for readers who count from 1: hit 0
                         // of 5 reads "1 / 5".
                         m_status->setText(QStringLiteral("%1 / %2").arg(find.currentHit() + 1).arg(find.hitCount()));
                     });
    }

    // Has to stay the first member: the initialisers of the check boxes below already ask it for
    // the language, and members are initialised in the order they are declared.
    HtmlView *m_view;
    QLineEdit *m_text = new QLineEdit(this);
    QCheckBox *m_matchCase = new QCheckBox(WebViewTexts::MatchCase.in(m_view->interfaceLanguage()), this);
    // Words typed without their marks: "phat" finds "Phật", "sangha" finds "saṅgha".
    QCheckBox *m_ignoreDiacritics = new QCheckBox(WebViewTexts::IgnoreDiacritics.in(m_view->interfaceLanguage()), this);
    QLabel *m_status = new QLabel(this);
};

} // namespace

// Must be called before the application object is created: the scheme and the shared OpenGL
// attribute are accepted only until then, and the variables have to be in place when Qt and the
// engine read them.
void HtmlView::prepareEngine()
{
    // Flags already set in the environment are kept and only added to.
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // Software rendering is plenty for text, and nothing depends on a GPU driver.
    addChromiumFlag(flags, "--disable-gpu");
    addChromiumFlag(flags, "--disable-background-networking");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    // The engine's pictures are drawn in software: the views put them on the
    // window in software too, and the X connection loads no OpenGL at all.
    // Through OpenGL each window would need a GL context (without a GPU driver
    // Mesa's llvmpipe, 50 MB, compiled at first show) and a copy of every
    // frame: slower to appear, more memory.
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) {
        qputenv("QT_QUICK_BACKEND", "software");
        // Nested on purpose: when the environment names its own Qt Quick backend, that backend may
        // need OpenGL, so the integration is not switched off then.
        if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
            qputenv("QT_XCB_GL_INTEGRATION", "none");
    }
    // Chromium refuses to start its sandbox for root.
    if (runsAsRoot())
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Qt WebEngine asks for shared contexts, and the attribute has no effect on an application
    // object that already exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    HtmlSchemeHandler::registerScheme();
}

// The finder works on the highlighter and the highlighter on the page, so they depend on being
// constructed in that order: page, highlighter, finder.
HtmlView::HtmlView(const InterfaceLanguage &language, QWidget *parent)
    : QWebEngineView(parent)
    , openExternally([](const QUrl &url) { QDesktopServices::openUrl(url); })
    , m_language(language)
    , m_page(new HtmlPage(this))
    , m_highlighter(*m_page)
    , m_find(m_highlighter)
{
    // Has to come before scripts or loads that are meant to show: until then the view has a page
    // other than m_page.
    setPage(m_page);
    connect(m_page, &HtmlPage::beforeNavigate, this, &HtmlView::beforeNavigate);
    connect(m_page, &HtmlPage::documentComplete, this, &HtmlView::documentComplete);
    connect(m_page, &HtmlPage::refreshRequested, this, &HtmlView::refreshRequested);
    // The one page signal here that is not simply passed on: the view loads its content again and
    // then tells its owner through contentReloaded().
    connect(m_page, &HtmlPage::rendererLost, this, &HtmlView::reloadAfterRendererLoss);
}

// Loads the last content again after the renderer has gone, by the same route it first came, and
// returns the reader to the old scroll position.
void HtmlView::reloadAfterRendererLoss()
{
    m_printing = false;
    // The place the reader was at, as the page last reported it.
    const QPointF place = m_page->scrollPosition();
    // reportLoss() stands first so that it is called for each loss, even when there is nothing to
    // load again. If it answers false, the page stays empty and contentReloaded() is not emitted.
    if (!RendererWatch::instance().reportLoss() || (m_source.isEmpty() && m_sourceFile.isEmpty()))
        return;
    // The file is tested first because loadFromFile() leaves m_sourceInPlace as it was; after
    // showInPlace() followed by loadFromFile() the flag is still true, but it describes the older
    // content.
    if (!m_sourceFile.isEmpty())
        m_page->loadFile(m_sourceFile);
    else if (m_sourceInPlace)
        m_page->showInPlace(m_source, m_hostStyleSheet);
    else
        m_page->loadHtml(m_source);
    // A null point is the top left corner, where a new document starts anyway. Otherwise the
    // scroll has to wait until the document is ready, as there is nothing to scroll before that.
    if (!place.isNull()) {
        m_page->evaluateWhenReady(QStringLiteral("window.scrollTo(%1, %2); true").arg(place.x()).arg(place.y()));
    }
    // Emitted when the load has been asked for, not when it is done. A receiver that needs the new
    // document has to wait for it with whenDocumentReady().
    emit contentReloaded();
}

HtmlView::~HtmlView()
{
    // The find dialog clears our highlights as it hides: it goes while they still exist.
    delete m_findDialog;
    delete m_printDialog;
    delete m_preview;
}

// Replaces the host style for documents created from now on; the one on screen is not restyled. An
// empty sheet removes the script altogether.
void HtmlView::setHostStyleSheet(const QString &css)
{
    // Kept as well as injected, because showInPlace() navigates to no new document and so hands
    // the sheet to the page itself.
    m_hostStyleSheet = css;
    QWebEngineScriptCollection &scripts = m_page->scripts();
    // Without this, each call would leave one more style script in the collection, and the old
    // sheets would go on applying.
    for (const QWebEngineScript &old : scripts.find(HostStyleScriptName))
        scripts.remove(old);
    if (css.isEmpty())
        return;
    QWebEngineScript script;
    script.setName(HostStyleScriptName);
    // Runs before the page's content is parsed. The root element may not exist yet, which is why
    // the script can also wait for DOMContentLoaded.
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // Page scripts are off, which in Qt WebEngine stops the main world only; a script in the
    // application world still runs.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    // A "%1" within the style sheet does no harm, as arg() replaces only the marks of the
    // template.
    script.setSourceCode(QString::fromLatin1(HostStyleScript).arg(jsString(css)));
    scripts.insert(script);
}

// The three fields set here are what reloadAfterRendererLoss() chooses by. Text and file exclude
// each other, so each load method clears the one it does not use.
void HtmlView::loadFromString(const QByteArray &utf8Html)
{
    m_source = utf8Html;
    m_sourceFile.clear();
    m_sourceInPlace = false;
    m_page->loadHtml(utf8Html);
}

void HtmlView::showInPlace(const QByteArray &utf8Html, const QString &afterPlaced)
{
    m_source = utf8Html;
    m_sourceFile.clear();
    // A reload then goes through the page's showInPlace() again, but without afterPlaced, which is
    // not kept; the scroll position is restored separately.
    m_sourceInPlace = true;
    m_page->showInPlace(utf8Html, m_hostStyleSheet, afterPlaced);
}

void HtmlView::prepareInPlace()
{
    m_page->prepareInPlace();
}

void HtmlView::loadFromFile(const QString &path)
{
    // Only the path is kept, so a reload reads the file again and shows what it holds by then.
    m_source.clear();
    m_sourceFile = path;
    m_page->loadFile(path);
}

void HtmlView::whenDocumentReady(QObject *context, Then<bool> then)
{
    // Uses the page's default limit of 5000 ms, after which the continuation hears false.
    m_page->whenDocumentReady(context, std::move(then));
}

bool HtmlView::isDocumentComplete() const
{
    return m_page->isDocumentComplete();
}

// The text comes later, through the continuation. A failed or late answer is an invalid value and
// turns into an empty string, so a caller cannot tell it from an empty selection. The continuation
// is called without a test and has to be set.
void HtmlView::selection(bool asHtml, QObject *context, Then<QString> text)
{
    // A document still loading has nothing selected yet.
    const QString script = isDocumentComplete() ? QString::fromLatin1(SelectionScript)
                                                      .arg(asHtml ? QStringLiteral("true") : QStringLiteral("false"))
                                                : QStringLiteral("''");
    m_page->evaluate(script, context, [text = std::move(text)](const QVariant &answer) { text(answer.toString()); });
}

void HtmlView::copy()
{
    triggerPageAction(QWebEnginePage::Copy);
}

void HtmlView::selectAll()
{
    // Through the page rather than the edit command, so a selection read next sees it.
    m_page->evaluate(QString::fromLatin1(SelectAllScript));
}

void HtmlView::find(const QString &text, bool backward, bool matchCase, bool ignoreDiacritics, QObject *context,
                    Then<bool> found)
{
    MatchOptions options;
    options.matchCase = matchCase;
    options.ignoreDiacritics = ignoreDiacritics;
    // Without a context of the caller's, the search is tied to the view.
    m_find.step(text, backward, options, context ? context : this, std::move(found));
}

void HtmlView::clearFind()
{
    m_find.clear();
}

void HtmlView::showFindDialog()
{
    // Made on first use and then kept, so the search text and the check boxes are still as the
    // reader left them when the dialog is opened again.
    if (!m_findDialog)
        m_findDialog = new HtmlFindDialog(this);
    m_findDialog->show();
    m_findDialog->raise();
    m_findDialog->activateWindow();
}

int HtmlView::zoomPercent() const
{
    // Rounded, not cut off: a factor of 1.15 times 100 can come out just below 115, and cutting
    // would report 114.
    return qRound(zoomFactor() * 100);
}

void HtmlView::setZoomPercent(int percent)
{
    // Values out of range are moved to the nearer limit. Dividing by 100.0 keeps the fraction: 125
    // gives 1.25, where an integer division would give 1.
    setZoomFactor(qBound(MinZoomPercent, percent, MaxZoomPercent) / 100.0);
}

void HtmlView::wordAt(const QPoint &clientPoint, QObject *context, Then<QString> word)
{
    // The page measures in CSS pixels, which zoom with the page; the point is
    // taken now, where the reader clicked.
    const qreal zoom = zoomFactor();
    // At a zoom of 1.5 a click 300 pixels from the left is 200 CSS pixels into the page.
    const QString script = QString::fromLatin1(WordAtScript)
                               .arg(clientPoint.x() / zoom)
                               .arg(clientPoint.y() / zoom);
    m_page->evaluateWhenReady(script, context,
                              [word = std::move(word)](const QVariant &answer) { word(answer.toString()); });
}

// Like wordAt(), but with the neighbouring words, the sentence, the paragraph number and the
// word's rectangle in view coordinates.
void HtmlView::wordInContextAt(const QPoint &clientPoint, int neighbours, QObject *context,
                               Then<WordInContext> found)
{
    // Taken once and captured below: the point is divided and the rectangle multiplied by the same
    // factor, even if the reader zooms before the answer comes.
    const qreal zoom = zoomFactor();
    const QString script = QString::fromLatin1(WordInContextScript)
                               .arg(clientPoint.x() / zoom)
                               .arg(clientPoint.y() / zoom)
                               .arg(neighbours);
    m_page->evaluateWhenReady(script, context, [zoom, found = std::move(found)](const QVariant &answer) {
        const QVariantList parts = answer.toList();
        // An invalid answer, from a script that failed or a document that never became complete,
        // converts to an empty list and ends here with an empty result.
        if (parts.size() != 6) {
            found({});
            return;
        }
        WordInContext word{parts.at(0).toString(), parts.at(1).toStringList(), parts.at(2).toStringList(),
                           parts.at(3).toString(), parts.at(4).toInt(), {}};
        const QVariantList box = parts.at(5).toList();
        // Without a word the box is empty and the rectangle stays null. Otherwise it is scaled
        // back and widened to whole pixels: left 10.4 and width 20 at zoom 1.5 span 15.6 to 45.6,
        // which becomes 15 to 46.
        if (box.size() == 4)
            word.rect = QRectF(box.at(0).toDouble() * zoom, box.at(1).toDouble() * zoom, box.at(2).toDouble() * zoom,
                               box.at(3).toDouble() * zoom)
                            .toAlignedRect();
        found(word);
    });
}

void HtmlView::searchAndHighlight(const QString &text, const QString &backgroundColor, QObject *context,
                                  Then<int> hits)
{
    // Empty text is not passed to the highlighter, and highlights already there stay. The zero
    // timer still delivers the answer from the event loop, so the caller is not called back from
    // inside its own call.
    if (text.isEmpty()) {
        if (hits)
            QTimer::singleShot(0, context ? context : this, [hits] { hits(0); });
        return;
    }
    m_highlighter.highlight(HighlightLayer::Search, text, HighlightStyle::Background(backgroundColor), {}, context,
                            std::move(hits));
}

void HtmlView::findAndScroll(const QString &text, QObject *context, Then<bool> found)
{
    // Answered here in the same deferred way as in searchAndHighlight(), with false, and without
    // scrolling.
    if (text.isEmpty()) {
        if (found)
            QTimer::singleShot(0, context ? context : this, [found] { found(false); });
        return;
    }
    m_highlighter.scrollToText(text, {}, context, std::move(found));
}

// Decides about a navigation in the manner of beforeNavigate: cancel is set to true to refuse it
// and otherwise left as the caller had it.
void HtmlView::applySafeNavigation(const QUrl &url, bool &cancel) const
{
    // Looks for "http" anywhere in the address, not just in the scheme. A local file named
    // http-notes.html is therefore refused too, while an address without those letters is left
    // alone.
    if (!url.toString().contains(QLatin1String("http")))
        return;
    cancel = true;
    // Only true web addresses leave the program; anything else that merely
    // mentions http (a script, a local file) is refused outright.
    const QString scheme = url.scheme().toLower();
    // With no openExternally set, a web address is still refused but goes nowhere.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && openExternally)
        openExternally(url);
}

bool HtmlView::event(QEvent *event)
{
    // The engine paints and takes input in a child widget it creates (and may
    // replace); its mouse and key events are ours to see.
    if (event->type() == QEvent::ChildPolished) {
        // At ChildPolished the child is fully constructed, so the cast can tell whether it is a
        // widget; at ChildAdded it may not be yet.
        auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child());
        // Child windows such as the find dialog are left out: their clicks and keys are not input
        // to the page.
        if (child && !child->isWindow())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool HtmlView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        // Swallowed here, so the engine does not handle the key as well; the owner decides what
        // refreshing means.
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_F5) {
            emit refreshRequested();
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The position is relative to the engine's child widget and is translated to the view, the
        // coordinates that wordAt() and wordInContextAt() expect. The cast relies on event()
        // installing this filter on widgets only.
        const QPoint clientPos = static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint());
        emit clicked(mouse->button(), clientPos, mouse->modifiers().testFlag(Qt::ControlModifier));
        // The release is only observed: it goes on to the engine, so links and selections keep
        // working.
        break;
    }
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, event);
}

void HtmlView::contextMenuEvent(QContextMenuEvent *event)
{
    // No built-in menu: the owner shows its own (or none, for Ctrl + right click).
    event->accept();
    // The position is global, ready for opening a menu there, unlike that of clicked(), which is
    // relative to the view.
    emit contextMenuRequested(event->globalPos(),
                              QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier));
}
