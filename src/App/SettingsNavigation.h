#pragma once
// The one shared holder of the Settings window's selected tab, remembered across launches
// (SettingsKeys::settingsTab); the five tabs with their stored names and titles; the tab that
// fixes a failed transcription or analysis, or a model that isn't ready. Main thread only.

#include "Analysis/EngineFactory.h"
#include "Foundation/RawValue.h"

#include <QObject>
#include <exception>
#include <optional>

namespace pm {

class UserDefaults;

class SettingsNavigation : public QObject {
    Q_OBJECT

public:
    // In the window's order. Prompts is stored as "claude", as earlier versions stored it.
    enum class Tab { general, transcription, prompts, models, permissions };

    // Reads the stored tab (general when none or unknown); every assignment is written to
    // `defaults` at once.
    explicit SettingsNavigation(UserDefaults& defaults, QObject* parent = nullptr);

    // Over the standard defaults, made on first use.
    static SettingsNavigation& shared();

    Tab tab() const { return m_tab; }
    // Stored also when the tab doesn't change.
    void setTab(Tab tab);

    // Localized.
    static QString title(Tab tab);
    // The tab where the error's cause is fixed, if any.
    static std::optional<Tab> fixing(const std::exception& error);
    static std::optional<Tab> settingsTab(const EngineFactory::Readiness& readiness);

Q_SIGNALS:
    void tabChanged();

private:
    UserDefaults& m_defaults;
    Tab m_tab = Tab::general;
};

QString rawValue(SettingsNavigation::Tab tab);

template <>
QList<SettingsNavigation::Tab> allCases<SettingsNavigation::Tab>();

} // namespace pm
