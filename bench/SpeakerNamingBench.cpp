// Naming the speakers of a three-hour call (3,600 lines, six speakers, a 16 kHz AAC recording
// made with ffmpeg, two edited copies and three answers): opening the sheet's model, and saving
// four names against `sed -i` with one expression per label over the same six files, in the
// same run; prints the ratio of the two median times at the end.

#include "Core/NotificationCenter.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

#include "BenchFiles.h"
#include "BenchTiming.h"

#include <QCoreApplication>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>

namespace {

// 10,800 seconds over 3,600 lines puts a line every 3 seconds, and 3,600 lines over six speakers
// give each label 600 lines.
constexpr int kLines = 3600;
constexpr int kSpeakers = 6;
constexpr int kCallSeconds = 3 * 3600;
// The transcript, recording, copies and answers all start with this name. The model is handed only
// the first two paths, yet a save has to reach all six texts.
const QString kBase = QStringLiteral("2026-09-26 14.03 Quarterly planning");

pm::bench::Runs g_save;
pm::bench::Runs g_sed;

// The map includes the transcript itself, so its keys are the complete list of files that sed
// edits and restoreTexts() rewrites.
struct CallFiles {
    QString transcript;
    QString audio;
    QMap<QString, QByteArray> texts;  // every text file with its first content
};

// An empty note leaves a two-line header, as in the plain transcript; the edited copies pass one
// and get a third line.
QString transcriptText(const QString& editNote)
{
    const QStringList sentences{
        QStringLiteral("We looked at the budgets for the second quarter and they are far better than expected."),
        QStringLiteral("Right, so hiring can start in June if the numbers hold."),
        QStringLiteral("Können wir das nächste Woche noch einmal besprechen?"),
        QStringLiteral("Okay."),
    };
    pm::Transcript transcript;
    transcript.header = {kBase, QStringLiteral("Attendees: Ann <ann@example.org> \u00B7 Bob <bob@example.org>")};
    if (!editNote.isEmpty())
        transcript.header.append(editNote);
    for (int i = 0; i < kLines; ++i) {
        transcript.segments.append(pm::Transcript::Segment{double(i * kCallSeconds / kLines),
                                                           QStringLiteral("Speaker %1").arg(i % kSpeakers + 1),
                                                           sentences[i % sentences.size()]});
    }
    return transcript.render();
}

const CallFiles& files()
{
    // Built on the first call, which main() makes before any benchmark runs, so encoding the
    // recording is never part of a measured time.
    static const CallFiles made = [] {
        const QString folder = pm::bench::folder("speaker-naming");
        CallFiles call;
        call.audio = folder + QLatin1Char('/') + kBase + QStringLiteral(".m4a");
        // The marker is created only after ffmpeg exits with 0. An encode that was cut short
        // leaves none, and the next run then encodes again, with -y overwriting the partial file.
        const QString done = call.audio + QStringLiteral(".complete");
        if (!QFile::exists(done)) {
            const int status = QProcess::execute(
                QStringLiteral("ffmpeg"),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-nostdin"), QStringLiteral("-y"),
                 QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                 QStringLiteral("sine=f=440:d=%1").arg(kCallSeconds), QStringLiteral("-ar"), QStringLiteral("16000"),
                 QStringLiteral("-c:a"), QStringLiteral("aac"), call.audio});
            if (status != 0)
                std::abort();
            QFile(done).open(QIODevice::WriteOnly);
        }
        call.transcript = folder + QLatin1Char('/') + kBase + QStringLiteral(".txt");
        call.texts.insert(call.transcript, transcriptText({}).toUtf8());
        // The note in the header names two labels as well, so replacements are due there and not
        // just in the lines.
        for (const char* copy : {" - Short.txt", " - Decisions.txt"})
            call.texts.insert(folder + QLatin1Char('/') + kBase + QLatin1String(copy),
                              transcriptText(QStringLiteral("Edited: kept Speaker 1 \u00B7 Speaker 2")).toUtf8());
        // Four labels in each of 40 repeated lines make 160 replacements per answer.
        for (const char* answer : {" - Summary.md", " - Actions.md", " - Email.md"})
            call.texts.insert(folder + QLatin1Char('/') + kBase + QLatin1String(answer),
                              QByteArray("Speaker 1 will send the notes to Speaker 2; Speaker 3 and Speaker 4 agree.\n")
                                  .repeated(40));
        return call;
    }();
    return made;
}

