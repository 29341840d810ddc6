#pragma once
// Work that runs once on the main thread after a delay and can be called off before then:
// single-shot timers in the program; the checks put a clock they move by hand in their place.
// Owns nothing itself; each timer belongs to the object given. Main thread only.

#include <functional>

class QObject;

namespace pm::Countdowns {

// Calls off the work if it hasn't run yet; later calls do nothing.
using Cancel = std::function<void()>;
// Runs `work` on the main thread after `seconds`; the result calls it off.
using Start = std::function<Cancel(double seconds, std::function<void()> work)>;

// One single-shot QTimer per countdown, a child of `owner`: the work never runs once
// `owner` is gone.
Start timers(QObject* owner);

} // namespace pm::Countdowns
