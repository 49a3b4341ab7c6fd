#pragma once

#include <QString>

// The about page as designed, in Vietnamese: what the program is, whose texts
// and dictionaries it carries and under which terms, and where to write.
QString AboutHtml();
