#pragma once
// Finds the library's recordings by the words typed into the search field, in titles, file
// names and transcripts, without regard to case, accents or width. Owns the prepared
// transcripts and the searches running in the background. Main thread; transcripts are
// read and matched in the background.

#include "Foundation/BackgroundWork.h"
#include "Library/RecordingLibrary.h"

#include <QByteArray>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringView>
#include <memory>
#include <functional>
#include <optional>

class QTimer;

namespace pm {

class RecordingSearchTexts;

class RecordingSearch : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
    static constexpr int kDebounceMilliseconds = 150;

    // A transcript file's text; absent when it can't be read as UTF-8. Called in the background.
    using TranscriptReader = std::function<std::optional<QString>(const QString& path)>;

    explicit RecordingSearch(RecordingLibrary& library, int debounceMilliseconds = kDebounceMilliseconds,
                             QObject* parent = nullptr);
    RecordingSearch(RecordingLibrary& library, TranscriptReader readTranscript,
                    int debounceMilliseconds = kDebounceMilliseconds, QObject* parent = nullptr);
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
    // The search text's terms: split at white space, empty pieces dropped.
    static QStringList terms(const QString& text);

Q_SIGNALS:
    void textChanged();
    void matchesChanged();

private:
    RecordingSearch(RecordingLibrary& library, std::unique_ptr<RecordingSearchTexts> texts, int debounceMilliseconds,
                    QObject* parent);
    void search(const QString& text, const QList<RecordingLibrary::Item>& items);
    void publish(std::optional<QSet<QString>> matches);

    QString m_text;
    std::optional<QSet<QString>> m_matches;
    int m_searchCount = 0;
    std::unique_ptr<RecordingSearchTexts> m_texts;
    QTimer* m_debounce = nullptr;
    std::function<void()> m_runLatest;   // the subscription: searches the latest text and items
    // Ended first on the way out: a search still running is stopped and joined before the
    // cache goes, on the release thread (it may hold a hundred megabytes).
    std::optional<BackgroundWork> m_work{std::in_place, QStringLiteral("RecordingSearch")};
};

} // namespace pm
