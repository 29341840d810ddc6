/*
 * Loads the preferences from the user-defaults suite, publishes changes to them and writes them
 * back. The table PM_STORED_PREFERENCES drives both directions: one expansion fills the fields
 * during construction, another defines the setters. Each of these setters goes through assign,
 * which changes the field, emits the signals and stores the value last. Observers therefore find
 * the new value in the object before it is in the suite.
 */
#include "App/AppSettings.h"

#include "App/SettingsStorage.h"
#include "Platform/Paths.h"

#include <pwd.h>
#include <unistd.h>

namespace pm {

namespace {

const QString kDefaultClaudeModel = QStringLiteral("sonnet");

// Which stored values read as a preference's fallback, besides unreadable ones.
constexpr auto never = [](const auto&) { return false; };
// For lists where storing nothing means the same as never having chosen: an empty one gives way to
// the fallback.
constexpr auto isEmptyList = [](const auto& list) { return list.isEmpty(); };
// For counts that make sense only from 1 up: 0 and -3 read as the fallback, 1 is kept.
constexpr auto isBelowOne = [](qint64 value) { return value < 1; };
// The stored text stays until the user chooses again.
constexpr auto isLegacyAutoTeams = [](const QString& microphone) { return microphone == QLatin1String("auto:teams"); };

} // namespace

// Gives an empty string when the system has no entry or no comment field. The entry lies in memory
// that a later lookup may overwrite, so the text is copied out before returning. A field of "Full
// Name,Room 4" gives "Full Name".
QString AppSettings::systemAccountFullName()
{
    const passwd* entry = getpwuid(getuid());
    if (entry == nullptr || entry->pw_gecos == nullptr)
        return {};
    // The comment field holds the full name first, then other facts after commas.
    return QString::fromLocal8Bit(entry->pw_gecos).section(QLatin1Char(','), 0, 0);
}

AppSettings::AppSettings(std::shared_ptr<UserDefaults> defaults, std::function<QString()> accountFullName,
                         QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_accountFullName(std::move(accountFullName))
{
    // Must come first: the write-back stores what this has put in the two model fields.
    read();
    writeBackModelChoices();
}

void AppSettings::read()
{
#define PM_READ_PREFERENCE(Type, name, setter, fallback, readsAsFallback) \
    m_##name = stored<Type>(SettingsKeys::name, fallback, readsAsFallback);
    // Fills the fields directly, not through the setters, so loading emits no signal and writes
    // nothing.
    PM_STORED_PREFERENCES(PM_READ_PREFERENCE)
#undef PM_READ_PREFERENCE
    m_hasChosenAutoAnalyze = !nothingStoredUnder(SettingsKeys::autoAnalyze);
}

template <typename T, typename Fallback, typename ReadsAsFallback>
T AppSettings::stored(const char* key, const Fallback& fallback, ReadsAsFallback readsAsFallback) const
{
    const std::optional<T> value = SettingsStorage::read(*m_defaults, QLatin1String(key), std::type_identity<T>());
    if (value && !readsAsFallback(*value))
        return *value;
    // The fallback may be of another type than the preference, and is converted only here.
    return T(fallback);
}

bool AppSettings::nothingStoredUnder(const char* key) const
{
    return !isStored(QLatin1String(key));
}

bool AppSettings::isStored(const QString& key) const
{
    return m_defaults->contains(key);
}

ModelChoice AppSettings::legacyPromptModel() const
{
    // An empty legacy name names no model; it falls back like a missing one.
    const QString legacy = m_defaults->string(QLatin1String(SettingsKeys::claudeModel)).value_or(QString());
    return ModelChoice{Route::claudeCode, legacy.isEmpty() ? kDefaultClaudeModel : legacy};
}

// Fixes the two model choices in the suite, so that later runs read them instead of working out a
// fallback again. A choice that can already be read isn't touched.
void AppSettings::writeBackModelChoices()
{
    const auto writeBack = [this](const char* key, const ModelChoice& choice) {
        const QString name = QLatin1String(key);
        if (!SettingsStorage::read(*m_defaults, name, std::type_identity<ModelChoice>()))
            SettingsStorage::write(*m_defaults, name, choice);
    };
    writeBack(SettingsKeys::transcriptionModel, m_transcriptionModel);
    writeBack(SettingsKeys::promptModel, m_promptModel);
}

std::optional<QString> AppSettings::takeFormerServer()
{
    const QString key = QLatin1String(SettingsKeys::gatewayURL);
    const std::optional<QString> server = m_defaults->string(key);
    m_defaults->remove(key);
    if (!server || server->isEmpty())
        return std::nullopt;
    return server;
}

template <typename T>
void AppSettings::assign(T& field, const T& value, void (AppSettings::*propertyChanged)(const T&), const char* key)
{
    // There is no comparison with the old value: assigning an equal one also emits both signals
    // and stores again.
    field = value;
    Q_EMIT (this->*propertyChanged)(field);
    Q_EMIT this->changed();
    // The field, not the argument: an observer may have assigned a newer value meanwhile.
    SettingsStorage::write(*m_defaults, QLatin1String(key), field);
    // Assigning autoAnalyze, either way, is the user's choice; told once it is stored.
    if (static_cast<const void*>(&field) == &m_autoAnalyze)
        setHasChosenAutoAnalyze(true);
}

// The trailing dots take in the row's remaining columns, the fallback and its test, which matter
// only when reading.
#define PM_DEFINE_SETTER(Type, name, setter, ...)                                 \
    void AppSettings::setter(const Type& value)                                  \
    {                                                                            \
        assign(m_##name, value, &AppSettings::name##Changed, SettingsKeys::name); \
    }
PM_STORED_PREFERENCES(PM_DEFINE_SETTER)
#undef PM_DEFINE_SETTER

void AppSettings::setHasChosenAutoAnalyze(bool value)
{
    // Lasts for this run only, as nothing is written. The next start works the flag out again from
    // whether autoAnalyze is stored.
    m_hasChosenAutoAnalyze = value;
    Q_EMIT hasChosenAutoAnalyzeChanged(m_hasChosenAutoAnalyze);
    Q_EMIT changed();
}

} // namespace pm
