#pragma once
// The request options each speech model's providers refused, remembered across launches
// in a defaults suite (SettingsKeys::refusedSpeechOptions): model id → sorted raw values.
// Owns nothing but its lock; remembered from the transcription's workers and read or
// forgotten from the main thread. changed() is emitted on the main thread, after unlocking.

#include "Platform/UserDefaults.h"
#include "Transcription/SpeechOption.h"

#include <QObject>
#include <QSet>
#include <memory>
#include <mutex>

namespace pm {

class SpeechOptionRefusals : public QObject {
    Q_OBJECT

public:
    explicit SpeechOptionRefusals(std::shared_ptr<UserDefaults> defaults, QObject* parent = nullptr);

    // The application's instance, over the standard suite, made on first use.
    static SpeechOptionRefusals& standard();

    QSet<SpeechOption> options(const QString& model) const;
    // False, with nothing written, when the option was already remembered for the model.
    bool remember(SpeechOption option, const QString& model);
    // Removes the model's entry; always tells the observers.
    void forget(const QString& model);

Q_SIGNALS:
    void changed();

private:
    // Entries whose value is an array of strings; others disappear at the next write.
    QHash<QString, QStringList> stored() const;
    void store(const QHash<QString, QStringList>& entries);
    void announce();

    std::shared_ptr<UserDefaults> m_defaults;
    mutable std::mutex m_mutex;  // one read-modify-write of the stored entries at a time
};

} // namespace pm
