/*
 * Keeps a list of the processes that use audio, with their recording and playing flags, and calls
 * onChange after each refresh, whether or not a flag differs. start() watches the set of process
 * ids and loads the list; the reload keeps two listeners for each process, one per flag. Those
 * listeners and a timer lead to refreshStates(), which reads only the flags again, since
 * identities are cached by id.
 */
#include "AudioSystem/AudioProcessMonitor.h"

#include "AudioSystem/GraphQueries.h"
#include "AudioSystem/ProcessPaths.h"

#include <QFileInfo>
#include <QPointer>

namespace pm {

namespace {

QList<GraphObjectID> processIDs(const GraphSnapshot& graph)
{
    // Only ids are compared, so a flag that flips doesn't reload the list, while a process that
    // comes or goes does.
    QList<GraphObjectID> ids;
    for (const GraphProcess& process : GraphQueries::processes(graph))
        ids.append(process.id);
    return ids;
}

// The process's flag in a snapshot; false when it isn't there.
auto runningFlag(GraphObjectID id, bool GraphProcess::*flag)
{
    // A process that vanishes while recording goes from true to false and counts as a change; one
    // that vanishes while idle stays false and doesn't.
    return [id, flag](const GraphSnapshot& graph) {
        const std::optional<GraphProcess> process = GraphQueries::process(graph, id);
        return process && (*process).*flag;
    };
}

} // namespace

AudioProcessMonitor::AudioProcessMonitor(AudioHardware& hardware, std::function<void()> onChange, QObject* parent)
    : QObject(parent)
    , m_hardware(hardware)
    , m_onChange(std::move(onChange))
{
    m_pollTimer.setInterval(kPollIntervalMs);
    connect(&m_pollTimer, &QTimer::timeout, this, &AudioProcessMonitor::refreshStates);
}

AudioProcessMonitor::AudioProcessMonitor(QObject* parent)
    : AudioProcessMonitor(AudioHardware::shared(), {}, parent)
{
}

AudioProcessMonitor::~AudioProcessMonitor() = default;

void AudioProcessMonitor::start()
{
    // A second start() does nothing, so the listener and the timer aren't set up twice.
    if (m_listListener)
        return;
    // Listening begins before the first load, so a change that follows the load's snapshot is
    // still noticed.
    m_listListener = listen(kSystemGraphObject, AudioHardware::whenAnswerChanges(processIDs),
                            &AudioProcessMonitor::reloadProcessList);
    m_pollTimer.start();
    reloadProcessList();
}

std::unique_ptr<PropertyListener> AudioProcessMonitor::listen(GraphObjectID object, AudioHardware::Changed changed,
                                                              void (AudioProcessMonitor::*handler)())
{
    // Null once the monitor is destroyed, so a late call of the handler does nothing.
    QPointer<AudioProcessMonitor> self(this);
    return std::make_unique<PropertyListener>(
        object, std::move(changed),
        [self, handler] {
            if (self)
                (self.data()->*handler)();
        },
        m_hardware);
}

void AudioProcessMonitor::reloadProcessList()
{
    const GraphSnapshot graph = m_hardware.snapshot();
    const QList<GraphObjectID> ids = processIDs(graph);
    for (auto it = m_stateListeners.begin(); it != m_stateListeners.end();) {
        if (ids.contains(it->first)) {
            ++it;
            continue;
        }
        // The identity must go with the listeners: if the id came back for another process, the
        // cache would answer with the old pid and paths.
        m_identities.remove(it->first);
        it = m_stateListeners.erase(it);
    }
    for (const GraphObjectID id : ids) {
        // Known processes keep their listeners; a second pair would double the refreshes.
        if (m_stateListeners.count(id))
            continue;
        Listeners& pair = m_stateListeners[id];
        pair.push_back(listen(id, AudioHardware::whenAnswerChanges(runningFlag(id, &GraphProcess::isRunningInput)),
                              &AudioProcessMonitor::refreshStates));
        pair.push_back(listen(id, AudioHardware::whenAnswerChanges(runningFlag(id, &GraphProcess::isRunningOutput)),
                              &AudioProcessMonitor::refreshStates));
    }
    QList<AudioProcessInfo> processes;
    for (const GraphObjectID id : ids) {
        // A process without a positive pid keeps its listeners but isn't listed.
        if (auto info = identity(graph, id))
            processes.append(*info);
    }
    m_processes = processes;
    refreshStates();
}

void AudioProcessMonitor::refreshStates()
{
    const GraphSnapshot graph = m_hardware.snapshot();
    for (AudioProcessInfo& process : m_processes) {
        const std::optional<GraphProcess> now = GraphQueries::process(graph, process.id);
        // A listed process that has left the graph shows both flags as false until the next reload
        // drops it.
        process.isRunningInput = now && now->isRunningInput;
        process.isRunningOutput = now && now->isRunningOutput;
    }
    if (m_onChange)
        m_onChange();
}

std::optional<AudioProcessInfo> AudioProcessMonitor::identity(const GraphSnapshot& graph, GraphObjectID id)
{
    if (const auto cached = m_identities.constFind(id); cached != m_identities.cend())
        return *cached;
    const std::optional<GraphProcess> process = GraphQueries::process(graph, id);
    if (!process || process->pid <= 0)
        return std::nullopt;
    AudioProcessInfo info;
    info.id = id;
    info.pid = process->pid;
    info.bundleID = process->bundleID;
    info.executablePath = ProcessPaths::executablePath(info.pid);
    // Linux has no "responsible process": every process answers for itself.
    info.responsiblePath = info.executablePath;
    info.responsibleBundleID = !info.bundleID.isEmpty()
        ? info.bundleID
        : ProcessPaths::bundleIdentifier(info.responsiblePath).value_or(QString());
    info.name = process->name;
    // An unnamed process running /usr/bin/player is shown as player; the bundle id serves only
    // when the path is empty too.
    if (info.name.isEmpty())
        info.name = !info.executablePath.isEmpty() ? QFileInfo(info.executablePath).fileName() : info.bundleID;
    // Cached with both flags false; refreshStates() sets them on the copies in m_processes, which
    // is why each reload ends with it.
    m_identities.insert(id, info);
    return info;
}

} // namespace pm
