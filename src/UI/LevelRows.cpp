#include "UI/LevelRows.h"

#include "App/AppModel.h"
#include "App/LevelMeters.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/LevelMeter.h"
#include "UI/LevelRow.h"
#include "UI/MicrophonePicker.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace pm {

LevelRows::LevelRows(LevelMeters& levels, const std::optional<QString>& microphoneName, AppSettings* settings,
                     AppModel* model, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const QString title = microphoneTitle(microphoneName);
    QToolButton* picker = nullptr;
    if (settings && model) {
        // The menu form: the button's title is the recorded microphone's name, as it is.
        picker = new QToolButton;
        picker->setText(title);
        picker->setPopupMode(QToolButton::InstantPopup);
        picker->setToolButtonStyle(Qt::ToolButtonTextOnly);
        picker->setToolTip(tr("Change the microphone (the recording continues)"));
        picker->setMenu(MicrophonePicker::menu(*model, *settings, title, picker));
    }
    m_microphone = new LevelRow(tr("Microphone"), title, "mic.fill"_symbol, picker, this);
    m_system = new LevelRow(tr("System audio"), tr("System audio"), "speaker.wave.2.fill"_symbol, nullptr,
                            this);
    layout->addWidget(m_microphone);
    layout->addWidget(m_system);
    m_microphone->meter()->setLevel(levels.microphone());
    m_system->meter()->setLevel(levels.system());
    connect(&levels, &LevelMeters::microphoneChanged, m_microphone->meter(), &LevelMeter::setLevel);
    connect(&levels, &LevelMeters::systemChanged, m_system->meter(), &LevelMeter::setLevel);
}

QString LevelRows::microphoneTitle(const std::optional<QString>& microphoneName)
{
    return microphoneName ? *microphoneName : tr("Microphone");
}

} // namespace pm
