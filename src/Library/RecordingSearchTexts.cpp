#include "Library/RecordingSearchTexts.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/ByteSearch.h"
#include "Foundation/FilePaths.h"
#include "Library/SearchText.h"
#include "Library/SearchWords.h"

#include <QStringEncoder>
#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <sched.h>

namespace pm {

namespace {

constexpr qsizetype kCompactionSlack = qsizetype(2) << 20;
constexpr qsizetype kRun = 16;

// The threads that share a look with the one it runs on: one per core this process may run
// on (a process pinned to two cores gains nothing from more), the looking thread included.
int helperCount()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int cores = sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed)
                                                                          : QThread::idealThreadCount();
    return std::max(cores, 1) - 1;
}

// Whether whatever holds every term of `terms` holds every one of `earlier` too: each earlier
// term lies inside one of the new ones (typing on, or adding a word).
bool narrows(const QList<QByteArray>& terms, const QList<QByteArray>& earlier)
{
    return std::all_of(earlier.begin(), earlier.end(), [&](const QByteArray& old) {
        return std::any_of(terms.begin(), terms.end(), [&](const QByteArray& term) { return ByteSearch::contains(term, old); });
    });
}

using NativeName = QVarLengthArray<char, 512>;

// The name of the transcript of a recording named `stem`, in the file system's bytes, ended by a
// NUL. Made on the stack: a look opens thousands of files, and a QString converted for each
// costs two allocations.
NativeName transcriptName(QStringView stem)
{
    const QStringView extension = RecordingLibrary::Item::kTranscriptExtension;
    QStringEncoder encoder(QStringEncoder::System, QStringEncoder::Flag::Stateless);
    NativeName name(encoder.requiredSpace(stem.size() + 1 + extension.size()) + 1);
    char* end = encoder.appendToBuffer(name.data(), stem);
    end = encoder.appendToBuffer(end, u".");
    end = encoder.appendToBuffer(end, extension);
    *end++ = '\0';
    name.resize(end - name.data());
    return name;
}

// The words of what the calling thread reads.
SearchWords& threadWords()
{
    thread_local SearchWords words;
    return words;
}

// Runs `work(index)` for every index below `count`, on the calling thread and the helpers, in
// runs of `run`, so that the threads seldom meet on the counter or on neighbouring results.
// What a large file made each thread hold goes once its share is done.
template <typename Work>
void forEachOnThreads(ThreadCrew& helpers, qsizetype count, qsizetype run, const std::stop_token& token,
                      const Work& work)
{
    std::atomic<qsizetype> next{0};
    const auto take = [&] {
        for (qsizetype start = next.fetch_add(run); start < count && !token.stop_requested();
             start = next.fetch_add(run)) {
            for (qsizetype index = start; index < std::min(start + run, count); ++index)
                work(index);
        }
        SearchFile::release();
        SearchText::releaseScratch();
        threadWords().release();
    };
    helpers.share(int(std::min<qsizetype>(helpers.size(), std::max<qsizetype>((count + run - 1) / run - 1, 0))),
                  take);
}

} // namespace

// Whether every term missing from the title is in the transcript; the signature spares
// comparing most transcripts that lack one.
bool RecordingSearchTexts::holdsAll(const Terms& terms, const Missing& missing, QByteArrayView text,
                                    const SearchTextSignature& signature)
{
    return std::all_of(missing.begin(), missing.end(), [&](qsizetype term) {
        return signature.mayHold(terms.signatures[size_t(term)]) && ByteSearch::contains(text, terms.bytes[term]);
    });
}

RecordingSearchTexts::Missing RecordingSearchTexts::missingFrom(const Terms& terms, QByteArrayView title)
{
    Missing missing;
    for (qsizetype term = 0; term < terms.bytes.size(); ++term) {
        if (!ByteSearch::contains(title, terms.bytes[term]))
            missing.append(term);
    }
    return missing;
}

RecordingSearchTexts::RecordingSearchTexts(Opener open, qint64 pieceSize)
    : m_open(std::move(open)),
      m_pieceSize(pieceSize),
      m_siteURL(ParleyminderAddresses::siteURL().toUtf8()),
      m_blocks(std::make_unique<TextBlocks>()),
      m_helpers(helperCount())
{
}

