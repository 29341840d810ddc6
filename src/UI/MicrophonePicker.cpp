#include "UI/MicrophonePicker.h"

#include "App/AppModel.h"
#include "App/AppSettings.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>

namespace pm {

namespace {

void fillComboBox(QComboBox* box, const AppModel& model, const AppSettings& settings)
{
    const QSignalBlocker blocker(box);
    box->clear();
    for (const auto& item : MicrophonePicker::items(model.inputDevices(), model.defaultInputName(),
                                                    settings.microphone())) {
        if (!item) {
            box->insertSeparator(box->count());
            continue;
        }
        box->addItem(item->title, item->value);
        if (item->value == settings.microphone())
            box->setCurrentIndex(box->count() - 1);
    }
}

void fillMenu(QMenu* menu, AppModel& model, AppSettings& settings)
{
    // The action being triggered may be among the old ones: they go once its signal is done.
    for (QAction* old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    for (QActionGroup* old : menu->findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const auto& item : MicrophonePicker::items(model.inputDevices(), model.defaultInputName(),
                                                    settings.microphone())) {
        if (!item) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(item->title);
        action->setCheckable(true);
        action->setChecked(item->value == settings.microphone());
        action->setActionGroup(group);
        QObject::connect(action, &QAction::triggered, &settings,
                         [&settings, value = item->value] { settings.setMicrophone(value); });
    }
}

// Runs `refill` now and whenever the devices, the default input or the setting change.
template <typename Refill>
void follow(QObject* context, AppModel& model, AppSettings& settings, Refill refill)
{
    refill();
    QObject::connect(&model, &AppModel::inputDevicesChanged, context, refill);
    QObject::connect(&model, &AppModel::defaultInputNameChanged, context, refill);
    QObject::connect(&settings, &AppSettings::microphoneChanged, context, refill);
}

} // namespace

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

bool MicrophonePicker::isKnownSelection(const QList<AudioDevice>& devices, const QString& selection)
{
    if (selection == QLatin1String(AppModel::kMeetingAppMicrophone)
        || selection == QLatin1String(AppModel::kDefaultMicrophone))
        return true;
    return std::any_of(devices.begin(), devices.end(),
                       [&selection](const AudioDevice& device) { return device.uid == selection; });
}

QComboBox* MicrophonePicker::comboBox(AppModel& model, AppSettings& settings, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setAccessibleName(QObject::tr("Microphone"));
    follow(box, model, settings, [box, &model, &settings] { fillComboBox(box, model, settings); });
    QObject::connect(box, &QComboBox::activated, &settings, [box, &settings](int index) {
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

void MicrophonePicker::fill(QMenu& menu, AppModel& model, AppSettings& settings)
{
    menu.setToolTip(QObject::tr("Change the microphone (the recording continues)"));
    menu.setToolTipsVisible(true);
    QMenu* const target = &menu;
    follow(target, model, settings, [target, &model, &settings] { fillMenu(target, model, settings); });
}

} // namespace pm