// Writes the first contents back, creating the files if need be. Both sed and a save replace the
// labels, so without this a second iteration would find nothing left to rename.
void restoreTexts()
{
    for (auto it = files().texts.cbegin(); it != files().texts.cend(); ++it) {
        QFile file(it.key());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            std::abort();
    }
}

// The recent names stay in memory and the log function drops its entries. The center is passed by
// reference; both callers declare it before the model, so it outlives it.
std::unique_ptr<pm::SpeakerNamingModel> openModel(pm::NotificationCenter& center)
{
    return std::make_unique<pm::SpeakerNamingModel>(files().transcript, files().audio,
                                                    pm::RecentSpeakerNames::inMemory(), center,
                                                    [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {});
}

void openTheModel(benchmark::State& state)
{
    restoreTexts();
    pm::NotificationCenter center;
    for (auto _ : state) {
        // The model is destroyed at the end of each iteration, so its teardown counts towards the
        // time along with the opening.
        const auto model = openModel(center);
        if (model->speakers().size() != kSpeakers || !model->audioDuration())
            state.SkipWithError("the call didn't load");
    }
}

void saveFourNames(benchmark::State& state)
{
    pm::NotificationCenter center;
    for (auto _ : state) {
        // Restoring, opening and setting the names stay outside the clock; only the save is
        // measured.
        state.PauseTiming();
        restoreTexts();
        const auto model = openModel(center);
        model->setNames({{"Speaker 1", "Ann"}, {"Speaker 2", "Bob"}, {"Speaker 3", "Cleo"}, {"Speaker 4", "Dev"}});
        state.ResumeTiming();
        const double seconds = pm::bench::seconds([&] {
            // Six is the transcript, two copies and three answers. Speakers 5 and 6 keep their
            // labels.
            if (!model->save() || model->revisions().size() != 6)
                state.SkipWithError("the names weren't saved in six files");
        });
        g_save.add(seconds);
    }
}

void sedFourNames(benchmark::State& state)
{
    // The first expression becomes s/\bSpeaker 1\b/Ann/g, where \b keeps a label from matching
    // inside a longer one such as "Speaker 10". QProcess passes the arguments without a shell, so
    // the spaces in labels and paths need no quoting.
    QStringList arguments{QStringLiteral("-i")};
    for (const auto& [label, name] : {std::pair{"Speaker 1", "Ann"}, {"Speaker 2", "Bob"}, {"Speaker 3", "Cleo"},
                                      {"Speaker 4", "Dev"}}) {
        arguments << QStringLiteral("-e") << QStringLiteral("s/\\b%1\\b/%2/g").arg(QLatin1String(label), QLatin1String(name));
    }
    arguments += files().texts.keys();
    for (auto _ : state) {
        state.PauseTiming();
        restoreTexts();
        state.ResumeTiming();
        const double seconds = pm::bench::seconds([&] {
            if (QProcess::execute(QStringLiteral("sed"), arguments) != 0)
                state.SkipWithError("sed failed");
        });
        g_sed.add(seconds);
    }
}

} // namespace

// Real time is needed because sed works in a child process, whose CPU time isn't the benchmark's
// own. Twenty iterations each rest both medians on equally many samples.
BENCHMARK(openTheModel)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sedFourNames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(saveFourNames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    files();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pm::bench::printRatio("save / sed -i", g_save, g_sed, 3);
    return 0;
}