RecordingSearchTexts::~RecordingSearchTexts() = default;

std::optional<QSet<QString>> RecordingSearchTexts::matching(const QList<QByteArray>& terms,
                                                            const QList<RecordingLibrary::Item>& items,
                                                            const std::stop_token& token)
{
    const std::lock_guard lock(m_mutex);
    // The same list as last time: the titles and transcripts found for it still serve.
    if (!items.isSharedWith(m_items) || m_places.size() != size_t(items.size())) {
        m_items = items;
        m_places.assign(size_t(items.size()), Place{});
        m_lastLook.reset();
    }
    // Only what matched the last look can match a narrower one.
    std::vector<qsizetype> candidates;
    const bool narrowed = m_lastLook && narrows(terms, m_lastLook->terms);
    if (narrowed)
        candidates = m_lastLook->matches;
    else {
        candidates.resize(size_t(items.size()));
        std::iota(candidates.begin(), candidates.end(), 0);
    }
    Terms looked{terms, {}};
    for (const QByteArray& term : terms)
        looked.signatures.emplace_back(term);
    std::vector<Outcome> outcomes(candidates.size());
    // Each thread writes only the places and outcomes of the items it takes.
    forEachOnThreads(m_helpers, qsizetype(candidates.size()), kRun, token, [&](qsizetype at) {
        const qsizetype index = candidates[size_t(at)];
        outcomes[size_t(at)] = judge(looked, items[index], m_places[size_t(index)]);
    });
    readLarge(looked, candidates, outcomes, token);
    // The table grows once for the transcripts read, not step by step.
    const auto reads = std::count_if(outcomes.begin(), outcomes.end(),
                                     [](const Outcome& outcome) { return outcome.read.has_value(); });
    m_transcripts.reserve(m_transcripts.size() + qsizetype(reads));
    LastLook look{terms, {}};
    QSet<QString> matches;
    for (size_t at = 0; at < candidates.size(); ++at) {
        const qsizetype index = candidates[at];
        const Outcome& outcome = outcomes[at];
        if (outcome.read)
            hold(items[index].url, *outcome.read);
        if (outcome.matches) {
            matches.insert(items[index].url);
            look.matches.push_back(index);
        }
    }
    compactWhenWasteful();
    if (token.stop_requested()) {
        m_lastLook.reset();
        return std::nullopt;
    }
    m_lastLook = std::move(look);
    return matches;
}

RecordingSearchTexts::Outcome RecordingSearchTexts::judge(const Terms& terms,
                                                          const RecordingLibrary::Item& item, Place& place)
{
    // The recording's name without its extension, found once for the title and the transcript.
    std::optional<QStringView> stem;
    // The date and time at the start of a recording's file name can be searched for.
    if (!place.title) {
        stem = FilePaths::stem(item.url);
        QVarLengthArray<QChar, 256> title;
        title.append(item.title.constData(), item.title.size());
        title.append(u'\n');
        title.append(stem->data(), stem->size());
        place.title = SearchText::prepare(QStringView(title.constData(), title.size()));
    }
    // Titles first: the transcript is consulted only for the terms the title lacks.
    const auto missing = missingFrom(terms, *place.title);
    Outcome outcome;
    if (missing.isEmpty() || !item.hasTranscript()) {
        outcome.matches = missing.isEmpty();
        return outcome;
    }
    if (place.lookedUpAt != m_version) {
        const Transcript* const found = held(item);
        place.transcript = found ? std::optional(found->text) : std::nullopt;
        place.signature = found ? found->signature : SearchTextSignature();
        place.lookedUpAt = m_version;
    }
    if (place.transcript) {
        outcome.matches = holdsAll(terms, missing, *place.transcript, place.signature);
        return outcome;
    }
    if (!stem)
        stem = FilePaths::stem(item.url);
    const QStringView folder = QStringView(item.url).first(stem->data() - item.url.constData());
    std::optional<SearchFile> file = m_open(folder, transcriptName(*stem).constData());
    if (file && SearchPieces::count(file->size(), m_pieceSize) > 1) {
        outcome.large = std::move(file);
        return outcome;
    }
    outcome.read = file ? prepared(*file, item.transcriptModified) : std::nullopt;
    outcome.matches = outcome.read && holdsAll(terms, missing, outcome.read->text, outcome.read->signature);
    return outcome;
}

