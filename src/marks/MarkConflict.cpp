/*
 * Turns a clash between two versions of one mark into the text the reader decides on. The
 * exception carries only the kind and the versions; the wording is put together when it is asked
 * for, in the language given then. Without a stored version its whole block is left out, and the
 * reader's own version still follows.
 */
#include "MarkConflict.h"

#include "MarkFields.h"
#include "MarksTexts.h"

namespace {

QString Described(const MarkVersion &version, InterfaceLanguage language)
{
    QString priority;
    for (const MarkFields::PriorityLevel &level : MarkFields::PriorityLevels()) {
        // A priority outside the table leaves the caption empty; the lines are built all the same.
        if (level.value == version.priority)
            priority = level.caption;
    }
    // All four values go into one arg call, so a title holding "%2" stays as typed; chained calls
    // would fill it in.
    return MarksTexts::VersionLines.in(language).arg(version.title, priority, version.keywords, version.description);
}

} // namespace

MarkConflict::MarkConflict(Kind kind, MarkVersion edited, std::optional<MarkVersion> stored)
    : std::runtime_error("the mark was changed elsewhere")
    , m_kind(kind)
    , m_edited(std::move(edited))
    , m_stored(std::move(stored))
{
}

QString MarkConflict::message(InterfaceLanguage language) const
{
    const QString title = m_stored ? m_stored->title : m_edited.title;
    QString text;
    switch (m_kind) {
    case Kind::Changed:
        text = MarksTexts::ChangedElsewhere.in(language).arg(
            title, m_stored ? m_stored->changed.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) : QString());
        break;
    case Kind::Deleted: text = MarksTexts::DeletedElsewhere.in(language).arg(title); break;
    case Kind::BeingWritten: text = MarksTexts::BeingWrittenElsewhere.in(language).arg(title); break;
    }
    if (m_stored)
        text += QStringLiteral("\n\n") + MarksTexts::VersionElsewhere.in(language) + QLatin1Char('\n')
                + Described(*m_stored, language);
    text += QStringLiteral("\n\n") + MarksTexts::YourVersion.in(language) + QLatin1Char('\n')
            + Described(m_edited, language);
    return text + QStringLiteral("\n\n") + MarksTexts::KeepBoth.in(language);
}
