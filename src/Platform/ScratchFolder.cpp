#include "Platform/ScratchFolder.h"

#include "Foundation/AppError.h"
#include "Platform/Files.h"

#include <QScopeGuard>

namespace pm::ScratchFolder {

void run(const QString& path, const std::function<void()>& work)
{
    // Only a folder made here and now is removed: nothing another run or user placed at the
    // name is ever taken for it.
    bool made = false;
    try {
        Files::makePrivateFolder(path);
        made = true;
    } catch (const AppError&) {
    }
    const auto remove = qScopeGuard([&] {
        if (made)
            Files::removeTree(path);
    });
    work();
}

void runWithin(const QString& path, const std::function<void()>& work)
{
    Files::makePrivateFolder(path);
    const auto remove = qScopeGuard([&] { Files::removeTree(path); });
    work();
}

} // namespace pm::ScratchFolder
