/*
 * Keeps one widget and one dataset field in step, in both directions. Signals of the DataSource
 * lead to showValue(), which writes the current row's value into the control; the control's own
 * change signal leads to takeValue(), which writes it back. The m_showing flag separates the two
 * paths, so a value being displayed is not taken for an edit. Both methods and connectControl()
 * pick the widget type by the same chain of casts, so a new type has to be added to all three.
 */
#include "FieldLink.h"

#include "db/DataSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace data {

namespace {

// The first item decides for the whole list; an empty combo box is treated as working by position.
bool comboUsesItemData(const QComboBox *combo)
{
    return combo->count() > 0 && combo->itemData(0).isValid();
}

} // namespace

FieldLink::FieldLink(DataSource *source, QString field, QWidget *control)
    : QObject(control)
    , m_source(source)
    , m_field(std::move(field))
    , m_control(control)
{
    // An empty name stands for the whole row, so it refreshes every bound field.
    connect(source, &DataSource::dataChanged, this, [this](const QString &changed) {
        if (changed.isEmpty() || changed.compare(m_field, Qt::CaseInsensitive) == 0)
            showValue();
    });
    connect(source, &DataSource::stateChanged, this, &FieldLink::showValue);
    connectControl();
    showValue();
}

void FieldLink::connectControl()
{
    if (auto *edit = qobject_cast<QLineEdit *>(m_control))
        connect(edit, &QLineEdit::textEdited, this, &FieldLink::takeValue);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_control))
        connect(plain, &QPlainTextEdit::textChanged, this, &FieldLink::takeValue);
    else if (auto *rich = qobject_cast<QTextEdit *>(m_control))
        connect(rich, &QTextEdit::textChanged, this, &FieldLink::takeValue);
    else if (auto *spin = qobject_cast<QSpinBox *>(m_control))
        connect(spin, &QSpinBox::valueChanged, this, &FieldLink::takeValue);
    else if (auto *check = qobject_cast<QCheckBox *>(m_control))
        connect(check, &QCheckBox::toggled, this, &FieldLink::takeValue);
    else if (auto *combo = qobject_cast<QComboBox *>(m_control))
        connect(combo, &QComboBox::currentIndexChanged, this, &FieldLink::takeValue);
}

void FieldLink::showValue()
{
    DataSet *rows = m_source ? m_source->dataSet() : nullptr;
    const QVariant value = rows ? rows->value(m_field) : QVariant();
    m_control->setEnabled(rows && rows->currentRow() >= 0);
    // Except for the line edit's textEdited, the connected signals also fire when the program sets
    // a value.
    m_showing = true;
    if (auto *edit = qobject_cast<QLineEdit *>(m_control)) {
        // Setting equal text again would move the cursor to the end while the user is typing.
        if (edit->text() != value.toString())
            edit->setText(value.toString());
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_control)) {
        if (plain->toPlainText() != value.toString())
            plain->setPlainText(value.toString());
    } else if (auto *rich = qobject_cast<QTextEdit *>(m_control)) {
        if (rich->toPlainText() != value.toString())
            rich->setPlainText(value.toString());
    } else if (auto *spin = qobject_cast<QSpinBox *>(m_control)) {
        spin->setValue(value.toInt());
    } else if (auto *check = qobject_cast<QCheckBox *>(m_control)) {
        check->setChecked(value.toInt() != 0);
    } else if (auto *combo = qobject_cast<QComboBox *>(m_control)) {
        // Without item data a value of 2 selects the third item; with item data an unmatched value
        // gives -1, which leaves nothing selected.
        combo->setCurrentIndex(comboUsesItemData(combo) ? combo->findData(value) : value.toInt());
    }
    m_showing = false;
}

void FieldLink::takeValue()
{
    DataSet *rows = m_source ? m_source->dataSet() : nullptr;
    if (m_showing || !rows || rows->currentRow() < 0)
        return;
    QVariant value;
    if (auto *edit = qobject_cast<QLineEdit *>(m_control))
        value = edit->text();
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(m_control))
        value = plain->toPlainText();
    else if (auto *rich = qobject_cast<QTextEdit *>(m_control))
        value = rich->toPlainText();
    else if (auto *spin = qobject_cast<QSpinBox *>(m_control))
        value = spin->value();
    else if (auto *check = qobject_cast<QCheckBox *>(m_control))
        value = check->isChecked() ? 1 : 0;
    else if (auto *combo = qobject_cast<QComboBox *>(m_control))
        value = comboUsesItemData(combo) ? combo->currentData() : QVariant(combo->currentIndex());
    // An unchanged value must not put the dataset into editing.
    if (rows->value(m_field) == value)
        return;
    // The control was read before this call because a stateChanged signal runs showValue(), which
    // would overwrite what the user entered.
    rows->edit();
    rows->setValue(m_field, value);
}

} // namespace data
