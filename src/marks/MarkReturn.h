#pragma once

#include "shared/InterfaceLanguage.h"
#include "webview/TextHighlighter.h"

#include <QString>

#include <functional>

class HtmlView;
class QObject;

// Going back to a mark: its passage highlighted and brought into view in the reading pane.
namespace MarkReturn {

inline const QString HighlightColor = QStringLiteral("Yellow");

// Highlights the occurrence of the passage (the text its stored document
// shows) nearest to its paragraph (0 when unknown: the first), or of the
// longest run of its words when the text has changed since, and scrolls it
// into the middle of the pane, once the pane's page is ready. `found` hears
// what was found, while `context` exists.
void Show(HtmlView &pane, const QString &passageDocument, int paragraph, QObject *context,
          std::function<void(const LongestRun &)> found);

// What the status line says about it; empty when the passage was found whole.
QString StatusText(const LongestRun &found, InterfaceLanguage language);

} // namespace MarkReturn
