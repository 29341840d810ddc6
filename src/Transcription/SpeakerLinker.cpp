/*
 * Stitches slices together one at a time: merge() hands the words gathered so far and the next
 * slice to joinOverlap(), which finds words present in both and trims each side to a common point.
 * The matched pairs go to vote(), which decides which later label means which earlier speaker. The
 * gathered words already carry their new labels when the next join starts, so a speaker can be
 * followed from slice to slice. Each word's part must equal its slice's index, or the previous
 * slice's tail isn't found.
 */
#include "Transcription/SpeakerLinker.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace pm::SpeakerLinker {

namespace {

constexpr double kMatchDistance = 0.5;
// Starts read from text ("1.2", "1.7") are not exact in binary; 0.5 s apart must still match.
constexpr double kTimeTolerance = 1e-9;
// Candidates reach this far beyond the overlap on either side.
constexpr double kCandidateMargin = 1.0;
// A word without a start counts as starting here.
constexpr double kMissingStart = -1.0;

using WordPair = std::pair<PlacedWord, PlacedWord>; // (previous, next)

struct Join {
    QList<PlacedWord> kept;
    QList<WordPair> pairs;
};

// An empty key matches nothing, not even another empty key, and both starts must be known. Starts
// at 1.2 and 1.7 still match; 1.2 and 1.8 don't.
bool matches(const PlacedWord& a, const PlacedWord& b)
{
    return !a.key.isEmpty() && a.key == b.key && a.start && b.start
           && std::abs(*a.start - *b.start) <= kMatchDistance + kTimeTolerance;
}

double startOf(const PlacedWord& word)
{
    return word.start.value_or(kMissingStart);
}

// Trims the merged words and the next slice's words at their overlap.
Join joinOverlap(QList<PlacedWord>& merged, const QList<PlacedWord>& next, int part, double boundary, double overlap)
{
    // The previous slice's words are the tail of the merged list.
    qsizetype previousFrom = merged.size();
    while (previousFrom > 0 && merged[previousFrom - 1].part == part - 1)
        --previousFrom;

    QList<qsizetype> earlierIndexes;
    QList<PlacedWord> earlier;
    for (qsizetype i = previousFrom; i < merged.size(); ++i) {
        // With a boundary at 60 and an overlap of 10, earlier words from 49 on are compared with
        // later words up to 61. Their original indexes are kept alongside, as the candidate lists
        // leave out paragraphs and distant words.
        if (!merged[i].isParagraph && startOf(merged[i]) >= boundary - overlap - kCandidateMargin) {
            earlierIndexes.append(i);
            earlier.append(merged[i]);
        }
    }
    QList<qsizetype> laterIndexes;
    QList<PlacedWord> later;
    for (qsizetype i = 0; i < next.size(); ++i) {
        if (!next[i].isParagraph && next[i].start && *next[i].start <= boundary + kCandidateMargin) {
            laterIndexes.append(i);
            later.append(next[i]);
        }
    }

    const auto indexPairs = matchWords(earlier, later);
    const double cut = boundary - overlap / 2;
    Join join;
    // With nothing in common, both sides are cut at the middle of the overlap: 55 for a boundary
    // of 60 and an overlap of 10. Later words without a start are kept, since they can't be placed
    // on either side.
    if (indexPairs.isEmpty()) {
        const auto removed = std::remove_if(merged.begin() + previousFrom, merged.end(),
                                            [cut](const PlacedWord& word) { return startOf(word) >= cut; });
        merged.erase(removed, merged.end());
        std::copy_if(next.cbegin(), next.cend(), std::back_inserter(join.kept),
                     [cut](const PlacedWord& word) { return !word.start || *word.start >= cut; });
        return join;
    }

    // The match nearest the middle of the overlap becomes the seam; on a tie the earlier pair
    // stays.
    qsizetype anchor = 0;
    for (qsizetype k = 1; k < indexPairs.size(); ++k) {
        if (std::abs(startOf(earlier[indexPairs[k].first]) - cut) < std::abs(startOf(earlier[indexPairs[anchor].first]) - cut))
            anchor = k;
    }
    for (const auto& [i, j] : indexPairs)
        join.pairs.append({earlier[i], later[j]});
    // The seam word is kept from the earlier slice and skipped in the later one, so it appears
    // once. Cutting by original index keeps paragraphs and unstarted words with their neighbours.
    merged.resize(earlierIndexes[indexPairs[anchor].first] + 1);
    join.kept = next.mid(laterIndexes[indexPairs[anchor].second] + 1);
    return join;
}

// Maps later labels to earlier ones, one to one, most shared matches first.
QMap<QString, QString> vote(const QList<WordPair>& pairs)
{
    QMap<std::pair<QString, QString>, int> counts; // (later, earlier) → matches
    for (const auto& [previous, next] : pairs) {
        if (previous.speaker && next.speaker)
            ++counts[{*next.speaker, *previous.speaker}];
    }
    std::vector<std::tuple<int, QString, QString>> ranked;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ranked.emplace_back(it.value(), it.key().first, it.key().second);
    // Equal counts are settled by label order, so the same input gives the same links.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (std::get<0>(a) != std::get<0>(b))
            return std::get<0>(a) > std::get<0>(b);
        return std::tie(std::get<1>(a), std::get<2>(a)) < std::tie(std::get<1>(b), std::get<2>(b));
    });

    QMap<QString, QString> links;
    QSet<QString> taken;
    for (const auto& [count, laterLabel, earlierLabel] : ranked) {
        // If later A shares five words with #1 and later B shares two, A takes #1 and B stays
        // unlinked unless it also matched another speaker who is still free.
        if (links.contains(laterLabel) || taken.contains(earlierLabel))
            continue;
        links.insert(laterLabel, earlierLabel);
        taken.insert(earlierLabel);
    }
    return links;
}

