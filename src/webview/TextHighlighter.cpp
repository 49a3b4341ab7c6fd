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
    if (!scripts.find(ScriptName).isEmpty())
        return;
    QWebEngineScript script;
    script.setName(ScriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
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

QVariant TextHighlighter::call(const char *function, const QJsonArray &arguments)
{
    if (!m_page.waitForDocument())
        return {};
    // The arguments travel as JSON, so no text can become script.
    const QByteArray json = QJsonDocument(arguments).toJson(QJsonDocument::Compact);
    const QString script = QStringLiteral("(function (args) { var engine = window.kelmoraHighlighter;"
                                          " return engine ? engine.%1.apply(null, args) : null; })(%2)")
                               .arg(QLatin1String(function), QString::fromUtf8(json));
    return m_page.evaluate(script);
}

int TextHighlighter::highlight(const QString &layer, const QString &text, const HighlightStyle &style,
                               const MatchOptions &options)
{
    return highlight(layer, QList<HighlightItem>{{text, style}}, options);
}

int TextHighlighter::highlight(const QString &layer, const QList<HighlightItem> &items, const MatchOptions &options)
{
    QJsonArray list;
    for (const HighlightItem &item : items)
        list.append(StyleObject(item.text, item.style));
    return call("highlight", {layer, list, OptionsObject(options)}).toInt();
}

LongestRun TextHighlighter::highlightLongestRun(const QString &layer, const QString &text,
                                                const HighlightStyle &style, const MatchOptions &options)
{
    const QVariantMap found = call("highlightLongestRun", {layer, StyleObject(text, style), OptionsObject(options)})
                                  .toMap();
    return {found.value(QStringLiteral("words")).toInt(), found.value(QStringLiteral("found")).toInt(),
            found.value(QStringLiteral("hits")).toInt()};
}

void TextHighlighter::clear(const QString &layer)
{
    call("clear", {layer});
}

int TextHighlighter::hitCount(const QString &layer)
{
    return call("hitCount", {layer}).toInt();
}

std::optional<QRectF> TextHighlighter::boxOf(const QVariant &answer) const
{
    const QVariantMap box = answer.toMap();
    if (box.isEmpty())
        return std::nullopt;
    // The page measures in CSS pixels, which zoom with the page.
    const qreal zoom = m_page.zoomFactor();
    const auto edge = [&](const char *name) { return box.value(QLatin1String(name)).toDouble() * zoom; };
    return QRectF(QPointF(edge("left"), edge("top")), QPointF(edge("right"), edge("bottom")));
}

std::optional<QRectF> TextHighlighter::hitBox(const QString &layer, int hit)
{
    return boxOf(call("hitBox", {layer, hit}));
}

std::optional<QRectF> TextHighlighter::visibleArea()
{
    return boxOf(call("visibleArea", {}));
}

bool TextHighlighter::scrollToHit(const QString &layer, int hit)
{
    return call("scrollToHit", {layer, hit}).toBool();
}

bool TextHighlighter::scrollToText(const QString &text, const MatchOptions &options)
{
    return call("scrollToText", {text, OptionsObject(options)}).toBool();
}

int TextHighlighter::selectionParagraph()
{
    return call("selectionParagraph", {}).toInt();
}

QString TextHighlighter::keyAt(const QString &layer, const QPoint &clientPoint)
{
    const qreal zoom = m_page.zoomFactor();
    return call("keyAt", {layer, clientPoint.x() / zoom, clientPoint.y() / zoom}).toString();
}

QString TextHighlighter::fold(const QString &text, const MatchOptions &options)
{
    return call("fold", {text, OptionsObject(options)}).toString();
}
