// The bytes of the file that keeps a library's durations: whatever they hold, what reads
// is a set of entries with sizes and durations that make sense, and writing those back
// reads back the same entries.

#include "FuzzCheck.h"
#include "Library/DurationCache.h"

#include <cmath>
#include <cstdint>

using pm::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const pm::DurationCache::Entries entries = pm::DurationCache::decode(bytes);
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        check(!it.key().isEmpty(), "every entry names its file");
        check(!it->stamp.size || *it->stamp.size >= 0, "no size is negative");
        check(!it->duration || (std::isfinite(*it->duration) && *it->duration >= 0),
              "every duration is a finite number of seconds");
    }
    check(pm::DurationCache::decode(pm::DurationCache::encode(entries)) == entries,
          "what was read reads back the same once written");
    return 0;
}
