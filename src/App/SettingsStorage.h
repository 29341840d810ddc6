#pragma once
// The stored form of each type of preference in a user-defaults suite: booleans, integers
// and strings as such; raw-valued enumerations as their raw text; UUIDs as their text;
// sets as sorted string arrays; model choices, lists of them and prompts as JSON data; an
// absent optional as a removed key. Stateless over the suite it is given; main thread
// (the suite itself takes any thread).

#include "Analysis/AnalysisPrompt.h"
#include "Foundation/RawValue.h"
#include "Models/ModelChoice.h"
#include "Platform/UserDefaults.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>
#include <type_traits>

namespace pm::SettingsStorage {

// Reading: the value under the key in the type's stored form; none when the key is missing
// or holds something that doesn't read as that type. The last argument names the type.
std::optional<bool> read(const UserDefaults& defaults, const QString& key, std::type_identity<bool>);
std::optional<qint64> read(const UserDefaults& defaults, const QString& key, std::type_identity<qint64>);
std::optional<QString> read(const UserDefaults& defaults, const QString& key, std::type_identity<QString>);
std::optional<QUuid> read(const UserDefaults& defaults, const QString& key, std::type_identity<QUuid>);
// Only an array of strings.
std::optional<QSet<QString>> read(const UserDefaults& defaults, const QString& key, std::type_identity<QSet<QString>>);
std::optional<ModelChoice> read(const UserDefaults& defaults, const QString& key, std::type_identity<ModelChoice>);
// Read element by element: an unreadable element is skipped, never the whole list.
std::optional<QList<ModelChoice>> read(const UserDefaults& defaults, const QString& key,
                                       std::type_identity<QList<ModelChoice>>);
// The whole list, or none when one prompt doesn't decode.
std::optional<QList<AnalysisPrompt>> read(const UserDefaults& defaults, const QString& key,
                                          std::type_identity<QList<AnalysisPrompt>>);
std::optional<AnalysisPrompt> read(const UserDefaults& defaults, const QString& key,
                                   std::type_identity<AnalysisPrompt>);

template <typename Enum>
    requires std::is_enum_v<Enum>
std::optional<Enum> read(const UserDefaults& defaults, const QString& key, std::type_identity<Enum>)
{
    const std::optional<QString> raw = defaults.string(key);
    return raw ? fromRaw<Enum>(*raw) : std::nullopt;
}

// An optional preference always reads: absent when its value doesn't.
template <typename T>
std::optional<std::optional<T>> read(const UserDefaults& defaults, const QString& key,
                                     std::type_identity<std::optional<T>>)
{
    return std::optional<std::optional<T>>(read(defaults, key, std::type_identity<T>()));
}

// Writing: the value in its type's stored form, replacing whatever the key held.
void write(UserDefaults& defaults, const QString& key, bool value);
void write(UserDefaults& defaults, const QString& key, qint64 value);
void write(UserDefaults& defaults, const QString& key, const QString& value);
void write(UserDefaults& defaults, const QString& key, const QUuid& value);
// An array of the members in ascending order.
void write(UserDefaults& defaults, const QString& key, const QSet<QString>& value);
void write(UserDefaults& defaults, const QString& key, const ModelChoice& value);
void write(UserDefaults& defaults, const QString& key, const QList<ModelChoice>& value);
void write(UserDefaults& defaults, const QString& key, const QList<AnalysisPrompt>& value);
void write(UserDefaults& defaults, const QString& key, const AnalysisPrompt& value);

template <typename Enum>
    requires std::is_enum_v<Enum>
void write(UserDefaults& defaults, const QString& key, Enum value)
{
    defaults.setString(key, rawValue(value));
}

// An absent value removes the key.
template <typename T>
void write(UserDefaults& defaults, const QString& key, const std::optional<T>& value)
{
    if (value)
        write(defaults, key, *value);
    else
        defaults.remove(key);
}

} // namespace pm::SettingsStorage
