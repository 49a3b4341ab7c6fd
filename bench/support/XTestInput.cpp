/*
 * Sends fake keys, pointer moves and clicks to the X server over a connection of its own, opened
 * in the constructor and closed in the destructor. The public methods queue their events in the
 * order a hand would cause them and end in flush(). When they return the server has processed the
 * events, but the receiving program need not have reacted yet.
 */
#include "XTestInput.h"

#include <cstdio>
#include <cstdlib>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

XTestInput::XTestInput()
    : m_display(XOpenDisplay(nullptr))
{
    int event = 0, error = 0, major = 0, minor = 0;
    // _Exit ends the process without running destructors, so the other methods can count on an
    // open display.
    if (!m_display || !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        std::fprintf(stderr, "input: no X display with the XTEST extension\n");
        std::_Exit(2);
    }
}

XTestInput::~XTestInput()
{
    XCloseDisplay(m_display);
}

void XTestInput::flush()
{
    XSync(m_display, False);
}

void XTestInput::key(unsigned long keysym, bool ctrl)
{
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(m_display, keysym);
    // Ctrl goes down before the key and up after it, so both key events carry it.
    if (ctrl)
        XTestFakeKeyEvent(m_display, control, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, True, CurrentTime);
    XTestFakeKeyEvent(m_display, code, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    flush();
}

void XTestInput::moveTo(const QPoint &screenPoint)
{
    // Screen -1 means the one the pointer is on.
    XTestFakeMotionEvent(m_display, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    flush();
}

void XTestInput::click(const QPoint &screenPoint, unsigned button, bool ctrl)
{
    const KeyCode control = XKeysymToKeycode(m_display, XK_Control_L);
    XTestFakeMotionEvent(m_display, -1, screenPoint.x(), screenPoint.y(), CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(m_display, control, True, CurrentTime);
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    if (ctrl)
        XTestFakeKeyEvent(m_display, control, False, CurrentTime);
    flush();
}
