#pragma once

#include "MarksHost.h"
#include "settings/MarksPlace.h"

#include <QString>

#include <optional>

class TfrmClientsDM;
struct Context;
class QWidget;

namespace fb {
class FbTransaction;
}

// The main window's mark command: saves the reading pane's selection as a new
// mark through the editor, over the host's window; the host has a reading
// pane. The editor opens once the pane has answered, while the host's window
// and the pane exist; the data modules must outlive it. Errors reach the
// standard error report.
void acFocusHighlightExecute(const MarksHost &host, TfrmClientsDM &clients, fb::FbTransaction &canon,
                             const QString &programFolder);

// The command on the context's modules and folder.
void RunMarkCommand(const MarksHost &host, const Context &context);

// Gives the window list the factory of the marks browser over the context's
// marks module, leading back through `host`.
void RegisterFocusHighlight(ModelessWindows &windows, MarksHost host, const Context &context);

// Connects the marks again, to `place` or, without one, where they were; a
// failure is told over `window`.
void ReconnectMarks(const Context &context, QWidget *window, std::optional<MarksPlace> place = std::nullopt);

// The main window's marks-browser command.
void acOrganizationExecute(ModelessWindows &windows, const Context &context);
