/*
 * Asks where to save a page and writes it there, and gives print jobs their name. WithDialog
 * starts askForPath with a path made from the title; when a name is picked, the suffix is settled,
 * the bytes are made and PdfOutput writes them. A failure opens a warning, and answering it calls
 * askForPath again with the path that failed, so the round repeats until a write succeeds or the
 * reader cancels.
 */
#include "SaveAs.h"

#include "PdfOutput.h"
#include "shared/Messages.h"
#include "webview/WebViewTexts.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrinter>
#include <QStandardPaths>

namespace SaveAs {

namespace {

QString suffixOf(Kind kind)
{
    return kind == Kind::Pdf ? QStringLiteral("pdf") : QStringLiteral("html");
}

QString filterOf(Kind kind)
{
    return kind == Kind::Pdf ? QStringLiteral("PDF (*.pdf)") : QStringLiteral("HTML (*.html *.htm)");
}

QString captionOf(Kind kind, InterfaceLanguage language)
{
    return (kind == Kind::Pdf ? WebViewTexts::SaveAsPdf : WebViewTexts::SaveAs).in(language);
}

QString documentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt answers with an empty text when it can name no documents folder.
    return folder.isEmpty() ? QDir::homePath() : folder;
}

} // namespace

QString SuggestedPath(const QString &title, Kind kind)
{
    return QDir(documentsFolder()).filePath(PdfOutput::FileNameFor(title, suffixOf(kind), QStringLiteral("Kelmora")));
}

void NamePrintJob(QPrinter &printer, const QString &title)
{
    printer.setDocName(title);
    // Giving QPrinter a file name that ends in .pdf switches it to PDF output, so a real printer
    // must not get one.
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(SuggestedPath(title, Kind::Pdf));
}

namespace {

void askForPath(QWidget *parent, QObject *context, const QString &path, Kind kind, InterfaceLanguage language,
                std::function<QByteArray()> bytes)
{
    auto *dialog = new QFileDialog(parent, captionOf(kind, language), path, filterOf(kind));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(suffixOf(kind));
    QObject::connect(dialog, &QFileDialog::fileSelected, context,
                     [parent, context, kind, language, bytes = std::move(bytes)](const QString &chosen) {
                         // Applied to the answer as well, besides the dialog's own default suffix,
                         // so the written name does not depend on the dialog.
                         const QString path = PdfOutput::WithDefaultSuffix(chosen, suffixOf(kind));
                         const QString failure = PdfOutput::WriteFile(path, bytes(), language);
                         if (failure.isEmpty())
                             return;
                         QMessageBox *told = OpenWarning(parent, captionOf(kind, language), failure);
                         // The retry carries its own copy of bytes, since the first dialog deletes
                         // itself on closing and its connection goes with it; each attempt makes
                         // the bytes afresh.
                         QObject::connect(told, &QMessageBox::finished, context,
                                          [parent, context, path, kind, language, bytes] {
                                              askForPath(parent, context, path, kind, language, bytes);
                                          });
                     });
    dialog->open();
}

} // namespace

void WithDialog(QWidget *parent, QObject *context, const QString &title, Kind kind, InterfaceLanguage language,
                std::function<QByteArray()> bytes)
{
    askForPath(parent, context, SuggestedPath(title, kind), kind, language, std::move(bytes));
}

} // namespace SaveAs
