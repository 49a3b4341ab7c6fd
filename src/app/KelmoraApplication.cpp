/*
 * Catches around Qt's event dispatch, so an exception ends the one event and not the message loop.
 */
#include "KelmoraApplication.h"

#include "fb/FbError.h"
#include "shared/ErrorReport.h"

KelmoraApplication::KelmoraApplication(int &argc, char **argv) : QApplication(argc, argv)
{
}

bool KelmoraApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort &) {
    } catch (const fb::FbError &error) {
        ShowErrorReport(error.text());
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    }
    // Reached only after an exception: the event counts as not handled.
    return false;
}
