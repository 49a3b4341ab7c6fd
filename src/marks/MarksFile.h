#pragma once

#include "canon/ContentLanguage.h"
#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

#include <optional>
#include <stdexcept>

// One mark as a marks file carries it: every field, its unit's titles, and
// the identity that finds it again on another machine.
struct MarkRecord
{
    QString uid;         // lower-case UUID without braces
    QString title;       // null when none, as every text below
    int priority = 2;
    QString keywords;
    QString description;
    int collection = 6;
    int unit = 0;        // ID_VIC for this collection
    QString unitVietnamese;
    QString unitPali;
    QString unitEnglish;
    std::optional<ContentLanguage> layout;
    std::optional<int> paragraph; // from 1
    QByteArray passage;  // the stored document's bytes
    QDateTime created;
    QDateTime changed;

    bool operator==(const MarkRecord &other) const = default;
};

// A file that cannot be imported; nothing of it was taken.
class MarksFileError : public std::runtime_error
{
public:
    enum class Kind { NotOurs, Damaged, Newer };
    MarksFileError(Kind kind, QString detail);

    Kind kind() const { return m_kind; }
    // In the interface language, with what was found wrong.
    QString message(InterfaceLanguage language) const;

private:
    Kind m_kind;
    QString m_detail;
};

// The marks files: JSON that carries marks from machine to machine and back
// (described in the user guide), and CSV for spreadsheets.
namespace MarksFile {

inline constexpr const char *Format = "kelmora-marks";
inline constexpr int Version = 1;

// UTF-8 JSON: {"format": "kelmora-marks", "version": 1, "marks": [...]}.
QByteArray ToJson(const QVector<MarkRecord> &marks);
// Reads and checks the whole file; throws MarksFileError at the first fault.
QVector<MarkRecord> FromJson(const QByteArray &json);

// UTF-8 with a byte-order mark, CR LF rows, a header row in the interface
// language, the passage as plain text.
QByteArray ToCsv(const QVector<MarkRecord> &marks, InterfaceLanguage language);

} // namespace MarksFile
