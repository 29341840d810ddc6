#pragma once
// The owner of one open folder stream (opendir): closed exactly once, when it goes.
// Owns the stream; one thread at a time.

#include <dirent.h>
#include <memory>

namespace pm {

struct DirectoryClose {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

using DirectoryHandle = std::unique_ptr<DIR, DirectoryClose>;

} // namespace pm
