/*
 * Turns highlighting requests into calls on a script engine that lives inside the page, and turns
 * the answers back into C++ values. The constructor registers the engine's script with the page. A
 * public method then packs its arguments into a JSON array for call(), which builds the script
 * text and hands it to the page to run once its document is ready. The answer returns as a
 * QVariant and goes through Converted() to the caller's continuation. The object itself holds just
 * a reference to the page, which must outlive it; it keeps no record of layers or hits.
 */
#include "TextHighlighter.h"

#include "HtmlPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

const QString ScriptName = QStringLiteral("kelmora-highlighter");

const QString &EngineSource()
{
    // The resource is read on the first call and its text kept for later pages. A failed open is
    // kept as well, as an empty string, and is not tried again.
    static const QString source = [] {
        QFile file(QStringLiteral(":/kelmora/TextHighlighter.js"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return source;
}

// Defined in every document the page loads, in our own script world.
void InstallEngine(HtmlPage &page)
{
    QWebEngineScriptCollection &scripts = page.scripts();
    // The lookup by name keeps a single copy when several highlighters are built on the same page.
    if (!scripts.find(ScriptName).isEmpty())
        return;
    QWebEngineScript script;
    script.setName(ScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // This world has its own JavaScript globals, so the page's own scripts do not see
    // window.kelmoraHighlighter. Scripts built by call() have to run in the same world to find it.
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(EngineSource());
    scripts.insert(script);
}

QJsonObject StyleObject(const QString &text, const HighlightStyle &style)
{
    return {{QStringLiteral("text"), text},
            {QStringLiteral("background"), style.background},
            {QStringLiteral("underline"), style.underline},
            {QStringLiteral("title"), style.title},
            {QStringLiteral("key"), style.key}};
}

QJsonObject OptionsObject(const MatchOptions &options)
{
    return {{QStringLiteral("matchCase"), options.matchCase},
            {QStringLiteral("ignoreDiacritics"), options.ignoreDiacritics},
            {QStringLiteral("limit"), options.limit},
            {QStringLiteral("textIsHtml"), options.textIsHtml},
            {QStringLiteral("paragraph"), options.paragraph}};
}

} // namespace

TextHighlighter::TextHighlighter(HtmlPage &page)
    : m_page(page)
{
    InstallEngine(page);
}

void TextHighlighter::call(const char *function, const QJsonArray &arguments, QObject *context,
                           std::function<void(const QVariant &)> then)
{
    // The arguments travel as JSON, so no text can become script.
    const QByteArray json = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    // Both markers are filled by one arg() call, so a "%1" inside the searched text is left alone.
    // `function` goes in as it stands and must be a plain method name: clear() on the find layer
    // runs engine.clear.apply(null, ["find"]). Without an engine the answer is null, which the
    // converters turn into 0, false, an empty string or no box.
    const QString script = QStringLiteral("(function (args) { var engine = window.kelmoraHighlighter;"
                                          " return engine ? engine.%1.apply(null, args) : null; })(%2)")
                               .arg(QLatin1String(function), QString::fromUtf8(json));
    m_page.evaluateWhenReady(script, context, std::move(then));
}

namespace {

// The answer converted for the continuation, when there is one.
template <class T, class Convert>
std::function<void(const QVariant &)> Converted(std::function<void(T)> then, Convert convert)
{
    // An empty continuation has to stay empty: wrapped in the lambda it would look callable, and
    // calling it would throw std::bad_function_call.
    if (!then)
        return {};
    return [then = std::move(then), convert](const QVariant &answer) { then(convert(answer)); };
}

} // namespace

void TextHighlighter::highlight(const QString &layer, const QString &text, const HighlightStyle &style,
                                const MatchOptions &options, QObject *context, Then<int> hits)
{
    highlight(layer, QList<HighlightItem>{{text, style}}, options, context, std::move(hits));
}

void TextHighlighter::highlight(const QString &layer, const QList<HighlightItem> &items,
                                const MatchOptions &options, QObject *context, Then<int> hits)
{
    QJsonArray list;
    for (const HighlightItem &item : items)
        list.append(StyleObject(item.text, item.style));
    call("highlight", {layer, list, OptionsObject(options)}, context,
         Converted(std::move(hits), [](const QVariant &answer) { return answer.toInt(); }));
}

void TextHighlighter::highlightLongestRun(const QString &layer, const QString &text, const HighlightStyle &style,
                                          const MatchOptions &options, QObject *context, Then<LongestRun> found)
{
    call("highlightLongestRun", {layer, StyleObject(text, style), OptionsObject(options)}, context,
         Converted(std::move(found), [](const QVariant &answer) {
             // A null answer becomes an empty map, whose missing entries read as 0, so the run is
             // {0, 0, 0} and exact() is false.
             const QVariantMap run = answer.toMap();
             return LongestRun{run.value(QStringLiteral("words")).toInt(), run.value(QStringLiteral("found")).toInt(),
                               run.value(QStringLiteral("hits")).toInt()};
         }));
}

void TextHighlighter::clear(const QString &layer)
{
    call("clear", {layer}, nullptr, {});
}

void TextHighlighter::hitCount(const QString &layer, QObject *context, Then<int> count)
{
    call("hitCount", {layer}, context, Converted(std::move(count), [](const QVariant &answer) { return answer.toInt(); }));
}

namespace {

// The page measures in CSS pixels, which zoom with the page.
std::optional<QRectF> BoxOf(const QVariant &answer, qreal zoom)
{
    const QVariantMap box = answer.toMap();
    // An answer that is not an object converts to an empty map, and so gives no box rather than an
    // empty rectangle at the origin.
    if (box.isEmpty())
        return std::nullopt;
    // CSS pixels to view pixels: at zoom 1.5 a left edge of 100 becomes 150.
    const auto edge = [&](const char *name) { return box.value(QLatin1String(name)).toDouble() * zoom; };
    return QRectF(QPointF(edge("left"), edge("top")), QPointF(edge("right"), edge("bottom")));
}

} // namespace

void TextHighlighter::hitBox(const QString &layer, int hit, QObject *context, Then<std::optional<QRectF>> box)
{
    // The lambda holds the page's address and not `this`, so the highlighter may be gone when the
    // answer comes. The zoom is read at that moment, not when the question is asked.
    call("hitBox", {layer, hit}, context,
         Converted(std::move(box), [page = &m_page](const QVariant &answer) { return BoxOf(answer, page->zoomFactor()); }));
}

void TextHighlighter::visibleArea(QObject *context, Then<std::optional<QRectF>> area)
{
    call("visibleArea", {}, context, Converted(std::move(area), [page = &m_page](const QVariant &answer) {
             return BoxOf(answer, page->zoomFactor());
         }));
}

void TextHighlighter::scrollToHit(const QString &layer, int hit, QObject *context, Then<bool> done)
{
    call("scrollToHit", {layer, hit}, context,
         Converted(std::move(done), [](const QVariant &answer) { return answer.toBool(); }));
}

void TextHighlighter::scrollToText(const QString &text, const MatchOptions &options, QObject *context,
                                   Then<bool> found)
{
    call("scrollToText", {text, OptionsObject(options)}, context,
         Converted(std::move(found), [](const QVariant &answer) { return answer.toBool(); }));
}

void TextHighlighter::selectionParagraph(QObject *context, Then<int> paragraph)
{
    // A null answer converts to 0, the value MatchOptions::paragraph takes for no paragraph.
    call("selectionParagraph", {}, context,
         Converted(std::move(paragraph), [](const QVariant &answer) { return answer.toInt(); }));
}

void TextHighlighter::keyAt(const QString &layer, const QPoint &clientPoint, QObject *context, Then<QString> key)
{
    // The reverse of BoxOf(): view coordinates are divided by the zoom, so at zoom 2 the point
    // (300, 120) is sent as (150, 60).
    const qreal zoom = m_page.zoomFactor();
    call("keyAt", {layer, clientPoint.x() / zoom, clientPoint.y() / zoom}, context,
         Converted(std::move(key), [](const QVariant &answer) { return answer.toString(); }));
}

void TextHighlighter::fold(const QString &text, const MatchOptions &options, QObject *context, Then<QString> folded)
{
    call("fold", {text, OptionsObject(options)}, context,
         Converted(std::move(folded), [](const QVariant &answer) { return answer.toString(); }));
}
