#pragma once

// How many helper processes the web engine starts. Every view of the program
// shows pages of one origin from one profile, so one renderer serves them all.
namespace WebEngineProcesses {

// Call after HtmlView::prepareEngine() and before the application object exists.
void UseOneRenderer();

} // namespace WebEngineProcesses
