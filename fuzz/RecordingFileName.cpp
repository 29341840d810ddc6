// File names in the recordings folder: the date and title read from a base name, the
// recording a track's name points at, and which recording each companion file belongs to.
// Input: lines; the first is a base name, lines beginning with "+" name recordings, the
// others are entries of the folder.

#include "FuzzCheck.h"
#include "Library/RecordingLibrary.h"
#include "Recording/RecordingName.h"

#include <QSet>
#include <QStringList>
#include <cstdint>

namespace {

using pm::fuzz::check;
using pm::RecordingLibrary;
using pm::RecordingName;
using pm::RecordedTrack;

const QString kSeparator = QStringLiteral(" - ");

void checkReading(const QString& name)
{
    const RecordingName::Reading reading = RecordingName().parse(name);
    if (!reading.date) {
        check(reading.title == name, "a name without a date is its own title");
        return;
    }
    check(reading.date->isValid(), "a date read from a name is valid");
    check(reading.date->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm")) ==
              name.first(RecordingName::kDatePrefixLength),
          "a date read from a name is written as the name begins");
    check(name.contains(reading.title), "a title is part of its name");
}

void checkTrack(const QString& name)
{
    for (const RecordedTrack::Kind kind : {RecordedTrack::Kind::microphone, RecordedTrack::Kind::systemAudio}) {
        const std::optional<RecordingName::TrackName> track =
            RecordingName::track(name + kSeparator + RecordingName::trackWord(kind));
        check(track && track->kind == kind && track->recordingNames == QStringList{name},
              "a track's name points at its recording");
    }
    const std::optional<RecordingName::TrackName> track = RecordingName::track(name);
    if (!track)
        return;
    const QString ending = kSeparator + RecordingName::trackWord(track->kind);
    const QStringList& names = track->recordingNames;
    check(names.size() == 1 || names.size() == 2, "a track points at one or two recordings");
    check(name.startsWith(names.last() + ending), "a track's name begins with its recording's and the track word");
    if (names.size() == 1)
        check(name == names[0] + ending, "a track's name is its recording's and the track word");
    else
        check(name.startsWith(names[1] + ending + u' ') && names[0].startsWith(names[1] + u' '),
              "a numbered track's first candidate is its recording with the number");
}

bool isSorted(const QList<RecordingLibrary::NamedFile>& files)
{
    for (qsizetype i = 1; i < files.size(); ++i) {
        if (RecordingLibrary::compareNames(files[i - 1].name, files[i].name) > 0)
            return false;
    }
    return true;
}

void checkCompanions(const QString& baseName, const QSet<QString>& recordings,
                     const QList<RecordingLibrary::NamedFile>& among)
{
    // A recording's base name is never empty: its file would be hidden.
    if (baseName.isEmpty())
        return;
    const QList<RecordingLibrary::NamedFile> found = RecordingLibrary::companions(baseName, among, recordings);
    check(isSorted(found), "companions are in name order");
    for (const RecordingLibrary::NamedFile& file : found) {
        check(!file.name.isEmpty(), "a companion's own name isn't empty");
        check(file.url == baseName + kSeparator + file.name, "a companion is named after its recording");
    }
    QSet<QString> all = recordings;
    all.insert(baseName);
    const auto byRecording = RecordingLibrary::companionsByRecording(all, among);
    check(byRecording.value(baseName) == found, "a recording's companions are the same picked alone or all at once");
    qsizetype attached = 0;
    for (auto it = byRecording.begin(); it != byRecording.end(); ++it) {
        check(all.contains(it.key()), "companions belong to a recording");
        check(isSorted(it.value()), "each recording's companions are in name order");
        attached += it.value().size();
    }
    check(attached <= among.size(), "an entry belongs to one recording at most");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(u'\n');
    const QString& baseName = lines.first();
    QSet<QString> recordings;
    QList<RecordingLibrary::NamedFile> among;
    for (const QString& line : lines.sliced(1)) {
        if (line.startsWith(u'+'))
            recordings.insert(line.sliced(1));
        else
            among.append({line, line, std::nullopt});
    }
    for (const QString& line : lines) {
        checkReading(line);
        checkTrack(line);
    }
    checkCompanions(baseName, recordings, among);
    return 0;
}
