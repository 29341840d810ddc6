/*
 * Turns the answers for a recording's slices into the lines of one transcript. Each answer becomes
 * a list of PlacedWord in recording time, and the lists are merged by their times or simply strung
 * together. If an own voice is given, the microphone's activity decides which words are the
 * user's: by a vote per speaker label when timed words carry labels, word by word otherwise. The
 * remaining labels are then numbered and SegmentBuilder cuts the lines. Labeling must come before
 * numbering, because it hands over the set of names that numbering leaves alone.
 */
#include "Transcription/TranscriptAssembler.h"

#include "Foundation/Trimming.h"
#include "Transcription/SegmentBuilder.h"
#include "Transcription/WordAligner.h"

#include <QMap>
#include <QRegularExpression>

#include <algorithm>

namespace pm {

namespace {

// Fixed English texts in every language.
const QString kOthers = QStringLiteral("Others");
const QString kMe = QStringLiteral("Me");
const QString kSpeakerPrefix = QStringLiteral("Speaker ");

constexpr double kTurnLength = 60;
constexpr double kLineLength = 30;

// Who counts as a speaker for the own-voice vote, and what share makes the user.
constexpr int kCandidateWords = 5;
// Either limit is enough: two words of 1.6 s each make 3.2 s and qualify, though they are only two
// words.
constexpr double kCandidateSeconds = 3;
// The best candidate needs 0.6, each further one 0.8. Shares of 0.7 and 0.65 give the user one
// label; 0.9 and 0.85 give both.
constexpr double kLeastShare = 0.6;
constexpr double kCompanionShare = 0.8;

// Inline speaker tags such as "spk_1: " or "[spk_2] ".
QString withoutSpeakerTags(const QString& text)
{
    // The gap after a tag takes spaces and tabs only, so a line break that follows the tag stays
    // in the text.
    static const QRegularExpression tags(QStringLiteral(R"(\[?\bspk_[0-9]+\]?(\s*:)?[ \t]*)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = text;
    return cleaned.remove(tags);
}

// The label in force before any item had one: the first label anywhere in the answer.
template <typename Item>
std::optional<QString> firstLabel(const QList<Item>& items)
{
    const auto it = std::find_if(items.begin(), items.end(), [](const Item& item) { return item.speaker.has_value(); });
    return it != items.end() ? it->speaker : std::nullopt;
}

// One placed word per word or passage; an item without a label takes the one in force.
template <typename Item, typename PieceOf>
QList<PlacedWord> placeItems(const QList<Item>& items, int part, PieceOf pieceOf)
{
    QList<PlacedWord> placed;
    placed.reserve(items.size());
    // Starting with the first label found means leading items are not left without a speaker: the
    // labels none, A, none, B become A, A, A, B. Without a single label all stay none.
    std::optional<QString> inForce = firstLabel(items);
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.speaker)
            inForce = item.speaker;
        const auto [key, piece] = pieceOf(i);
        placed.append(PlacedWord{key, piece, item.start, item.end, inForce, part, false});
    }
    return placed;
}

// Takes each word's piece from the answer's full text if WordAligner can divide it, else the bare
// word after a space. Pieces and words are matched by index.
QList<PlacedWord> placeWords(const QList<TranscribedWord>& words, const QString& text, int part)
{
    QStringList texts;
    texts.reserve(words.size());
    for (const TranscribedWord& word : words)
        texts.append(word.text);
    const std::optional<QStringList> pieces = WordAligner::pieces(text, texts);
    return placeItems(words, part, [&](qsizetype i) {
        return std::pair{WordAligner::normalize(texts[i]), pieces ? (*pieces)[i] : u' ' + texts[i]};
    });
}

// Blank passages go before placing, so the index given to the callback counts in the filtered
// list, and a blank passage's label never comes into force.
QList<PlacedWord> placePassages(const QList<TranscribedSegment>& segments, int part)
{
    QList<TranscribedSegment> passages;
    std::copy_if(segments.begin(), segments.end(), std::back_inserter(passages),
                 [](const TranscribedSegment& s) { return !Trimming::isBlank(s.text); });
    return placeItems(passages, part,
                      [&](qsizetype i) { return std::pair{QString(), u' ' + withoutSpeakerTags(passages[i].text)}; });
}

// The last resort, for an answer with neither words nor passages: the paragraphs get no times and
// no speaker, and the flag tells the labeling steps to pass them by.
QList<PlacedWord> placeParagraphs(const QString& text, int part)
{
    QList<PlacedWord> placed;
    for (const QString& paragraph : SegmentBuilder::paragraphs(text))
        placed.append(PlacedWord{QString(), paragraph, std::nullopt, std::nullopt, std::nullopt, part, true});
    return placed;
}

bool hasPassageText(const QList<TranscribedSegment>& segments)
{
    return std::any_of(segments.begin(), segments.end(), [](const TranscribedSegment& s) { return !Trimming::isBlank(s.text); });
}

// What one speaker key gathered over its timed words.
struct Tally {
    int count = 0;
    double duration = 0; // seconds of the words with an end after their start
    // Untimed lengths still count in the vote: a word with a start but no later end weighs 1, as
    // much as a word of one second.
    double weight = 0;   // those seconds, or 1 for each word without such an end
    double inside = 0;   // the part of the weight within the activity

