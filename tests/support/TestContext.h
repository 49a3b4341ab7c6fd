#pragma once

#include "shared/Context.h"

#include <QString>

// A context as a run over `programFolder` begins it: nothing read yet, no
// module. A suite makes its own for each case instead of resetting what the
// last one changed.
inline Context ContextIn(const QString &programFolder)
{
    Context context;
    context.gAppPath = programFolder;
    return context;
}
