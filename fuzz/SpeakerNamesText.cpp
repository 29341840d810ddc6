// The text of a recording's answer or edited copy as read from disk, with speaker names
// written into it: swapping two labels twice gives the text back, a text without the labels
// is left alone, and writing names into the files of a recording never fails, reports the
// files it couldn't read, leaves those as they were and each other file holding the text its
// revision says.

#include "Analysis/RecordingAnalysis.h"
#include "FuzzCheck.h"
#include "ScratchFolder.h"

#include <QStringDecoder>
#include <cstdint>

namespace {

using pm::RecordingAnalysis;
using pm::fuzz::check;

const QString kFirst = QStringLiteral("Speaker 1");
const QString kSecond = QStringLiteral("Speaker 2");

void checkReplacing(const QString& text)
{
    const QMap<QString, QString> swap{{kFirst, kSecond}, {kSecond, kFirst}};
    const QString swapped = RecordingAnalysis::replacingSpeakerNames(swap, text);
    check(RecordingAnalysis::replacingSpeakerNames(swap, swapped) == text, "swapping two labels twice gives the text back");
    if (!text.contains(kFirst) && !text.contains(kSecond))
        check(swapped == text, "a text without the labels is left alone");
}

void checkApplying(const QByteArray& bytes)
{
    const QString folder = pm::fuzz::scratchFolder();
    const QString audio = folder + QStringLiteral("/Call.m4a");
    pm::fuzz::writeFile(audio, QByteArray());
    pm::fuzz::writeFile(folder + QStringLiteral("/Call - Short.txt"), bytes);
    pm::fuzz::writeFile(folder + QStringLiteral("/Call - Summary.md"), bytes);
    const RecordingAnalysis::SpeakerNamesApplied applied =
        RecordingAnalysis::applySpeakerNames({{kFirst, QStringLiteral("Ana: López")}, {kSecond, QString()}}, audio);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder reads the bytes only when its result is made into a string.
    const QString decoded = decoder.decode(bytes);
    check(applied.skipped.size() == (decoder.hasError() ? 2 : 0), "exactly the files that aren't UTF-8 are skipped");
    for (const RecordingAnalysis::SkippedFile& skipped : applied.skipped)
        check(pm::fuzz::contents(skipped.path) == bytes, "a skipped file keeps its bytes");
    for (const pm::FileRevision& revision : applied.revisions) {
        check(revision.before != revision.after, "only changed files are written");
        check(QString::fromUtf8(pm::fuzz::contents(revision.url)) == revision.after, "a file holds its revision's text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    checkReplacing(QString::fromUtf8(bytes));
    checkApplying(bytes);
    return 0;
}
