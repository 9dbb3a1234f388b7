// Runs a function once the window manager has handled every request the program made before,
// for requests the manager may quietly refuse (minimising a window that has no minimise button):
// it handles requests in turn, and answers a request for a window's frame extents, which every
// manager that announces it must answer, by setting them on the window. Handled is not yet
// carried out: a manager may report what it decided later (metacity takes windows off the
// screen after the answer).
#pragma once

namespace WindowManagerAnswer {

// `then` runs from the toolkit's loop once the answer came. False, and `then` never runs, where
// the window manager does not announce that it answers.
bool AfterEarlierRequests(void (*then)());

}  // namespace WindowManagerAnswer
