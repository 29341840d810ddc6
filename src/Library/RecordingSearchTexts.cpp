#include "Library/RecordingSearchTexts.h"

#include "Core/ParleyminderAddresses.h"
#include "Foundation/ByteSearch.h"
#include "Foundation/FilePaths.h"
#include "Library/SearchText.h"

#include <QStringEncoder>
#include <QThread>
#include <QVarLengthArray>
#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <utility>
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
    };
    helpers.share(int(std::min<qsizetype>(helpers.size(), std::max<qsizetype>((count + run - 1) / run - 1, 0))),
                  take);
}

} // namespace

// Whether every term missing from the title is in the transcript.
bool RecordingSearchTexts::holdsAll(const QList<QByteArray>& terms, const Missing& missing, QByteArrayView text)
{
    return std::all_of(missing.begin(), missing.end(),
                       [&](qsizetype term) { return ByteSearch::contains(text, terms[term]); });
}

bool RecordingSearchTexts::lacksOne(const QList<QByteArray>& terms, const Missing& missing,
                                    const Transcript& transcript)
{
    if (transcript.signatures.size() != transcript.pieces.size() || transcript.signatures.empty())
        return false;
    return std::any_of(missing.begin(), missing.end(), [&](qsizetype term) {
        return std::none_of(transcript.signatures.begin(), transcript.signatures.end(),
                            [&](const SearchSignature& signature) { return signature.mayHold(terms[term]); });
    });
}

bool RecordingSearchTexts::holdsNone(const QList<QByteArray>& terms, const Missing& missing,
                                     const SearchSignature& signature)
{
    return signature.isMade() &&
           std::none_of(missing.begin(), missing.end(), [&](qsizetype term) { return signature.mayHold(terms[term]); });
}

RecordingSearchTexts::Missing RecordingSearchTexts::missingFrom(const QList<QByteArray>& terms, QByteArrayView title)
{
    Missing missing;
    for (qsizetype term = 0; term < terms.size(); ++term) {
        if (!ByteSearch::contains(title, terms[term]))
            missing.append(term);
    }
    return missing;
}

RecordingSearchTexts::RecordingSearchTexts(Opener open, qint64 pieceSize, qsizetype leastKept)
    : m_open(std::move(open)),
      m_pieceSize(pieceSize),
      m_leastKept(leastKept),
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
    m_seenBytes.store(0, std::memory_order_relaxed);
    m_madeSignatureBytes.store(0, std::memory_order_relaxed);
    m_seenLargest.store(0, std::memory_order_relaxed);
    std::vector<Outcome> outcomes(candidates.size());
    // Each thread writes only the places and outcomes of the items it takes.
    forEachOnThreads(m_helpers, qsizetype(candidates.size()), kRun, token, [&](qsizetype at) {
        const qsizetype index = candidates[size_t(at)];
        outcomes[size_t(at)] = judge(terms, items[index], m_places[size_t(index)]);
    });
    readLarge(terms, candidates, outcomes, token);
    LastLook look{terms, {}};
    QSet<QString> matches;
    for (size_t at = 0; at < candidates.size(); ++at) {
        const qsizetype index = candidates[at];
        Outcome& outcome = outcomes[at];
        if (outcome.read)
            hold(items[index].url, std::move(*outcome.read));
        if (outcome.matches) {
            matches.insert(items[index].url);
            look.matches.push_back(index);
        }
    }
    if (token.stop_requested()) {
        m_lastLook.reset();
        compactWhenWasteful();
        return std::nullopt;
    }
    // A whole look has seen every transcript: what is kept fits what they come to now.
    if (!narrowed) {
        m_totalBytes = m_seenBytes.load(std::memory_order_relaxed);
        m_largestBytes = m_seenLargest.load(std::memory_order_relaxed);
        keepWithin(budget());
    }
    compactWhenWasteful();
    m_lastLook = std::move(look);
    return matches;
}

qsizetype RecordingSearchTexts::budget() const
{
    const qint64 total = std::max(m_seenBytes.load(std::memory_order_relaxed), m_totalBytes);
    const qint64 largest = std::max(m_seenLargest.load(std::memory_order_relaxed), m_largestBytes);
    return std::max(m_leastKept, qsizetype(std::min({qint64(kMostKept), total / kKeptShare, largest / kLargestShare})));
}

