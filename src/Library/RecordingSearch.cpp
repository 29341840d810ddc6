/*
 * Turns the typed text into a set of matching recordings. A change of text or of the library's
 * items restarts a single-shot timer; when it fires, the text is split into terms, each is folded,
 * and the titles and transcripts are matched in the background. The result comes back through
 * publish(), which stores it for filter() and signals only a real change. An absent result means
 * no search, while an empty set means nothing matched.
 */
#include "Library/RecordingSearch.h"

#include "Foundation/BackgroundRelease.h"
#include "Library/RecordingSearchTexts.h"
#include "Library/SearchText.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

namespace pm {

RecordingSearch::RecordingSearch(RecordingLibrary& library, int debounceMilliseconds, QObject* parent)
    : RecordingSearch(library, std::make_unique<RecordingSearchTexts>(&SearchFile::open), debounceMilliseconds, parent)
{
}

RecordingSearch::RecordingSearch(RecordingLibrary& library, TranscriptReader readTranscript, int debounceMilliseconds,
                                 QObject* parent)
    : RecordingSearch(library,
                      std::make_unique<RecordingSearchTexts>(
                          [read = std::move(readTranscript)](QStringView folder,
                                                             const char* name) -> std::optional<SearchFile> {
                              // The folder ends in a separator, so joining the two gives the full
                              // path.
                              const std::optional<QString> text = read(folder.toString() + QFile::decodeName(name));
                              if (!text)
                                  return std::nullopt;
                              return SearchFile(text->toUtf8());
                          }),
                      debounceMilliseconds, parent)
{
}

RecordingSearch::RecordingSearch(RecordingLibrary& library, std::unique_ptr<RecordingSearchTexts> texts,
                                 int debounceMilliseconds, QObject* parent)
    : QObject(parent), m_texts(std::move(texts))
{
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(debounceMilliseconds);
    // Becomes null if the library is destroyed first; a timer still pending then searches nothing.
    const QPointer<RecordingLibrary> source(&library);
    m_runLatest = [this, source] {
        if (source)
            search(m_text, source->items());
    };
    connect(m_debounce, &QTimer::timeout, this, [this] { m_runLatest(); });
    connect(this, &RecordingSearch::textChanged, m_debounce, qOverload<>(&QTimer::start));
    connect(&library, &RecordingLibrary::itemsChanged, m_debounce, qOverload<>(&QTimer::start));
    // The first search runs without waiting for a change, so even an empty text publishes once.
    m_debounce->start();
}

RecordingSearch::~RecordingSearch()
{
    m_work.reset();
    // Shared: the task that holds it is copied.
    BackgroundRelease::release(std::shared_ptr<RecordingSearchTexts>(std::move(m_texts)));
}

void RecordingSearch::setText(const QString& text)
{
    // Setting the same text again neither signals nor restarts the timer.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QByteArray RecordingSearch::prepare(QStringView text)
{
    return SearchText::prepare(text);
}

QList<RecordingLibrary::Item> RecordingSearch::filter(const QList<RecordingLibrary::Item>& items) const
{
    if (!m_matches)
        return items;
    QList<RecordingLibrary::Item> kept;
    for (const RecordingLibrary::Item& item : items) {
        if (m_matches->contains(item.url))
            kept.append(item);
    }
    return kept;
}

QStringList RecordingSearch::terms(const QString& text)
{
    // With Unicode properties, \s also splits at spaces such as the ideographic one: " red  car "
    // gives "red" and "car".
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    return text.split(space, Qt::SkipEmptyParts);
}

void RecordingSearch::search(const QString& text, const QList<RecordingLibrary::Item>& items)
{
    // Only the latest search publishes.
    m_work->discard();

    QList<QByteArray> terms;
    for (const QString& piece : RecordingSearch::terms(text))
        terms.append(prepare(piece));
    // Text of white space alone counts as no search, so every recording shows.
    if (terms.isEmpty()) {
        publish(std::nullopt);
        return;
    }

    // The task may use this plain pointer because the destructor ends m_work before it gives up
    // m_texts.
    RecordingSearchTexts* const texts = m_texts.get();
    // The whole run is in the background, so the main thread only publishes.
    m_work->start<std::optional<QSet<QString>>>(
        [terms, items, texts](const std::stop_token& token) { return texts->matching(terms, items, token); },
        [this](const std::optional<QSet<QString>>& matches) {
            // A stopped look returns nothing; published, that would read as no search and show
            // every recording.
            if (matches)
                publish(*matches);
        });
}

void RecordingSearch::publish(std::optional<QSet<QString>> matches)
{
    ++m_searchCount;
    // Compared before the move below empties the argument. If "ab" and "abc" match the same
    // recordings, the count rises but no signal goes out.
    const bool changed = matches != m_matches;
    m_matches = std::move(matches);
    if (changed)
        Q_EMIT matchesChanged();
}

} // namespace pm
