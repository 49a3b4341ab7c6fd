#pragma once

#include <QString>

// The text of the rendered body: entities decoded, tags and scripts gone.
// Renders in an off-screen page; throws std::runtime_error when the page cannot
// be rendered.
QString HtmlToPlainText(const QString &html);
