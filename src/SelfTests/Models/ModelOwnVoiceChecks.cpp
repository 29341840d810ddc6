#include "SelfTests/Models/ModelOwnVoiceChecks.h"

#include "App/AppSettings.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"
#include "Transcription/OwnVoice.h"

namespace pm {

namespace {

// What a transcription of a recording with that measure is handed, as the app model asks it.
std::optional<OwnVoice> ownVoice(const AppSettings& settings, const std::optional<MicrophoneActivity>& activity)
{
    return OwnVoice::heard(settings.ownVoiceName(), activity);
}

bool heardAs(const std::optional<OwnVoice>& voice, const QString& name, const MicrophoneActivity& activity)
{
    return voice && voice->name == name && voice->activity.intervals() == activity.intervals();
}

} // namespace

void ModelOwnVoiceChecks::checkOwnVoice()
{
    const auto suite = isolatedDefaults();
    const MicrophoneActivity spoke(QList<MicrophoneActivity::Interval>{{1.0, 3.0}});
    const MicrophoneActivity silent;
    const QString accountName = AppSettings::systemAccountFullName().trimmed();
    const QString expectedName = accountName.isEmpty() ? QStringLiteral("Me") : accountName;
    const QString typed = QStringLiteral("  Zoé ");

    const std::unique_ptr<AppSettings> v1 = suite->settings();
    check(v1->aloneAtMicrophone() && v1->ownName().isEmpty(),
          QStringLiteral("alone at the microphone by default, with no name typed"));
    check(heardAs(ownVoice(*v1, spoke), expectedName, spoke),
          QStringLiteral("with no name typed, the lines take the computer account's full name"), v1->resolvedOwnName());
    v1->setOwnName(typed);
    check(heardAs(ownVoice(*v1, spoke), QStringLiteral("Zoé"), spoke), QStringLiteral("a name typed is used, trimmed"));
    check(suite->settings()->ownName() == typed, QStringLiteral("and saved as typed"));
    check(!ownVoice(*v1, silent), QStringLiteral("a microphone never heard speaking leaves nothing to label"));
    check(!ownVoice(*v1, std::nullopt), QStringLiteral("nor does a recording without the measure: an imported file"));
    v1->setAloneAtMicrophone(false);
    check(!ownVoice(*v1, spoke), QStringLiteral("turned off, the lines keep the model's speakers alone"));
    check(!suite->settings()->aloneAtMicrophone(), QStringLiteral("and it stays off at the next launch"));
}

} // namespace pm
