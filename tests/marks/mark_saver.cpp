// Saves one mark through the marks store, says so and waits to be killed.
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "marks/ClientsDM.h"
#include "shared/Context.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

// Takes the program folder as its first argument and returns 2 if the store is not usable. After
// posting the mark it never returns, so no destructor runs to finish the saving.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = app.arguments().value(1);
    Context context;
    context.gAppPath = folder;
    TfrmClientsDM store(context, ConnectionSettings::read(folder));
    if (!store.vIsOKClients)
        return 2;
    data::DataSet &marks = *store.qryFocus;
    marks.open();
    marks.append();
    marks.setValue(QStringLiteral("NIK_SUT"), 6);
    marks.setValue(QStringLiteral("NIC_SUT"), 1101);
    marks.setValue(QStringLiteral("NAME_FOC"), QStringLiteral("Ghi chép trước khi tắt"));
    store.PostFocus();
    std::fputs("saved\n", stdout);
    // Output to a pipe is buffered, so without the flush the waiting reader would never get the
    // line.
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}
