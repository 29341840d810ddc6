// Find and Replace and edited copies on a long call (a 4,000-line transcript, five edited
// copies and three answers): replacing "Ana" by "Anna" across all nine files, from opening the
// texts to the last write, against `sed -i 's/\bAna\b/Anna/g'` over copies of the same files in
// the same run (the target is at most 3 times sed's median); and one choice's recount of the
// edited copy's lines and name (the target is at most 50 ms).

#include "Core/NotificationCenter.h"
#include "Library/RecordingLibrary.h"
#include "MainWindow/EditedCopies/FindReplaceModel.h"
#include "MainWindow/EditedCopies/TranscriptEditModel.h"
#include "Transcription/Transcript.h"

#include "BenchFiles.h"
#include "BenchTiming.h"
#include "QtBenchMain.h"

#include <QFile>
#include <QProcess>
#include <QTimeZone>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kLines = 4000;
constexpr int kSpeakers = 4;
constexpr int kCallSeconds = 2 * 3600;
const QString kBase = QStringLiteral("2025-03-04 10.30 Quarterly review");

// Each run's time is kept, so that medians can be reported.
pm::bench::Runs g_replace;
pm::bench::Runs g_sed;
pm::bench::Runs g_recount;

// The two lists run in step: sedCopies[i] is the copy of the i-th entry of texts in key order.
// restoreTexts relies on that.
struct CallFiles {
    QString folder;
    pm::RecordingLibrary::Item item;
    QMap<QString, QByteArray> texts;   // every text file with its first content
    QStringList sedCopies;             // the same texts for sed, in a folder of their own
};

QString transcriptText()
{
    // The sentences mix real matches with near misses: "Banana" contains "ana" without being the
    // name, and the header has "ana" in an address. Two of the four sentences name Ana, which
    // makes 2,000 spoken matches in each transcript.
    const QStringList sentences{
        QStringLiteral("Ana, could you take us through the numbers of the second quarter?"),
        QStringLiteral("Um, yes, the the costs went up, but Banana Republic paid on time."),
        QStringLiteral("Good. Let's ask Ana to send the plan to everyone by Friday."),
        QStringLiteral("Okay."),
    };
    pm::Transcript transcript;
    transcript.header = {kBase, QStringLiteral("Attendees: Ana <ana@example.org> \u00B7 Ben <ben@example.org>")};
    for (int i = 0; i < kLines; ++i) {
        transcript.segments.append(pm::Transcript::Segment{double(i * kCallSeconds / kLines),
                                                           QStringLiteral("Speaker %1").arg(i % kSpeakers + 1),
                                                           sentences[i % sentences.size()]});
    }
    transcript.footer = pm::Transcript::signature();
    return transcript.render();
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate matters when a longer text, such as one with "Anna" in it, is replaced by the
    // shorter original. A failed write ends the program, since later timings would rest on wrong
    // files.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        std::abort();
}

const CallFiles& files()
{
    // Built once, at the first call. The library item is put together by hand from the paths,
    // while the contents reach the disk only through restoreTexts.
    static const CallFiles made = [] {
        CallFiles call;
        call.folder = pm::bench::folder("edited-copies");
        const QString sedFolder = pm::bench::folder("edited-copies-sed");
        const QString at = call.folder + QLatin1Char('/') + kBase;
        call.item.url = at + QStringLiteral(".m4a");
        call.item.transcriptModified = QDateTime::currentDateTimeUtc();
        const QByteArray transcript = transcriptText().toUtf8();
        call.texts.insert(at + QStringLiteral(".txt"), transcript);
        for (const char* name : {"Short", "Clean", "Ana only", "Without names", "Text only"}) {
            const QString path = at + QStringLiteral(" - ") + QLatin1String(name) + QStringLiteral(".txt");
            // The edited copies all hold the complete transcript, so a replacement has six long
            // texts to go through besides the three short answers.
            call.item.edits.append({QLatin1String(name), path, std::nullopt});
            call.texts.insert(path, transcript);
        }
        for (const char* name : {"Summary", "Actions", "Email"}) {
            const QString path = at + QStringLiteral(" - ") + QLatin1String(name) + QStringLiteral(".md");
            call.item.analyses.append({QLatin1String(name), path, std::nullopt});
            call.texts.insert(path, QByteArray("Ana will send the plan; Banana Republic paid; Ana agrees.\n").repeated(60));
        }
        // Filled only after the last insert, because the map sorts its keys and the copies must
        // follow that order. section with -1 takes the part after the last slash, the plain file
        // name.
        for (auto it = call.texts.cbegin(); it != call.texts.cend(); ++it)
            call.sedCopies.append(sedFolder + QLatin1Char('/') + it.key().section(QLatin1Char('/'), -1));
        return call;
    }();
    return made;
}

