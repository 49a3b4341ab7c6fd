#include "AppTexts.h"
#include "KelmoraApplication.h"
#include "Session.h"
#include "SingleInstance.h"
#include "TerminationSignals.h"
#include "WebEngineProcesses.h"
#include "fb/FbConnection.h"
#include "main/MainWindow.h"
#include "webview/HtmlView.h"
#include "shared/InterfaceLanguage.h"
#include "shared/Messages.h"

namespace {

int run(int argc, char *argv[])
{
    TerminationSignals::blockInEveryThread();
    HtmlView::prepareEngine();
    WebEngineProcesses::UseOneRenderer();
    KelmoraApplication app(argc, argv);
    const TerminationSignals termination;
    SingleInstance instance;
    switch (instance.start()) {
    case SingleInstance::Start::Run:
        break;
    case SingleInstance::Start::HandedOver:
        return 0;
    case SingleInstance::Start::NoAnswer:
        // Before the settings are read: the built-in language.
        ShowPlainMessage(AppTexts::NoAnswer.in(InterfaceLanguage::Vietnamese));
        return 1;
    }
    Session session;
    if (!session.start(KelmoraApplication::applicationFilePath()))
        return 1;
    QObject::connect(&instance, &SingleInstance::activationRequested,
                     [&session] { SingleInstance::BringToFront(session.mainWindow()); });
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    // Every object of the run is gone by now: settings and marks written, the
    // databases detached or abandoned, the instance lock and socket freed.
    return fb::ProcessExitCode(run(argc, argv));
}
