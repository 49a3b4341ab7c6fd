#include "BackgroundThread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

void YieldToInterface()
{
    // A thread of its own niceness: the process's other threads keep theirs.
    constexpr int Niceness = 5;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), Niceness);
}
