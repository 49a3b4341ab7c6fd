#pragma once

namespace fb {
class FbConnection;
class FbTransaction;
} // namespace fb

// The layout of the marks table grows by nullable columns only, so a file of
// any age opens, and an older program still reads and writes a newer file.
//   LANG_FOC     the layout the mark was made in (MarkLayout codes)
//   PARA_FOC     the paragraph (from 1) of that layout's text the passage starts in
//   UID_FOC      the mark's own identity for life, kept through every edit and
//                carried by marks files; unique
//   CREATED_FOC  when the mark was first made (DATETIME_FOC: its last write)
namespace MarksSchema {

// Adds what an older file lacks and gives every mark without one its
// identity. Throws FbError; a file it cannot bring up to date is not used.
void Upgrade(fb::FbConnection &connection);

// Marks written without an identity (before this layout, or by an older
// program since) get one; their last write is the best known creation.
void GiveIdentities(fb::FbTransaction &transaction);

} // namespace MarksSchema
