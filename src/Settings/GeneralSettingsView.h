#pragma once
// The General tab: where recordings go, how calls are handled and announced, which call apps
// are watched, how the application starts, usage statistics and updates. Every control writes
// straight into the settings; every shown value is a function of the settings, the launch-at-
// login and calendar states and the updater, bound once. Owns its widgets, its LaunchAtLogin
// and its CalendarStatus. Main thread.

#include "Settings/FolderChooser.h"
#include "Settings/GeneralSettingsValues.h"
#include "UI/ViewModel.h"

#include <QWidget>

class QBoxLayout;
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;

namespace pm {

class AppSettings;
class CalendarStatus;
class ElidedLabel;
class LaunchAtLogin;
class UpdatesSource;

class GeneralSettingsView : public QWidget {
    Q_OBJECT

public:
    struct Parts {
        // Both taken over by the view.
        LaunchAtLogin* launchAtLogin = nullptr;
        CalendarStatus* calendarStatus = nullptr;
        // Not owned; without one the Updates section is absent.
        UpdatesSource* updates = nullptr;
        // Without usage reporting the usage section is absent.
        bool usageConfigured = false;
        FolderChooser chooseFolder;

        // The standard launch-at-login entry, calendar status, usage reporter and folder dialog.
        static Parts standard(UpdatesSource* updates);
    };

    GeneralSettingsView(AppSettings& settings, Parts parts, QWidget* parent = nullptr);

    const GeneralSettingsValues& values() const { return m_values.values(); }
    LaunchAtLogin& launchAtLogin() const { return *m_parts.launchAtLogin; }
    CalendarStatus& calendarStatus() const { return *m_parts.calendarStatus; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* addRecordings();
    QGroupBox* addCalls();
    QWidget* makeMessageRow();
    QGroupBox* addDetectCalls();
    QGroupBox* addApp();
    QGroupBox* addUsage();
    QGroupBox* addUpdates();
    QGroupBox* addSection(const QString& title);
    QCheckBox* bindSwitch(QBoxLayout* rows, const QString& title, bool GeneralSettingsValues::*part,
                          std::function<void(bool on)> set, const QString& detail = {});
    void bindVisible(QWidget* widget, bool GeneralSettingsValues::*part);
    void chooseFolder();
    void nameAfterEvents(bool on);
    void setWatched(const QString& appID, bool watched);
    void fitMessageField();

    AppSettings& m_settings;
    Parts m_parts;
    ViewModel<GeneralSettingsValues> m_values;
    ElidedLabel* m_folder = nullptr;
    QPlainTextEdit* m_message = nullptr;
};

} // namespace pm
