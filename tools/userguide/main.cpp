// kelmora-userguide SOURCE.html OUT.pdf [PICTURES_DIR]
#include <QDir>
#include <QImage>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3 && args.size() != 4) {
        err << "usage: kelmora-userguide SOURCE.html OUT.pdf [PICTURES_DIR]\n";
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << args.at(1) << ": " << source.errorString() << '\n';
        return 1;
    }
    QTextDocument document;
    // The pictures the page names, by file name, from their own folder.
    if (args.size() == 4) {
        const QDir pictures(args.at(3));
        for (const QString &name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files))
            document.addResource(QTextDocument::ImageResource, QUrl(name), QImage(pictures.filePath(name)));
    }
    document.setHtml(QString::fromUtf8(source.readAll()));
    // Laid out on the page itself, so printing keeps the pictures (an unpaged
    // document is printed from a copy that has none).
    document.setPageSize(QPageSize(QPageSize::A4).sizePoints());
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        err << args.at(2) << ": " << out.errorString() << '\n';
        return 1;
    }
    {
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("Kelmora"));
        document.print(&writer);
    }
    if (!out.commit()) {
        err << args.at(2) << ": " << out.errorString() << '\n';
        return 1;
    }
    return 0;
}
