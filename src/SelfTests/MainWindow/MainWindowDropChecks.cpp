// "Dropping audio files": which dragged items can be transcribed, and the countdown the
// dropped files wait through with its two actions, on files of the group's own and drag data
// it makes itself, never the clipboard.

#include "SelfTests/MainWindow/MainWindowDropChecks.h"

#include "Library/DroppedAudioFiles.h"
#include "Platform/FileError.h"
#include "Platform/Files.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>
#include <cerrno>
#include <cmath>
#include <memory>
#include <unistd.h>

namespace pm {

namespace {

// Checks first which paths and drags yield files, then drives one countdown object through its
// life: add, add again, hand over, cancel and run out. The object asks for its delay through a
// function and reports through two callbacks, whose lists grow from step to step, so later checks
// count on the earlier entries. The first delay is long enough not to run out while the start date
// is examined; the short one lets the end be waited for. Times are in seconds.
constexpr double kFirstDelay = 30;
constexpr double kShortDelay = 0.2;
constexpr double kDelayTolerance = 1;
constexpr double kCountdownLimit = 5;

// Keeps order and duplicates, so the checks can compare both; the folders are dropped to keep the
// expected lists short.
QStringList droppedNames(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(QFileInfo(path).fileName());
    return result;
}

// Shows one list for each call of the callback, so a failure tells two calls with one file from
// one call with two.
QString handOversText(const QList<QStringList>& handOvers)
{
    QStringList lists;
    for (const QStringList& files : handOvers)
        lists.append(CheckTexts::list(files));
    return u'[' + lists.join(QStringLiteral(", ")) + u']';
}

// Drag data of the group's own: the files' URLs, then the text.
std::unique_ptr<QMimeData> dragged(const QStringList& paths, const QString& text)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    data->setText(text);
    return data;
}

} // namespace