void RecordingSearchTexts::seen(qint64 size)
{
    m_seenBytes.fetch_add(size, std::memory_order_relaxed);
    qint64 largest = m_seenLargest.load(std::memory_order_relaxed);
    bool raised = size <= largest;
    while (!raised) {
        raised = m_seenLargest.compare_exchange_weak(largest, size, std::memory_order_relaxed) || size <= largest;
    }
}

std::optional<QByteArrayView> RecordingSearchTexts::keptCopy(QByteArrayView prepared)
{
    // The signatures this look made leave room for less: kept text found too much at its end
    // goes again, signed on the looking thread alone.
    const qsizetype limit = budget() - m_signatureBytes.load(std::memory_order_relaxed) -
                            m_madeSignatureBytes.load(std::memory_order_relaxed);
    qsizetype kept = m_keptBytes.load(std::memory_order_relaxed);
    do {
        if (kept + prepared.size() > limit)
            return std::nullopt;
    } while (!m_keptBytes.compare_exchange_weak(kept, kept + prepared.size(), std::memory_order_relaxed));
    return m_blocks->add(prepared);
}

SearchSignature RecordingSearchTexts::madeSignature(QByteArrayView prepared)
{
    SearchSignature signature(prepared);
    m_madeSignatureBytes.fetch_add(signature.size(), std::memory_order_relaxed);
    return signature;
}

RecordingSearchTexts::Outcome RecordingSearchTexts::judge(const QList<QByteArray>& terms,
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
    Outcome outcome;
    outcome.missing = missingFrom(terms, *place.title);
    if (outcome.missing.isEmpty() || !item.hasTranscript()) {
        outcome.matches = outcome.missing.isEmpty();
        return outcome;
    }
    if (place.lookedUpAt != m_version) {
        const Transcript* const found = held(item);
        place.transcript = found;
        const bool whole = found && found->pieces.size() == 1 && found->pieces.front();
        place.kept = whole ? found->pieces.front() : std::nullopt;
        place.size = whole ? found->size : 0;
        place.lookedUpAt = m_version;
    }
    if (place.kept) {
        seen(place.size);
        outcome.matches = holdsAll(terms, outcome.missing, *place.kept);
        return outcome;
    }
    // Read again only when it may hold every term.
    if (place.transcript && lacksOne(terms, outcome.missing, *place.transcript)) {
        seen(place.transcript->size);
        return outcome;
    }
    if (!stem)
        stem = FilePaths::stem(item.url);
    const QStringView folder = QStringView(item.url).first(stem->data() - item.url.constData());
    std::optional<SearchFile> file = m_open(folder, transcriptName(*stem).constData());
    if (!file)
        return outcome;
    if (SearchPieces::count(file->size(), m_pieceSize) > 1) {
        outcome.large = std::move(file);
        return outcome;
    }
    const std::optional<QByteArrayView> bytes = file->readAll();
    if (!bytes)
        return outcome;
    seen(bytes->size());
    // The address in every header and footer would make its words match everything.
    const std::optional<QByteArrayView> prepared = SearchText::prepareUTF8(*bytes, m_siteURL);
    if (!prepared)
        return outcome;
    outcome.matches = holdsAll(terms, outcome.missing, *prepared);
    const std::optional<QByteArrayView> kept = keptCopy(*prepared);
    outcome.read = Transcript{item.transcriptModified, bytes->size(), {kept}, {}};
    // Kept text is searched whole; it is signed only when it goes.
    outcome.read->signatures.push_back(kept ? SearchSignature() : madeSignature(*prepared));
    return outcome;
}

const RecordingSearchTexts::Transcript* RecordingSearchTexts::held(const RecordingLibrary::Item& item) const
{
    const auto found = m_transcripts.constFind(item.url);
    if (found == m_transcripts.cend() || found->modified != item.transcriptModified)
        return nullptr;
    return &*found;
}

