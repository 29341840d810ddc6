#pragma once
// The texts the Name Speakers sheet shows, as functions of its model: instructions, notice,
// a speaker's statistics line and its help, a sample's caption, the same-name note.
// Stateless; main thread.

#include "SpeakerNaming/SpeakerNamingModel.h"

#include <QString>
#include <optional>

namespace pm::SpeakerNamingTexts {

QString instructions(const SpeakerNamingModel& model);
// Above the rows: why samples can't be played, when they can't.
std::optional<QString> notice(const SpeakerNamingModel& model);
// "12 turns · about 6 min · 42% of the talk"; the share only with two speakers or more.
QString stats(const SpeakerStats& stats, qsizetype speakerCount);
QString statsHelp(const SpeakerNamingModel& model);
// "Sample 2 of 3 · at 00:12:34 · 8 s", or "Excerpt 1 of 2" when samples can't be played.
QString caption(const SpeakerNamingModel& model, const SpeakerNamingModel::Speaker& speaker, const SpeakerSample& sample);
// Empty when no other speaker ends up with this one's name.
QString sameName(const SpeakerNamingModel& model, const SpeakerNamingModel::Speaker& speaker);
// The sample's text shortened, between typographic quotes.
QString quoted(const SpeakerSample& sample);

} // namespace pm::SpeakerNamingTexts
