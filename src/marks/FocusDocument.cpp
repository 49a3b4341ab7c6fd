/*
 * Turns a selection's HTML into the document stored for a mark, and the stored bytes back into
 * text. On the way out Wrap builds the text and WriteFile passes it through FileBytes, AsWritten
 * and SplitLines; on the way back ReadFile gives the raw bytes, which DefaultTitle and Html
 * decode. The functions share no changing state.
 */
#include "FocusDocument.h"

#include "shared/Functions.h"
#include "shared/WholeFile.h"

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

namespace FocusDocument {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

} // namespace

QString Wrap(const QString &selectionHtml)
{
    return Head + selectionHtml + Tail;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            line += c;
            continue;
        }
        // Skipping the LF makes a CR LF pair end one line, not two: a CR LF b CR gives "a" and
        // "b", and the final CR leaves nothing for the check after the loop. AsWritten relies on
        // this to turn the lone CRs of Head and Tail into CR LF.
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        lines << line;
        line.clear();
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

QString AsWritten(const QString &document)
{
    QString text;
    for (const QString &line : SplitLines(document))
        text += line + QStringLiteral("\r\n");
    return text;
}

QByteArray FileBytes(const QString &document)
{
    return ByteOrderMark + AsWritten(document).toUtf8();
}

void WriteFile(const QString &path, const QString &document)
{
    WriteWholeFile(path, FileBytes(document));
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Cannot read \"%1\": %2").arg(path, file.errorString()).toStdString());
    return file.readAll();
}

QString DefaultTitle(const QByteArray &stored)
{
    // Decoded with the byte-order mark kept: it leads the title as U+FEFF.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(stored);
    return StripHtmlTags(text).left(TitleLength);
}

QString Html(const QByteArray &stored)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decoder.decode(stored);
}

} // namespace FocusDocument
