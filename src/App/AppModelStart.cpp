// The app model's start-up: the catalog's region, the devices and processes it publishes, the
// settings it follows and the detector it listens to.

#include "App/AppModel.h"

#include "App/PublishedValue.h"
#include "AudioSystem/AudioDevices.h"
#include "AudioSystem/AudioHardware.h"
#include "AudioSystem/PropertyListener.h"
#include "AudioSystem/GraphQueries.h"
#include "Core/AppInfo.h"
#include "Models/OpenRouterAPI.h"

#include <QCollator>
#include <QPointer>
#include <algorithm>

namespace pm {

namespace {

using Level = ActivityEntry::Level;
using Category = ActivityEntry::Category;

} // namespace

// Runs its set-up once: the device listeners made below double as the mark that it has started, so
// a second call returns before it can add listeners or observers twice.
void AppModel::start()
{
    if (!m_deviceListeners.empty())
        return;
    if (m_services.catalog.use)
        m_services.catalog.use(m_settings->openRouterRegion(), false);
    refreshDevices();
    // The listeners keep this callback, so it holds a guarded pointer and does nothing once the
    // model is gone.
    QPointer<AppModel> self(this);
    const auto refresh = [self] {
        if (self)
            self->refreshDevices();
    };
    // One listener follows the list of devices, the other the default input. Both run the same
    // full refresh, which reads everything again and needs no word of what changed.
    for (AudioHardware::Changed changed : {AudioHardware::whenAnswerChanges(&GraphQueries::devices),
                                           AudioHardware::whenAnswerChanges(&GraphQueries::defaultInput)})
        m_deviceListeners.push_back(
            std::make_unique<PropertyListener>(kSystemGraphObject, std::move(changed), refresh, m_hardware));
    // Must come before the detector starts, so that it begins with the enabled apps and the
    // browser setting already in place.
    observeSettings();
    m_detector->start();
    log(Level::info, Category::app,
        tr("%1 %2 started, waiting for calls").arg(QLatin1String(AppInfo::kName), QLatin1String(AppInfo::kVersion)));
    if (Recorder* recorder = this->recorder())
        recorder->saveInterruptedRecordings();
}

// Signals tell only of later changes, so the detector's two settings are also applied once here.
// The connections are collected in m_settingsObservers.
void AppModel::observeSettings()
{
    AppSettings& settings = *m_settings;
    // Reads the derived set of enabled apps instead of the signal's argument, which holds the
    // disabled ones. AppSettings assigns its field before it emits, so the set is already current.
    const auto enabledApps = [this] { m_detector->setEnabledAppIDs(m_settings->enabledMeetingAppIDs()); };
    enabledApps();
    m_settingsObservers.append(connect(&settings, &AppSettings::disabledMeetingAppsChanged, this, enabledApps));
    m_detector->setIdentifiesBrowserMeetings(settings.identifyBrowserMeetings());
    m_settingsObservers.append(connect(&settings, &AppSettings::identifyBrowserMeetingsChanged, this,
                                       [this](bool identifies) { m_detector->setIdentifiesBrowserMeetings(identifies); }));
    // Queued, so that the switch sees the value already stored.
    m_settingsObservers.append(connect(
        &settings, &AppSettings::microphoneChanged, this, [this] { followMicrophoneChoice(true); },
        Qt::QueuedConnection));
    m_settingsObservers.append(
        connect(&settings, &AppSettings::openRouterRegionChanged, this, &AppModel::regionChanged));
}

void AppModel::regionChanged(OpenRouterAPI::Region region)
{
    if (m_services.catalog.use)
        m_services.catalog.use(region, true);
    //: Activity log. %1 is the region's title (Global, Europe, United States), %2 the host name of its API.
    log(Level::info, Category::app,
        tr("OpenRouter requests now go through its %1 region (%2)").arg(title(region), host(region)),
        tr("Settings → Models → Region. Only the models served there are offered."));
}

void AppModel::refreshDevices()
{
    publishValue(*this, m_inputDevices, AudioDevices::inputDevices(m_hardware), &AppModel::inputDevicesChanged);
    // Stays empty when there is no default input or its device can't be read, and is then
    // published as no name.
    std::optional<QString> name;
    if (const std::optional<GraphObjectID> id = GraphQueries::defaultInput(m_hardware.snapshot())) {
        if (const std::optional<AudioDevice> device = AudioDevices::device(*id, m_hardware))
            name = device->name;
    }
    publishValue(*this, m_defaultInputName, name, &AppModel::defaultInputNameChanged);
    followMicrophoneChoice(false);
}

void AppModel::detectorChanged()
{
    QList<AudioProcessInfo> processes = m_detector->monitor().processes();
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Sorts a copy by name without regard to case. The sort is stable, so processes whose names
    // compare equal keep the monitor's order and don't swap places between updates.
    std::stable_sort(processes.begin(), processes.end(),
                     [&collator](const AudioProcessInfo& a, const AudioProcessInfo& b) {
                         return collator.compare(a.name, b.name) < 0;
                     });
    publishValue(*this, m_audioProcesses, processes, &AppModel::audioProcessesChanged);
    // Walks the full list of meeting apps, so the published order is that list's and not the order
    // in which calls were detected.
    QList<MeetingApp> apps;
    for (const MeetingApp& app : MeetingApp::all()) {
        if (m_detector->appsInCall().contains(app.id))
            apps.append(app);
    }
    publishValue(*this, m_appsInCall, apps, &AppModel::appsInCallChanged);
    followMicrophoneChoice(false);
}

} // namespace pm
