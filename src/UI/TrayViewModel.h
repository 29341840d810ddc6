#pragma once
// The tray's view model (the pattern is RecorderPanelViewModel.h's): the tray item's symbol,
// tooltip and presence, and what its menu shows of the recorder, the system-audio source,
// automatic recording and the account's credit, which is read again with every update; the
// menu asks for one as it opens. Owns its values. Main thread.

#include "App/AppModel.h"
#include "App/SystemAudioSource.h"
#include "UI/ViewModel.h"

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <optional>

namespace pm {

class TrayViewModel {
public:
    struct Item {
        QString text;
        bool enabled = true;
        bool operator==(const Item&) const = default;
    };

    struct Label {
        QString symbol;
        QString toolTip;
        bool operator==(const Label&) const = default;
    };

    struct Values {
        Label label;
        bool shown = true;
        QString status;
        Item startStop;
        QString miniRecorder;
        SystemAudioSource systemAudio = SystemAudioSource::allApps;
        bool recordAutomatically = false;
        std::optional<QString> credit;
        bool operator==(const Values&) const = default;
    };

    // "Parleyminder credit: …" while signed in with a loaded balance, else none; not given: none.
    using CreditLine = std::function<std::optional<QString>()>;

    TrayViewModel(AppModel& model, CreditLine creditLine);

    static Values compute(const AppModel& model, const std::optional<QString>& credit);

    ViewModel<Values>& values() { return m_values; }

private:
    AppModel& m_model;
    CreditLine m_creditLine;
    ViewModel<Values> m_values;
};

} // namespace pm
