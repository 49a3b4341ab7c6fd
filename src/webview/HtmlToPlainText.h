#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

// The text of the rendered body: entities decoded, tags and scripts gone.
// Renders in an off-screen page owned by `context` (not null); `text` hears
// nothing (std::nullopt) when the page cannot be rendered or read, and is not
// called once `context` is gone.
void HtmlToPlainText(const QString &html, QObject *context, std::function<void(std::optional<QString>)> text);
