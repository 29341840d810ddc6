/*
 * Gives each Settings tab the text it is stored by and lists the tabs in their declared order;
 * changing a text would leave values already stored under it unrecognised.
 */
#include "App/SettingsTab.h"

namespace pm {

QString rawValue(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("general");
    case SettingsTab::transcription:
        return QStringLiteral("transcription");
    case SettingsTab::claude:
        return QStringLiteral("claude");
    case SettingsTab::models:
        return QStringLiteral("models");
    case SettingsTab::permissions:
        return QStringLiteral("permissions");
    }
    // Reached only by a value outside the enumeration, as each tab returns above.
    return {};
}

template <>
QList<SettingsTab> allCases<SettingsTab>()
{
    return {SettingsTab::general, SettingsTab::transcription, SettingsTab::claude, SettingsTab::models,
            SettingsTab::permissions};
}

} // namespace pm
