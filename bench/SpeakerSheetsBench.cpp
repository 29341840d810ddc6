// The Name Speakers and Make an Edited Copy sheets, offscreen, opened on a transcript of 100,000
// speakers (one line each). For each sheet: the time from opening until its first rows show
// (target ≤ 300 ms), the longest single turn of the event loop from opening through the first
// rows, a scroll to the middle of the list, a name typed there (or a speaker's lines dropped) and
// Cancel (target ≤ 50 ms), and the growth of resident memory. A second set presses Cancel while
// the transcript is still being read, or just after the first rows while the other speakers are
// still being worked out, or just after a change in the middle of the list (Make an Edited Copy
// then counts the copy's lines again), and reports the time until the sheet is gone (target ≤
// 100 ms, an error beyond). A third saves a name in the middle of a copy of the transcript, every
// speaker's name, and an edited copy with a speaker's lines dropped: the time until the sheet
// hands back what it saved and the longest turn meanwhile, with when it ended (target ≤ 50 ms).
// Run with QT_QPA_PLATFORM=offscreen; the transcript is written once into the temporary folder.

#include "BenchFiles.h"
#include "Core/NotificationCenter.h"
#include "EventLoopTurns.h"
#include "MainWindow/EditedCopies/TranscriptEditSheet.h"
#include "MainWindow/EditedCopies/TranscriptEditSpeakerRow.h"
#include "QtBenchMain.h"
#include "ResidentMemory.h"
#include "SpeakerNaming/SpeakerNamingRow.h"
#include "SpeakerNaming/SpeakerNamingView.h"
#include "Transcription/Transcript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

namespace {

const qsizetype kSpeakers = pm::bench::scale() * 100'000;

enum Sheet { naming, editedCopy };
// When Cancel is pressed: while the transcript is read, while the speakers after the first
// rows are worked out, or just after a change in the middle of the list (for Make an Edited
// Copy, while the copy's lines are counted again).
enum Moment { reading, workingOut, changing };
// The longest Cancel may take to close a sheet.
constexpr qint64 kCancelPatienceMs = 100;

// The transcript and its (empty) recording in the kept folder; the transcript's path.
QString keptTranscript()
{
    const QString base = pm::bench::folder("SpeakerSheets") + QStringLiteral("/2026-03-04 12.00 Speakers");
    if (!QFile::exists(base + QStringLiteral(".complete"))) {
        pm::Transcript text;
        text.header = {QStringLiteral("Hostile meeting")};
        for (int speaker = 0; speaker < kSpeakers; ++speaker)
            text.segments.append(pm::Transcript::Segment{double(speaker), QStringLiteral("Speaker %1").arg(speaker + 1),
                                                         QStringLiteral("Hello from here.")});
        QFile transcript(base + QStringLiteral(".txt"));
        transcript.open(QIODevice::WriteOnly);
        transcript.write(text.render().toUtf8());
        QFile(base + QStringLiteral(".m4a")).open(QIODevice::WriteOnly);
        QFile(base + QStringLiteral(".complete")).open(QIODevice::WriteOnly);
    }
    return base + QStringLiteral(".txt");
}

QString audioOf(const QString& transcript)
{
    return transcript.chopped(4) + QStringLiteral(".m4a");
}

pm::ActivityLogFunction silentLog()
{
    return [](pm::ActivityEntry::Level, const QString&, const std::optional<QString>&) {};
}

// The row of the speaker at the index among a sheet's rows, once the sheet has made it.
template <typename Rows>
auto shownRow(const Rows& rows, qsizetype index)
{
    const QString label = QStringLiteral("Speaker %1").arg(index + 1);
    decltype(rows().value(0)) found = nullptr;
    pm::bench::turnUntil([&] {
        for (auto* row : rows())
            found = row->speaker().label == label ? row : found;
        return found != nullptr;
    });
    return found;
}

// One sheet of either kind, with what the measurements need of it.
class OpenSheet {
public:
    OpenSheet(Sheet kind, pm::NotificationCenter& center, bool& finished, const QString& transcript = keptTranscript())
    {
        if (kind == naming) {
            m_naming = new pm::SpeakerNamingView(
                transcript, audioOf(transcript), [&finished](const auto&) { finished = true; },
                {pm::RecentSpeakerNames::inMemory(), &center, silentLog(), {}});
            m_sheet.reset(m_naming);
        } else {
            m_edit = new pm::TranscriptEditSheet(transcript, audioOf(transcript),
                                                 [&finished](const auto&) { finished = true; },
                                                 {&center, silentLog(), QTimeZone::utc(), {}});
            m_sheet.reset(m_edit);
        }
        m_sheet->show();
    }

