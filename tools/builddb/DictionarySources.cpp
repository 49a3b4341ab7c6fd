/*
 * Turns source dictionary files into DictionaryDirection objects, lists of unique headwords with
 * marked-up entries. Raw bytes are split into lines, decoded as UTF-8 and parsed as either
 * tab-separated rows or "key": "value" lines. readTsv fills a direction straight from its rows,
 * while readDpd first joins several modules into one DpdData, from which paliEnglish and
 * englishPali each build a direction. The readers and both builders add rows through
 * DictionaryDirection::add, which checks the headword and passes the entry to cleanEntry. Input
 * that cannot be used is mostly counted in DictionaryRejects rather than stopping the build; a
 * file that is missing or cannot be opened throws BuildError.
 */
#include "DictionarySources.h"

#include "BuildError.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The renderer reads at most 4096 characters of a line; longer lines are split
// well below that, at a blank.
constexpr qsizetype RendererLineLimit = 4096;
// Must stay below RendererLineLimit: wrapPoint runs only while more than 4096 characters remain,
// so its first index, from + 4000, always lies inside the line.
constexpr qsizetype WrapWidth = 4000;

// Characters that give a line its role when they come first: the entries built below use @ for the
// title, # for a headword, * for grammar and - for a meaning. A continuation line must not begin
// with one by accident.
const QString Markers = QStringLiteral("@*!-=#");

// Strips blanks and control characters, codes 0 to 32, from both ends; a no-break space (160)
// stays. Text made up of nothing else comes back empty.
QString trimmedOfControls(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin).toString();
}

// Throws BuildError when the file cannot be opened. Callers keep the result in a named variable,
// because splitLines returns views into these bytes.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw BuildError(path, 0, file.errorString());
    return file.readAll();
}

// The bytes as text, or a null string when they are not valid UTF-8.
QString decodeUtf8(QByteArrayView bytes)
{
    // Stateless makes a multi-byte character cut off at the end of the input an error, instead of
    // being held back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return QString();
    // An empty line must come back empty but not null, since callers take null to mean invalid
    // UTF-8.
    return text.isNull() ? QStringLiteral("") : text;
}

