// The floor of the window benchmarks: a bare QWebEngineView, nothing of
// Kelmora, showing the pages it is given in the given place of the screen.
// The first page comes at start; each Down key or right click shows the next.
//   bench_floor --geometry X,Y,W,H [--swap load|dom] [--pdf-first-page] [--text] PAGE.html...
// --swap load: each page as a new document (setHtml); dom: put in place of the
// shown one by a script. --pdf-first-page: prints the engine's time for the
// PDF of the first page of the first page, as "pdf_first_page_ms=N", and ends.
// --text: prints the first page's text as the view shows it, and ends.
#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

namespace {

const char DomSwap[] = R"JS(
(function (html) {
    var root = document.adoptNode(new DOMParser().parseFromString(html, 'text/html').documentElement);
    document.replaceChild(root, document.documentElement);
    window.scrollTo(0, 0);
})(%1)
)JS";

QString jsLiteral(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

class Floor : public QObject
{
public:
    Floor(QWebEngineView &view, QList<QString> pages, bool dom)
        : m_view(view)
        , m_pages(std::move(pages))
        , m_dom(dom)
    {
    }

    void showFirst() { m_view.setHtml(m_pages.first(), QUrl(QStringLiteral("file:///"))); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool next = (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Down)
                          || (event->type() == QEvent::MouseButtonPress
                              && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton);
        if (!next)
            return QObject::eventFilter(watched, event);
        m_shown = (m_shown + 1) % m_pages.size();
        if (m_dom)
            m_view.page()->runJavaScript(QString::fromLatin1(DomSwap).arg(jsLiteral(m_pages.at(m_shown))));
        else
            m_view.setHtml(m_pages.at(m_shown), QUrl(QStringLiteral("file:///")));
        return true;
    }

private:
    QWebEngineView &m_view;
    QList<QString> m_pages;
    bool m_dom;
    int m_shown = 0;
};

void firstPagePdf(QWebEngineView &view)
{
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, &view, [&view](bool) {
        auto *timer = new QElapsedTimer;
        timer->start();
        view.page()->printToPdf(
            [timer](const QByteArray &pdf) {
                std::printf("pdf_first_page_ms=%.0f\n", timer->nsecsElapsed() / 1e6);
                std::printf("pdf_bytes=%lld\n", qint64(pdf.size()));
                std::fflush(stdout);
                delete timer;
                QCoreApplication::quit();
            },
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15)),
            QPageRanges::fromString(QStringLiteral("1")));
    });
}

void printText(QWebEngineView &view)
{
    QObject::connect(view.page(), &QWebEnginePage::loadFinished, &view, [&view](bool) {
        view.page()->toPlainText([](const QString &text) {
            std::fputs(text.toUtf8().constData(), stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
}

} // namespace

int main(int argc, char *argv[])
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption geometry(QStringLiteral("geometry"), QStringLiteral("X,Y,W,H on the screen."),
                                      QStringLiteral("rect"), QStringLiteral("0,0,800,600"));
    const QCommandLineOption swap(QStringLiteral("swap"), QStringLiteral("load or dom."), QStringLiteral("how"),
                                  QStringLiteral("load"));
    const QCommandLineOption pdf(QStringLiteral("pdf-first-page"), QStringLiteral("Time the first page's PDF."));
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("Print the first page's text."));
    parser.addOptions({geometry, swap, pdf, text});
    parser.addPositionalArgument(QStringLiteral("pages"), QStringLiteral("HTML files, UTF-8."));
    parser.process(app);

    QList<QString> pages;
    for (const QString &name : parser.positionalArguments()) {
        QFile file(name);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s cannot be read\n", qPrintable(name));
            return 1;
        }
        pages.append(QString::fromUtf8(file.readAll()));
    }
    if (pages.isEmpty()) {
        std::fprintf(stderr, "no pages\n");
        return 1;
    }
    const QStringList place = parser.value(geometry).split(QLatin1Char(','));
    QWebEngineView view;
    view.setWindowFlag(Qt::FramelessWindowHint);
    view.setGeometry(place.value(0).toInt(), place.value(1).toInt(), place.value(2).toInt(), place.value(3).toInt());
    Floor floor(view, pages, parser.value(swap) == QLatin1String("dom"));
    app.installEventFilter(&floor);
    if (parser.isSet(pdf))
        firstPagePdf(view);
    else if (parser.isSet(text))
        printText(view);
    view.show();
    view.activateWindow();
    floor.showFirst();
    return app.exec();
}