void RecordingSearchTexts::judgePiece(const QList<QByteArray>& terms, const std::vector<Outcome>& outcomes,
                                      Piece& piece, const Transcript* earlier)
{
    const Outcome& outcome = outcomes[piece.outcome];
    std::optional<QByteArrayView> text;
    const size_t index = size_t(piece.index);
    if (earlier && earlier->pieces[index]) {
        piece.kept = earlier->pieces[index];
        text = piece.kept;
    } else if (earlier && holdsNone(terms, outcome.missing, earlier->signatures[index])) {
        // Read, and found to hold none of them.
        piece.read = true;
        return;
    } else {
        const std::optional<QByteArrayView> bytes = SearchPieces::read(*outcome.large, piece.index, m_pieceSize);
        text = bytes ? SearchText::prepareUTF8(*bytes, m_siteURL) : std::nullopt;
        if (!text)
            return;
        piece.kept = keptCopy(*text);
        // The piece's signature, unless it is kept or has one already.
        if (!piece.kept && !(earlier && earlier->signatures[index].isMade()))
            piece.signature = madeSignature(*text);
    }
    for (qsizetype term = 0; term < outcome.missing.size(); ++term)
        piece.holds.append(ByteSearch::contains(*text, terms[outcome.missing[term]]));
    piece.read = true;
}

void RecordingSearchTexts::readLarge(const QList<QByteArray>& terms, const std::vector<qsizetype>& candidates,
                                     std::vector<Outcome>& outcomes, const std::stop_token& token)
{
    std::vector<Piece> pieces;
    // What was kept of each file, when it was read at this size.
    std::vector<const Transcript*> earlier(outcomes.size(), nullptr);
    for (size_t at = 0; at < outcomes.size(); ++at) {
        if (!outcomes[at].large)
            continue;
        const qint64 size = outcomes[at].large->size();
        const qsizetype count = SearchPieces::count(size, m_pieceSize);
        const Transcript* const found = held(m_items[candidates[at]]);
        if (found && found->size == size && found->pieces.size() == size_t(count) &&
            found->signatures.size() == size_t(count))
            earlier[at] = found;
        seen(size);
        for (qsizetype index = 0; index < count; ++index)
            pieces.push_back({at, index, false, std::nullopt, {}, {}});
    }
    if (pieces.empty())
        return;
    forEachOnThreads(m_helpers, qsizetype(pieces.size()), 1, token, [&](qsizetype at) {
        Piece& piece = pieces[size_t(at)];
        judgePiece(terms, outcomes, piece, earlier[piece.outcome]);
    });
    for (auto first = pieces.begin(); first != pieces.end();) {
        const size_t at = first->outcome;
        const Transcript* const before = earlier[at];
        Outcome& outcome = outcomes[at];
        QVarLengthArray<bool, 8> holds(outcome.missing.size(), false);
        bool whole = true;
        bool fresh = false;
        auto end = first;
        for (; end != pieces.end() && end->outcome == at; ++end) {
            whole = whole && end->read;
            for (qsizetype term = 0; term < end->holds.size(); ++term)
                holds[term] = holds[term] || end->holds[term];
            const bool carried = before && before->pieces[size_t(end->index)];
            fresh = fresh || (end->kept && !carried) || end->signature.isMade();
        }
        Transcript read{m_items[candidates[at]].transcriptModified, outcome.large->size(), {}, {}};
        outcome.large.reset();
        if (!whole) {
            // A file that can't be read whole matches by its title alone, and nothing of it is kept.
            for (auto piece = first; piece != end; ++piece) {
                if (piece->kept && !(before && before->pieces[size_t(piece->index)]))
                    m_keptBytes.fetch_sub(piece->kept->size(), std::memory_order_relaxed);
            }
            outcome.read = std::move(read);
        } else {
            outcome.matches = std::all_of(holds.begin(), holds.end(), [](bool found) { return found; });
            // What was kept of it stays as it is unless this look kept or signed more of it.
            if (fresh || !before) {
                for (auto piece = first; piece != end; ++piece) {
                    read.pieces.push_back(piece->kept);
                    const bool signedBefore = before && before->signatures[size_t(piece->index)].isMade();
                    read.signatures.push_back(signedBefore ? before->signatures[size_t(piece->index)]
                                                           : std::move(piece->signature));
                }
                outcome.read = std::move(read);
            }
        }
        first = end;
    }
}

