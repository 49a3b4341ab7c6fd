#include "SaveAs.h"

#include "PdfOutput.h"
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
    if (printer.outputFormat() == QPrinter::PdfFormat)
        printer.setOutputFileName(SuggestedPath(title, Kind::Pdf));
}

bool WithDialog(QWidget *parent, const QString &title, Kind kind, InterfaceLanguage language,
                const std::function<QByteArray()> &bytes)
{
    QString path = SuggestedPath(title, kind);
    for (;;) {
        QFileDialog dialog(parent, captionOf(kind, language), path, filterOf(kind));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(suffixOf(kind));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        path = PdfOutput::WithDefaultSuffix(dialog.selectedFiles().constFirst(), suffixOf(kind));
        const QString failure = PdfOutput::WriteFile(path, bytes(), language);
        if (failure.isEmpty())
            return true;
        QMessageBox::warning(parent, captionOf(kind, language), failure);
    }
}

} // namespace SaveAs
