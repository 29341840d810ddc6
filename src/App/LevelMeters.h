#pragma once
// The two level meters of the recording in progress, microphone and system audio: a peak
// shows at once and then falls by a quarter per update. Kept apart from the app model
// because it changes ten times a second. Owns two levels; main thread.

#include <QObject>

namespace pm {

class LevelMeters : public QObject {
    Q_OBJECT

public:
    static constexpr float kFall = 0.75f;

    explicit LevelMeters(QObject* parent = nullptr);

    float microphone() const { return m_microphone; }
    float system() const { return m_system; }

    // A level that is not a finite number, or below 0, counts as 0.
    void update(float microphone, float system);
    // Both meters to 0, as when the recording ends.
    void reset();

Q_SIGNALS:
    void microphoneChanged(float level);
    void systemChanged(float level);

private:
    static float fallen(float shown, float level);
    void assign(float& field, float value, void (LevelMeters::*changed)(float));

    float m_microphone = 0;
    float m_system = 0;
};

} // namespace pm
