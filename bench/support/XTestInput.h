#pragma once

#include <QPoint>

#include <X11/keysym.h>

struct _XDisplay;

// Keys and clicks as from the reader's keyboard and mouse, through XTest on
// DISPLAY: they reach whichever window the server gives them to, in any process.
class XTestInput
{
public:
    XTestInput();
    ~XTestInput();
    XTestInput(const XTestInput &) = delete;
    XTestInput &operator=(const XTestInput &) = delete;

    // Press and release; with Ctrl held when asked.
    void key(unsigned long keysym, bool ctrl = false);
    void moveTo(const QPoint &screenPoint);
    // Button 1 left, 3 right.
    void click(const QPoint &screenPoint, unsigned button, bool ctrl = false);

private:
    void flush();
    _XDisplay *m_display = nullptr;
};
