#pragma once

#include "shared/InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;
class QPrinter;
class QWidget;

// The save-as dialog of a page: the title as the file name in the documents
// folder, the kind's extension added when the reader gives none.
namespace SaveAs {

enum class Kind { Html, Pdf };

QString SuggestedPath(const QString &title, Kind kind);

// Names the print job, and the file when printing to one, after the title.
void NamePrintJob(QPrinter &printer, const QString &title);

// The dialog is modal to parent and holds nothing up; it goes with parent,
// and what follows a choice runs only while `context` exists. A failure is
// reported on top of parent and the dialog comes again once it is answered, so
// nothing is lost; bytes are made only once a path is chosen.
void WithDialog(QWidget *parent, QObject *context, const QString &title, Kind kind, InterfaceLanguage language,
                std::function<QByteArray()> bytes);

} // namespace SaveAs
