#pragma once

#include "shared/InterfaceLanguage.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <stdexcept>

// What a reader sees of one version of a mark.
struct MarkVersion
{
    QString title;
    int priority = 0;
    QString keywords;
    QString description;
    QDateTime changed;
};

// An edit that met a newer change of the same mark elsewhere (another
// machine of the same reader, another window): neither is written over.
class MarkConflict : public std::runtime_error
{
public:
    enum class Kind {
        Changed,      // stored again since it was read
        Deleted,      // gone since it was read
        BeingWritten, // another writer holds it at this moment
    };

    MarkConflict(Kind kind, MarkVersion edited, std::optional<MarkVersion> stored);

    Kind kind() const { return m_kind; }
    const MarkVersion &edited() const { return m_edited; }
    const std::optional<MarkVersion> &stored() const { return m_stored; }

    // What happened, then both versions, in the interface language.
    QString message(InterfaceLanguage language) const;

private:
    Kind m_kind;
    MarkVersion m_edited;
    std::optional<MarkVersion> m_stored;
};
