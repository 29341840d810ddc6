#pragma once
// A spa_hook that is removed when its holder goes, and only if it was ever added.
// Owns the hook's registration. Used under the loop lock of the object it listens to.

#include <spa/utils/hook.h>

namespace pm {

struct SpaHook {
    spa_hook hook{};
    bool added = false;

    SpaHook() = default;
    SpaHook(const SpaHook&) = delete;
    SpaHook& operator=(const SpaHook&) = delete;
    ~SpaHook() { reset(); }

    spa_hook* get()
    {
        added = true;
        return &hook;
    }
    void reset()
    {
        if (added)
            spa_hook_remove(&hook);
        added = false;
    }
};

} // namespace pm
