#pragma once

#include "shared/InterfaceLanguage.h"

class QWidget;

// Shows the about window over `over` until the reader closes it.
void ShowAboutBox(QWidget *over, const InterfaceLanguage &language);
