#pragma once

#include "settings/Autostart.h"
#include "settings/MarksPlace.h"
#include "settings/RegistryStore.h"

#include <QTemporaryDir>

// Points both registry roots, the autostart entry and the reader's marks
// settings into a throw-away folder for the life of the object.
class TestRegistry
{
public:
    TestRegistry()
    {
        RegistryStore::setFilePath(RegistryRoot::CurrentUser, m_dir.filePath("HKEY_CURRENT_USER.reg"));
        RegistryStore::setFilePath(RegistryRoot::LocalMachine, m_dir.filePath("HKEY_LOCAL_MACHINE.reg"));
        Autostart::setFilePath(m_dir.filePath("autostart/Kelmora.desktop"));
        MarksPlace::setUserFilePath(m_dir.filePath("marks.conf"));
    }
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};
