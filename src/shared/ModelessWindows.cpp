#include "ModelessWindows.h"

#include "fb/FbError.h"
#include "shared/ErrorReport.h"

#include <QWidget>

void ModelessWindows::setFactory(const QString &name, Factory factory)
{
    m_factories.insert(name, std::move(factory));
}

QWidget *ModelessWindows::find(const QString &name) const
{
    return m_owner->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
}

void ModelessWindows::restore(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    bringForward(window);
}

void ModelessWindows::bringForward(QWidget *window)
{
    // The reader goes on typing in the window just asked for.
    window->raise();
    window->activateWindow();
}

QWidget *ModelessWindows::showOrRestore(const QString &name)
{
    bool created = false;
    return showOrRestore(name, created);
}

QWidget *ModelessWindows::showOrRestore(const QString &name, bool &created)
{
    created = false;
    if (QWidget *open = find(name)) {
        restore(open);
        return open;
    }
    const Factory factory = m_factories.value(name);
    if (!factory)
        return nullptr;
    QWidget *window = nullptr;
    try {
        window = factory(m_owner);
    } catch (const fb::FbError &error) {
        // A window whose database cannot be read says so rather than not opening.
        ShowErrorReport(error.text());
        return nullptr;
    } catch (...) {
        // An optional window that cannot be made is simply not shown.
        return nullptr;
    }
    if (!window)
        return nullptr;
    window->setParent(m_owner, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(name);
    window->show();
    bringForward(window);
    created = true;
    return window;
}
