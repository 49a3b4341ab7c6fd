#pragma once

class QWidget;

// Centres a window on the window of its owner, or on its screen when it has
// none, and keeps it on that screen. Placed by the program itself, so it holds
// also where no window manager places windows.
void CentreOnOwner(QWidget &window);
