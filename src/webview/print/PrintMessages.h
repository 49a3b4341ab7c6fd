#pragma once

#include <QString>

// The wording of printing and saving failures in the interface language
// (0 Vietnamese, 1 English; empty for any other language).
namespace PrintMessages {

QString PrinterFailed(int interfaceLang);
QString LayoutFailed(const QString &reason, int interfaceLang);
QString FolderNotWritable(const QString &folder, int interfaceLang);
QString SaveFailed(const QString &path, const QString &reason, int interfaceLang);
QString Preparing(int interfaceLang);

// Reasons given inside LayoutFailed.
QString StillLayingOut(int interfaceLang);
QString NotLoaded(int interfaceLang);
QString EngineMadeNoPdf(int interfaceLang);
QString TimedOut(int interfaceLang);

} // namespace PrintMessages
