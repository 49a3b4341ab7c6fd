#pragma once

#include <QString>

// The project's news page, opened by the main window and the about window.
inline const QString ProjectNewsAddress = QStringLiteral("https://kelmora.brekkan.org/news");

// The user guide beside the program.
inline const QString UserGuideFileName = QStringLiteral("KelmoraUserGuide.pdf");
