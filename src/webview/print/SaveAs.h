#pragma once

#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QPrinter;
class QWidget;

// The save-as dialog of a page: the title as the file name in the documents
// folder, the kind's extension added when the reader gives none.
namespace SaveAs {

enum class Kind { Html, Pdf };

QString SuggestedPath(const QString &title, Kind kind);

// Names the print job, and the file when printing to one, after the title.
void NamePrintJob(QPrinter &printer, const QString &title);

// Asks again after a failure, which it reports on top of parent, so nothing is
// lost; bytes are made only once a path is chosen. False when cancelled.
bool WithDialog(QWidget *parent, const QString &title, Kind kind, InterfaceLanguage language,
                const std::function<QByteArray()> &bytes);

} // namespace SaveAs
