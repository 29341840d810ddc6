/*
 * Builds the two rows in the constructor, gives each meter its current level and connects it
 * straight to LevelMeters, so level changes pass through no code here. The picker button exists
 * only when both settings and model are given; otherwise m_picker stays null and the row shows its
 * title as text. A new microphone name comes in through setMicrophoneTitle, which keeps row,
 * button and menu in step.
 */
#include "UI/LevelRows.h"

#include "App/AppModel.h"
#include "App/LevelMeters.h"
#include "Platform/Symbols/SymbolName.h"
#include "UI/LevelMeter.h"
#include "UI/LevelRow.h"
#include "UI/MicrophonePicker.h"

#include <QMenu>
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
    if (settings && model) {
        // The menu form: the button's title is the recorded microphone's name, as it is.
        m_picker = new QToolButton;
        m_picker->setText(title);
        m_picker->setPopupMode(QToolButton::InstantPopup);
        m_picker->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_picker->setToolTip(tr("Change the microphone (the recording continues)"));
        m_picker->setMenu(MicrophonePicker::menu(*model, *settings, title, m_picker));
    }
    // The picker was made without a parent; the row takes it, or null for a plain title.
    m_microphone = new LevelRow(tr("Microphone"), title, "mic.fill"_symbol, m_picker, this);
    m_system = new LevelRow(tr("System audio"), tr("System audio"), "speaker.wave.2.fill"_symbol, nullptr,
                            this);
    layout->addWidget(m_microphone);
    layout->addWidget(m_system);
    // The connections below bring only later changes, so the levels of this moment are set by
    // hand.
    m_microphone->meter()->setLevel(levels.microphone());
    m_system->meter()->setLevel(levels.system());
    connect(&levels, &LevelMeters::microphoneChanged, m_microphone->meter(), &LevelMeter::setLevel);
    connect(&levels, &LevelMeters::systemChanged, m_system->meter(), &LevelMeter::setLevel);
}

void LevelRows::setMicrophoneTitle(const QString& title)
{
    m_microphone->setTitle(title);
    if (m_picker) {
        m_picker->setText(title);
        m_picker->menu()->setTitle(title);
    }
}

QString LevelRows::microphoneTitle(const std::optional<QString>& microphoneName)
{
    return microphoneName ? *microphoneName : tr("Microphone");
}

} // namespace pm
