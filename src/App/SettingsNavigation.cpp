/*
 * Keeps the selected Settings tab in step with the user defaults and finds the tab where a failure
 * can be fixed. The constructor restores the tab from its stored text, and setTab writes the text
 * back and signals a change. For failures, fixing sorts an exception by its dynamic type and
 * settingsTab sorts a model's readiness; both give none when no tab would help, and both use
 * tabFor where the answer depends on the capability.
 */
#include "App/SettingsNavigation.h"

#include "Core/SettingsKeys.h"
#include "Models/AnthropicError.h"
#include "Models/OpenRouterError.h"
#include "Models/ZeroRetentionRefusal.h"
#include "Platform/UserDefaults.h"
#include "Transcription/TranscriptionError.h"

#include <QCoreApplication>

namespace pm {

namespace {

// Any capability other than prompts leads to the transcription tab, so a newly added one would
// land there too.
SettingsNavigation::Tab tabFor(Capability capability)
{
    return capability == Capability::prompts ? SettingsNavigation::Tab::prompts
                                             : SettingsNavigation::Tab::transcription;
}

} // namespace

SettingsNavigation::SettingsNavigation(UserDefaults& defaults, QObject* parent)
    : QObject(parent), m_defaults(defaults)
{
    // Sets the member directly, so restoring neither writes to the defaults nor emits tabChanged.
    // With nothing stored, the member's initial value stands.
    if (const std::optional<QString> stored = m_defaults.string(QString::fromLatin1(SettingsKeys::settingsTab)))
        m_tab = fromRaw<Tab>(*stored).value_or(Tab::general);
}

SettingsNavigation& SettingsNavigation::shared()
{
    // Never deleted, so the reference stays valid through the destruction of other statics at
    // exit.
    static SettingsNavigation* const navigation = new SettingsNavigation(UserDefaults::standard());
    return *navigation;
}

void SettingsNavigation::setTab(Tab tab)
{
    // Written before the comparison: if the defaults hold an unknown text, the tab reads as
    // general, and choosing general still replaces that text.
    m_defaults.setString(QString::fromLatin1(SettingsKeys::settingsTab), rawValue(tab));
    if (m_tab == tab)
        return;
    // Assigned before the signal, so a receiver that calls tab() gets the new one.
    m_tab = tab;
    Q_EMIT tabChanged();
}

QString SettingsNavigation::title(Tab tab)
{
    switch (tab) {
    case Tab::general:
        return QCoreApplication::translate("SettingsNavigation", "General");
    case Tab::transcription:
        return QCoreApplication::translate("SettingsNavigation", "Transcription");
    case Tab::prompts:
        return QCoreApplication::translate("SettingsNavigation", "Prompts");
    case Tab::models:
        return QCoreApplication::translate("SettingsNavigation", "Models");
    case Tab::permissions:
        return QCoreApplication::translate("SettingsNavigation", "Permissions");
    }
    return {};
}

// What is missing for the connection is fixed under models; a model that can't do the job or isn't
// offered in the region is changed on the tab of the capability it serves.
std::optional<SettingsNavigation::Tab> SettingsNavigation::settingsTab(const EngineFactory::Readiness& readiness)
{
    using Kind = EngineFactory::Readiness::Kind;
    switch (readiness.kind) {
    case Kind::missingKey:
    case Kind::claudeCodeNotFound:
        return Tab::models;
    case Kind::unsupported:
    case Kind::notInRegion:
        return tabFor(readiness.capability);
    case Kind::ready:
        return std::nullopt;
    }
    return std::nullopt;
}

// The first matching type decides. A known type whose kind has no fix in the settings gives none,
// just as an unknown exception does.
std::optional<SettingsNavigation::Tab> SettingsNavigation::fixing(const std::exception& error)
{
    if (const auto* notReady = dynamic_cast<const EngineFactory::NotReady*>(&error))
        return settingsTab(notReady->readiness());
    if (const auto* refusal = dynamic_cast<const ZeroRetentionRefusal*>(&error))
        return tabFor(refusal->capability());
    if (const auto* openRouter = dynamic_cast<const OpenRouterError*>(&error)) {
        const OpenRouterError::Kind kind = openRouter->kind();
        if (kind == OpenRouterError::Kind::keyRejected || kind == OpenRouterError::Kind::wrongRegion)
            return Tab::models;
        return std::nullopt;
    }
    if (const auto* anthropic = dynamic_cast<const AnthropicError*>(&error))
        return anthropic->kind() == AnthropicError::Kind::keyRejected ? std::optional(Tab::models) : std::nullopt;
    if (const auto* transcription = dynamic_cast<const TranscriptionError*>(&error))
        return transcription->kind() == TranscriptionError::Kind::invalidAPIKey ? std::optional(Tab::models)
                                                                               : std::nullopt;
    return std::nullopt;
}

// These texts are what the defaults hold, so changing one makes a tab stored earlier read as
// general at the next launch.
QString rawValue(SettingsNavigation::Tab tab)
{
    switch (tab) {
    case SettingsNavigation::Tab::general:
        return QStringLiteral("general");
    case SettingsNavigation::Tab::transcription:
        return QStringLiteral("transcription");
    case SettingsNavigation::Tab::prompts:
        return QStringLiteral("claude");
    case SettingsNavigation::Tab::models:
        return QStringLiteral("models");
    case SettingsNavigation::Tab::permissions:
        return QStringLiteral("permissions");
    }
    return {};
}

template <>
QList<SettingsNavigation::Tab> allCases<SettingsNavigation::Tab>()
{
    using Tab = SettingsNavigation::Tab;
    return {Tab::general, Tab::transcription, Tab::prompts, Tab::models, Tab::permissions};
}

} // namespace pm
