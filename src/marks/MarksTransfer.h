#pragma once

#include "MarksFile.h"

#include <QSet>

namespace fb {
class FbTransaction;
}

// Marks between the marks store and marks files.
namespace MarksTransfer {

// The marks of this collection, with their units' titles where the unit
// list has them, oldest first; only those whose ID_FOC is in `ids` when given.
QVector<MarkRecord> Read(fb::FbTransaction &transaction, const std::optional<QSet<int>> &ids = std::nullopt);

struct Merged
{
    int added = 0;
    int updated = 0;
    int kept = 0; // the store's copy was as new or newer
};

// Merges the marks into the store within the transaction, which the caller
// commits or rolls back: a mark whose identity is there already is updated
// only when the file's copy was changed later; every other mark is added
// under a new id. Units the unit list lacks are added with the file's titles.
Merged Merge(fb::FbTransaction &transaction, const QVector<MarkRecord> &marks);

} // namespace MarksTransfer
