/*
 * Checks the microphone choices at three levels: the plain list from MicrophonePicker::items, the
 * combo box and the menu. The widget tests feed a device graph from a snapshot, start the model,
 * and compare rows as text after the event loop has turned. Picking a row must change the settings
 * at once, and a chosen device that isn't connected must stay visible as an unavailable row.
 */
#include "UI/MicrophonePicker.h"

#include "App/AppModelRig.h"
#include "PanelRig.h"
#include "Platform/PipeWire/PipeWireKeys.h"
#include "Support/QtPrinters.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <gtest/gtest.h>

using namespace pm;
using namespace pm::test;

namespace {

using Item = MicrophonePicker::Item;

// Two choices that aren't devices. They are stored in the same setting as device names, as
// "auto:meeting-app" and "auto:default".
const QString kMeeting = AppModel::kMeetingAppMicrophone;
const QString kDefault = AppModel::kDefaultMicrophone;

// Two USB microphones of one name and a built-in one, the default input.
void connectDevices(AppModelRig& rig)
{
    // Both USB nodes show the same text, so only the node name tells their rows apart. The builder
    // keeps its nodes, which lets a later step remove one and apply a new snapshot.
    rig.builder.node(60, PipeWireKeys::kAudioSourceClass, "alsa_input.builtin", "Built-in Microphone")
        .node(61, PipeWireKeys::kAudioSourceClass, "alsa_input.usb-1", "USB Mic")
        .node(62, PipeWireKeys::kAudioSourceClass, "alsa_input.usb-2", "USB Mic")
        .defaultSource("alsa_input.builtin");
    rig.graph.applySnapshot(rig.builder.snapshot());
}

QStringList comboRows(const QComboBox& box)
{
    // The rows are brought up to date through the event loop, so reading without this could show
    // the list from before the change.
    settle();
    QStringList rows;
    // A row without data is taken for a divider. The other rows show their stored value after the
    // arrow, which separates the two "USB Mic" rows.
    for (int index = 0; index < box.count(); ++index)
        rows.append(box.itemData(index).isValid() ? box.itemText(index) + " → " + box.itemData(index).toString()
                                                  : QStringLiteral("—"));
    return rows;
}

QStringList menuRows(const QMenu& menu)
{
    settle();
    QStringList rows;
    // The check mark is part of the row's text, so a wrong or second mark fails the same
    // comparison as a wrong title.
    for (const QAction* action : menu.actions())
        rows.append(action->isSeparator() ? QStringLiteral("—")
                                          : (action->isChecked() ? "✓ " : "") + action->text());
    return rows;
}

} // namespace

TEST(MicrophonePicker, OffersTheCallAppTheDefaultTheDevicesAndKeepsAnAbsentChoice)
{
    const QList<AudioDevice> devices{{61, "usb-1", "USB Mic"}, {62, "usb-2", "USB Mic"}};
    // An empty optional stands for the divider in the expected lists.
    const std::optional<Item> divider;
    const Item meeting{"Same as the app in the call", kMeeting};
    const Item first{"USB Mic", "usb-1"};
    const Item second{"USB Mic", "usb-2"};
    // Only the selection "usb-3", which is neither a special choice nor in the device list, adds a
    // row at the end. The default's name appears in parentheses only when it is known.
    const struct {
        const char* what;
        std::optional<QString> defaultName;
        QString selection;
        QList<std::optional<Item>> expected;
    } cases[] = {
        {"the default's name known", QStringLiteral("Built-in"), kMeeting,
         {meeting, Item{"System default (Built-in)", kDefault}, divider, first, second}},
        {"the default's name unknown", std::nullopt, kDefault,
         {meeting, Item{"System default", kDefault}, divider, first, second}},
        {"a connected device", std::nullopt, "usb-2", {meeting, Item{"System default", kDefault}, divider, first, second}},
        {"a device not connected", std::nullopt, "usb-3",
         {meeting, Item{"System default", kDefault}, divider, first, second, Item{"Unavailable microphone", "usb-3"}}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(MicrophonePicker::items(devices, test.defaultName, test.selection), test.expected) << test.what;
}

TEST(MicrophonePicker, ThePopUpButtonFollowsTheDevicesAndStoresAChoiceAtOnce)
{
    AppModelRig rig;
    connectDevices(rig);
    rig.model->start();
    AppSettings& settings = rig.model->settings();
    // Names a device that the graph doesn't have, to get the unavailable row.
    settings.setMicrophone("alsa_input.gone");
    std::unique_ptr<QComboBox> box(MicrophonePicker::comboBox(*rig.model, settings));
    EXPECT_EQ(comboRows(*box), (QStringList{"Same as the app in the call → auto:meeting-app",
                                            "System default (Built-in Microphone) → auto:default", "—",
                                            "Built-in Microphone → alsa_input.builtin", "USB Mic → alsa_input.usb-1",
                                            "USB Mic → alsa_input.usb-2", "Unavailable microphone → alsa_input.gone"}));
    EXPECT_EQ(box->currentText(), "Unavailable microphone");

    const int second = box->findData(QStringLiteral("alsa_input.usb-2"));
    box->setCurrentIndex(second);
    // Qt emits activated only when the user picks a row, not for setCurrentIndex(), so the test
    // sends the signal itself.
    Q_EMIT box->activated(second);
    EXPECT_EQ(settings.microphone(), "alsa_input.usb-2");
    // The settings object already has the new value; the file is read only after its write has
    // ended.
    rig.defaults->waitUntilWritten();
    QFile file(rig.defaults->filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value("microphone").toString(), "alsa_input.usb-2");
    settle();
    // Seven rows become six: two special choices, the divider and three devices. The seventh
    // existed only for the absent choice.
    EXPECT_EQ(box->count(), 6) << "the unavailable row went with the absent choice";
    EXPECT_EQ(box->currentData().toString(), "alsa_input.usb-2");
}

TEST(MicrophonePicker, TheMenuChecksTheChoiceAndStoresAPickedOne)
{
    AppModelRig rig;
    connectDevices(rig);
    rig.model->start();
    AppSettings& settings = rig.model->settings();
    settings.setMicrophone(kDefault);
    std::unique_ptr<QMenu> menu(MicrophonePicker::menu(*rig.model, settings, "USB Mic"));
    EXPECT_EQ(menu->title(), "USB Mic");
    EXPECT_EQ(menuRows(*menu), (QStringList{"Same as the app in the call", "✓ System default (Built-in Microphone)", "—",
                                            "Built-in Microphone", "USB Mic", "USB Mic"}));
    // Index 5 counts the divider at 2, so it is the second "USB Mic", node 62.
    menu->actions().at(5)->trigger();
    EXPECT_EQ(settings.microphone(), "alsa_input.usb-2");
    EXPECT_EQ(menuRows(*menu), (QStringList{"Same as the app in the call", "System default (Built-in Microphone)", "—",
                                            "Built-in Microphone", "USB Mic", "✓ USB Mic"}));

    // Unplugging the chosen device doesn't move the check to another row. The choice stays, shown
    // as unavailable.
    rig.graph.applySnapshot(rig.builder.remove(62).snapshot());
    EXPECT_EQ(menuRows(*menu), (QStringList{"Same as the app in the call", "System default (Built-in Microphone)", "—",
                                            "Built-in Microphone", "USB Mic", "✓ Unavailable microphone"}));
}
