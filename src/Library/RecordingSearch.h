#pragma once
// Finds the library's recordings by the words typed into the search field, in titles, file
// names and transcripts, without regard to case, accents or width. Owns the prepared
// transcripts (on a serial queue of its own). Main thread; transcripts read on its queue.

#include "Library/RecordingLibrary.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>
#include <optional>
#include <stop_token>

class QTimer;

namespace pm {
class SerialQueue;
}

namespace pm {

class RecordingSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    static constexpr int kDebounceMilliseconds = 150;

    explicit RecordingSearch(RecordingLibrary& library, int debounceMilliseconds = kDebounceMilliseconds,
                             QObject* parent = nullptr);
    ~RecordingSearch() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);

    // Absent: no search active, every recording shows. Else the main files that match.
    const std::optional<QSet<QString>>& matches() const { return m_matches; }
    int searchCount() const { return m_searchCount; }

    // Every item when no search is active; else the matching ones, in the given order.
    QList<RecordingLibrary::Item> filter(const QList<RecordingLibrary::Item>& items) const;

    // Folded without case, accents or width, in precomposed form, as UTF-8 bytes.
    static QByteArray prepare(QStringView text);

Q_SIGNALS:
    void textChanged();
    void matchesChanged();

private:
    class TranscriptTexts;

    void search(const QString& text, const QList<RecordingLibrary::Item>& items);
    // The items matching every term, by title or transcript; absent once stopped. Off the main thread.
    static std::optional<QSet<QString>> matching(const QList<QByteArray>& terms,
                                                 const QList<RecordingLibrary::Item>& items,
                                                 TranscriptTexts& transcripts, const std::stop_token& token);
    void publish(std::optional<QSet<QString>> matches);

    QString m_text;
    std::optional<QSet<QString>> m_matches;
    int m_searchCount = 0;
    std::unique_ptr<TranscriptTexts> m_transcripts;
    std::unique_ptr<SerialQueue> m_queue;   // after the cache: joined before the cache goes
    QTimer* m_debounce = nullptr;
    std::function<void()> m_runLatest;   // the subscription: searches the latest text and items
    std::stop_source m_task;
    quint64 m_generation = 0;
};

} // namespace pm
