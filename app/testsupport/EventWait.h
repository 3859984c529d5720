// Test helper: the deadline of a wait for something the program does by
// itself (a queued signal, a thread's answer, a repaint). A wait runs only
// until its condition holds, so the deadline costs nothing when all goes
// well; it is generous because the suite runs on loaded machines, where
// Qt Test's default of 5 s is too short for another thread's answer.
#pragma once

constexpr int kEventWaitMs = 30000;
