#pragma once
// How check suites wait on the main thread for what the code under test does meanwhile: the
// main loop turns in short steps, so work posted back to it still runs. Blocking work on a
// worker is BlockingWait's. Stateless; main thread.

#include <functional>

namespace pm::SelfTest::Waits {

inline constexpr int kStepMilliseconds = 10;

// Turns the main loop in 10 ms steps until the condition holds or the time (seconds) passes;
// whether it held.
bool until(double seconds, const std::function<bool()>& condition);
// Lets the main loop turn for the time, in steps of at most 10 ms.
void pause(double seconds);
// Evaluates the condition up to pauses + 1 times, the main loop turning for the milliseconds
// between two; true as soon as it holds.
bool poll(const std::function<bool()>& condition, int pauses, int milliseconds);

} // namespace pm::SelfTest::Waits