int distinctSpeakers(const QList<PlacedWord>& words)
{
    QSet<QString> labels;
    for (const PlacedWord& word : words) {
        if (word.speaker)
            labels.insert(*word.speaker);
    }
    return int(labels.size());
}

} // namespace

QList<std::pair<qsizetype, qsizetype>> matchWords(const QList<PlacedWord>& earlier, const QList<PlacedWord>& later)
{
    const qsizetype rows = earlier.size();
    const qsizetype columns = later.size();
    // lengths[i][j]: longest common subsequence of earlier[i…] and later[j…].
    std::vector<int> lengths((rows + 1) * (columns + 1), 0);
    const auto at = [columns, &lengths](qsizetype i, qsizetype j) -> int& { return lengths[i * (columns + 1) + j]; };
    // Filled from the end because a cell reads those below and to the right; the extra row and
    // column of zeros stop it at the edges. Taking a matching pair at once loses no length, as it
    // can replace whichever pair would have used either word.
    for (qsizetype i = rows - 1; i >= 0; --i) {
        for (qsizetype j = columns - 1; j >= 0; --j)
            at(i, j) = matches(earlier[i], later[j]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    }

    QList<std::pair<qsizetype, qsizetype>> pairs;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < rows && j < columns) {
        if (matches(earlier[i], later[j])) {
            pairs.append({i, j});
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return pairs;
}

Merged merge(const QList<QList<PlacedWord>>& slices, const QList<double>& boundaries, double overlap, bool linkSpeakers)
{
    Merged result;
    // Runs on across the slices, so a new speaker can't receive a number already given out.
    int provisional = 0;
    for (qsizetype part = 0; part < slices.size(); ++part) {
        QList<PlacedWord> kept;
        QMap<QString, QString> labels;
        if (part == 0) {
            kept = slices[0];
        } else {
            Join join = joinOverlap(result.words, slices[part], int(part), boundaries.value(part), overlap);
            if (linkSpeakers)
                labels = vote(join.pairs);
            result.report.boundaries.append({int(join.pairs.size()), int(labels.size()), 0});
            kept = std::move(join.kept);
        }

        int added = 0;
        for (PlacedWord& word : kept) {
            if (linkSpeakers && word.speaker) {
                // A label the vote left unlinked gets a fresh number at its first word and keeps
                // it for the rest of the slice.
                auto it = labels.find(*word.speaker);
                if (it == labels.end()) {
                    it = labels.insert(*word.speaker, u'#' + QString::number(++provisional));
                    ++added;
                }
                word.speaker = it.value();
            }
            result.words.append(std::move(word));
        }
        if (part > 0)
            result.report.boundaries.last().newSpeakers = added;
    }
    // Counted from the words that remain, because a later join may have trimmed away all of a
    // speaker's words.
    result.report.speakerCount = distinctSpeakers(result.words);
    return result;
}

} // namespace pm::SpeakerLinker
