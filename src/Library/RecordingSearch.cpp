#include "Library/RecordingSearch.h"

#include "Foundation/FilePaths.h"
#include "Foundation/MainQueue.h"
#include "Foundation/SerialQueue.h"
#include "Foundation/TextFolding.h"
#include "Core/ParleyminderGateway.h"

#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace pm {

namespace {

constexpr qsizetype kFoldedWordsLimit = 200000;

void appendFoldedASCII(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* bytes = out.data() + start;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        bytes[i] = char(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
    }
}

bool containsBytes(const QByteArray& haystack, const QByteArray& needle)
{
    return needle.isEmpty()
        || memmem(haystack.constData(), size_t(haystack.size()), needle.constData(), size_t(needle.size())) != nullptr;
}

} // namespace

// The prepared transcripts by file, for the modification date each was read for.
// Touched only on its own queue; the files it lacks are read on a few threads at once.
class RecordingSearch::TranscriptTexts {
public:
    struct Request {
        QString url;
        std::optional<QDateTime> modified;
    };

    // One prepared text per request, absent for a file that can't be read as UTF-8 text.
    QList<std::optional<QByteArray>> texts(const QList<Request>& requests, const std::stop_token& token)
    {
        QList<std::optional<QByteArray>> results(requests.size());
        QList<qsizetype> misses;
        for (qsizetype index = 0; index < requests.size(); ++index) {
            const auto cached = m_texts.constFind(requests[index].url);
            if (cached != m_texts.cend() && cached->modified == requests[index].modified)
                results[index] = cached->text;
            else
                misses.append(index);
        }
        readInParallel(requests, misses, results, token);
        for (const qsizetype index : std::as_const(misses)) {
            if (results[index])
                m_texts.insert(requests[index].url, {requests[index].modified, *results[index]});
        }
        return results;
    }

private:
    struct Entry {
        std::optional<QDateTime> modified;
        QByteArray text;
    };

    static void readInParallel(const QList<Request>& requests, const QList<qsizetype>& misses,
                               QList<std::optional<QByteArray>>& results, const std::stop_token& token)
    {
        if (misses.isEmpty())
            return;
        // Each thread writes its own elements of the results, which are sized beforehand.
        std::atomic<qsizetype> next{0};
        const auto work = [&] {
            for (qsizetype taken = next++; taken < misses.size() && !token.stop_requested(); taken = next++)
                results[misses[taken]] = read(requests[misses[taken]].url);
        };
        const int helpers = int(std::min<qsizetype>(std::clamp(QThread::idealThreadCount(), 1, 4), misses.size())) - 1;
        std::vector<std::jthread> threads;
        for (int helper = 0; helper < helpers; ++helper)
            threads.emplace_back(work);
        work();
    }

    static std::optional<QByteArray> read(const QString& url)
    {
        QFile file(url);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString contents = decoder(file.readAll());
        if (decoder.hasError())
            return std::nullopt;
        // The address in every header and footer would make its words match everything.
        contents.remove(ParleyminderGateway::siteURL());
        return prepare(contents);
    }

    QHash<QString, Entry> m_texts;
};

RecordingSearch::RecordingSearch(RecordingLibrary& library, int debounceMilliseconds, QObject* parent)
    : QObject(parent), m_transcripts(std::make_unique<TranscriptTexts>()),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("Parleyminder.RecordingSearch")))
{
    m_debounce = new QTimer(this);
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(debounceMilliseconds);
    const QPointer<RecordingLibrary> source(&library);
    m_runLatest = [this, source] {
        if (source)
            search(m_text, source->items());
    };
    connect(m_debounce, &QTimer::timeout, this, [this] { m_runLatest(); });
    connect(this, &RecordingSearch::textChanged, m_debounce, qOverload<>(&QTimer::start));
    connect(&library, &RecordingLibrary::itemsChanged, m_debounce, qOverload<>(&QTimer::start));
    m_debounce->start();
}

RecordingSearch::~RecordingSearch()
{
    // A search still reading must not hold up the queue's join.
    m_task.request_stop();
}

void RecordingSearch::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT textChanged();
}

