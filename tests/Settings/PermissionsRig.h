#pragma once
// What the Permissions tab's checks share: readers that answer as told (the blocking ones on a
// worker), requests that count, and the rows' shown words. Header-only; the test thread.

#include "Settings/PermissionRow.h"
#include "Settings/PermissionsSettingsView.h"
#include "UI/StatusLabel.h"

#include <QLabel>
#include <QPushButton>
#include <atomic>
#include <memory>

namespace pm::test {

struct ToldStatuses {
    using Status = Permissions::Status;
    std::atomic<Status> microphone{Status::unknown};
    std::atomic<Status> systemAudio{Status::unknown};
    std::atomic<Status> calendars{Status::unknown};
    std::atomic<bool> browserRunning{false};
    std::atomic<int> calendarReads{0};

    static PermissionStatuses::Readers readers(const std::shared_ptr<ToldStatuses>& told)
    {
        return {[told] { return told->microphone.load(); }, [told] { return told->systemAudio.load(); },
                [told] {
                    ++told->calendarReads;
                    return told->calendars.load();
                },
                [told](const MeetingApp&) { return told->browserRunning.load(); }};
    }
};

// What a row shows on its right: the status line's or the plain label's text.
inline QString shownWord(const PermissionRow& row)
{
    if (const auto* status = row.findChild<StatusLabel*>())
        return status->text();
    const QList<QLabel*> labels = row.findChildren<QLabel*>();
    return labels.isEmpty() ? QString() : labels.last()->text();
}

inline QStringList buttonTexts(const QWidget& widget)
{
    QStringList texts;
    for (const QPushButton* button : widget.findChildren<QPushButton*>())
        texts.append(button->text());
    return texts;
}

} // namespace pm::test
