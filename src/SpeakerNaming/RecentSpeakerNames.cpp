/*
 * Keeps the list through two functions, one loading and one storing, so the same merging serves
 * the user defaults and memory. The list is read and written back whole at each addition.
 */
#include "SpeakerNaming/RecentSpeakerNames.h"

#include "Core/SettingsKeys.h"
#include "Platform/UserDefaults.h"
#include "Transcription/Transcript.h"

#include <QJsonArray>
#include <QSet>
#include <memory>

namespace pm {

RecentSpeakerNames::RecentSpeakerNames(std::function<QStringList()> load, std::function<void(const QStringList&)> store)
    : load(std::move(load)), store(std::move(store))
{
}

RecentSpeakerNames::RecentSpeakerNames(UserDefaults& defaults)
    : RecentSpeakerNames(
          [&defaults] {
              QStringList names;
              const std::optional<QJsonArray> array = defaults.array(QLatin1String(SettingsKeys::recentSpeakerNames));
              if (!array)
                  return names;
              for (const QJsonValue& value : *array) {
                  // One element that isn't a string discards the whole list, not just itself.
                  if (!value.isString())
                      return QStringList();
                  names.append(value.toString());
              }
              return names;
          },
          [&defaults](const QStringList& names) {
              defaults.setArray(QLatin1String(SettingsKeys::recentSpeakerNames), QJsonArray::fromStringList(names));
          })
{
}

RecentSpeakerNames RecentSpeakerNames::inMemory()
{
    // Both functions hold the same pointer, so copies of the value see each other's names and the
    // last one frees the list.
    const auto names = std::make_shared<QStringList>();
    return RecentSpeakerNames([names] { return *names; }, [names](const QStringList& list) { *names = list; });
}

void RecentSpeakerNames::add(const QStringList& names) const
{
    QStringList kept;
    QSet<QString> seen;
    // New names come first, so the latest spelling wins: adding "Anna" to a stored "anna" keeps
    // "Anna", in front.
    for (const QString& name : names + load()) {
        if (kept.size() == kLimit)
            break;
        const QString cleaned = Transcript::cleanSpeakerName(name);
        if (cleaned.isEmpty() || seen.contains(cleaned.toCaseFolded()))
            continue;
        seen.insert(cleaned.toCaseFolded());
        kept.append(cleaned);
    }
    store(kept);
}

} // namespace pm
