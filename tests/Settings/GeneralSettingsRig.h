#pragma once
// What the General tab's checks share: the tab over settings in a suite of their own, a
// launch-at-login entry in the test's config folder, a calendar status that answers as told,
// a folder chooser that answers as told and a stand-in updater; and finding the tab's controls
// by their texts. Header-only; the test thread.

#include "App/AppSettings.h"
#include "App/AppSettingsTestSupport.h"
#include "Settings/CalendarStatus.h"
#include "Settings/GeneralSettingsView.h"
#include "Settings/LaunchAtLogin.h"
#include "Settings/UpdatesSource.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

namespace pm::test {

class StandInUpdater : public UpdatesSource {
public:
    bool configured = true;
    std::optional<QDateTime> checked;
    int checks = 0;

    bool isConfigured() const override { return configured; }
    QString version() const override { return QStringLiteral("4.5.6"); }
    std::optional<QDateTime> lastCheck() const override { return checked; }
    void checkNow() override { ++checks; }
    void tell() { Q_EMIT changed(); }
};

struct GeneralRig {
    std::shared_ptr<UserDefaults> defaults;
    AppSettings settings;
    QList<QString> logged;
    // What the calendar service answers; read on a worker.
    std::shared_ptr<std::atomic<Permissions::Status>> calendars
        = std::make_shared<std::atomic<Permissions::Status>>(Permissions::Status::unknown);
    std::optional<QString> chosenFolder;
    QList<QString> chooserStarts;
    std::unique_ptr<GeneralSettingsView> view;

    explicit GeneralRig(std::shared_ptr<UserDefaults> suite = freshSuite())
        : defaults(std::move(suite))
        , settings(defaults, noAccountName)
    {
    }

    void make(UpdatesSource* updates = nullptr, bool usageConfigured = false)
    {
        GeneralSettingsView::Parts parts;
        parts.launchAtLogin = new LaunchAtLogin(
            LaunchAtLogin::standardEntryPath(), LaunchAtLogin::standardProgramPath(),
            [this](ActivityEntry::Level, const QString& message, const std::optional<QString>&) {
                logged.append(message);
            });
        parts.calendarStatus = new CalendarStatus([answer = calendars] { return answer->load(); });
        parts.updates = updates;
        parts.usageConfigured = usageConfigured;
        parts.chooseFolder = [this](QWidget*, const QString& start) {
            chooserStarts.append(start);
            return chosenFolder;
        };
        view = std::make_unique<GeneralSettingsView>(settings, std::move(parts));
        view->resize(640, view->sizeHint().height());
    }

    template <typename Widget = QAbstractButton>
    Widget* withText(const QString& text) const
    {
        for (Widget* widget : view->findChildren<Widget*>()) {
            if (widget->text() == text)
                return widget;
        }
        return nullptr;
    }
    QGroupBox* section(const QString& title) const
    {
        for (QGroupBox* box : view->findChildren<QGroupBox*>()) {
            if (box->title() == title)
                return box;
        }
        return nullptr;
    }
    bool shows(const QString& text) const
    {
        const QLabel* label = withText<QLabel>(text);
        return label && label->isVisibleTo(view.get());
    }
};

} // namespace pm::test