    bool isCandidate() const { return count >= kCandidateWords || duration >= kCandidateSeconds; }
    // Needs at least one added word: each adds its positive seconds or 1, so the weight is then
    // above zero.
    double share() const { return inside / weight; }
};

// The word must have a start. A word from 10 to 12 s that is half covered by the activity adds 2
// to the weight and 1 to the inside.
void add(Tally& tally, const PlacedWord& word, const MicrophoneActivity& activity)
{
    ++tally.count;
    const double start = *word.start;
    if (word.end && *word.end > start) {
        const double seconds = *word.end - start;
        tally.duration += seconds;
        tally.weight += seconds;
        tally.inside += seconds * activity.coverage(start, *word.end);
    } else {
        tally.weight += 1;
        tally.inside += activity.contains(start) ? 1 : 0;
    }
}

// Candidate keys ordered by share, then weight, highest first, then by key.
QStringList rankedCandidates(const QMap<QString, Tally>& tallies)
{
    QStringList keys;
    for (auto it = tallies.cbegin(); it != tallies.cend(); ++it) {
        if (it->isCandidate())
            keys.append(it.key());
    }
    // The key as last criterion makes the order complete, so equal shares and weights still give
    // the same winner each time.
    std::stable_sort(keys.begin(), keys.end(), [&](const QString& a, const QString& b) {
        const Tally x = tallies.value(a);
        const Tally y = tallies.value(b);
        if (x.share() != y.share())
            return x.share() > y.share();
        if (x.weight != y.weight)
            return x.weight > y.weight;
        return a < b;
    });
    return keys;
}

// The word must have a start. Exactly half covered is not enough; a word without a later end is
// judged by its start alone.
bool isUsers(const PlacedWord& word, const MicrophoneActivity& activity)
{
    if (word.end && *word.end > *word.start)
        return activity.coverage(*word.start, *word.end) > 0.5;
    return activity.contains(*word.start);
}

} // namespace

TranscriptAssembler::Result TranscriptAssembler::assemble(const QList<Part>& parts) const
{
    QList<QList<PlacedWord>> placed;
    QList<double> boundaries;
    for (qsizetype k = 0; k < parts.size(); ++k) {
        // An answer's times count from its slice's audioStart. If a slice starts at 600 s and
        // repeats 10 s, its audio starts at 590 and a word at 12 s lands at 602. The index k stays
        // with each word, so that equal labels of different slices can be told apart.
        placed.append(place(parts[k].transcription.shifted(parts[k].slice.audioStart), int(k)));
        boundaries.append(parts[k].slice.start);
    }

    Result result;
    QList<PlacedWord> words;
    // A single part has nothing to join, and without word times there is nothing to join by; the
    // lists are then appended in part order.
    const bool joined = wordTimestamps && parts.size() >= 2;
    if (joined) {
        SpeakerLinker::Merged merged = SpeakerLinker::merge(placed, boundaries, overlap, diarization);
        words = std::move(merged.words);
        result.linking = merged.report;
    } else {
        for (const QList<PlacedWord>& list : placed)
            words += list;
    }
    // After the join, so that duplicates in the overlaps are gone either way.
    if (!diarization) {
        for (PlacedWord& word : words)
            word.speaker.reset();
    }

    // Stays empty without an own voice or when no label was given, and then every label is
    // numbered.
    QSet<QString> names;
    if (ownVoice) {
        Labeled labeled = labelingOwnVoice(words, *ownVoice, joined);
        words = std::move(labeled.words);
        result.ownVoice = labeled.report;
        names = std::move(labeled.names);
    }
    words = namingSpeakers(words, names);

    // Labels can exist with diarization off, since labeling by times sets them itself; the builder
    // must then respect them too.
    const bool byTimes = result.ownVoice && result.ownVoice->outcome.kind == OwnVoiceReport::Outcome::Kind::times;
    const SegmentBuilder builder{diarization || byTimes, kTurnLength, kLineLength};
    result.segments = builder.segments(words);
    if (result.ownVoice) {
        const QString& name = result.ownVoice->name;
        // Counted only now, because many words may end up in one line.
        result.ownVoice->lines = int(std::count_if(result.segments.begin(), result.segments.end(),
                                                   [&](const Transcript::Segment& s) { return s.speaker == name; }));
    }
    return result;
}

// Uses the most detailed form the answer has: words, then passages with text, then the plain text.
// Tags are taken out of the text first, so words are aligned to text without them.
QList<PlacedWord> TranscriptAssembler::place(const SliceTranscription& transcription, int part)
{
    const QString text = withoutSpeakerTags(transcription.text);
    if (!transcription.words.isEmpty())
        return placeWords(transcription.words, text, part);
    if (hasPassageText(transcription.segments))
        return placePassages(transcription.segments, part);
    return placeParagraphs(text, part);
}

// Picks the way of labeling. The early returns hand back the words unchanged with no names to
// keep, so the engine's labels are simply numbered later. An own name that cleans to nothing
// becomes "Me".
TranscriptAssembler::Labeled TranscriptAssembler::labelingOwnVoice(const QList<PlacedWord>& words, const OwnVoice& ownVoice,
                                                                   bool linked)
{
    QString name = Transcript::cleanSpeakerName(ownVoice.name);
    if (name.isEmpty())
        name = kMe;
    OwnVoiceReport report{OwnVoiceReport::Outcome::noActivity(), name, 0};
    if (ownVoice.activity.intervals().isEmpty())
        return {words, report, {}};

    // Only timed words can be compared with the activity, so they alone decide whether there are
    // speakers to vote on; a label on an untimed word doesn't count here.
    QList<qsizetype> timed;
    bool anySpeaker = false;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].start && !words[i].isParagraph) {
            timed.append(i);
            anySpeaker = anySpeaker || words[i].speaker.has_value();
        }
    }
    if (timed.isEmpty()) {
        report.outcome = OwnVoiceReport::Outcome::noTimes();
        return {words, report, {}};
    }
    if (anySpeaker)
        return labelingSpeakers(words, timed, ownVoice.activity, name, linked, report);
    return labelingTimes(words, ownVoice.activity, name, report);
}

