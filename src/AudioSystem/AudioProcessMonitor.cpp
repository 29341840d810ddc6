#include "AudioSystem/AudioProcessMonitor.h"

#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/CoreAudioError.h"
#include "AudioSystem/ProcessPaths.h"

#include <QFileInfo>
#include <QPointer>

namespace pm {

AudioProcessMonitor::AudioProcessMonitor(AudioHardware& hardware, QObject* parent)
    : QObject(parent)
    , m_hardware(hardware)
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &AudioProcessMonitor::refreshStates);
}

AudioProcessMonitor::AudioProcessMonitor(QObject* parent)
    : AudioProcessMonitor(AudioHardware::shared(), parent)
{
}

AudioProcessMonitor::~AudioProcessMonitor() = default;

void AudioProcessMonitor::start()
{
    if (m_listListener)
        return;
    m_listListener = listen(kSystemGraphObject, AudioProperty::processObjectList,
                            &AudioProcessMonitor::reloadProcessList);
    m_pollTimer.start();
    reloadProcessList();
}

std::unique_ptr<PropertyListener> AudioProcessMonitor::listen(GraphObjectID object, AudioProperty property,
                                                              void (AudioProcessMonitor::*handler)())
{
    QPointer<AudioProcessMonitor> self(this);
    return std::make_unique<PropertyListener>(
        object, property, AudioScope::global,
        [self, handler] {
            if (self)
                (self.data()->*handler)();
        },
        m_hardware);
}

void AudioProcessMonitor::reloadProcessList()
{
    QList<GraphObjectID> ids;
    try {
        ids = m_hardware.readObjectIDs(kSystemGraphObject, AudioProperty::processObjectList);
    } catch (const CoreAudioError&) {
        ids.clear();
    }
    for (auto it = m_stateListeners.begin(); it != m_stateListeners.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        m_identities.remove(it->first);
        it = m_stateListeners.erase(it);
    }
    for (const GraphObjectID id : ids) {
        if (m_stateListeners.count(id))
            continue;
        Listeners& pair = m_stateListeners[id];
        pair.push_back(listen(id, AudioProperty::processIsRunningInput, &AudioProcessMonitor::refreshStates));
        pair.push_back(listen(id, AudioProperty::processIsRunningOutput, &AudioProcessMonitor::refreshStates));
    }
    QList<AudioProcessInfo> processes;
    for (const GraphObjectID id : ids) {
        if (auto info = identity(id))
            processes.append(*info);
    }
    m_processes = processes;
    refreshStates();
}

void AudioProcessMonitor::refreshStates()
{
    const auto flag = [this](GraphObjectID id, AudioProperty property) {
        try {
            return m_hardware.readUInt32(id, property) != 0;
        } catch (const CoreAudioError&) {
            return false;
        }
    };
    for (AudioProcessInfo& process : m_processes) {
        process.isRunningInput = flag(process.id, AudioProperty::processIsRunningInput);
        process.isRunningOutput = flag(process.id, AudioProperty::processIsRunningOutput);
    }
    if (m_onChange)
        m_onChange();
}

std::optional<AudioProcessInfo> AudioProcessMonitor::identity(GraphObjectID id)
{
    if (const auto cached = m_identities.constFind(id); cached != m_identities.cend())
        return *cached;
    AudioProcessInfo info;
    info.id = id;
    try {
        info.pid = m_hardware.readInt32(id, AudioProperty::processPID);
    } catch (const CoreAudioError&) {
        return std::nullopt;
    }
    if (info.pid <= 0)
        return std::nullopt;
    const auto text = [this, id](AudioProperty property) {
        try {
            return m_hardware.readString(id, property);
        } catch (const CoreAudioError&) {
            return QString();
        }
    };
    info.bundleID = text(AudioProperty::processBundleID);
    info.executablePath = ProcessPaths::executablePath(info.pid);
    // Linux has no "responsible process": every process answers for itself.
    info.responsiblePath = info.executablePath;
    info.responsibleBundleID = !info.bundleID.isEmpty()
        ? info.bundleID
        : ProcessPaths::bundleIdentifier(info.responsiblePath).value_or(QString());
    info.name = text(AudioProperty::name);
    if (info.name.isEmpty())
        info.name = !info.executablePath.isEmpty() ? QFileInfo(info.executablePath).fileName() : info.bundleID;
    m_identities.insert(id, info);
    return info;
}

} // namespace pm
