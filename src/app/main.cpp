#include "KelmoraApplication.h"
#include "Session.h"
#include "TerminationSignals.h"
#include "shared/HtmlView.h"

int main(int argc, char *argv[])
{
    TerminationSignals::blockInEveryThread();
    HtmlView::prepareEngine();
    KelmoraApplication app(argc, argv);
    KelmoraApplication::setApplicationDisplayName(QStringLiteral("Kelmora 1.0"));
    const TerminationSignals termination;
    Session session;
    if (!session.start(KelmoraApplication::applicationFilePath()))
        return 1;
    return app.exec();
}
