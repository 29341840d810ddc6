// The recorder's header (symbol, tint, title, subtitle), read by the Mini Recorder and the
// recorder pane: functions of the model's published state and the recordings folder.

#include "App/AppModel.h"
#include "Platform/Symbols/SymbolName.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

namespace pm {

namespace {

using Kind = AppModel::RecorderState::Kind;

QColor accent()
{
    return QGuiApplication::palette().color(QPalette::Highlight);
}

} // namespace

QString AppModel::recorderSymbol() const
{
    switch (m_state.kind) {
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
    return m_currentMeeting ? "person.2.wave.2.fill"_symbol : "waveform"_symbol;
}

QColor AppModel::recorderTint() const
{
    switch (m_state.kind) {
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

QString AppModel::recorderTitle() const
{
    switch (m_state.kind) {
    case Kind::recording:
        return tr("Recording");
    case Kind::saved:
        return tr("Recording saved");
    case Kind::failed:
        return m_keptTracks ? tr("Recording couldn't be saved") : tr("Recording couldn't start");
    case Kind::saving:
        return tr("Saving…");
    case Kind::idle:
    case Kind::starting:
        break;
    }
    if (!m_currentMeeting)
        return tr("Ready to record");
    if (m_currentMeeting->eventTitle)
        return *m_currentMeeting->eventTitle;
    //: The recorder's title while a call is detected. %1 is the call's name, such as Zoom meeting.
    return tr("%1 started").arg(m_currentMeeting->localizedName());
}

QString AppModel::recorderSubtitle() const
{
    switch (m_state.kind) {
    case Kind::recording:
        if (!m_currentMeeting)
            return tr("Press Stop when you're done");
        //: The recorder's subtitle while recording a call. %1 is the call's name, such as Zoom meeting.
        return tr("%1 · stops when the call ends").arg(m_currentMeeting->localizedName());
    case Kind::saved:
        return QFileInfo(QDir::cleanPath(m_settings->outputFolder())).fileName();
    case Kind::failed:
        return m_keptTracks ? tr("Its tracks are kept: nothing is lost") : tr("Nothing was recorded");
    case Kind::starting:
        return tr("Starting…");
    case Kind::saving:
        return tr("This takes a few seconds");
    case Kind::idle:
        break;
    }
    return m_currentMeeting ? recordOffer(*m_currentMeeting) : tr("Your microphone + system audio");
}

QString AppModel::recordOffer(const DetectedMeeting& meeting) const
{
    if (meeting.eventTitle)
        //: The recorder offers to record a call matched to a calendar event. %1 is the call's name and where it is.
        return tr("%1 started. Record it?").arg(meeting.localizedFullName());
    if (const std::optional<QString> location = meeting.localizedLocation())
        //: The recorder offers to record a browser call. %1 is where it is, such as in Safari.
        return tr("Record this call %1?").arg(*location);
    return tr("Record this call?");
}

} // namespace pm
