// "Importing audio files": outside files made recordings of a folder of the group's own, from
// the name they get to a WAV converted, an .m4a copied with its date and tags, taken names, a
// file that isn't audio, an import cancelled and the window's queue of imports.

#include "SelfTests/MainWindow/MainWindowImportChecks.h"

#include "Foundation/FilePaths.h"
#include "Library/AudioImporter.h"
#include "Library/RecordingLibrary.h"
#include "Platform/AudioFile/AudioFile.h"
#include "Platform/FileDates.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "Platform/TextFiles.h"
#include "Recording/AudioImport.h"
#include "Recording/RecordingIdentity.h"
#include "Recording/RecordingTags.h"
#include "SelfTests/Frame/BlockingWait.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/MainWindow/ImportRun.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <algorithm>
#include <cerrno>
#include <cmath>

namespace pm {

namespace {

// Bounds the wait for a single import and also the wait for the whole queue of three files.
constexpr double kImportLimit = 30;
constexpr double kImportTagsLimit = 60;
// The pause between starting the long import and cancelling it. It has to be short against the
// time the import takes, or there is nothing left to cancel.
constexpr double kCancelAfter = 0.2;
constexpr double kLengthTolerance = 0.1;

// Every entry of the folder, hidden ones included, in plain text order; empty when it can't be read.
QStringList sortedEntries(const QString& folder)
{
    // Hidden and system entries are asked for so that a temporary file left by a failed or
    // cancelled import shows up in the comparisons.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Sorted again by plain QString comparison, so that the order doesn't hang on how QDir sorts
    // and two lists can be compared with ==.
    std::sort(names.begin(), names.end());
    return names;
}

QByteArray bytesOrThrow(const QString& path)
{
    // Nothing may come between this read and the use of errno below, since another call could
    // overwrite the reason for the failure.
    const std::optional<QByteArray> bytes = TextFiles::readBytes(path);
    if (!bytes)
        throw FileError(FileError::Operation::read, path, errno);
    return *bytes;
}

// A file's length in seconds as the audio reader finds it; none when it can't be opened.
std::optional<double> audioSeconds(const QString& path)
{
    try {
        const AudioFile file = AudioFile::open(path);
        // Frames divided by frames per second: 144000 frames at 48000 give 3.0. The cast comes
        // before the division, so the fraction of a second is kept.
        return double(file.frameCount()) / file.sampleRate();
    } catch (const std::exception&) {
        // An unreadable file becomes "no length", which isNearLength turns into a failed check.
        // The exception doesn't end the rest of the group.
        return std::nullopt;
    }
}

bool isNearLength(const std::optional<double>& value, double expected)
{
    return value && std::abs(*value - expected) < kLengthTolerance;
}

// The "yyyy-MM-dd HH.mm" of the creation time written inside the file, in local time.
std::optional<QString> embeddedDatePrefix(const QString& path)
{
    try {
        const AudioImport::Probe probe = AudioImport::Probe::read(path, QFileInfo(path).fileName());
        if (!probe.creationDate)
            return std::nullopt;
        // Recording names carry local time with a dot between hours and minutes, as in "2026-09-26
        // 14.03", so the stored time is brought to the same form before it is compared.
        return probe.creationDate->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH.mm"));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The window's queue over sources imported before, so each new name takes " 2"; the text file
// in the middle fails without stopping the last one.
void checkImportQueue(MainWindowChecks& checks, const QString& folder, const QStringList& sources, const QString& callBase)
{
    // Both lists are declared before the importer because its callbacks hold references to them:
    // locals are destroyed in reverse order, so the lists outlive it.
    QList<std::pair<QString, bool>> imports;
    QStringList failures;
    AudioImporter importer([folder] { return folder; },
                           {[&imports](const QString&, const QString& destination, bool isFirst) {
                                imports.append({QFileInfo(destination).fileName(), isFirst});
                            },
                            [&failures](const QString& source, const AppError&) {
                                failures.append(QFileInfo(source).fileName());
                            }});
    importer.importFiles(sources);
    // Read straight after importFiles returns, before this function waits for anything. Of the
    // three files the first is being imported, so two are waiting.
    const std::optional<AudioImporter::Current>& current = importer.current();
    checks.check(current && QFileInfo(current->source).fileName() == QStringLiteral("Interview.wav") && current->waiting == 2,
                  QStringLiteral("several files: one at a time, the others waiting"));

    MainWindowChecks::waitUntil(kImportLimit, [&importer] { return !importer.isImporting(); });
    // Both names were taken by the imports made earlier, hence the " 2". The flag is true for the
    // first import alone, and the text file has no entry here because it ends up among the
    // failures.
    const QList<std::pair<QString, bool>> expected{{QStringLiteral("2026-09-26 14.03 Interview 2.m4a"), true},
                                                   {callBase + QStringLiteral(" 2.m4a"), false}};
    checks.check(imports == expected && failures == QStringList{QStringLiteral("Notes.mp3")},
                  QStringLiteral("each is imported or fails on its own; the first is the one shown"), [&] {
                      QStringList pairs;
                      for (const auto& [name, isFirst] : imports)
                          pairs.append(QStringLiteral("(%1, %2)").arg(CheckTexts::quoted(name),
                                                                      isFirst ? QStringLiteral("true") : QStringLiteral("false")));
                      return QStringLiteral("[%1] %2").arg(pairs.join(QStringLiteral(", ")), CheckTexts::list(failures));
                  });
}

// The group's folders: the outside files' and the one they are imported into, and the date the
// outside files carry.
struct ImportRig {
    // Linux can't set a birth time: an earlier modification time makes the earlier creation.
    QString dated(const QString& path) const
    {
        // The modification time stands in for the time of recording. If it couldn't be set, the
        // names would carry today's date and the fixed ones expected below would not match, so the
        // failure is thrown at once.
        if (!FileDates::setModificationDate(path, fixed))
            throw FileError(FileError::Operation::write, path, errno);
        // Handing the path back lets a call that writes a file be wrapped directly, as in
        // rig.dated(writeWave(...)).
        return path;
    }
    QStringList files() const { return sortedEntries(imported); }
    // Starts the import and waits for it in one step. Callers have to tell three results apart: no
    // outcome at all, an outcome without a recording, and one with it.
    std::optional<ImportRun::Outcome> run(const QString& source) const { return ImportRun(source, imported).wait(kImportLimit); }

    // The rig is filled by position with braces. The two folders are both strings, so a change to
    // the order of these fields would still compile and import from the wrong one.
    QString sources;
    QString imported;
    QDateTime fixed;
};

// The name an import gets, and the formats the dialog offers.
void checkImportOffers(MainWindowChecks& checks, const QDateTime& fixed)
{
    // Three cases, on paths where no file is made. A name without a date gets the fixed one in
    // front; one that starts with a date keeps it. "Budget - Microphone" ends like a recording's
    // microphone track, so "(imported)" is added to keep it from being read as one.
    const QList<std::pair<QString, QString>> names{
        {QStringLiteral("/tmp/Interview with Anna.mp3"), QStringLiteral("2026-09-26 14.03 Interview with Anna")},
        {QStringLiteral("/tmp/2026-09-20 10.00 Standup.m4a"), QStringLiteral("2026-09-20 10.00 Standup")},
        {QStringLiteral("/tmp/Budget - Microphone.wav"), QStringLiteral("2026-09-26 14.03 Budget - Microphone (imported)")},
    };
    checks.check(std::all_of(names.begin(), names.end(),
                              [&fixed](const auto& name) { return AudioImport::recordingName(name.first, fixed) == name.second; }),
                  QStringLiteral("named after when it was recorded, then the file's name; a date already there stays"));

    const QList<QMimeType> offered = AudioImport::contentTypes();
    const QStringList extensions{QStringLiteral("m4a"), QStringLiteral("mp3"), QStringLiteral("wav"),
                                 QStringLiteral("aiff"), QStringLiteral("mp4"), QStringLiteral("mov")};
    const QMimeDatabase types;
    checks.check(std::all_of(extensions.begin(), extensions.end(),
                              [&](const QString& extension) {
                                  // The lookup goes by the extension alone, so x.wav and the
                                  // others need not exist. An unknown extension gives the default
                                  // type, which the next line turns down.
                                  const QMimeType type =
                                      types.mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
                                  // inherits() is true for the type itself as well as for its
                                  // descendants, so an extension also passes when the dialog
                                  // offers a more general type.
                                  return type.isValid() && !type.isDefault()
                                      && std::any_of(offered.begin(), offered.end(),
                                                     [&type](const QMimeType& accepted) { return type.inherits(accepted.name()); });
                              }),
                  QStringLiteral("the dialog offers the usual audio formats and videos"), [&offered] {
                      QStringList offeredNames;
                      for (const QMimeType& type : offered)
                          offeredNames.append(type.name());
                      return offeredNames.join(u' ');
                  });
}

// A WAV file converted; its path, none when it wasn't imported.
std::optional<QString> checkWavImport(MainWindowChecks& checks, const ImportRig& rig)
{
    const QString interview = rig.dated(MainWindowChecks::writeWave(rig.sources + QStringLiteral("/Interview.wav"), 3));
    // The bytes are kept from before the import, to compare with afterwards and show that the
    // source was not touched.
    const QByteArray interviewBytes = bytesOrThrow(interview);
    const std::optional<ImportRun::Outcome> wavOutcome = rig.run(interview);
    if (!wavOutcome || !wavOutcome->recording) {
        checks.check(false, QStringLiteral("a WAV file is imported"), [&wavOutcome] { return ImportRun::description(wavOutcome); });
        return std::nullopt;
    }
    // The date is the modification time set by the rig and the title is the source's name. The
    // folder must hold exactly this one entry, so this check has to run before anything else is
    // put there.
    checks.check(QFileInfo(*wavOutcome->recording).fileName() == QStringLiteral("2026-09-26 14.03 Interview.m4a")
                      && rig.files() == QStringList{QStringLiteral("2026-09-26 14.03 Interview.m4a")},
                  QStringLiteral("a WAV file's sound is saved as an .m4a recording, nothing else left behind"),
                  [&rig] { return rig.files().join(QStringLiteral(", ")); });
    checks.check(isNearLength(audioSeconds(*wavOutcome->recording), 3) && TextFiles::readBytes(interview) == interviewBytes,
                  QStringLiteral("the recording plays as long as the file, which is left as it was"));
    // The source's path and not the recording's: the queue check imports the same file a second
    // time.
    return interview;
}

// An .m4a file copied with its date and tags; its path and the recording's base name, none when
// it wasn't imported.
std::optional<std::pair<QString, QString>> checkM4aImport(MainWindowChecks& checks, const ImportRig& rig)
{
    // The file has two dates that disagree: the modification time set here, and the creation time
    // written inside it when it was made just now.
    const QString call = rig.dated(MainWindowChecks::writeAudio(QStringLiteral("Call.m4a"), 2, 2, rig.sources));
    const QByteArray callBytes = bytesOrThrow(call);
    const std::optional<ImportRun::Outcome> callOutcome = rig.run(call);
    if (!callOutcome || !callOutcome->recording) {
        checks.fail(QStringLiteral("an .m4a file is imported"));
        return std::nullopt;
    }
    const QString copy = *callOutcome->recording;
    const QString callBase = FilePaths::nameWithoutExtension(QFileInfo(copy).fileName());
    // The file dates say 26 September: the name must come from the time written inside.
    const std::optional<QString> written = embeddedDatePrefix(copy);
    // The date is read from the copy, so this also shows that the copy still carries it. The base
    // name is that date followed by "Call"; the parser splits the title off. An absent date fails
    // the check before it is dereferenced.
    checks.check(RecordingLibrary::NameParser().parse(callBase).title == QStringLiteral("Call") && written
                      && callBase.startsWith(*written) && isNearLength(RecordingLibrary::readDuration(copy), 2)
                      && TextFiles::readBytes(call) == callBytes,
                  QStringLiteral("an .m4a file is copied without converting it, dated from its metadata; the file is left as it was"),
                  [&callBase] { return callBase; });

    std::optional<RecordingTags::Reading> tags;
    try {
        // The path is captured by value, so the reading doesn't depend on this function's
        // variables. If it throws, tags stay empty and the check below fails in the usual way.
        tags = SelfTest::blocking(kImportTagsLimit, [copy] { return RecordingTags::read(copy); });
    } catch (const std::exception&) {
        tags.reset();
    }
    const std::optional<RecordingIdentity> identity = RecordingIdentity::read(copy);
    // The identity is found in two places, by RecordingIdentity::read and inside the tags, and the
    // two must agree. The title in the tags is without the date.
    checks.check(identity && identity->role == RecordingIdentity::Role::recording() && tags && tags->identity == *identity
                      && tags->title == QStringLiteral("Call"),
                  QStringLiteral("the recording is tagged with an ID of its own, and its title"));
    return std::pair{call, callBase};
}

// A file that isn't audio, and an import cancelled: nothing is left in the folder. The file's path.
QString checkImportsLeavingNothing(MainWindowChecks& checks, const ImportRig& rig)
{
    const QString notAudio = MainWindowChecks::writeText(QStringLiteral("Notes.mp3"), QStringLiteral("not audio"), rig.sources);
    // The folder already holds the recordings and the lone transcript from before, so "nothing
    // left" means equal to this list and not empty. The list serves the cancelled import too.
    const QStringList earlier = rig.files();
    const std::optional<ImportRun::Outcome> refused = rig.run(notAudio);
    // An import that brought no outcome in time goes to the other branch, like one that wrongly
    // made a recording.
    if (refused && !refused->recording) {
        const QString why = refused->reason;
        checks.check(rig.files() == earlier && !why.isEmpty(),
                      QStringLiteral("a file that isn't audio isn't imported, and says why"), [&why] { return why; });
    } else {
        checks.fail(QStringLiteral("a file that isn't audio isn't imported"));
    }

    // Two minutes of sound, made in the sources folder, give the import enough to do that it
    // should still be running when it is cancelled.
    const QString longMeeting = MainWindowChecks::writeWave(rig.sources + QStringLiteral("/Long meeting.wav"), 120);
    ImportRun cancelled(longMeeting, rig.imported);
    MainWindowChecks::wait(kCancelAfter);
    cancelled.cancel();
    const std::optional<ImportRun::Outcome> stopped = cancelled.wait(kImportLimit);
    if (stopped && !stopped->recording) {
        // The absence of a recording alone could also come from some other failure, so the outcome
        // must say that it was a cancellation.
        checks.check(stopped->isCancellation && rig.files() == earlier, QStringLiteral("cancelled: nothing is left in the folder"),
                      [&stopped] { return stopped->description(); });
    } else {
        checks.check(false, QStringLiteral("an import can be cancelled"), [&stopped] { return ImportRun::description(stopped); });
    }
    return notAudio;
}

} // namespace

void MainWindowImportChecks::checkAudioImport()
{
    SelfTest::print(QStringLiteral("\nImporting audio files"));
    const ImportRig rig{root() + QStringLiteral("/Import sources"), root() + QStringLiteral("/Imported"),
                            localDate(2026, 9, 26, 14, 3)};
    Files::makeFolder(rig.sources);
    checkImportOffers(*this, rig.fixed);

    const std::optional<QString> interview = checkWavImport(*this, rig);
    if (!interview)
        return;
    const std::optional<std::pair<QString, QString>> call = checkM4aImport(*this, rig);
    if (!call)
        return;
    const auto& [callSource, callBase] = *call;

    // Written after the WAV check, which expects the folder to hold its recording alone.
    writeText(QStringLiteral("2026-09-26 14.03 Notes.txt"), QStringLiteral("A transcript without its recording"), rig.imported);
    const auto freeName = [&rig](const QString& base) {
        return QFileInfo(AudioImport::freeURL(base, rig.imported)).fileName();
    };
    // "Interview" is taken by the recording made from the WAV file, "Notes" by nothing but the
    // text file just written. Without the number, a new recording would pick up that transcript as
    // its own.
    check(freeName(QStringLiteral("2026-09-26 14.03 Interview")) == QStringLiteral("2026-09-26 14.03 Interview 2.m4a")
               && freeName(QStringLiteral("2026-09-26 14.03 Notes")) == QStringLiteral("2026-09-26 14.03 Notes 2.m4a"),
           QStringLiteral("a name taken, even by a transcript alone, gets a number"));

    const QString notAudio = checkImportsLeavingNothing(*this, rig);
    // The text file goes in the middle so that the queue has to get past a failure. The order
    // matters: checkImportQueue expects Interview.wav as the current file and as the first one
    // shown.
    checkImportQueue(*this, rig.imported, {*interview, notAudio, callSource}, callBase);
}

} // namespace pm
