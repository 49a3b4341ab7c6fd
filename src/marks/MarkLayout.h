#pragma once

#include "canon/ContentLanguage.h"
#include "shared/InterfaceLanguage.h"

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The layout (content language) a mark was made in, stored in LANG_FOC as
// the language's code.
namespace MarkLayout {

// Every layout, in the order an older mark is looked for after the shown one.
const QVector<ContentLanguage> &All();

// The layout of a stored code; none for a code outside the table.
std::optional<ContentLanguage> OfCode(int code);

// The name a marks file gives the layout: "pali", "vietnamese", "english", "bilingual".
QString FileName(ContentLanguage layout);
std::optional<ContentLanguage> FromFileName(const QString &name);

// The short caption the marks list shows, as on the reading pane's buttons.
QString Caption(ContentLanguage layout, InterfaceLanguage language);

// The layout to go back to for a mark that did not record one: the shown
// layout when its text holds the passage, else the first other that does,
// else the shown one. `unitText` gives the unit's stored HTML in a layout.
ContentLanguage ForOlderMark(const QString &passageHtml, ContentLanguage shown,
                             const std::function<QString(ContentLanguage layout)> &unitText);

} // namespace MarkLayout
