/*
 * Turns the input devices and the stored microphone into one list of choices and shows it as a
 * combo box or as a menu. A view model computes the choices again when the app model or the
 * settings change, and the view is then refilled from scratch. A user's pick only writes the
 * setting; the shown selection follows from that change.
 */
#include "UI/MicrophonePicker.h"

#include "App/AppModel.h"
#include "App/AppSettings.h"
#include "UI/ViewModel.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>

namespace pm {

namespace {

// The picker's values: one part, since each form shows its items and the choice together.
struct PickerValues {
    MicrophonePicker::Choices choices;
    bool operator==(const PickerValues&) const = default;
};

void showInComboBox(QComboBox* box, const MicrophonePicker::Choices& choices)
{
    // Clearing and refilling moves the current index; nobody listening to the box should take that
    // for a choice.
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto& item : choices.items) {
        // The divider takes up a row of its own: with the two fixed items and one device, the
        // device has index 3.
        if (!item) {
            box->insertSeparator(box->count());
            continue;
        }
        box->addItem(item->title, item->value);
        if (item->value == choices.selection)
            box->setCurrentIndex(box->count() - 1);
    }
}

void showInMenu(QMenu* menu, const MicrophonePicker::Choices& choices, AppSettings& settings)
{
    // The action being triggered may be among the old ones: they go once its signal is done.
    for (QAction* old : menu->actions()) {
        // Taken out of the menu at once, so the old items are gone before the new ones are added,
        // though the objects live a little longer.
        menu->removeAction(old);
        old->deleteLater();
    }
    // Each filling makes a new group as the menu's child, so the old ones would pile up. Only
    // direct children are searched, which leaves groups in submenus alone.
    for (QActionGroup* old : menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const auto& item : choices.items) {
        if (!item) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item->title);
        action->setCheckable(true);
        action->setChecked(item->value == choices.selection);
        action->setActionGroup(group);
        // The value is copied into the handler, since the item belongs to a list that does not
        // outlive this filling. setChecked above does not emit triggered, so showing a selection
        // stores nothing.
        QObject::connect(action, &QAction::triggered, &settings,
                         [&settings, value = item->value] { settings.setMicrophone(value); });
    }
}

// Shows the choices in `view` through `show`, now and after every change of the model or the
// settings; the view model goes with the view.
template <typename View, typename Show>
void bindChoices(View* view, AppModel& model, AppSettings& settings, Show show)
{
    // The view is the parent, which ends the updates with it. Model and settings are held by
    // reference and must outlive the view.
    auto* values = new ViewModel<PickerValues>(
        [&model, &settings] { return PickerValues{MicrophonePicker::choices(model, settings)}; }, view);
    values->follow(&model, &AppModel::changed);
    values->follow(&settings, &AppSettings::changed);
    values->bind(view, &PickerValues::choices, show);
}

} // namespace

// The order is the two fixed choices, the divider, the devices as given and, if needed, the stored
// but absent one. With one device "u1" and the selection "u2" there are five entries, the last
// carrying "u2", so the selection still has an item to match.
QList<std::optional<MicrophonePicker::Item>> MicrophonePicker::items(const QList<AudioDevice>& devices,
                                                                      const std::optional<QString>& defaultInputName,
                                                                      const QString& selection)
{
    QList<std::optional<Item>> rows;
    rows.append(Item{QObject::tr("Same as the app in the call"), QLatin1String(AppModel::kMeetingAppMicrophone)});
    //: The system's default input, %1 its name
    const QString defaultTitle = defaultInputName ? QObject::tr("System default (%1)").arg(*defaultInputName)
                                                  : QObject::tr("System default");
    rows.append(Item{defaultTitle, QLatin1String(AppModel::kDefaultMicrophone)});
    rows.append(std::nullopt);
    for (const AudioDevice& device : devices)
        rows.append(Item{device.name, device.uid});
    if (!isKnownSelection(devices, selection))
        rows.append(Item{QObject::tr("Unavailable microphone"), selection});
    return rows;
}

// The two fixed choices count as known even when there are no devices at all, so they never get an
// extra row.
bool MicrophonePicker::isKnownSelection(const QList<AudioDevice>& devices, const QString& selection)
{
    if (selection == QLatin1String(AppModel::kMeetingAppMicrophone)
        || selection == QLatin1String(AppModel::kDefaultMicrophone))
        return true;
    return std::any_of(devices.begin(), devices.end(),
                       [&selection](const AudioDevice& device) { return device.uid == selection; });
}

MicrophonePicker::Choices MicrophonePicker::choices(const AppModel& model, const AppSettings& settings)
{
    return {items(model.inputDevices(), model.defaultInputName(), settings.microphone()), settings.microphone()};
}

// The box is filled by the binding before the handler is connected. activated is emitted for the
// user's choice only, not for setCurrentIndex, so a refill does not write the setting.
QComboBox* MicrophonePicker::comboBox(AppModel& model, AppSettings& settings, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setAccessibleName(QObject::tr("Microphone"));
    bindChoices(box, model, settings, [box](const Choices& choices) { showInComboBox(box, choices); });
    QObject::connect(box, &QComboBox::activated, &settings, [box, &settings](int index) {
        // A separator row carries no value, and must not be stored as an empty string.
        const QVariant value = box->itemData(index);
        if (value.isValid())
            settings.setMicrophone(value.toString());
    });
    return box;
}

QMenu* MicrophonePicker::menu(AppModel& model, AppSettings& settings, const QString& title, QWidget* parent)
{
    auto* menu = new QMenu(title, parent);
    fill(*menu, model, settings);
    return menu;
}

// Takes over the whole menu: each change of the choices removes every action in it, so a caller's
// own items would not last.
void MicrophonePicker::fill(QMenu& menu, AppModel& model, AppSettings& settings)
{
    menu.setToolTip(QObject::tr("Change the microphone (the recording continues)"));
    menu.setToolTipsVisible(true);
    QMenu* const target = &menu;
    bindChoices(target, model, settings,
                [target, &settings](const Choices& choices) { showInMenu(target, choices, settings); });
}

} // namespace pm
