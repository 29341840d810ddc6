#pragma once
// The steps of a launch that both entry points take, the launcher's and the application's:
// whether the arguments ask for the self-checks or for help or the version, and a later
// launch's hand-over of its arguments to the copy that runs. Stateless; the main thread,
// before any application exists.

namespace pm::Launch {

// One argument is exactly "--self-test".
bool asksForSelfTest(int argc, char** argv);

// What the command line asks to be told instead of a launch.
enum class Information { none, help, version };
// The first argument that is "--help", "-h" or "--version" decides; none when there is none.
Information asksForInformation(int argc, char** argv);

// Sends the addresses among the arguments (none: "activate") to the running copy; the status
// the process exits with.
int handOver(int argc, char** argv);

} // namespace pm::Launch
