#pragma once

class QWidget;

// The window the reader is looking at, for a message to sit on: the modal
// dialog, else the active window, else the visible window most likely in
// front. Null before any window is shown.
QWidget *WindowInUse();