    bool hasRows() const { return m_naming ? !m_naming->rows().isEmpty() : !m_edit->speakerRows().isEmpty(); }
    bool isWorkedOut() const { return m_naming ? m_naming->model().isWorkedOut() : m_edit->model().isWorkedOut(); }
    pm::SpeakerNamingView& namingSheet() const { return *m_naming; }
    QPushButton* saveButton() const { return m_naming ? m_naming->saveButton() : m_edit->saveButton(); }
    QPushButton* cancelButton() const { return m_naming ? m_naming->cancelButton() : m_edit->cancelButton(); }
    void close() { m_sheet.reset(); }

    // Gives every speaker a new name, until the sheet can save them.
    void renameEverySpeaker()
    {
        QMap<QString, QString> names;
        for (const pm::SpeakerNamingModel::Speaker& speaker : m_naming->model().speakers())
            names.insert(speaker.label, QStringLiteral("Person ") + speaker.label.mid(8));
        m_naming->model().setNames(std::move(names));
        pm::bench::turnUntil([&] { return m_naming->saveButton()->isEnabled(); });
    }

    // Scrolls to the middle of the list and names that speaker like the first one (or drops its
    // lines from the copy), until the sheet shows the result.
    void changeTheMiddleSpeaker()
    {
        const qsizetype middle = kSpeakers / 2;
        if (m_naming) {
            m_naming->scrollToSpeaker(middle);
            const auto rows = [this] { return m_naming->rows(); };
            m_naming->model().setName(shownRow(rows, middle)->speaker().label, QStringLiteral("Speaker 1"));
            pm::bench::turnUntil([&] { return shownRow(rows, middle)->sameName()->isVisibleTo(m_naming); });
            return;
        }
        m_edit->scrollToSpeaker(middle);
        shownRow([this] { return m_edit->speakerRows(); }, middle)->keepBox()->click();
        pm::bench::turnUntil([&] { return m_edit->keptCount()->text().contains(QString::number(kSpeakers - 1)); });
    }

private:
    std::unique_ptr<QDialog> m_sheet;
    pm::SpeakerNamingView* m_naming = nullptr;
    pm::TranscriptEditSheet* m_edit = nullptr;
};

void opening(benchmark::State& state, Sheet kind)
{
    keptTranscript();
    for (auto _ : state) {
        pm::NotificationCenter center;
        bool finished = false;
        const qint64 before = pm::bench::statusKB("VmRSS");
        pm::bench::resetPeak();
        QElapsedTimer clock;
        clock.start();
        pm::bench::TurnProbe probe;
        OpenSheet sheet(kind, center, finished);
        pm::bench::turnUntil([&] { return sheet.hasRows(); });
        state.counters["first_rows_ms"] = double(clock.elapsed());
        const qint64 opening = probe.takeLongestMs();
        sheet.changeTheMiddleSpeaker();
        const qint64 change = probe.takeLongestMs();
        const qint64 peak = pm::bench::statusKB("VmHWM");
        sheet.cancelButton()->click();
        pm::bench::turnUntil([&] { return finished; });
        sheet.close();
        const qint64 closing = probe.takeLongestMs();
        state.counters["longest_turn_ms"] = double(std::max({opening, change, closing}));
        state.counters["longest_turn_opening_ms"] = double(opening);
        state.counters["longest_turn_change_ms"] = double(change);
        state.counters["longest_turn_closing_ms"] = double(closing);
        state.counters["memory_growth_MB"] = double(peak - before) / 1e3;
    }
}

void cancellingWhileLoading(benchmark::State& state, Sheet kind, Moment moment)
{
    keptTranscript();
    for (auto _ : state) {
        pm::NotificationCenter center;
        bool finished = false;
        OpenSheet sheet(kind, center, finished);
        if (moment != reading)
            pm::bench::turnUntil([&] { return sheet.hasRows(); });
        if (moment == changing)
            sheet.changeTheMiddleSpeaker();
        state.counters["worked_out_before_cancel"] = sheet.isWorkedOut();
        QElapsedTimer clock;
        clock.start();
        sheet.cancelButton()->click();
        sheet.close();
        const qint64 elapsed = clock.elapsed();
        state.counters["cancel_and_close_ms"] = double(elapsed);
        state.counters["finished"] = finished;
        if (elapsed > kCancelPatienceMs) {
            state.SkipWithError("Cancel took longer than 100 ms to close the sheet");
            break;
        }
    }
}

BENCHMARK_CAPTURE(opening, name_speakers_100000, naming)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(opening, edited_copy_100000, editedCopy)->Unit(benchmark::kMillisecond)->Iterations(1);
// What a save changes: the middle speaker's name (or, in an edited copy, whether its lines are
// kept), or every speaker's name.
enum Change { middleSpeaker, everySpeaker };

void saving(benchmark::State& state, Sheet kind, Change change)
{
    const QString kept = keptTranscript();
    const QString copy = kept.chopped(4) + QStringLiteral(" Saved.txt");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(kept, copy);
        pm::NotificationCenter center;
        bool finished = false;
        OpenSheet sheet(kind, center, finished, copy);
        pm::bench::turnUntil([&] { return sheet.hasRows() && sheet.isWorkedOut(); });
        if (change == everySpeaker)
            sheet.renameEverySpeaker();
        else
            sheet.changeTheMiddleSpeaker();
        pm::bench::turnUntil([&] { return sheet.saveButton()->isEnabled(); });
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        pm::bench::TurnProbe probe;
        sheet.saveButton()->click();
        pm::bench::turnUntil([&] { return finished; });
        state.counters["saved_ms"] = double(clock.elapsed());
        state.counters["longest_turn_ms"] = double(probe.longestMs());
        state.counters["longest_turn_ended_at_ms"] = double(probe.longestEndedMs());
        sheet.close();
        // The sheet going lets go of what it held: its turn counts too.
        state.counters["longest_turn_closing_ms"] = double(probe.takeLongestMs());
    }
    // The copy and what the edited copy's save made beside it.
    const QFileInfo saved(copy);
    for (const QString& name : QDir(saved.path()).entryList({saved.completeBaseName() + QLatin1Char('*')}, QDir::Files))
        QFile::remove(saved.path() + QLatin1Char('/') + name);
}

BENCHMARK_CAPTURE(cancellingWhileLoading, name_speakers_100000_reading, naming, reading)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(cancellingWhileLoading, edited_copy_100000_reading, editedCopy, reading)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(cancellingWhileLoading, name_speakers_100000_working_out, naming, workingOut)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(cancellingWhileLoading, edited_copy_100000_working_out, editedCopy, workingOut)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(cancellingWhileLoading, name_speakers_100000_changing, naming, changing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(cancellingWhileLoading, edited_copy_100000_counting, editedCopy, changing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(saving, name_speakers_100000_one_name, naming, middleSpeaker)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(saving, name_speakers_100000_every_name, naming, everySpeaker)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(saving, edited_copy_100000_save_copy, editedCopy, middleSpeaker)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    pm::bench::runBenchmarks<QApplication>(argc, argv);
}
