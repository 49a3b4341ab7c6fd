#pragma once

// Lets the calling thread yield to the interface thread: a scan or a fold
// on a machine of two cores must not keep the window from painting.
void YieldToInterface();
