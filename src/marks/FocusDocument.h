#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The stored form of a marked passage: a small HTML document around the
// selection's HTML, kept as UTF-8 with a byte-order mark and CR LF line ends,
// exactly as the temporary file "tmpfocus.html" holds it.
namespace FocusDocument {

inline const QString FileName = QStringLiteral("tmpfocus.html");
inline constexpr int TitleLength = 63;

inline const QString Head = QStringLiteral(
    "<HTML>\r<head>\r<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r<body>\r"
    "<blockquote>\r<font face = \"Segoe UI\">");
inline const QString Tail = QStringLiteral("\r</font>\r</blockquote>\r</body>\r</head>\r</HTML>");

// Head, selection, tail.
QString Wrap(const QString &selectionHtml);

// Lines end at CR, LF or CR LF; a line break at the very end opens no further line.
QStringList SplitLines(const QString &text);

// The lines, each followed by CR LF: the text as the file holds it.
QString AsWritten(const QString &document);

// The file's bytes: byte-order mark, then the UTF-8 of AsWritten.
QByteArray FileBytes(const QString &document);

// Replaces the file whole or leaves it as it was; throws FileWriteError.
void WriteFile(const QString &path, const QString &document);
// Throws std::runtime_error with the reason.
QByteArray ReadFile(const QString &path);

// The byte-order mark as U+FEFF and the first 62 characters of the stripped text.
QString DefaultTitle(const QByteArray &stored);

// The passage's text decoded without the byte-order mark.
QString Html(const QByteArray &stored);

} // namespace FocusDocument
