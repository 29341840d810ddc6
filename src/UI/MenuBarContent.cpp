#include "UI/MenuBarContent.h"

#include "App/AppModel.h"
#include "UI/ParleyminderCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMetaMethod>

namespace pm {

MenuBarContent::MenuBarContent(AppModel& model, ParleyminderCommands& commands, MicrophoneChoices microphones,
                               QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_commands(commands)
    , m_microphones(std::move(microphones))
    , m_menu(std::make_unique<QMenu>())
{
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(0);
    connect(&m_rebuild, &QTimer::timeout, this, &MenuBarContent::rebuild);
    follow(m_model);
    follow(m_model.settings());
    rebuild();
}

MenuBarContent::~MenuBarContent() = default;

// Every published property's change signal: any of them may change what the menu shows. The
// rebuild waits for the event loop: done at once, while an item of the menu is being chosen,
// it would delete that item under its own signal.
void MenuBarContent::follow(QObject& published)
{
    const QMetaObject* type = published.metaObject();
    const QMetaMethod schedule = metaObject()->method(metaObject()->indexOfSlot("scheduleRebuild()"));
    for (int index = QObject::staticMetaObject.methodCount(); index < type->methodCount(); ++index) {
        const QMetaMethod method = type->method(index);
        if (method.methodType() == QMetaMethod::Signal && method.name().endsWith("Changed"))
            connect(&published, method, this, schedule);
    }
}

void MenuBarContent::scheduleRebuild()
{
    m_rebuild.start();
}

void MenuBarContent::rebuild()
{
    m_rebuild.stop();
    m_menu->clear();
    m_commands.update();
    addRecorderItems();
    m_menu->addSeparator();
    addSourceItems();
    m_menu->addSeparator();
    addAccountItems();
    m_menu->addSeparator();
    addWindowItems();
    m_menu->addSeparator();
    m_menu->addAction(m_commands.quit());
}

void MenuBarContent::addRecorderItems()
{
    QAction* status = m_menu->addAction(m_model.statusText());
    status->setEnabled(false);
    m_menu->addAction(m_commands.startStopRecording());
    m_menu->addAction(m_commands.miniRecorder());
    QAction* mainWindow = m_menu->addAction(tr("Open Parleyminder Window"));
    mainWindow->setShortcut(m_commands.mainWindow()->shortcut());
    connect(mainWindow, &QAction::triggered, m_commands.mainWindow(), &QAction::trigger);
    m_menu->addAction(m_commands.transcribeAudioFile());
}

void MenuBarContent::addSourceItems()
{
    QMenu* microphones = m_menu->addMenu(tr("Microphone"));
    if (m_microphones)
        m_microphones(*microphones);
    QMenu* systemAudio = m_menu->addMenu(tr("System Audio"));
    auto* choices = new QActionGroup(systemAudio);
    AppSettings& settings = m_model.settings();
    for (const SystemAudioSource source : allCases<SystemAudioSource>()) {
        QAction* choice = systemAudio->addAction(title(source));
        choice->setCheckable(true);
        choice->setChecked(settings.systemAudioSource() == source);
        choices->addAction(choice);
        connect(choice, &QAction::triggered, &settings, [&settings, source] { settings.setSystemAudioSource(source); });
    }
    m_menu->addAction(m_commands.recordAutomatically());
}

void MenuBarContent::addAccountItems()
{
    if (m_commands.creditLine()->isVisible())
        m_menu->addAction(m_commands.creditLine());
    m_menu->addAction(m_commands.addCredit());
}

void MenuBarContent::addWindowItems()
{
    m_menu->addAction(m_commands.openRecordingsFolder());
    m_menu->addAction(m_commands.activity());
    m_menu->addAction(m_commands.settings());
}

} // namespace pm
