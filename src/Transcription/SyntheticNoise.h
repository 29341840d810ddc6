#pragma once
// The faint noise under the checks' synthetic recordings: a 32-bit linear congruential
// generator scaled to [-0.001, 0.001), the same sequence for the same seed.
// A plain value; one thread at a time.

#include <QtGlobal>

namespace pm {

class SyntheticNoise {
public:
    explicit SyntheticNoise(quint32 seed)
        : m_state(seed)
    {
    }

    float next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return (float(m_state >> 8) * 0x1p-24f - 0.5f) * kLevel;
    }

private:
    static constexpr float kLevel = 0.002f;
    quint32 m_state;
};

} // namespace pm
