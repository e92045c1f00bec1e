// The window host of a web page (emscripten): the window manager's windows on a desktop drawn
// into the page's canvas, with the page's mouse and keys as their input. The page's script
// (platform/host_web/page.js) must be part of the page.
#pragma once

// Puts the page's host under the window manager, with a desktop of the canvas's size.
bool StartWebHost();
// The program has ended: the desktop is cleared (the page says so and offers a new start).
void ShowProgramEnded();
