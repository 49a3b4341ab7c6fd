// One reader's program writing marks on the shared server: says "ready",
// waits for "go" on its input, stores its marks one by one, each committed
// as the program commits them, then says "done".
//   sharedmarks_writer PROGRAM_FOLDER SERVER USER PASSWORD COUNT
#include "canon/ConnectionSettings.h"
#include "db/DataSet.h"
#include "marks/ClientsDM.h"
#include "marks/FocusDocument.h"
#include "marks/FocusStatements.h"
#include "shared/Context.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    Context context;
    context.gAppPath = args.at(1);
    MarksPlace place;
    place.kind = MarksPlace::Kind::Server;
    place.server = args.at(2);
    place.user = args.at(3);
    place.password = args.at(4);
    const int count = args.at(5).toInt();
    TfrmClientsDM store(context, ConnectionSettings(), place);
    if (!store.vIsOKClients) {
        std::fprintf(stderr, "%s\n", qPrintable(store.vFault->detail));
        return 3;
    }
    data::DataSet &marks = *store.qryFocus;
    marks.setSelectSql(store.vDefFocusSQL + FocusStatements::VinayaOnlyLine + QStringLiteral(" and 1 = 0"));
    marks.open();
    std::puts("ready");
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
    for (int i = 0; i < count; ++i) {
        marks.append();
        marks.setValue(QStringLiteral("NIK_SUT"), TfrmClientsDM::VinayaCollection);
        marks.setValue(QStringLiteral("NIC_SUT"), 1101);
        marks.setValue(QStringLiteral("NAME_FOC"), QStringLiteral("%1, ghi chép %2").arg(place.user).arg(i));
        marks.setValue(QStringLiteral("TEXT_FOC"),
                       FocusDocument::FileBytes(FocusDocument::Wrap(QStringLiteral("<p>Đoạn %1</p>").arg(i))));
        marks.setValue(QStringLiteral("VISIBILITY_FOC"), 1);
        store.PostFocus();
    }
    std::puts("done");
    std::fflush(stdout);
    return 0;
}
