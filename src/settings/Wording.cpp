#include "Wording.h"

#include "app/Globals.h"

QString Wording::inInterfaceLanguage() const
{
    return gInterfaceLang == 0 ? vietnamese : english;
}
