#include "App/LevelMeters.h"

#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <cmath>

namespace pm {

namespace {

// Each update with its moment on the monotonic clock, for the benchmarks that watch the meters; off by default.
Q_LOGGING_CATEGORY(lcLevels, "parleyminder.app.levels", QtWarningMsg)

} // namespace

LevelMeters::LevelMeters(QObject* parent)
    : QObject(parent)
{
}

void LevelMeters::update(float microphone, float system)
{
    qCDebug(lcLevels, "levels %.3f %.3f at %lld ms", double(microphone), double(system),
            static_cast<long long>(QDeadlineTimer::current().deadline()));
    assign(m_microphone, fallen(m_microphone, microphone), &LevelMeters::microphoneChanged);
    assign(m_system, fallen(m_system, system), &LevelMeters::systemChanged);
}

void LevelMeters::reset()
{
    assign(m_microphone, 0, &LevelMeters::microphoneChanged);
    assign(m_system, 0, &LevelMeters::systemChanged);
}

float LevelMeters::fallen(float shown, float level)
{
    // A NaN would otherwise stick: every later comparison with it fails.
    if (!std::isfinite(level) || level < 0)
        level = 0;
    const float floor = kFall * shown;
    return level > floor ? level : floor;
}

void LevelMeters::assign(float& field, float value, void (LevelMeters::*changed)(float))
{
    if (field == value)
        return;
    field = value;
    Q_EMIT(this->*changed)(value);
}

} // namespace pm
