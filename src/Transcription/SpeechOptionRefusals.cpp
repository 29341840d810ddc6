/*
 * Keeps one JSON object in the defaults, from model id to the raw values of its refused options,
 * and reads it afresh on each call instead of caching it. Writers load all entries, change one and
 * write the whole object back under the lock, so two threads can't lose each other's change.
 * Observers are told only after the lock is released.
 */
#include "Transcription/SpeechOptionRefusals.h"

#include "Core/SettingsKeys.h"
#include "Foundation/JSONStringList.h"
#include "Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QPointer>

namespace pm {

SpeechOptionRefusals::SpeechOptionRefusals(std::shared_ptr<UserDefaults> defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(std::move(defaults))
{
}

SpeechOptionRefusals& SpeechOptionRefusals::standard()
{
    // The static's initializer runs once even when several threads ask together, and the object is
    // never deleted, so the reference stays valid until the process ends.
    static SpeechOptionRefusals* const instance = [] {
        auto* made = new SpeechOptionRefusals(UserDefaults::suite(QLatin1String(UserDefaults::kStandardSuite)));
        // Made by whichever thread asks first; its signals belong to the main thread.
        if (QCoreApplication* app = QCoreApplication::instance())
            made->moveToThread(app->thread());
        return made;
    }();
    return *instance;
}

QSet<SpeechOption> SpeechOptionRefusals::options(const QString& model) const
{
    std::lock_guard lock(m_mutex);
    const QJsonObject object = m_defaults->object(QLatin1String(SettingsKeys::refusedSpeechOptions)).value_or(QJsonObject());
    QSet<SpeechOption> refused;
    for (const QString& raw : JSONStringList::from(object.value(model)).value_or(QStringList())) {
        // A raw value that matches no option is left out of the answer but stays in the store.
        if (const std::optional<SpeechOption> option = fromRaw<SpeechOption>(raw))
            refused.insert(*option);
    }
    return refused;
}

bool SpeechOptionRefusals::remember(SpeechOption option, const QString& model)
{
    {
        std::lock_guard lock(m_mutex);
        QHash<QString, QStringList> entries = stored();
        QStringList& raws = entries[model];
        // The early return leaves before store() and announce(), so a repeated refusal neither
        // writes nor signals.
        if (raws.contains(rawValue(option)))
            return false;
        raws.append(rawValue(option));
        raws.sort();
        store(entries);
    }
    // The mutex isn't recursive: a slot that runs directly and calls options() would deadlock if
    // this were emitted inside the block above.
    announce();
    return true;
}

void SpeechOptionRefusals::forget(const QString& model)
{
    {
        std::lock_guard lock(m_mutex);
        QHash<QString, QStringList> entries = stored();
        entries.remove(model);
        store(entries);
    }
    announce();
}

// Takes no lock itself, like store(); the caller must hold m_mutex across both calls.
QHash<QString, QStringList> SpeechOptionRefusals::stored() const
{
    QHash<QString, QStringList> entries;
    const QJsonObject object = m_defaults->object(QLatin1String(SettingsKeys::refusedSpeechOptions)).value_or(QJsonObject());
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (std::optional<QStringList> raws = JSONStringList::from(it.value()))
            entries.insert(it.key(), std::move(*raws));
    }
    return entries;
}

void SpeechOptionRefusals::store(const QHash<QString, QStringList>& entries)
{
    QJsonObject object;
    for (auto it = entries.begin(); it != entries.end(); ++it)
        object.insert(it.key(), QJsonArray::fromStringList(it.value()));
    m_defaults->setObject(QLatin1String(SettingsKeys::refusedSpeechOptions), object);
}

void SpeechOptionRefusals::announce()
{
    if (MainQueue::isMainThread()) {
        Q_EMIT changed();
        return;
    }
    // The object may be destroyed before the main thread gets to this, so the guard is checked
    // there, just before emitting.
    MainQueue::post([guard = QPointer<SpeechOptionRefusals>(this)] {
        if (guard)
            Q_EMIT guard->changed();
    });
}

} // namespace pm
