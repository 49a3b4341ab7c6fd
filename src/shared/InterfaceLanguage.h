#pragma once

// The language every window speaks, read and written on the UI thread:
// 0 Vietnamese, 1 English, further: the language file's position in the list.
inline int gInterfaceLang = 0;
