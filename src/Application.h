#pragma once
// The program that runs in the tray, put together: its objects made in the order they need each
// other, each wired by a named part, and the event loop run until the user quits. Main thread.

namespace pm::Application {

// Runs the application until it quits; the process's status.
int run(int argc, char** argv);

} // namespace pm::Application
