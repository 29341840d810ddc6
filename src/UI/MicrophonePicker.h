#pragma once
// The choice of the microphone to record, bound to the microphone setting: the call app's own
// microphone, the system default, each input device, and an "Unavailable microphone" row
// that keeps a stored but absent device selected. Two forms, a pop-up button and a menu of
// exclusive checkable actions; each is a small view whose view model follows the devices and
// the setting (the pattern of RecorderPanelViewModel.h). Main thread.

#include "AudioSystem/AudioDevice.h"

#include <QList>
#include <QString>
#include <optional>

class QComboBox;
class QMenu;
class QWidget;

namespace pm {

class AppModel;
class AppSettings;

class MicrophonePicker {
public:
    struct Item {
        QString title;
        QString value;  // what choosing it stores
        bool operator==(const Item&) const = default;
    };

    // What a picker shows: its items in order (none stands for the divider) and the chosen value.
    struct Choices {
        QList<std::optional<Item>> items;
        QString selection;
        bool operator==(const Choices&) const = default;
    };

    static QList<std::optional<Item>> items(const QList<AudioDevice>& devices,
                                            const std::optional<QString>& defaultInputName,
                                            const QString& selection);
    static bool isKnownSelection(const QList<AudioDevice>& devices, const QString& selection);
    static Choices choices(const AppModel& model, const AppSettings& settings);

    // A pop-up button; the placing view adds its help text.
    static QComboBox* comboBox(AppModel& model, AppSettings& settings, QWidget* parent = nullptr);
    // A menu titled `title` as it is, the choices its own items, the chosen one checked.
    static QMenu* menu(AppModel& model, AppSettings& settings, const QString& title, QWidget* parent = nullptr);
    // Makes an existing menu such a menu (the tray's submenu).
    static void fill(QMenu& menu, AppModel& model, AppSettings& settings);
};

} // namespace pm
