#include "App/RecorderTexts.h"

#include "Platform/Symbols/SymbolName.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

namespace pm {

namespace {

using Kind = AppModel::RecorderState::Kind;

QColor accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

} // namespace

QString RecorderTexts::statusText() const
{
    switch (state.kind) {
    case Kind::recording:
        //: The menu-bar item's status. %1 is the time the recording started.
        return tr("Recording since %1").arg(QLocale().toString(state.since.toLocalTime().time(), QLocale::ShortFormat));
    case Kind::saving:
        return tr("Saving the recording…");
    case Kind::starting:
        return tr("Starting…");
    case Kind::saved:
    case Kind::failed:
    case Kind::idle:
        break;
    }
    if (meeting)
        //: The menu-bar item's status. %1 is the call's name, with its browser for a browser call.
        return tr("%1 in progress").arg(meeting->localizedFullName());
    if (transcribing)
        return tr("Transcribing…");
    return tr("Waiting for a call");
}

QString RecorderTexts::menuBarSymbol() const
{
    switch (state.kind) {
    case Kind::starting:
    case Kind::saving:
        return "ellipsis.circle"_symbol;
    case Kind::recording:
        return "record.circle.fill"_symbol;
    case Kind::saved:
    case Kind::failed:
    case Kind::idle:
        break;
    }
    return meeting ? "waveform.circle.fill"_symbol : "waveform"_symbol;
}

QString RecorderTexts::symbol() const
{
    switch (state.kind) {
    case Kind::recording:
        return "record.circle.fill"_symbol;
    case Kind::saved:
        return "checkmark.circle.fill"_symbol;
    case Kind::failed:
        return "exclamationmark.triangle.fill"_symbol;
    case Kind::saving:
        return "square.and.arrow.down"_symbol;
    case Kind::idle:
    case Kind::starting:
        break;
    }
    return meeting ? "person.2.wave.2.fill"_symbol : "waveform"_symbol;
}

QColor RecorderTexts::tint() const
{
    switch (state.kind) {
    case Kind::recording:
    case Kind::failed:
        return QColor(Qt::red);
    case Kind::saved:
        return QColor(Qt::green);
    case Kind::idle:
    case Kind::starting:
    case Kind::saving:
        break;
    }
    return accent();
}

QString RecorderTexts::title() const
{
    switch (state.kind) {
    case Kind::recording:
        return tr("Recording");
    case Kind::saved:
        return tr("Recording saved");
    case Kind::failed:
        return keptTracks ? tr("Recording couldn't be saved") : tr("Recording couldn't start");
    case Kind::saving:
        return tr("Saving…");
    case Kind::idle:
    case Kind::starting:
        break;
    }
    if (!meeting)
        return tr("Ready to record");
    if (meeting->eventTitle)
        return *meeting->eventTitle;
    //: The recorder's title while a call is detected. %1 is the call's name, such as Zoom meeting.
    return tr("%1 started").arg(meeting->localizedName());
}

QString RecorderTexts::subtitle() const
{
    switch (state.kind) {
    case Kind::recording:
        if (!meeting)
            return tr("Press Stop when you're done");
        //: The recorder's subtitle while recording a call. %1 is the call's name, such as Zoom meeting.
        return tr("%1 · stops when the call ends").arg(meeting->localizedName());
    case Kind::saved:
        return QFileInfo(QDir::cleanPath(outputFolder)).fileName();
    case Kind::failed:
        return keptTracks ? tr("Its tracks are kept: nothing is lost") : tr("Nothing was recorded");
    case Kind::starting:
        return tr("Starting…");
    case Kind::saving:
        return tr("This takes a few seconds");
    case Kind::idle:
        break;
    }
    return meeting ? recordOffer(*meeting) : tr("Your microphone + system audio");
}

QString RecorderTexts::recordOffer(const DetectedMeeting& call)
{
    if (call.eventTitle)
        //: The recorder offers to record a call matched to a calendar event. %1 is the call's name and where it is.
        return tr("%1 started. Record it?").arg(call.localizedFullName());
    if (const std::optional<QString> location = call.localizedLocation())
        //: The recorder offers to record a browser call. %1 is where it is, such as in Safari.
        return tr("Record this call %1?").arg(*location);
    return tr("Record this call?");
}

} // namespace pm
