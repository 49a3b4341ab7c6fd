#pragma once

#include <QApplication>

// Turns an exception escaping an event handler into the standard error report;
// a silent abort unwinds without a message. The program goes on either way.
class KelmoraApplication : public QApplication
{
    Q_OBJECT

public:
    KelmoraApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
