#include "Functions.h"

#include "ErrorReport.h"

#include <QFont>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPalette>

namespace {

// System colour numbers as the stored settings use them.
QPalette::ColorRole systemColorRole(int index)
{
    switch (index) {
    case 4: return QPalette::Window;           // menu
    case 5: return QPalette::Base;             // window background
    case 7: return QPalette::WindowText;       // menu text
    case 8: return QPalette::Text;             // window text
    case 13: return QPalette::Highlight;
    case 14: return QPalette::HighlightedText;
    case 15: return QPalette::Button;
    case 16: return QPalette::Mid;             // button shadow
    case 17: return QPalette::PlaceholderText; // grey text
    case 18: return QPalette::ButtonText;
    case 20: return QPalette::Light;           // button highlight
    case 21: return QPalette::Shadow;
    case 22: return QPalette::Midlight;
    case 23: return QPalette::ToolTipText;
    case 24: return QPalette::ToolTipBase;
    case 26: return QPalette::Link;
    default: return QPalette::Window;
    }
}

QRgb resolve(ColorValue color)
{
    if ((color >> 24) == 0xFF)
        return QGuiApplication::palette().color(systemColorRole(int(color & 0xFF))).rgb();
    return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

bool isBreakAhead(QChar c)
{
    return c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char(' ')
           || c == QLatin1Char('<');
}

} // namespace

QString ColorToHtml(ColorValue color)
{
    const QRgb rgb = resolve(color);
    return QString::asprintf("#%.2x%.2x%.2x", qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void MakeFontAntialiased(QFont &font)
{
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
}

QString StripHtmlTags(const QString &html)
{
    if (html.isEmpty())
        return QString();
    // Written into a buffer of the input's size: the text only ever shrinks.
    QString text(html.size(), Qt::Uninitialized);
    QChar *out = text.data();
    const QChar *in = html.constData();
    const qsizetype n = html.size();
    bool insideTag = false;
    bool hasEntity = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = in[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            continue;
        if (c == QLatin1Char('<')) {
            insideTag = true;
            continue;
        }
        if (c == QLatin1Char('>')) {
            insideTag = false;
            continue;
        }
        if (insideTag)
            continue;
        if ((c == QLatin1Char('\t') || c == QLatin1Char(' ')) && i + 1 < n && isBreakAhead(in[i + 1]))
            continue;
        hasEntity = hasEntity || c == QLatin1Char('&');
        *out++ = c;
    }
    text.truncate(out - text.constData());
    if (!hasEntity)
        return text;
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

void ConfirmDeleteSelected()
{
    const auto answer = QMessageBox::question(nullptr, QStringLiteral("Thông báo"),
                                              QStringLiteral("Đồng ý xóa dữ liệu đang chọn?"),
                                              QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        throw SilentAbort();
}
