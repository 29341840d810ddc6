#pragma once
// Hands the ending process's memory to a helper process that shares its address space and ends
// once this one has ended: the kernel then frees gigabytes of a huge transcript after the
// process has ended instead of before whoever waits for it hears of the end. The helper keeps no
// file of the process open but the pipe it waits on. Owns nothing; main thread, called last.

#include <optional>
#include <sys/types.h>

namespace pm::AddressSpaceHandOver {

// The helper's process id; none when it couldn't be made (the process then ends as before).
std::optional<pid_t> handOver();

} // namespace pm::AddressSpaceHandOver