const RecordingSearchTexts::Transcript* RecordingSearchTexts::held(const RecordingLibrary::Item& item) const
{
    const auto found = m_transcripts.constFind(item.url);
    if (found == m_transcripts.cend() || found->modified != item.transcriptModified)
        return nullptr;
    return &*found;
}

std::optional<RecordingSearchTexts::Transcript> RecordingSearchTexts::prepared(const SearchFile& file,
                                                                               const std::optional<QDateTime>& modified)
{
    const std::optional<QByteArrayView> bytes = file.readAll();
    if (!bytes)
        return std::nullopt;
    // The address in every header and footer would make its words match everything.
    SearchWords& words = threadWords();
    words.clear();
    if (!words.addUTF8(*bytes, m_siteURL))
        return std::nullopt;
    return Transcript{modified, m_blocks->add(words.list()), words.signature()};
}

void RecordingSearchTexts::readPiece(const std::vector<Outcome>& outcomes, Piece& piece, TextBlocks& words)
{
    const std::optional<QByteArrayView> bytes = SearchPieces::read(*outcomes[piece.outcome].large, piece.index, m_pieceSize);
    SearchWords& pieceWords = threadWords();
    pieceWords.clear();
    if (bytes && pieceWords.addUTF8(*bytes, m_siteURL))
        piece.words = words.add(pieceWords.list());
}

void RecordingSearchTexts::readLarge(const Terms& terms, const std::vector<qsizetype>& candidates,
                                     std::vector<Outcome>& outcomes, const std::stop_token& token)
{
    std::vector<Piece> pieces;
    for (size_t at = 0; at < outcomes.size(); ++at) {
        if (!outcomes[at].large)
            continue;
        const qsizetype count = SearchPieces::count(outcomes[at].large->size(), m_pieceSize);
        for (qsizetype index = 0; index < count; ++index)
            pieces.push_back({at, index, std::nullopt});
    }
    if (pieces.empty())
        return;
    // The pieces' own lists go with the look; each file keeps one list of its words.
    TextBlocks pieceWords;
    forEachOnThreads(m_helpers, qsizetype(pieces.size()), 1, token,
                     [&](qsizetype at) { readPiece(outcomes, pieces[size_t(at)], pieceWords); });
    SearchWords& merged = threadWords();
    for (auto piece = pieces.begin(); piece != pieces.end();) {
        const size_t at = piece->outcome;
        Outcome& outcome = outcomes[at];
        merged.clear();
        bool whole = true;
        for (; piece != pieces.end() && piece->outcome == at; ++piece) {
            if (piece->words)
                merged.addList(*piece->words);
            else
                whole = false;
        }
        outcome.large.reset();
        if (!whole)
            continue;
        const RecordingLibrary::Item& item = m_items[candidates[at]];
        outcome.read = Transcript{item.transcriptModified, m_blocks->add(merged.list()),
                                  SearchTextSignature(merged.list())};
        outcome.matches = holdsAll(terms, missingFrom(terms, *m_places[size_t(candidates[at])].title),
                                   outcome.read->text, outcome.read->signature);
    }
    merged.release();
}

void RecordingSearchTexts::hold(const QString& url, const Transcript& transcript)
{
    const auto replaced = m_transcripts.constFind(url);
    if (replaced != m_transcripts.cend())
        m_heldBytes -= replaced->text.size();
    m_transcripts.insert(url, transcript);
    m_heldBytes += transcript.text.size();
    ++m_version;
}

void RecordingSearchTexts::compactWhenWasteful()
{
    // Replaced transcripts stay in the blocks until the held ones move to new blocks, once
    // the replaced ones take more than a quarter of what is held, and a block besides.
    if (m_blocks->used() - m_heldBytes <= m_heldBytes / 4 + kCompactionSlack)
        return;
    auto blocks = std::make_unique<TextBlocks>();
    for (Transcript& transcript : m_transcripts)
        transcript.text = blocks->add(transcript.text);
    m_blocks = std::move(blocks);
    ++m_version;
}

} // namespace pm
