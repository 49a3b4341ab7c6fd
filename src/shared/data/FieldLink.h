#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace data {

class DataSource;

// Binds one control to one field through a data source: the control shows the
// current row's value, and the user's change puts the dataset into editing and
// sets the field. Controls of two windows bound to the same source edit the
// same row and follow each other. Handles QLineEdit, QPlainTextEdit,
// QTextEdit (plain text), QSpinBox, QCheckBox and QComboBox (item data when
// the items carry it, otherwise the item's position). Owned by the control.
class FieldLink : public QObject
{
    Q_OBJECT

public:
    FieldLink(DataSource *source, QString field, QWidget *control);

    const QString &field() const { return m_field; }

private:
    void showValue();
    void takeValue();
    void connectControl();

    QPointer<DataSource> m_source;
    QString m_field;
    QWidget *m_control;
    bool m_showing = false;
};

} // namespace data