qsizetype RecordingSearchTexts::signatureBytes(const Transcript& transcript)
{
    qsizetype bytes = 0;
    for (const SearchSignature& signature : transcript.signatures)
        bytes += signature.size();
    return bytes;
}

void RecordingSearchTexts::hold(const QString& url, Transcript transcript)
{
    const bool keeps = !transcript.signatures.empty() ||
                       std::any_of(transcript.pieces.begin(), transcript.pieces.end(),
                                   [](const std::optional<QByteArrayView>& piece) { return piece.has_value(); });
    const auto replaced = m_transcripts.find(url);
    if (replaced == m_transcripts.end() && !keeps)
        return;
    m_signatureBytes.fetch_add(signatureBytes(transcript), std::memory_order_relaxed);
    if (replaced != m_transcripts.end()) {
        m_signatureBytes.fetch_sub(signatureBytes(*replaced), std::memory_order_relaxed);
        // Pieces carried over from the replaced transcript stay counted.
        for (size_t index = 0; index < replaced->pieces.size(); ++index) {
            const std::optional<QByteArrayView>& old = replaced->pieces[index];
            const bool carried = old && index < transcript.pieces.size() && transcript.pieces[index] &&
                                 transcript.pieces[index]->data() == old->data();
            if (old && !carried)
                m_keptBytes.fetch_sub(old->size(), std::memory_order_relaxed);
        }
        if (!keeps)
            m_transcripts.erase(replaced);
    }
    if (keeps)
        m_transcripts.insert(url, std::move(transcript));
    ++m_version;
}

void RecordingSearchTexts::letGo(Transcript& transcript, size_t index)
{
    std::optional<QByteArrayView>& piece = transcript.pieces[index];
    if (index < transcript.signatures.size() && !transcript.signatures[index].isMade()) {
        transcript.signatures[index] = SearchSignature(*piece);
        m_signatureBytes.fetch_add(transcript.signatures[index].size(), std::memory_order_relaxed);
    }
    m_keptBytes.fetch_sub(std::exchange(piece, std::nullopt)->size(), std::memory_order_relaxed);
}

void RecordingSearchTexts::keepWithin(qsizetype budget)
{
    const auto over = [&] {
        return m_keptBytes.load(std::memory_order_relaxed) + m_signatureBytes.load(std::memory_order_relaxed) > budget;
    };
    // The pieces of large files go first, from their ends: a small file read again costs an
    // opening besides its bytes.
    for (const bool large : {true, false}) {
        for (auto transcript = m_transcripts.begin(); transcript != m_transcripts.end();) {
            if (!over())
                return;
            if ((transcript->pieces.size() > 1) == large) {
                for (size_t index = transcript->pieces.size(); index-- > 0 && over();) {
                    if (transcript->pieces[index])
                        letGo(*transcript, index);
                }
                ++m_version;
            }
            const bool empty = transcript->signatures.empty() &&
                               std::none_of(transcript->pieces.begin(), transcript->pieces.end(),
                                            [](const std::optional<QByteArrayView>& piece) { return piece.has_value(); });
            transcript = empty ? m_transcripts.erase(transcript) : std::next(transcript);
        }
    }
}

void RecordingSearchTexts::compactWhenWasteful()
{
    // Replaced and dropped texts stay in the blocks until the kept ones move to new blocks,
    // once the others take more than a quarter of what is kept, and a block besides.
    const qsizetype kept = m_keptBytes.load(std::memory_order_relaxed);
    if (m_blocks->used() - kept <= kept / 4 + kCompactionSlack)
        return;
    auto blocks = std::make_unique<TextBlocks>();
    for (Transcript& transcript : m_transcripts) {
        for (std::optional<QByteArrayView>& piece : transcript.pieces) {
            if (piece)
                piece = blocks->add(*piece);
        }
    }
    m_blocks = std::move(blocks);
    ++m_version;
}

} // namespace pm
