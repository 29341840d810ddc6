#pragma once
// The stored forms of the settings in a user-defaults suite: model choices, lists and
// prompts as JSON data, sets as sorted string arrays, optionals as removed keys.
// Stateless over the suite it is given; main thread (the suite itself takes any thread).

#include "Analysis/AnalysisPrompt.h"
#include "Models/ModelChoice.h"
#include "Platform/UserDefaults.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace pm::SettingsStorage {

// One model choice; none when the key is missing or the data doesn't decode.
std::optional<ModelChoice> choice(const UserDefaults& defaults, const QString& key);
// A list of model choices read element by element: an unreadable element is skipped.
QList<ModelChoice> choices(const UserDefaults& defaults, const QString& key);
// The whole list, or none when the data doesn't decode as a list of prompts.
std::optional<QList<AnalysisPrompt>> prompts(const UserDefaults& defaults, const QString& key);
std::optional<AnalysisPrompt> prompt(const UserDefaults& defaults, const QString& key);
// Empty unless the value is an array of strings.
QSet<QString> stringSet(const UserDefaults& defaults, const QString& key);
// None unless the value is a UUID string.
std::optional<QUuid> uuid(const UserDefaults& defaults, const QString& key);

void save(const ModelChoice& choice, const QString& key, UserDefaults& defaults);
void save(const QList<ModelChoice>& choices, const QString& key, UserDefaults& defaults);
void save(const QList<AnalysisPrompt>& prompts, const QString& key, UserDefaults& defaults);
void save(const AnalysisPrompt& prompt, const QString& key, UserDefaults& defaults);
// An array of the members in ascending order.
void save(const QSet<QString>& strings, const QString& key, UserDefaults& defaults);
// Absent values remove the key.
void save(const std::optional<QUuid>& id, const QString& key, UserDefaults& defaults);
void save(const std::optional<QString>& text, const QString& key, UserDefaults& defaults);

// The JSON form of a model-choice or prompt list, as the platform's plain encoder writes it.
QByteArray encoded(const QList<ModelChoice>& choices);
QByteArray encoded(const QList<AnalysisPrompt>& prompts);

} // namespace pm::SettingsStorage
