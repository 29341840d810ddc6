#pragma once
// Audio bytes on their way from the decoding thread to the sound output: a fixed ring that
// one thread fills and another empties. Owns its storage; any thread, one writer and one
// reader at a time.

#include <QtGlobal>
#include <mutex>
#include <vector>

namespace pm {

class SampleRing {
public:
    // Empties the ring and makes room for `capacity` bytes; no other call may run meanwhile.
    void reset(qsizetype capacity);
    void clear();

    qsizetype size() const;
    qsizetype free() const;
    // Writes at most free() bytes; returns how many.
    qsizetype write(const char* data, qsizetype length);
    // Reads at most `length` bytes; returns how many.
    qsizetype read(char* data, qsizetype length);

private:
    mutable std::mutex m_mutex;
    std::vector<char> m_storage;
    qsizetype m_start = 0;   // where the next read begins
    qsizetype m_size = 0;
};

} // namespace pm
