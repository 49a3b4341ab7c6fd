// kelmora-userguide SOURCE.html OUT.pdf
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: kelmora-userguide SOURCE.html OUT.pdf\n";
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        err << args.at(1) << ": " << source.errorString() << '\n';
        return 1;
    }
    QTextDocument document;
    document.setHtml(QString::fromUtf8(source.readAll()));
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
