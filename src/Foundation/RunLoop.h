#pragma once
// Bounded turns of the main event loop for code that waits on the main thread without leaving
// it: what other threads post to the main queue runs meanwhile. Owns nothing; main thread.

namespace pm::RunLoop {

// Lets the main event loop run for the given time (a nested loop ended by a single-shot timer).
void turn(int milliseconds);

} // namespace pm::RunLoop
