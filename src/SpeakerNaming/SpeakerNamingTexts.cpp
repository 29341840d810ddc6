/*
 * Turns the model, a speaker or a sample into the translated strings of the sheet. Two answers of
 * the model choose the wording: isTimed() settles the notice and how the statistics are explained,
 * canPlaySamples() settles listening or reading, and with it "Sample" or "Excerpt". The statistics
 * line and the caption gather their parts in a list first, so that a part that doesn't apply is
 * simply not added.
 */
#include "SpeakerNaming/SpeakerNamingTexts.h"

#include "Transcription/SpeakerSamples.h"

#include <QCoreApplication>
#include <cmath>

namespace pm::SpeakerNamingTexts {

namespace {

// How long a shown excerpt is, in characters.
constexpr qsizetype kExcerptLimit = 100;

// Put between parts by join() and never written into a part, so a skipped one leaves no stray dot.
const QString kJoiner = QStringLiteral(" \u00B7 ");

} // namespace

QString instructions(const SpeakerNamingModel& model)
{
    const QString first = model.canPlaySamples()
        ? QCoreApplication::translate("SpeakerNamingSheet", "Listen to each speaker, then type their name.")
        : QCoreApplication::translate("SpeakerNamingSheet", "Read what each speaker said, then type their name.");
    return first + QLatin1Char(' ')
        + QCoreApplication::translate("SpeakerNamingSheet",
                                      "A name left empty keeps its label; speakers given the same name are merged.");
}

std::optional<QString> notice(const SpeakerNamingModel& model)
{
    // With timestamps the notice is the audio's problem, or none if there is no problem. Without
    // them only the missing timestamps are told, whatever the state of the audio.
    if (model.isTimed())
        return model.audioProblem();
    return QCoreApplication::translate(
        "SpeakerNamingSheet",
        "Samples need word timestamps, which this transcript doesn't have. To listen to each speaker, turn "
        "them on in Settings → Transcription and transcribe the recording again.");
}

QString stats(const SpeakerStats& stats, qsizetype speakerCount)
{
    //: %1 = how many turns the speaker took
    QStringList parts{QCoreApplication::translate("SpeakerNamingSheet", "%1 turns").arg(stats.turns),
                      //: %1 = a talk time, like “6 min”
                      QCoreApplication::translate("SpeakerNamingSheet", "about %1")
                          .arg(SpeakerSamples::formatTalkTime(stats.talkTime))};
    // The share is a fraction: 0.424 becomes 42.4 and shows as 42%. Each speaker's is rounded
    // alone, so three equal shares show 33% each and add up to 99.
    if (speakerCount >= 2) {
        //: %1 = the speaker's share of the talk time, in percent
        parts.append(
            QCoreApplication::translate("SpeakerNamingSheet", "%1% of the talk").arg(std::llround(stats.share * 100)));
    }
    return parts.join(kJoiner);
}

QString statsHelp(const SpeakerNamingModel& model)
{
    return model.isTimed() ? QCoreApplication::translate("SpeakerNamingSheet", "Measured from the timestamps")
                           : QCoreApplication::translate("SpeakerNamingSheet", "Estimated from the length of the text");
}

QString caption(const SpeakerNamingModel& model, const SpeakerNamingModel::Speaker& speaker,
                const SpeakerSample& sample)
{
    // Looked up by equality, so of two equal samples the first one's number is shown. Index 1 of
    // three reads "2 of 3"; a sample not in the list is numbered 1.
    const qsizetype found = speaker.samples.indexOf(sample);
    const qsizetype number = found < 0 ? 1 : found + 1;
    const bool playable = model.canPlaySamples();
    //: %1 = the sample's number, %2 = how many the speaker has
    QStringList parts{(playable ? QCoreApplication::translate("SpeakerNamingSheet", "Sample %1 of %2")
                                : QCoreApplication::translate("SpeakerNamingSheet", "Excerpt %1 of %2"))
                          .arg(number)
                          .arg(speaker.samples.size())};
    if (sample.start) {
        //: %1 = a time in the recording, like 00:12:34
        parts.append(
            QCoreApplication::translate("SpeakerNamingSheet", "at %1").arg(Transcript::formatTimestamp(*sample.start)));
        // The length is the playback window's, rounded to whole seconds: 7.6 shows as 8 s. The
        // window is dereferenced untested, which relies on one existing for a sample with a start.
        if (playable) {
            //: %1 = seconds
            parts.append(QCoreApplication::translate("SpeakerSamples", "%1 s")
                             .arg(std::llround(SpeakerSamples::playbackWindow(sample)->duration)));
        }
    }
    return parts.join(kJoiner);
}

QString sameName(const SpeakerNamingModel& model, const SpeakerNamingModel::Speaker& speaker)
{
    const QStringList others = model.speakersSharingName(speaker);
    if (others.isEmpty())
        return {};
    //: %1 = the other speakers' labels
    return QCoreApplication::translate("SpeakerNamingSheet", "Same name as %1").arg(others.join(QStringLiteral(", ")));
}

QString quoted(const SpeakerSample& sample)
{
    // The quotes are added after the shortening and don't count towards the limit.
    return QChar(0x201C) + SpeakerSamples::excerpt(sample.text, kExcerptLimit) + QChar(0x201D);
}

} // namespace pm::SpeakerNamingTexts
