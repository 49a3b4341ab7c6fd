/*
 * Picks the Vietnamese text for interface language 0, English otherwise.
 */
#include "Wording.h"

#include "shared/InterfaceLanguage.h"

QString Wording::inInterfaceLanguage() const
{
    return gInterfaceLang == 0 ? vietnamese : english;
}
