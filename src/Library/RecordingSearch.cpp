#include "Library/RecordingSearch.h"

#include "Foundation/FilePaths.h"
#include "Foundation/TextFolding.h"
#include "Core/ParleyminderAddresses.h"
#include "Platform/TextFiles.h"

#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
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
// Serves one search at a time; the files it lacks are read on a few threads at once.
class RecordingSearch::TranscriptTexts {
public:
    struct Request {
        QString url;
        std::optional<QDateTime> modified;
    };

    explicit TranscriptTexts(TranscriptReader read) : m_read(std::move(read)) {}

    // One prepared text per request, absent for a file that can't be read as UTF-8 text.
    // A search that was replaced may still be here for a moment: the next one waits.
    QList<std::optional<QByteArray>> texts(const QList<Request>& requests, const std::stop_token& token)
    {
        const std::lock_guard lock(m_mutex);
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

    void readInParallel(const QList<Request>& requests, const QList<qsizetype>& misses,
                        QList<std::optional<QByteArray>>& results, const std::stop_token& token) const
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

    std::optional<QByteArray> read(const QString& url) const
    {
        std::optional<QString> contents = m_read(url);
        if (!contents)
            return std::nullopt;
        // The address in every header and footer would make its words match everything.
        contents->remove(ParleyminderAddresses::siteURL());
        return prepare(*contents);
    }

    const TranscriptReader m_read;
    std::mutex m_mutex;
    QHash<QString, Entry> m_texts;
};

RecordingSearch::RecordingSearch(RecordingLibrary& library, int debounceMilliseconds, QObject* parent)
    : RecordingSearch(library, &TextFiles::readUTF8, debounceMilliseconds, parent)
{
}

RecordingSearch::RecordingSearch(RecordingLibrary& library, TranscriptReader readTranscript, int debounceMilliseconds,
                                 QObject* parent)
    : QObject(parent), m_transcripts(std::make_unique<TranscriptTexts>(std::move(readTranscript)))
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

RecordingSearch::~RecordingSearch() = default;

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
    // Only the latest search publishes.
    m_work.discard();

    QList<QByteArray> terms;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("\\s+"),
                                                              QRegularExpression::UseUnicodePropertiesOption),
                                           Qt::SkipEmptyParts))
        terms.append(prepare(piece));
    if (terms.isEmpty()) {
        publish(std::nullopt);
        return;
    }

    TranscriptTexts* const transcripts = m_transcripts.get();
    // The whole run is in the background, so the main thread only publishes.
    m_work.start<std::optional<QSet<QString>>>(
        [terms, items, transcripts](const std::stop_token& token) {
            return matching(terms, items, *transcripts, token);
        },
        [this](const std::optional<QSet<QString>>& matches) {
            if (matches)
                publish(*matches);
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
