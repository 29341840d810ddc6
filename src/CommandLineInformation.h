#pragma once
// Answers "--help" and "--version" on standard output, before any application or display
// exists. Stateless; the main thread.

#include "Launch.h"

namespace pm::CommandLineInformation {

// Prints what was asked for; the status the process exits with.
int answer(Launch::Information information);

} // namespace pm::CommandLineInformation
