// Deferring slow work until a window has first been shown and painted, so
// that it never delays the window's first picture (start-up and the live
// view's OpenGL set-up use it).
#pragma once

#include <functional>

class QWidget;

// Runs task once, in the event-loop pass after window (already shown) was
// first exposed and painted, so that slow work never delays the first
// picture of the window; after fallbackMs it runs anyway (a window that is
// never exposed, such as a minimised one).
void runAfterFirstExpose(QWidget *window, std::function<void()> task, int fallbackMs = 3000);