void MainWindowDropChecks::checkDroppedFiles()
{
    SelfTest::print(QStringLiteral("\nDropping audio files"));
    const QString folder = root() + QStringLiteral("/Dropped");
    const QString album = folder + QStringLiteral("/Album.mp3");
    // A folder with an audio file's extension. Making it first also creates the folder around it,
    // which the files below need.
    Files::makeFolder(album);
    const QString interview = writeWave(folder + QStringLiteral("/Interview.wav"), 1);
    const QString call = writeAudio(QStringLiteral("Call.m4a"), 1, 2, folder);
    const QString notes = writeText(QStringLiteral("Notes.txt"), QStringLiteral("not audio"), folder);
    // The link's own name has no extension, so what it is can be told just from its target.
    const QString link = folder + QStringLiteral("/Link to the interview");
    // Both names are encoded as the file system wants them, and the temporary byte arrays last
    // until the call returns. An existing link of that name makes the call fail, and errno then
    // goes into the error.
    if (::symlink(QFile::encodeName(interview).constData(), QFile::encodeName(link).constData()) != 0)
        throw FileError(FileError::Operation::write, link, errno);
    // No file is written at this path, yet it is expected to be taken like the others.
    const QString talk = folder + QStringLiteral("/Talk.mov");

    // Of these six, three must remain, in the order given here. The web address ends in .mp3, so
    // its extension alone must not let it in.
    const QList<QUrl> mixed{QUrl::fromLocalFile(interview), QUrl::fromLocalFile(notes), QUrl::fromLocalFile(album),
                            QUrl::fromLocalFile(call), QUrl(QStringLiteral("https://example.test/talk.mp3")),
                            QUrl::fromLocalFile(talk)};
    const QStringList taken = droppedNames(DroppedAudioFiles::transcribable(mixed));
    const QStringList audioAndVideo{QStringLiteral("Interview.wav"), QStringLiteral("Call.m4a"), QStringLiteral("Talk.mov")};
    check(taken == audioAndVideo,
           QStringLiteral("audio and video files can be transcribed; not a text file, a folder named like one, or an address"),
           [&taken] { return CheckTexts::list(taken); });
    const QStringList linked = droppedNames(DroppedAudioFiles::transcribable({QUrl::fromLocalFile(link)}));
    check(linked == QStringList{QStringLiteral("Interview.wav")},
           QStringLiteral("a link stands for the file it leads to"));

    // The text of the drag names an audio file on purpose. In the second drag the one URL is a
    // text file, so a result other than empty would mean the text had been used.
    const QString namedInText = QStringLiteral("Interview.wav");
    const QStringList fromDrag = droppedNames(DroppedAudioFiles::files(dragged({notes, interview, call}, namedInText).get()));
    const QStringList fromTextDrag = DroppedAudioFiles::files(dragged({notes}, namedInText).get());
    check(fromDrag == QStringList{QStringLiteral("Interview.wav"), QStringLiteral("Call.m4a")} && fromTextDrag.isEmpty(),
           QStringLiteral("of what's dragged, the files that can be transcribed are taken; a drag without any has nothing to drop"),
           [&fromDrag] { return CheckTexts::list(fromDrag); });

    // Captured by reference and changed further down, so the same object must ask for the delay
    // anew when a countdown starts.
    double delay = kFirstDelay;
    QList<QStringList> handedOver;
    QList<QStringList> forgotten;
    // The first callback receives the files to transcribe, the second those that were given up.
    // Both write into lists declared earlier, which outlive the object.
    DroppedAudioFiles dropped([&delay] { return delay; },
                              {[&handedOver](const QStringList& files) { handedOver.append(droppedNames(files)); },
                               [&forgotten](const QStringList& files) { forgotten.append(droppedNames(files)); }});
    const auto startText = [&dropped] {
        return dropped.startDate() ? dropped.startDate()->toLocalTime().toString(Qt::ISODateWithMs) : QStringLiteral("nil");
    };
    // Nothing waits when there are neither files nor a start date; one without the other fails the
    // check.
    const auto isEmpty = [&dropped] { return dropped.files().isEmpty() && !dropped.startDate(); };

    dropped.add({interview});
    const std::optional<QDateTime> firstStart = dropped.startDate();
    // The start lies slightly less than 30 seconds ahead by the time it is measured: at 29.98 the
    // difference is 0.02, well within the 1 second allowed.
    check(droppedNames(dropped.files()) == QStringList{QStringLiteral("Interview.wav")} && firstStart
               && std::abs(QDateTime::currentDateTimeUtc().msecsTo(*firstStart) / 1000.0 - kFirstDelay) <= kDelayTolerance,
           QStringLiteral("a dropped file waits as long as the delay says"), startText);

    // Lets the clock move on, so that a restarted countdown has a strictly later start date than
    // the first.
    wait(0.05);
    // The interview is dropped a second time, after the call. It must keep its first place and not
    // appear twice.
    dropped.add({call, interview});
    const std::optional<QDateTime> restarted = dropped.startDate();
    check(droppedNames(dropped.files()) == QStringList{QStringLiteral("Interview.wav"), QStringLiteral("Call.m4a")} && firstStart
               && restarted && *restarted > *firstStart,
           QStringLiteral("files dropped after it wait with it, each once, and the countdown starts again for them all"));

    // The second call finds nothing waiting and must not report an empty list: one entry is
    // expected for both calls.
    dropped.transcribeNow();
    dropped.transcribeNow();
    check(handedOver == QList<QStringList>{{QStringLiteral("Interview.wav"), QStringLiteral("Call.m4a")}} && isEmpty(),
           QStringLiteral("Transcribe Now hands them over once, in the order they were dropped; none waits any more"),
           [&handedOver] { return handOversText(handedOver); });

    delay = kShortDelay;
    dropped.add({interview});
    dropped.cancel();
    // Waits longer than the 0.2 second delay, so a countdown that had survived the cancel would
    // have handed the file over by now.
    wait(0.5);
    // The one hand-over counted here is the earlier one from Transcribe Now.
    check(forgotten == QList<QStringList>{{QStringLiteral("Interview.wav")}} && handedOver.size() == 1 && isEmpty(),
           QStringLiteral("Don't Transcribe forgets them: nothing is handed over, then or when the countdown would have ended"));

    dropped.add({call});
    // Up to 5 seconds are allowed for a delay of 0.2, so a slow machine doesn't fail the check.
    // The earlier hand-over makes this the second.
    waitUntil(kCountdownLimit, [&handedOver] { return handedOver.size() == 2; });
    check(handedOver.size() == 2 && handedOver.last() == QStringList{QStringLiteral("Call.m4a")} && forgotten.size() == 1
               && isEmpty(),
           QStringLiteral("left alone, they're handed over when the countdown ends"),
           [&handedOver] { return handOversText(handedOver); });
}

} // namespace pm
