#pragma once

#include <QString>
#include <QVector>

#include <functional>
#include <optional>

// The content language (layout) a mark was made in: the reading pane's codes
// (0 Pali, 1 Vietnamese, 2 English, 10 Pali–Vietnamese), stored in LANG_FOC.
namespace MarkLayout {

inline constexpr int Pali = 0;
inline constexpr int Vietnamese = 1;
inline constexpr int English = 2;
inline constexpr int Bilingual = 10;

// Every layout, in the order an older mark is looked for after the shown one.
const QVector<int> &All();

bool IsLayout(int code);

// The name a marks file gives the layout: "pali", "vietnamese", "english", "bilingual".
QString FileName(int code);
std::optional<int> FromFileName(const QString &name);

// The short caption the marks list shows, as on the reading pane's buttons.
QString Caption(int code, int interfaceLang);

// The layout to go back to for a mark that did not record one: the shown
// layout when its text holds the passage, else the first other that does,
// else the shown one. `unitText` gives the unit's stored HTML in a layout.
int ForOlderMark(const QString &passageHtml, int shownLayout, const std::function<QString(int layout)> &unitText);

} // namespace MarkLayout
