#pragma once
// One warning the recorder shows: a whole sentence and, optionally, the button that fixes
// it (a privacy pane or a Settings tab). Identified by a UUID made with it.
// A plain value; main thread.

#include "App/SettingsNavigation.h"
#include "AudioSystem/Permissions.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <variant>

namespace pm {

struct AppWarning {
    struct Action {
        std::variant<Permissions::Pane, SettingsNavigation::Tab> target;

        static Action privacySettings(Permissions::Pane pane) { return {pane}; }
        static Action settings(SettingsNavigation::Tab tab) { return {tab}; }
        bool operator==(const Action&) const = default;
    };

    QUuid id;
    QString message;
    std::optional<Action> action;

    // A new warning with a fresh id.
    static AppWarning make(QString message, std::optional<Action> action = std::nullopt);

    bool operator==(const AppWarning&) const = default;
};

} // namespace pm
