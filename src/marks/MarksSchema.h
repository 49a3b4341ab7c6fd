#pragma once

#include <QString>

namespace fb {
class FbConnection;
class FbTransaction;
} // namespace fb

// The layout of the marks table grows by nullable columns only, so a file of
// any age opens, and an older program still reads and writes a newer file.
//   LANG_FOC        the layout the mark was made in (content-language codes)
//   PARA_FOC        the paragraph (from 1) of that layout's text the passage starts in
//   UID_FOC         the mark's own identity for life, kept through every edit and
//                   carried by marks files; unique
//   CREATED_FOC     when the mark was first made (DATETIME_FOC: its last write)
//   AUTHOR_FOC      on a server the user who wrote it; NULL in a file: the reader's own
//   VISIBILITY_FOC  on a server 0 private, 1 shared with the group; NULL in a file
//   REV_FOC         how many times the mark was written since it was made
// New marks take their ids from the sequence GEN_SUTTA_TEXT_FOCUS.
namespace MarksSchema {

inline const QString IdSequence = QStringLiteral("GEN_SUTTA_TEXT_FOCUS");

// A file of this computer: adds what an older file lacks, keeps the sequence
// above the highest id (an older program numbers marks itself), and gives
// every mark without one its identity. Throws FbError; a file it cannot bring
// up to date is not used.
void Upgrade(fb::FbConnection &connection);

// A server's database, which the program never changes: throws FbError when
// it lacks a column or the sequence, naming what is missing.
void RequireCurrent(fb::FbConnection &connection);

// Marks written without an identity (before this layout, or by an older
// program since) get one; their last write is the best known creation.
void GiveIdentities(fb::FbTransaction &transaction);

} // namespace MarksSchema
