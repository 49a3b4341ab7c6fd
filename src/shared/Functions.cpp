#include "Functions.h"

#include "ErrorReport.h"
#include "Messages.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <cstring>

QPalette::ColorRole SystemColorRole(int index)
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

QColor ResolveColor(ColorValue color, const QPalette &palette)
{
    if (IsSystemColor(color))
        return palette.color(SystemColorRole(int(color & 0xFF)));
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

QString ColorToHtml(ColorValue color)
{
    const QRgb rgb = ResolveColor(color, QGuiApplication::palette()).rgb();
    return QString::asprintf("#%.2x%.2x%.2x", qRed(rgb), qGreen(rgb), qBlue(rgb));
}

void MakeFontAntialiased(QFont &font)
{
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias));
}

namespace {

// One walk for both encodings: every character the walk tests is ASCII, and in
// UTF-8 no byte of a multi-byte character is ASCII, so the byte walk yields
// the UTF-8 of the UTF-16 walk's result.
inline char16_t unit(QChar c)
{
    return c.unicode();
}

inline char16_t unit(char c)
{
    return static_cast<unsigned char>(c);
}

// Position of the ">" that ends a tag at or after i, or n.
inline qsizetype tagEnd(const char *in, qsizetype i, qsizetype n)
{
    const void *found = std::memchr(in + i, '>', size_t(n - i));
    return found ? static_cast<const char *>(found) - in : n;
}

inline qsizetype tagEnd(const QChar *in, qsizetype i, qsizetype n)
{
    while (i < n && in[i] != QLatin1Char('>'))
        ++i;
    return i;
}

inline bool breaksAhead(char16_t u)
{
    return u == '\t' || u == '\n' || u == '\r' || u == ' ' || u == '<';
}

template <typename Text, typename Char>
Text stripTags(const Text &html)
{
    if (html.isEmpty())
        return Text();
    // Written into a buffer of the input's size: the text only ever shrinks.
    Text text(html.size(), Qt::Uninitialized);
    Char *out = text.data();
    const Char *in = html.constData();
    const qsizetype n = html.size();
    bool insideTag = false;
    bool hasEntity = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (insideTag) {
            // Only ">" ends a tag; everything else inside it is dropped.
            i = tagEnd(in, i, n);
            insideTag = false;
            continue;
        }
        const char16_t u = unit(in[i]);
        // Letters, digits and every non-ASCII unit are copied as they are.
        if (u > '>' || (u > ' ' && u != '<' && u != '>' && u != '&')) {
            *out++ = in[i];
            continue;
        }
        if (u == '\r' || u == '\n' || u == '>')
            continue;
        if (u == '<') {
            insideTag = true;
            continue;
        }
        if ((u == '\t' || u == ' ') && i + 1 < n && breaksAhead(unit(in[i + 1])))
            continue;
        hasEntity = hasEntity || u == '&';
        *out++ = in[i];
    }
    text.truncate(out - text.constData());
    if (!hasEntity)
        return text;
    text.replace("&quot;", "\"");
    text.replace("&apos;", "'");
    text.replace("&gt;", ">");
    text.replace("&lt;", "<");
    text.replace("&amp;", "&");
    return text;
}

} // namespace

QString StripHtmlTags(const QString &html)
{
    return stripTags<QString, QChar>(html);
}

QByteArray StripHtmlTagsUtf8(const QByteArray &html)
{
    return stripTags<QByteArray, char>(html);
}

QString TrimBlanksAndControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin).toString();
}

QString LowerAsciiLetters(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return text;
}

void AskDeleteSelected(QWidget *window, std::function<void()> confirmed)
{
    AskOver(window, QStringLiteral("Thông báo"), QStringLiteral("Đồng ý xóa dữ liệu đang chọn?"), std::move(confirmed));
}
