#pragma once

#include <QByteArray>

class HtmlView;

// A stored passage is whatever HTML was selected once: it is shown as a
// document that can do nothing but show its text and formatting.
namespace InertPassage {

inline const QByteArray Policy = QByteArrayLiteral("default-src 'none'; style-src 'unsafe-inline'; img-src data:");

// The stored document with the policy ahead of everything it holds.
QByteArray Document(const QByteArray &stored);

// No scripts, no local files, no remote addresses, and no navigation of any
// kind: a refresh, a frame or a dropped file go nowhere.
void MakeInert(HtmlView &view);

} // namespace InertPassage
