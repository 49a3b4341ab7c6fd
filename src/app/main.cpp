#include "KelmoraApplication.h"
#include "Session.h"
#include "TerminationSignals.h"
#include "shared/HtmlView.h"

int main(int argc, char *argv[])
{
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName(QStringLiteral("Kelmora 1.0"));
    TerminationSignals termination;
    Session session;
    if (!session.start(KelmoraApplication::applicationFilePath()))
        return 1;
    termination.install();
    return app.exec();
}
