#pragma once

#include "RegistryStore.h"
#include "shared/InterfaceLanguage.h"

#include <QString>

class QWidget;

// The one line that tells the reader unreadable lines of the settings file were
// skipped.
QString DamagedSettingsText(InterfaceLanguage language, const DamagedFileNotice &notice);

// Shows that line over the window, once, without holding up the start: the
// box is not modal and goes away when answered. Its details name the copy.
void ShowDamagedSettingsNotice(QWidget *window, InterfaceLanguage language);

// The same kind of box for a stored choice kept although its file cannot be
// read now, over the window in use.
void ShowChoiceKeptNotice(const QString &text);