// Tallies the timed words per speaker key and gives the user's name to the winning keys. If no
// candidate reaches the least share, no word is changed.
TranscriptAssembler::Labeled TranscriptAssembler::labelingSpeakers(QList<PlacedWord> words, const QList<qsizetype>& timed,
                                                                   const MicrophoneActivity& activity, const QString& name,
                                                                   bool linked, OwnVoiceReport report)
{
    // Unlinked slices name speakers on their own: "spk_0" of two slices may be two people.
    const auto keyOf = [linked](const PlacedWord& word) {
        // Unlinked, "spk_0" of part 1 has the key "1/spk_0". The word must have a speaker.
        return linked ? *word.speaker : QString::number(word.part) + u'/' + *word.speaker;
    };
    QMap<QString, Tally> tallies;
    for (qsizetype i : timed) {
        if (words[i].speaker)
            add(tallies[keyOf(words[i])], words[i], activity);
    }

    const QStringList candidates = rankedCandidates(tallies);
    // Counts all keys with timed words, also those too short to be candidates.
    const int seen = int(tallies.size());
    // The list is ordered by share, so if the first falls short all others do too. The empty test
    // must come first, as first() needs an element.
    if (candidates.isEmpty() || tallies.value(candidates.first()).share() < kLeastShare) {
        report.outcome = OwnVoiceReport::Outcome::noSpeakerMatched(seen);
        return {words, report, {}};
    }

    QSet<QString> users{candidates.first()};
    for (const QString& key : candidates) {
        if (tallies.value(key).share() >= kCompanionShare)
            users.insert(key);
    }
    // Goes over all words, so untimed words of a winning speaker get the name as well.
    for (PlacedWord& word : words) {
        if (word.speaker && users.contains(keyOf(word)))
            word.speaker = name;
    }
    report.outcome = OwnVoiceReport::Outcome::speakers(int(users.size()), seen);
    return {words, report, {name}};
}

// Gives every timed word the user's name or "Others". An untimed word takes the label of the timed
// word before it, or none if there isn't one; a paragraph keeps its own and ends that carrying
// over.
TranscriptAssembler::Labeled TranscriptAssembler::labelingTimes(QList<PlacedWord> words, const MicrophoneActivity& activity,
                                                                const QString& name, OwnVoiceReport report)
{
    std::optional<QString> inForce;
    for (PlacedWord& word : words) {
        if (word.isParagraph)
            inForce.reset();
        else if (!word.start)
            word.speaker = inForce;
        else
            inForce = word.speaker = isUsers(word, activity) ? name : kOthers;
    }
    report.outcome = OwnVoiceReport::Outcome::times();
    // Both names are kept, so that "Others" isn't turned into a numbered speaker.
    return {words, report, {name, kOthers}};
}

QList<PlacedWord> TranscriptAssembler::namingSpeakers(const QList<PlacedWord>& words, const QSet<QString>& keeping)
{
    QList<PlacedWord> named = words;
    QMap<QString, QString> names;
    int next = 1;
    for (PlacedWord& word : named) {
        if (!word.speaker || keeping.contains(*word.speaker))
            continue;
        auto it = names.find(*word.speaker);
        if (it == names.end()) {
            // Skips numbers whose label is kept: if the user is called "Speaker 2", the labels A
            // and B become "Speaker 1" and "Speaker 3", and the next number tried is 4.
            int number = next;
            while (keeping.contains(kSpeakerPrefix + QString::number(number)))
                ++number;
            it = names.insert(*word.speaker, kSpeakerPrefix + QString::number(number));
            next = number + 1;
        }
        word.speaker = it.value();
    }
    return named;
}

} // namespace pm
