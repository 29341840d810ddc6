#pragma once
// The steps of a launch that both entry points take, the launcher's and the application's:
// whether the arguments ask for the self-checks, and a later launch's hand-over of its
// arguments to the copy that runs. Stateless; the main thread, before any application exists.

namespace pm::Launch {

// One argument is exactly "--self-test".
bool asksForSelfTest(int argc, char** argv);

// Sends the addresses among the arguments (none: "activate") to the running copy; the status
// the process exits with.
int handOver(int argc, char** argv);

} // namespace pm::Launch