QByteArray RecordingSearch::prepare(QStringView text)
{
    // Folding and normalization never reach across ASCII white space, so the text is taken
    // word by word: plain ASCII words (most of a transcript) are only lower-cased, and the
    // others are folded once per word and remembered, since transcripts repeat their words.
    thread_local QHash<size_t, std::pair<QString, QByteArray>> foldedWords;   // by the word's hash
    if (foldedWords.size() > kFoldedWordsLimit)
        foldedWords.clear();

    QByteArray out;
    out.reserve(text.size() + text.size() / 8);
    qsizetype start = 0;
    bool plain = true;
    const auto flushWord = [&](qsizetype end) {
        const QStringView word = text.sliced(start, end - start);
        if (plain) {
            appendFoldedASCII(out, word);
            return;
        }
        const size_t key = qHash(word);
        const auto cached = foldedWords.constFind(key);
        if (cached != foldedWords.cend() && cached->first == word) {
            out.append(cached->second);
            return;
        }
        const QByteArray folded = TextFolding::fold(word).normalized(QString::NormalizationForm_C).toUtf8();
        foldedWords.insert(key, {word.toString(), folded});
        out.append(folded);
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u' ' || c == u'\n' || c == u'\t' || c == u'\r') {
            flushWord(i);
            out.append(char(c));
            start = i + 1;
            plain = true;
        } else if (c >= 0x80) {
            plain = false;
        }
    }
    flushWord(text.size());
    return out;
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

void RecordingSearch::search(const QString& text, const QList<RecordingLibrary::Item>& items)
{
    m_task.request_stop();
    const quint64 generation = ++m_generation;

    QList<QByteArray> terms;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("\\s+"),
                                                              QRegularExpression::UseUnicodePropertiesOption),
                                           Qt::SkipEmptyParts))
        terms.append(prepare(piece));
    if (terms.isEmpty()) {
        publish(std::nullopt);
        return;
    }

    m_task = std::stop_source();
    const std::stop_token token = m_task.get_token();
    const QPointer<RecordingSearch> self(this);
    TranscriptTexts* const transcripts = m_transcripts.get();
    // The whole run waits on the cache's queue, so the main thread only publishes.
    m_queue->async([self, generation, token, terms, items, transcripts] {
        const std::optional<QSet<QString>> matches = matching(terms, items, *transcripts, token);
        if (!matches)
            return;
        MainQueue::post([self, generation, matches = *matches] {
            if (self && self->m_generation == generation)
                self->publish(matches);
        });
    });
}

std::optional<QSet<QString>> RecordingSearch::matching(const QList<QByteArray>& terms,
                                                       const QList<RecordingLibrary::Item>& items,
                                                       TranscriptTexts& transcripts, const std::stop_token& token)
{
    // Titles first: transcripts are consulted only for the terms a title lacks.
    QSet<QString> matches;
    QList<std::pair<qsizetype, QList<QByteArray>>> pending;
    QList<TranscriptTexts::Request> requests;
    for (qsizetype index = 0; index < items.size(); ++index) {
        const RecordingLibrary::Item& item = items[index];
        // The date and time at the start of a recording's file name can be searched for.
        const QByteArray title = prepare(QString(item.title + u'\n' + FilePaths::nameWithoutExtension(item.url)));
        QList<QByteArray> missing;
        for (const QByteArray& term : terms) {
            if (!containsBytes(title, term))
                missing.append(term);
        }
        if (missing.isEmpty()) {
            matches.insert(item.url);
        } else if (item.hasTranscript()) {
            pending.append({index, missing});
            requests.append({item.transcriptURL(), item.transcriptModified});
        }
    }
    if (token.stop_requested())
        return std::nullopt;
    const QList<std::optional<QByteArray>> texts = transcripts.texts(requests, token);
    for (qsizetype at = 0; at < pending.size(); ++at) {
        QList<QByteArray>& missing = pending[at].second;
        if (texts[at])
            missing.removeIf([&](const QByteArray& term) { return containsBytes(*texts[at], term); });
        if (missing.isEmpty())
            matches.insert(items[pending[at].first].url);
    }
    if (token.stop_requested())
        return std::nullopt;
    return matches;
}

void RecordingSearch::publish(std::optional<QSet<QString>> matches)
{
    ++m_searchCount;
    const bool changed = matches != m_matches;
    m_matches = std::move(matches);
    if (changed)
        Q_EMIT matchesChanged();
}

} // namespace pm