void restoreTexts()
{
    qsizetype index = 0;
    for (auto it = files().texts.cbegin(); it != files().texts.cend(); ++it, ++index) {
        put(it.key(), it.value());
        put(files().sedCopies[index], it.value());
    }
}

void replaceAcrossTheFiles(benchmark::State& state)
{
    pm::NotificationCenter center;
    for (auto _ : state) {
        state.PauseTiming();
        // The previous iteration has turned every "Ana" into "Anna", which no longer matches as a
        // whole word. Without fresh files, the later runs would have nothing to replace.
        restoreTexts();
        state.ResumeTiming();
        const double seconds = pm::bench::seconds([&] {
            // The model is made inside the timed part on purpose: opening and reading the texts
            // belongs to the measurement, as it does for sed.
            pm::FindReplaceModel model(files().item, center, [](pm::ActivityEntry::Level, const QString&,
                                                                const std::optional<QString>&) {});
            // sed's pattern is case-sensitive, so the model has to be as well; otherwise "ana" in
            // the address would count as a match on one side only.
            model.setMatchCase(true);
            model.setFind(QStringLiteral("Ana"));
            model.setReplacement(QStringLiteral("Anna"));
            // One transcript, five edited copies and three answers make nine files, and each
            // contains the name, so fewer written files means an incomplete run.
            if (model.replaceAll().size() != files().texts.size())
                state.SkipWithError("not every file was written");
        });
        g_replace.add(seconds);
    }
}

void sedAcrossTheFiles(benchmark::State& state)
{
    // The arguments go to sed without a shell in between, so the only escaping is that of C++: \\b
    // arrives as \b, a word boundary.
    const QStringList arguments = QStringList{QStringLiteral("-i"), QStringLiteral("s/\\bAna\\b/Anna/g")}
                                + files().sedCopies;
    for (auto _ : state) {
        state.PauseTiming();
        restoreTexts();
        state.ResumeTiming();
        const double seconds = pm::bench::seconds([&] {
            // execute waits for sed to end, so the time covers its last write. A sed that can't be
            // started also gives a value other than 0.
            if (QProcess::execute(QStringLiteral("sed"), arguments) != 0)
                state.SkipWithError("sed failed");
        });
        g_sed.add(seconds);
    }
}

void recountOneChoice(benchmark::State& state)
{
    // An earlier benchmark may have left changed texts, or none may have been written yet when
    // this one runs alone.
    restoreTexts();
    pm::NotificationCenter center;
    const QString transcript = files().folder + QLatin1Char('/') + kBase + QStringLiteral(".txt");
    pm::TranscriptEditModel model(transcript, files().item.url, center, QTimeZone::systemTimeZone(),
                                  [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
    // Before any choice is made all 4,000 lines are kept, so another count shows that the
    // transcript wasn't read as intended.
    if (model.keptLines() != kLines)
        state.SkipWithError("the transcript didn't load");
    pm::TranscriptEdit edit = model.edit();
    for (auto _ : state) {
        // Flipping the choice makes each call a real change from the one before. The runs
        // alternate between filler words on and off, so the median covers both directions.
        edit.fillerWords = !edit.fillerWords;
        const double seconds = pm::bench::seconds([&] { model.setEdit(edit); });
        g_recount.add(seconds);
    }
}

} // namespace

// Fixed counts give sed and the model 20 samples each. Real time takes in the sed process and the
// waiting for the disk.
BENCHMARK(sedAcrossTheFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(replaceAcrossTheFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(recountOneChoice)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

int main(int argc, char** argv)
{
    // Made before the timed runs: writing the files is no part of any.
    files();
    pm::bench::runBenchmarks(argc, argv);
    pm::bench::printRatio("replace all / sed -i", g_replace, g_sed, 3);
    // Nothing is printed for the recount when a filter has left that benchmark out, as there is no
    // median without runs.
    if (!g_recount.runs.empty())
        std::printf("one choice's recount: %.1f ms (the target is at most 50 ms)\n", g_recount.median() * 1000);
    return 0;
}
