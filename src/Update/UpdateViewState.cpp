/*
 * Maps an update phase, the recorder's kind and whether work is running to everything the window
 * shows, without side effects. The constructor first works out the version text and canInstall,
 * then a single switch case fills in its phase's fields and returns. Fields a case leaves alone
 * stay empty, which UpdateView shows as hidden.
 */
#include "Update/UpdateViewState.h"

#include "Foundation/ByteCountFormatter.h"
#include "Update/Updater.h"

#include <algorithm>

namespace pm {

namespace {

// The three flags are isEnabled, isDefault and isCancel, in that order. Free functions have no tr
// of their own; the struct's puts these texts in the UpdateView context.
UpdateViewState::Button ok()
{
    return {UpdateViewState::tr("OK"), UpdateViewState::Button::Action::ok, true, true, false};
}

UpdateViewState::Button cancel()
{
    return {UpdateViewState::tr("Cancel"), UpdateViewState::Button::Action::cancel, true, false, true};
}

// Stays the default even when disabled, so the look is steady while the view ignores Return.
UpdateViewState::Button installButton(bool isEnabled)
{
    return {UpdateViewState::tr("Install and Relaunch"), UpdateViewState::Button::Action::install, isEnabled, true, false};
}

UpdateViewState::Bar busyBar(const QString& name)
{
    return {0, 0, name};
}

// A recording that holds the install wins over running work, as nothing can relaunch until it
// ends.
std::optional<QString> relaunchNote(AppModel::RecorderState::Kind recorder, bool isWorking)
{
    if (Updater::holdsInstall(recorder))
        return UpdateViewState::tr("Parleyminder can relaunch once the recording is stopped and saved.");
    if (isWorking)
        return UpdateViewState::tr("Relaunching stops the transcription or analysis in progress. You can start it again afterwards.");
    return std::nullopt;
}

} // namespace

UpdateViewState::UpdateViewState(const UpdatePhase& phase, AppModel::RecorderState::Kind recorder, bool isWorking,
                                 const QString& thisVersion)
{
    using Kind = UpdatePhase::Kind;
    const QString version = phase.release ? phase.release->version.version : QString();
    // Set before the switch because its cases return and two of them pass it to the button. In the
    // ready phase with a holding recorder it is false, and the relaunch note says why.
    canInstall = (phase.kind == Kind::available || phase.kind == Kind::ready) && !Updater::holdsInstall(recorder);
    switch (phase.kind) {
    case Kind::idle:
    case Kind::checking:
        title = tr("Checking for updates…");
        bar = busyBar(title);
        buttons = {cancel()};
        return;
    case Kind::upToDate:
        title = tr("Parleyminder is up to date");
        //: %1 = this copy's version
        message = tr("Parleyminder %1 is the latest version.").arg(thisVersion);
        buttons = {ok()};
        return;
    case Kind::available:
        title = tr("A new version of Parleyminder is available");
        //: first %1 = the new version, second %2 = this copy's version
        message = tr("Parleyminder %1 is available. You have %2.")
                      .arg(version, thisVersion);
        // Needs a phase that carries a release, as UpdatePhase::available makes it; the optional
        // isn't checked here.
        notes = phase.release->notes;
        // Qualified because the member of the same name hides the function.
        relaunchNote = pm::relaunchNote(recorder, isWorking);
        buttons = {cancel(), installButton(canInstall)};
        return;
    case Kind::needsNewerSystem:
        //: %1 = the new version
        title = tr("Parleyminder %1 needs a newer version of Linux").arg(version);
        //: first %1 = the Linux version the update needs, second %2 = this copy's version
        message = tr("It requires Linux %1 or later. Parleyminder %2 keeps working on this computer.")
                      .arg(phase.release->minimumSystemVersion.value_or(QString()), thisVersion);
        buttons = {ok()};
        return;
    case Kind::downloading: {
        //: %1 = the new version
        title = tr("Downloading Parleyminder %1…").arg(version);
        const QString received = ByteCountFormatter::fileString(phase.received, ByteCountFormatter::Zero::spelledOut);
        // A total of 0 means the size is unknown: the bar turns busy and the count shows only the
        // received bytes.
        if (phase.total >= 1) {
            // Received bytes can exceed the stated total: 1,050 of 1,000 draws a full bar, while
            // the count still uses 1,050.
            bar = Bar{std::min(phase.received, phase.total), phase.total, tr("Download")};
            //: received bytes of the total
            count = tr("%1 of %2")
                        .arg(received, ByteCountFormatter::fileString(phase.total, ByteCountFormatter::Zero::spelledOut));
        } else {
            bar = busyBar(tr("Download"));
            count = received;
        }
        // Install stays visible but disabled, whatever the recorder does.
        buttons = {cancel(), installButton(false)};
        return;
    }
    case Kind::preparing:
        //: %1 = the new version
        title = tr("Installing Parleyminder %1…").arg(version);
        bar = busyBar(title);
        buttons = {cancel(), installButton(false)};
        return;
    case Kind::ready:
        //: %1 = the new version
        title = tr("Parleyminder %1 is ready to install").arg(version);
        message = tr("It's downloaded and checked. Parleyminder relaunches once it's installed.");
        relaunchNote = pm::relaunchNote(recorder, isWorking);
        buttons = {cancel(), installButton(canInstall)};
        return;
    case Kind::failed:
        title = phase.title;
        message = phase.message;
        buttons = {ok()};
        return;
    }
}

} // namespace pm
