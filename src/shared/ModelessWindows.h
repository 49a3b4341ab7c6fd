#pragma once

#include <QHash>
#include <QString>

#include <functional>

class QWidget;

// The modeless windows the main window opens: at most one of each, found again
// by window name among its children. Each window's own code gives its factory.
class ModelessWindows
{
public:
    using Factory = std::function<QWidget *(QWidget *owner)>;

    static inline const QString Dictionary = QStringLiteral("frmDictionary");
    static inline const QString SearchSutas = QStringLiteral("frmSearchSutas");
    static inline const QString FocusHighlight = QStringLiteral("frmFocusHighlight");

    explicit ModelessWindows(QWidget *owner) : m_owner(owner) {}

    void setFactory(const QString &name, Factory factory);

    QWidget *find(const QString &name) const;
    // Finds the window, restoring it when minimised, or creates, names and shows
    // it. nullptr when it has no factory or its creation failed; only database
    // errors of a creation are reported.
    QWidget *showOrRestore(const QString &name);
    // Like showOrRestore, and tells whether the window was created just now.
    QWidget *showOrRestore(const QString &name, bool &created);

    // Restores a minimised window to its normal size and brings it forward.
    static void restore(QWidget *window);
    // Raises the window and gives it the keyboard.
    static void bringForward(QWidget *window);

private:
    QWidget *m_owner;
    QHash<QString, Factory> m_factories;
};
