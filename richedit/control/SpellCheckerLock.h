#pragma once

#include <mutex>

// The one lock of spell checking: the worker holds it while it checks a range and writes the
// misspelled intervals it finds; the UI thread holds it while it reads or moves those intervals
// (the context menu, the ignore list, auto-correct) and while it asks the spell checker. It is
// never held while waiting for the formatting worker, which would deadlock with a worker waiting
// for it.
std::recursive_mutex& SpellCheckerLock();
