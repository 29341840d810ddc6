#pragma once
// Keeps the list of processes that use audio, with whether each is recording or
// playing now, current through listeners and a 5-second poll; calls onChange after
// every refresh.
// Owns its listeners, identity cache and timer. Main thread only.

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/AudioProcessInfo.h"
#include "AudioSystem/PropertyListener.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pm {

class AudioProcessMonitor : public QObject {
    Q_OBJECT

public:
    static constexpr int kPollIntervalMs = 5000;

    // `onChange` is called after every refresh of the running flags; it may be empty.
    explicit AudioProcessMonitor(AudioHardware& hardware, std::function<void()> onChange = {},
                                 QObject* parent = nullptr);
    explicit AudioProcessMonitor(QObject* parent = nullptr);  // over AudioHardware::shared()
    ~AudioProcessMonitor() override;

    // Starts watching once; later calls do nothing.
    void start();
    const QList<AudioProcessInfo>& processes() const { return m_processes; }

private:
    using Listeners = std::vector<std::unique_ptr<PropertyListener>>;

    void reloadProcessList();
    void refreshStates();
    std::optional<AudioProcessInfo> identity(const GraphSnapshot& graph, GraphObjectID id);
    std::unique_ptr<PropertyListener> listen(GraphObjectID object, AudioHardware::Changed changed,
                                             void (AudioProcessMonitor::*handler)());

    AudioHardware& m_hardware;
    QList<AudioProcessInfo> m_processes;
    std::function<void()> m_onChange;
    std::unique_ptr<PropertyListener> m_listListener;
    std::map<GraphObjectID, Listeners> m_stateListeners;
    QHash<GraphObjectID, AudioProcessInfo> m_identities;
    QTimer m_pollTimer;
};

} // namespace pm
