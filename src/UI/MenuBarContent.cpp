/*
 * Builds the tray menu once, from top to bottom, and binds its own changing items to fields of the
 * view model's values. A change of state reaches an item's text, check mark or place through its
 * binding, while a click goes the other way, to the settings or to a shared command. The add
 * functions run in the order the sections appear, and opening the menu first brings the values up
 * to date.
 */
#include "UI/MenuBarContent.h"

#include "App/AppModel.h"
#include "UI/ParleyminderCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace pm {

MenuBarContent::MenuBarContent(AppModel& model, ParleyminderCommands& commands, MicrophoneChoices microphones,
                               QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_commands(commands)
    , m_menu(std::make_unique<QMenu>())
    , m_viewModel(model, commands.account().creditLine)
{
    // The hook may be unset; the credit line then still catches up when the menu opens.
    if (const auto& follow = commands.account().followChanges)
        follow(&m_viewModel.values(), [this] { m_viewModel.values().invalidate(); });
    addRecorderItems();
    m_menu->addSeparator();
    addSourceItems(microphones);
    m_menu->addSeparator();
    addAccountItems();
    m_menu->addSeparator();
    addWindowItems();
    m_menu->addSeparator();
    m_menu->addAction(m_commands.quit());
    connect(m_menu.get(), &QMenu::aboutToShow, this, &MenuBarContent::update);
}

// Defined here because the header only declares QMenu, and deleting it through the unique_ptr
// needs the whole type.
MenuBarContent::~MenuBarContent() = default;

void MenuBarContent::update()
{
    m_viewModel.values().update();
}

// The new item belongs to the menu and passes its click on to the command. Text and shortcut are
// copied once, so a text that changes needs a binding; an empty title is for items whose binding
// fills it in.
QAction* MenuBarContent::repeat(QAction* command, const QString& title)
{
    QAction* item = m_menu->addAction(title);
    item->setShortcut(command->shortcut());
    connect(item, &QAction::triggered, command, &QAction::trigger);
    return item;
}

void MenuBarContent::addRecorderItems()
{
    ViewModel<Values>& values = m_viewModel.values();
    QAction* status = m_menu->addAction(QString());
    status->setEnabled(false);
    values.bind(status, &Values::status, [status](const QString& text) { status->setText(text); });
    QAction* startStop = repeat(m_commands.startStopRecording());
    values.bind(startStop, &Values::startStop, [startStop](const TrayViewModel::Item& item) {
        startStop->setText(item.text);
        startStop->setEnabled(item.enabled);
    });
    QAction* miniRecorder = repeat(m_commands.miniRecorder());
    values.bind(miniRecorder, &Values::miniRecorder, [miniRecorder](const QString& text) { miniRecorder->setText(text); });
    repeat(m_commands.mainWindow(), tr("Open Parleyminder Window"));
    // A shared action is added itself, not repeated: its text and state follow the command without
    // a binding, and the menu does not own it.
    m_menu->addAction(m_commands.transcribeAudioFile());
}

void MenuBarContent::addSourceItems(const MicrophoneChoices& microphones)
{
    QMenu* microphoneMenu = m_menu->addMenu(tr("Microphone"));
    if (microphones)
        microphones(*microphoneMenu);
    QMenu* systemAudio = m_menu->addMenu(tr("System Audio"));
    auto* group = new QActionGroup(systemAudio);
    QList<std::pair<SystemAudioSource, QAction*>> choices;
    AppSettings& settings = m_model.settings();
    for (const SystemAudioSource source : allCases<SystemAudioSource>()) {
        QAction* choice = systemAudio->addAction(title(source));
        choice->setCheckable(true);
        group->addAction(choice);
        // triggered comes from a click, not from setChecked, so the binding below can move the
        // check mark without writing the setting again.
        connect(choice, &QAction::triggered, &settings, [&settings, source] { settings.setSystemAudioSource(source); });
        choices.append({source, choice});
    }
    m_viewModel.values().bind(systemAudio, &Values::systemAudio, [choices](SystemAudioSource current) {
        for (const auto& [source, choice] : choices)
            choice->setChecked(source == current);
    });
    QAction* automatically = repeat(m_commands.recordAutomatically(), m_commands.recordAutomatically()->text());
    automatically->setCheckable(true);
    m_viewModel.values().bind(automatically, &Values::recordAutomatically,
                              [automatically](bool on) { automatically->setChecked(on); });
}

void MenuBarContent::addAccountItems()
{
    // Owned by the menu but not yet in it; the binding puts it in. Removing an action does not
    // delete it, so the same object can return: no line takes it out, a new line puts it back
    // above addCredit, and a changed line only alters its text.
    auto* credit = new QAction(m_menu.get());
    credit->setEnabled(false);
    QAction* addCredit = m_commands.addCredit();
    m_menu->addAction(addCredit);
    // Without a balance the line is no item at all, not a hidden one.
    m_viewModel.values().bind(credit, &Values::credit, [this, credit, addCredit](const std::optional<QString>& line) {
        credit->setText(line.value_or(QString()));
        if (!line)
            m_menu->removeAction(credit);
        else if (!m_menu->actions().contains(credit))
            m_menu->insertAction(addCredit, credit);
    });
}

void MenuBarContent::addWindowItems()
{
    m_menu->addAction(m_commands.openRecordingsFolder());
    m_menu->addAction(m_commands.activity());
    m_menu->addAction(m_commands.settings());
}

} // namespace pm