// The views point into `bytes`, which must outlive them unchanged. "a\r\nb\n" gives "a" and "b":
// the carriage return is dropped and the final line break opens no further line.
QList<QByteArrayView> splitLines(const QByteArray &bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArrayView line(bytes.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

// Tags that dictionary texts use as markup; anything else in angle brackets is
// an abbreviation of the source, which the view would hide.
bool isMarkupTag(const QString &name)
{
    // Compared in lower case, so <BR> counts as markup too.
    static const QSet<QString> tags{
        QStringLiteral("a"),    QStringLiteral("b"),   QStringLiteral("big"),    QStringLiteral("br"),
        QStringLiteral("div"),  QStringLiteral("em"),  QStringLiteral("font"),   QStringLiteral("hr"),
        QStringLiteral("i"),    QStringLiteral("li"),  QStringLiteral("ol"),     QStringLiteral("p"),
        QStringLiteral("small"), QStringLiteral("span"), QStringLiteral("strong"), QStringLiteral("sub"),
        QStringLiteral("sup"),  QStringLiteral("u"),   QStringLiteral("ul")};
    return tags.contains(name.toLower());
}

// Rewrites the brackets of tags that isMarkupTag does not know and adds their number to `escaped`.
// "<Mỹ> <b>x</b>" becomes "&lt;Mỹ&gt; <b>x</b>" and counts one. A "<" without a closing ">" does
// not match and stays as it is.
QString escapeAbbreviationTags(const QString &line, int &escaped)
{
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*([^\\s<>/]+)[^<>]*>"));
    if (!line.contains(QLatin1Char('<')))
        return line;
    QString result;
    qsizetype at = 0;
    auto it = tag.globalMatch(line);
    while (it.hasNext()) {
        const auto match = it.next();
        result += QStringView(line).mid(at, match.capturedStart() - at);
        if (isMarkupTag(match.captured(1))) {
            result += match.captured();
        } else {
            const QString inner = match.captured().mid(1, match.capturedLength() - 2);
            result += QStringLiteral("&lt;") + inner + QStringLiteral("&gt;");
            ++escaped;
        }
        at = match.capturedEnd();
    }
    result += QStringView(line).mid(at);
    return result;
}

// Markup of a whole web page that a source scraped into an entry: no dictionary
// text uses these tags.
bool isPageMarkup(const QString &line)
{
    // No closing bracket is required, so a tag that runs on past the end of the line is recognised
    // as well.
    static const QRegularExpression pageTag(QStringLiteral(
        "<\\s*/?\\s*(html|head|body|script|style|meta|link|title|form|table|tr|td|img|iframe|input|!doctype)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return line.contains(pageTag);
}

// What such a page shows as text: no script, style or head, no tags.
QString pageText(QString line)
{
    // Greedy, so it reaches to the last closing script or style tag of the line.
    // "x=1;</script>Hello <b>you</b>" has no opening tag, loses everything up to "Hello", and ends
    // as "Hello you".
    static const QRegularExpression scriptTail(QStringLiteral("^.*</\\s*(script|style)\\s*>"),
                                               QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression hidden(QStringLiteral("<(script|style|head)\\b.*?</\\s*\\1\\s*>"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tag(QStringLiteral("<[^<>]*>"));
    static const QRegularExpression opening(QStringLiteral("<\\s*(script|style)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    const auto open = opening.match(line);
    const auto close = scriptTail.match(line);
    // A closing tag before any opening one ends a script whose start was cut off.
    if (close.hasMatch() && (!open.hasMatch() || open.capturedStart() > close.capturedEnd()))
        line.remove(0, close.capturedEnd());
    // These elements go together with their content, and before the tags are stripped; otherwise
    // the script code between the tags would be left as text.
    line.remove(hidden);
    // A blank instead of nothing keeps neighbouring cells apart: "<td>a</td><td>b</td>" gives "a
    // b" once simplified() has merged the blanks.
    line.replace(tag, QStringLiteral(" "));
    return line.simplified();
}

// A split point at a blank whose continuation does not read as a marker line.
qsizetype wrapPoint(const QString &line, qsizetype from)
{
    // Searches backwards from 4000 characters to just over 2000, so a piece is never very short
    // and the caller always advances. Without a suitable blank in that range the cut falls at
    // 4000, even inside a word.
    for (qsizetype i = from + WrapWidth; i > from + WrapWidth / 2; --i) {
        if (line.at(i) != QLatin1Char(' '))
            continue;
        // The caller drops the whole run of blanks, so the character to test is the first one
        // after the run.
        qsizetype next = i;
        while (next < line.size() && line.at(next) == QLatin1Char(' '))
            ++next;
        if (next < line.size() && !Markers.contains(line.at(next)))
            return i;
    }
    return from + WrapWidth;
}

// Appends the line whole, or in pieces of at most 4000 characters and a tail of at most 4096. With
// single blanks at 4000 and 8001, a line of 9000 yields pieces of 4000, 4000 and 998 characters.
// `wrapped` rises by one for the line, not for each piece.
void appendWrapped(QStringList &out, const QString &line, int &wrapped)
{
    if (line.size() <= RendererLineLimit) {
        out.append(line);
        return;
    }
    ++wrapped;
    qsizetype from = 0;
    while (line.size() - from > RendererLineLimit) {
        const qsizetype cut = wrapPoint(line, from);
        out.append(line.mid(from, cut - from));
        from = cut;
        // Skips exactly the blanks that wrapPoint looked past, so the next piece starts with the
        // character it compared with Markers.
        while (from < line.size() && line.at(from) == QLatin1Char(' '))
            ++from;
    }
    out.append(line.mid(from));
}

// The value of a key in base 62, with digits before capitals before small letters: "1A" is 1 * 62
// + 10 = 72. A character outside that set gives -1, which readDpd rejects. Keys of up to five
// digits fit an int.
int base62(const QString &key)
{
    static const QString digits = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    int value = 0;
    for (const QChar c : key) {
        const qsizetype digit = digits.indexOf(c);
        if (digit < 0)
            return -1;
        value = value * 62 + static_cast<int>(digit);
    }
    return value;
}

// Decodes the body of a JSON string literal; false when an escape is broken.
bool decodeJsonString(QStringView body, QString &out)
{
    out.clear();
    out.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        // Steps onto the escaped character; a backslash that ends the body has none and makes the
        // string invalid.
        if (++i >= body.size())
            return false;
        switch (body.at(i).unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 'b': out += QChar(8); break;
        case 'f': out += QChar(12); break;
        case 'u': {
            bool ok = false;
            const ushort code = body.mid(i + 1, 4).toUShort(&ok, 16);
            if (!ok || i + 4 >= body.size())
                return false;
            // Appends one UTF-16 unit, so a character written as two surrogate escapes comes
            // together from two passes.
            out += QChar(code);
            i += 4;
            break;
        }
        // Covers the escaped quote, backslash and slash, which stand for themselves; an unknown
        // escape also yields its character and is no error.
        default: out += body.at(i); break;
        }
    }
    return true;
}

// One `"key": "value"` line of an exported object literal. Returns false for a
// line of another shape.
bool parseEntryLine(QStringView line, QString &key, QString &value)
{
    line = line.trimmed();
    if (line.endsWith(QLatin1Char(',')))
        line.chop(1);
    if (line.size() < 6 || !line.startsWith(QLatin1Char('"')) || !line.endsWith(QLatin1Char('"')))
        return false;
    // The key ends at the first quote and is taken without decoding escapes; only the value goes
    // through decodeJsonString.
    const qsizetype keyEnd = line.indexOf(QLatin1Char('"'), 1);
    if (keyEnd < 0 || line.mid(keyEnd, 4) != QLatin1String("\": \""))
        return false;
    key = line.mid(1, keyEnd - 1).toString();
    // For "a": "b" the line has 8 characters and keyEnd is 2, so the value starts at 6 and is 8 -
    // 2 - 5 = 1 long. When decoding fails `value` may be partly filled, so it may be used only
    // after a true result.
    return decodeJsonString(line.mid(keyEnd + 4, line.size() - keyEnd - 5), value);
}

// Tells the wrapping of the module, such as an export line, a brace or a blank line, from data, so
// that readObjectLiteral does not count it as malformed.
bool isStructuralLine(QStringView line)
{
    line = line.trimmed();
    return line.isEmpty() || line.startsWith(QLatin1String("export ")) || line == QLatin1String("{")
           || line == QLatin1String("}") || line == QLatin1String("};");
}

// Every `"key": "value"` line of a data module, counting the lines that are neither that nor structure.
QVector<QPair<QString, QString>> readObjectLiteral(const QString &path, DictionaryRejects &rejects)
{
    // A list rather than a hash: it keeps the file order, which DpdData::index promises to its
    // users.
    QVector<QPair<QString, QString>> pairs;
    const QByteArray bytes = readFile(path);
    for (const QByteArrayView raw : splitLines(bytes)) {
        const QString line = decodeUtf8(raw);
        if (line.isNull()) {
            ++rejects.badUtf8;
            continue;
        }
        if (isStructuralLine(line))
            continue;
        QString key;
        QString value;
        if (parseEntryLine(line, key, value))
            pairs.append({key, value});
        else
            ++rejects.malformedLines;
    }
    return pairs;
}

// The abbreviation table nests one object per part of speech; only "meaning" is used.
QHash<QString, QString> readPosMeanings(const QString &path, DictionaryRejects &rejects)
{
    // Matches a line such as "adj": { that opens the object of one part of speech.
    static const QRegularExpression opening(QStringLiteral("^\\s*\"([^\"]+)\"\\s*:\\s*\\{\\s*$"));
    QHash<QString, QString> meanings;
    QString current;
    const QByteArray bytes = readFile(path);
    for (const QByteArrayView raw : splitLines(bytes)) {
        const QString line = decodeUtf8(raw);
        if (line.isNull()) {
            ++rejects.badUtf8;
            continue;
        }
        const auto open = opening.match(line);
        if (open.hasMatch()) {
            current = open.captured(1);
            continue;
        }
        QString key;
        QString value;
        // `current` stays set until the next opening line replaces it, so a "meaning" belongs to
        // the object opened last. Other properties are passed over without being counted.
        if (!current.isEmpty() && parseEntryLine(line, key, value) && key == QLatin1String("meaning"))
            meanings.insert(current, value);
    }
    return meanings;
}

// Looks in the folder as an npm prefix first, then as node_modules itself, and returns the first
// path that exists. Throws when neither has the file, so readDpd never goes on with a part of its
// data.
QString packageFile(const QString &packagesDir, const QString &relative)
{
    for (const QString &base : {packagesDir + QStringLiteral("/node_modules/@sc-voice/"),
                                packagesDir + QStringLiteral("/@sc-voice/")}) {
        if (QFile::exists(base + relative))
            return base + relative;
    }
    throw BuildError(packagesDir, 0,
                     QStringLiteral("%1 is missing; run scripts/install-dpd.sh with this folder.").arg(relative));
}

// The number must follow a blank and end the lemma: "dhamma 1.01" gives "dhamma", while digits
// elsewhere stay.
QString withoutHomonymNumber(const QString &lemma)
{
    static const QRegularExpression number(QStringLiteral(" \\d+(\\.\\d+)?$"));
    QString headword = lemma;
    headword.remove(number);
    return headword;
}

// A "+" in stored text would split the line at the renderer; the entity shows the same.
QString protectPlus(QString text)
{
    return text.replace(QLatin1Char('+'), QStringLiteral("&#43;"));
}

// The "+" before "lit." is a real one, meant to split the line, so the stored texts on either side
// are protected first. Meaning "a+b" with literal "c" gives "-a&#43;b+lit. c".
QString meaningLine(const DictionarySources::DpdWord &word)
{
    QString line = QStringLiteral("-") + protectPlus(word.meaning);
    if (word.unreviewed)
        line += QStringLiteral(" [unreviewed]");
    if (!word.literal.isEmpty())
        line += QStringLiteral("+lit. ") + protectPlus(word.literal);
    return line;
}

// The stem as the data means it: "-" an indeclinable (no stem), "*" a word of
// its own inflection, "!" before a stem an irregular one.
QString stemText(const QString &stem)
{
    if (stem.isEmpty() || stem == QLatin1String("-"))
        return QString();
    // "!*" has to be tested before the general "!" case, which would turn it into "* (irregular)".
    if (stem == QLatin1String("*") || stem == QLatin1String("!*"))
        return QStringLiteral("irregular");
    if (stem.startsWith(QLatin1Char('!')))
        return stem.mid(1) + QStringLiteral(" (irregular)");
    return stem;
}

// One line of grammar: the lemma, its part of speech and pattern, and how it
// is built. A "*" line is not split at "+", so the construction keeps its own.
QString grammarLine(const DictionarySources::DpdData &dpd, const DictionarySources::DpdWord &word)
{
    QString line = QStringLiteral("*<b>") + word.lemma + QStringLiteral("</b> · ") + word.pos;
    const QString expansion = dpd.posMeanings.value(word.pos);
    if (!expansion.isEmpty())
        line += QStringLiteral(" (") + expansion + QLatin1Char(')');
    if (!word.pattern.isEmpty())
        line += QStringLiteral(" · ") + word.pattern;
    // Alternative constructions come on separate lines, but a line break here would end the
    // grammar line. "a+b" and "c+d" are therefore joined as "a + b / c + d".
    const QStringList constructions = word.construction.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (!constructions.isEmpty())
        line += QStringLiteral(" · ") + constructions.join(QStringLiteral(" / ")).replace(QLatin1Char('+'), QStringLiteral(" + "));
    if (const QString stem = stemText(word.stem); !stem.isEmpty())
        line += QStringLiteral(" · stem ") + stem;
    return line;
}

// The entry of a surface form: its headwords' records in key order, each
// headword titled when the form is an inflection of it.
QString paliEnglishEntry(const DictionarySources::DpdData &dpd, const QString &form, QVector<int> positions)
{
    // DpdData::words is in id order, so sorting the positions sorts the records by key value.
    // `positions` is a copy, and the caller's list stays as it was.
    std::sort(positions.begin(), positions.end());
    QStringList lines{QStringLiteral("@") + form};
    QString lastHeadword;
    for (const int at : positions) {
        const DictionarySources::DpdWord &word = dpd.words.at(at);
        // Neighbouring records with the same headword share one title, and a headword equal to the
        // form needs none because the @ line already shows it.
        if (word.headword != form && word.headword != lastHeadword)
            lines.append(QStringLiteral("#") + word.headword);
        lastHeadword = word.headword;
        lines.append(grammarLine(dpd, word));
        lines.append(meaningLine(word));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void DictionaryDirection::add(const QString &headword, const QString &entry)
{
    // NFC gives composed and decomposed spellings of a word the same characters, so the duplicate
    // check below finds them. The length is measured on this final form: 255 UTF-16 units pass,
    // 256 do not.
    const QString word = trimmedOfControls(headword).normalized(QString::NormalizationForm_C);
    if (word.isEmpty()) {
        ++m_rejects.emptyHeadwords;
        return;
    }
    if (word.size() > MaxHeadwordLength) {
        ++m_rejects.longHeadwords;
        return;
    }
    if (m_headwords.contains(word)) {
        ++m_rejects.duplicates;
        return;
    }
    // Cleaning comes after all the checks, so the escape, wrap and page-markup counters describe
    // kept entries only.
    m_headwords.insert(word);
    m_records.append({word, DictionarySources::cleanEntry(entry, m_rejects)});
}

// Headwords and their order stay, so the duplicate set remains valid. The new text is stored as
// returned, without passing through cleanEntry again.
void DictionaryDirection::rewriteEntries(const std::function<QString(const DictionaryRecord &)> &rewrite)
{
    for (DictionaryRecord &record : m_records)
        record.entry = rewrite(record);
}

namespace DictionarySources {

// Reads from left to right and consumes escapes in pairs, so an escaped backslash followed by "n"
// stays a backslash and an "n" and does not become a line break. A single backslash at the very
// end is kept.
QString decodeField(QStringView field)
{
    QString text;
    text.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar next = field.at(++i);
            text += next == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : next;
        } else {
            text += c;
        }
    }
    return text;
}

QString cleanEntry(const QString &entry, DictionaryRejects &rejects)
{
    QStringList lines;
    for (QString line : entry.split(QLatin1Char('\n'))) {
        // Must come before the escaping, which would turn unknown tags such as <script> into
        // visible text. A page line with no text left is dropped, while ordinary empty lines are
        // kept.
        if (isPageMarkup(line)) {
            ++rejects.pageMarkupLines;
            line = pageText(line);
            if (line.isEmpty())
                continue;
        }
        // Escaping runs first because it lengthens the line, by six characters for each rewritten
        // tag; the wrapping then measures the final length.
        appendWrapped(lines, escapeAbbreviationTags(line, rejects.escapedTags), rejects.wrappedLines);
    }
    return lines.join(QLatin1Char('\n'));
}

DictionaryDirection readTsv(int dictType, const QString &path)
{
    DictionaryDirection direction(dictType);
    const QByteArray bytes = readFile(path);
    for (const QByteArrayView raw : splitLines(bytes)) {
        if (raw.isEmpty())
            continue;
        const QString line = decodeUtf8(raw);
        if (line.isNull()) {
            ++direction.rejects().badUtf8;
            continue;
        }
        // Splits at the first tab, so later ones belong to the entry. A tab at the very start
        // leaves an empty headword, which add() counts.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0) {
            ++direction.rejects().malformedLines;
            continue;
        }
        // Decoded only now: a real line break ends a row, so those inside an entry are stored as
        // escapes.
        direction.add(line.left(tab), decodeField(QStringView(line).mid(tab + 1)));
    }
    return direction;
}

// Joins the Pali and English records by key. Records of the wrong shape are counted in the
// result's `rejects` and left out.
DpdData readDpd(const QString &packagesDir)
{
    DpdData dpd;
    const auto pali = readObjectLiteral(packageFile(packagesDir, QStringLiteral("ms-dpd/dpd/definition-pali.mjs")),
                                        dpd.rejects);
    const auto english = readObjectLiteral(packageFile(packagesDir, QStringLiteral("ms-dpd-en/definition-en.mjs")),
                                           dpd.rejects);
    const auto index = readObjectLiteral(packageFile(packagesDir, QStringLiteral("ms-dpd/dpd/index.mjs")),
                                         dpd.rejects);
    dpd.posMeanings = readPosMeanings(packageFile(packagesDir, QStringLiteral("ms-dpd-en/abbreviation-en.mjs")),
                                      dpd.rejects);

    QHash<QString, QStringList> englishByKey;
    for (const auto &[key, value] : english) {
        // split() keeps empty fields, so a record with an empty first meaning still has its three
        // fields.
        const QStringList fields = value.split(QLatin1Char('|'));
        if (fields.size() == 3)
            englishByKey.insert(key, fields);
        else
            ++dpd.rejects.malformedLines;
    }
    for (const auto &[key, value] : pali) {
        const QStringList fields = value.split(QLatin1Char('|'));
        const int id = base62(key);
        if (fields.size() != 5 || id < 0 || fields.at(4).isEmpty()) {
            ++dpd.rejects.malformedLines;
            continue;
        }
        // A word without an English record is kept, with an empty meaning and marked unreviewed.
        const QStringList meanings = englishByKey.value(key, {QString(), QString(), QString()});
        DpdWord word;
        word.key = key;
        word.id = id;
        word.pattern = fields.at(0);
        word.pos = fields.at(1);
        word.construction = fields.at(2);
        word.stem = fields.at(3);
        word.lemma = fields.at(4);
        word.headword = withoutHomonymNumber(word.lemma);
        word.unreviewed = meanings.at(0).isEmpty();
        word.meaning = word.unreviewed ? meanings.at(1) : meanings.at(0);
        word.literal = meanings.at(2);
        dpd.words.append(word);
    }
    // Sort before filling wordByKey, which stores positions in this list; reordering the words
    // later would make them point at other words.
    std::sort(dpd.words.begin(), dpd.words.end(), [](const DpdWord &a, const DpdWord &b) { return a.id < b.id; });
    for (int i = 0; i < dpd.words.size(); ++i)
        dpd.wordByKey.insert(dpd.words.at(i).key, i);
    // Keys stay as text here and are looked up by paliEnglish, which skips those that no word has.
    for (const auto &[form, keys] : index)
        dpd.index.append({form, keys.split(QLatin1Char(','), Qt::SkipEmptyParts)});
    return dpd;
}

// Builds entries in two passes: first the index forms in file order, then the headwords the index
// lacks, in id order. The dictionary type is fixed here.
DictionaryDirection paliEnglish(const DpdData &dpd)
{
    DictionaryDirection direction(8);
    QSet<QString> forms;
    for (const auto &[form, keys] : dpd.index) {
        QVector<int> positions;
        for (const QString &key : keys) {
            const auto at = dpd.wordByKey.constFind(key);
            if (at != dpd.wordByKey.cend())
                positions.append(at.value());
        }
        if (positions.isEmpty()) {
            ++direction.rejects().malformedLines;
            continue;
        }
        // Reached only when a key was found. A form whose keys are all unknown is not remembered,
        // so a headword of that spelling can still get its entry in the second pass.
        forms.insert(form);
        direction.add(form, paliEnglishEntry(dpd, form, positions));
    }
    // Headwords that no index form spells out are listed under themselves.
    QHash<QString, QVector<int>> unindexed;
    // QHash has no dependable iteration order, so this list keeps the output the same from build
    // to build.
    QStringList unindexedOrder;
    for (int i = 0; i < dpd.words.size(); ++i) {
        const QString &headword = dpd.words.at(i).headword;
        if (forms.contains(headword))
            continue;
        if (!unindexed.contains(headword))
            unindexedOrder.append(headword);
        // Homonyms are gathered into one entry; added one by one, all but the first would be
        // rejected as duplicates.
        unindexed[headword].append(i);
    }
    for (const QString &headword : std::as_const(unindexedOrder))
        direction.add(headword, paliEnglishEntry(dpd, headword, unindexed.value(headword)));
    return direction;
}

// Inverts the glosses: the parts of a meaning between semicolons become headwords, each listing
// the Pali words that have it.
DictionaryDirection englishPali(const DpdData &dpd)
{
    // Removes one bracketed note at the start, so "(gram) noun" is filed under "noun"; brackets
    // further on remain.
    static const QRegularExpression contextTag(QStringLiteral("^\\([^()]*\\)\\s*"));
    // A position in dpd.words and how often that word's meaning repeats the phrase.
    struct Use
    {
        int position;
        int count;
    };
    QHash<QString, QVector<Use>> uses;
    QHash<QString, QString> display;
    QStringList phraseOrder;
    for (int i = 0; i < dpd.words.size(); ++i) {
        for (const QString &gloss : dpd.words.at(i).meaning.split(QLatin1Char(';'))) {
            QString phrase = gloss.trimmed();
            phrase.remove(contextTag);
            phrase = phrase.trimmed();
            if (phrase.isEmpty())
                continue;
            const QString key = phrase.toLower();
            // Phrases are grouped without regard to case, and the spelling met first is kept for
            // the title. The reference stays valid because nothing is inserted into `uses` before
            // the next phrase.
            auto &list = uses[key];
            if (list.isEmpty()) {
                phraseOrder.append(key);
                display.insert(key, phrase);
            }
            // Words are visited in order, so an earlier use by the same word can only be the last
            // in the list. A meaning "go; move; go" gives "go" a count of 2 and "move" a count of
            // 1.
            if (!list.isEmpty() && list.back().position == i)
                ++list.back().count;
            else
                list.append({i, 1});
        }
    }
    DictionaryDirection direction(7);
    for (const QString &key : std::as_const(phraseOrder)) {
        QVector<Use> list = uses.value(key);
        // Words that repeat the phrase most come first, then lemmas by character code, so "x 10"
        // precedes "x 2". Equal lemmas keep their id order because the sort is stable.
        std::stable_sort(list.begin(), list.end(), [&dpd](const Use &a, const Use &b) {
            if (a.count != b.count)
                return a.count > b.count;
            return dpd.words.at(a.position).lemma < dpd.words.at(b.position).lemma;
        });
        QStringList lines{QStringLiteral("@") + display.value(key)};
        for (const Use &use : std::as_const(list)) {
            const DpdWord &word = dpd.words.at(use.position);
            lines.append(QStringLiteral("*<b>") + word.lemma + QStringLiteral("</b> · ") + word.pos);
            lines.append(meaningLine(word));
        }
        direction.add(key, lines.join(QLatin1Char('\n')));
    }
    return direction;
}

} // namespace DictionarySources
