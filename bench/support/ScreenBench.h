#pragma once

// What a window benchmark needs to time what the reader sees: the screen.
//
//   int main(int argc, char *argv[])
//   {
//       BenchLimit limit(600);          // past 10 minutes the benchmark ends with an error
//       ReaderHome home;                // settings, data and runtime files of its own
//       PrivateDisplay display;         // a private Xvfb; DISPLAY and the xcb platform point at it
//       ProgramCopy program;            // the build's program folder, copied
//       HtmlView::prepareEngine();
//       KelmoraApplication app(argc, argv);
//       ScreenWatch screen;             // the screen polled with XShm every 4 ms
//       XTestInput input;
//       Session session;                // the real windows, in this process ...
//       session.start(program.executable());
//       StartedProgram kelmora(program.executable(), {}, home.environment());   // ... or the real program
//       const ScreenChange shown =
//           screen.untilStill(paneRect, [&] { input.key(XK_Down); }, AfterSwitch, "switch");
//       // shown.lastMs: from the key to the last change of the pane; shown.partialFrames()
//       FloorProgram floor(paneRect, {FloorPage(css, unitHtml), ...}, FloorSwap::Load, home.environment());
//       screen.untilStill(paneRect, [&] { floor.start(); }, AfterStart, "floor start");
//       screen.untilStill(paneRect, [&] { input.click(paneRect.center(), 3); }, AfterSwitch, "floor next");
//       PrintPollPeriod(screen);
//       PrintRatio("switch_vs_floor", kelmoraMs, floorMs);
//   }
//
// Set KELMORA_BENCH_FRAMES to a folder to have every frame seen saved there.
//
// Times are taken from just before the input is sent (or the program is
// started) to the last change of the watched area, once it has stayed still
// for a while; an area that does not settle within its limit ends the
// benchmark with an error. Input goes through XTest, as from a keyboard.

#include "BenchLimit.h"
#include "BenchPrograms.h"
#include "PrivateDisplay.h"
#include "ScreenWatch.h"
#include "XTestInput.h"
