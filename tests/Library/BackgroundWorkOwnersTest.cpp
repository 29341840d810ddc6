/*
 * Checks that destroying the library, the search or the importer stops its background work and
 * waits for it. Each case builds an owner with one step replaced by a held one and starts the job.
 * The loop waits until the job is inside that step, destroys the owner and expects the step to
 * have ended. It then turns the event loop, so that a late result would have its chance to do
 * harm.
 */
#include "Library/AudioImporter.h"
#include "Library/RecordingLibrarySeams.h"
#include "Library/RecordingSearch.h"

#include "Foundation/AppError.h"
#include "LibraryTestFiles.h"
#include "LiveLibraryFixture.h"
#include "Support/HeldStep.h"

#include <gtest/gtest.h>

namespace pm {
namespace {

using test::HeldStep;
using test::waitUntil;

// Holds the folder, the notification center and the listing outside the library, so they are still
// there after a test has destroyed it.
class BackgroundWorkOwnersTest : public testing::Test {
protected:
    // A live library over a scripted listing of one recording with a transcript.
    std::unique_ptr<RecordingLibrary> library(const std::function<void(RecordingLibrary::Seams&)>& adjust = {})
    {
        const QDateTime date = test::local(2026, 9, 24, 10, 0);
        m_listing->setItems({test::item(m_folder.file(QStringLiteral("2026-09-24 10.00 Weekly.m4a")),
                                        QStringLiteral("Weekly"), date, date)});
        // The seams are scripted first and then adjusted, so a case replaces just the step it
        // wants to hold and the others keep working. This must happen before the library is built
        // from them.
        RecordingLibrary::Seams seams = test::scriptedSeams(m_listing, m_center);
        if (adjust)
            adjust(seams);
        return std::make_unique<RecordingLibrary>(m_folder.path(), 0.05, seams);
    }

    test::LibraryFolder m_folder;
    NotificationCenter m_center;
    std::shared_ptr<test::ScriptedListing> m_listing = std::make_shared<test::ScriptedListing>();
};

// Each owner is destroyed while one of its background jobs is held mid-step: the job has
// been stopped and has ended by the time the owner is gone, and nothing it gives back lands.
TEST_F(BackgroundWorkOwnersTest, EveryBackgroundJobIsJoinedWhenItsOwnerGoesAway)
{
    using Start = std::function<std::unique_ptr<QObject>(const std::shared_ptr<HeldStep>& step)>;
    // The search works on a library it does not own. This one stands outside the cases so that it
    // outlives the search, and it is refreshed first so that there is a recording to look through.
    const std::unique_ptr<RecordingLibrary> searched = library();
    ASSERT_TRUE(test::refreshAndWait(*searched));
    // The name appears in the failure messages, since all jobs go through the same loop. Starting
    // returns the owner as a QObject, which is enough to destroy it.
    const struct {
        const char* job;
        Start start;
    } cases[] = {
        {"the library's listing",
         [&](const std::shared_ptr<HeldStep>& step) {
             // The step is captured as a shared pointer by value, so it stays valid for the job
             // whatever happens to the owner.
             auto made = library([step](RecordingLibrary::Seams& seams) {
                 seams.list = [step](const QString&) {
                     step->hold();
                     return RecordingLibrary::Listing{};
                 };
             });
             made->refresh();
             return made;
         }},
        {"the library's durations",
         [&](const std::shared_ptr<HeldStep>& step) {
             auto made = library([step](RecordingLibrary::Seams& seams) {
                 // Here the listing runs as scripted. The job is held later, when the length of
                 // the one listed recording is read.
                 seams.readDuration = [step](const QString&) {
                     step->hold();
                     return std::optional<double>(60);
                 };
             });
             made->refresh();
             return made;
         }},
        {"the library's tagging",
         [&](const std::shared_ptr<HeldStep>& step) {
             // The request names the listed recording, so there is exactly one file to tag.
             const RecordingLinks::Tagging request{m_folder.file(QStringLiteral("2026-09-24 10.00 Weekly.m4a")),
                                                   QStringLiteral("2026-09-24 10.00 Weekly"),
                                                   RecordingIdentity::Role::recording(), std::nullopt, true};
             auto made = library([step, request](RecordingLibrary::Seams& seams) {
                 // Relinking reports no moves and adopting hands out the request, which leads the
                 // library on to writing tags. Writing them does nothing here, and the job is held
                 // at the attribute.
                 seams.relink = [](const QString&, RecordingLinks::Reads&) { return QList<RecordingFiles::Move>(); };
                 seams.adopt = [request](const QList<RecordingLibrary::Item>&, const RecordingLinks::Reads&) {
                     return RecordingLinks::Adoption{{}, {request}};
                 };
                 seams.writeTags = [](const RecordingIdentity&, const QString&, const QString&) {};
                 seams.setAttribute = [step](const QString&, const QString&, const QByteArray&) {
                     step->hold();
                     return 0;
                 };
             });
             // Linking is switched on before the refresh so that this refresh already takes the
             // linking steps.
             made->setLinksRecordings(true);
             made->refresh();
             return made;
         }},
        {"the search",
         [&](const std::shared_ptr<HeldStep>& step) {
             auto made = std::make_unique<RecordingSearch>(
                 *searched,
                 [step](const QString&) {
                     // Held while reading a transcript. The text would match the search, so a
                     // result that landed after all would be a real hit and not an empty one.
                     step->hold();
                     return std::optional<QString>(QStringLiteral("everyone"));
                 },
                 1);
             made->setText(QStringLiteral("everyone"));
             return made;
         }},
        {"the importer",
         [&](const std::shared_ptr<HeldStep>& step) {
             auto made = std::make_unique<AudioImporter>(
                 [this] { return m_folder.path(); },
                 [step](const QString&, const QString&, const AudioImport::Progress& progress) -> QString {
                     // Progress is reported before the hold, so there is already a change on its
                     // way to the main thread when the importer is destroyed.
                     progress(0.5);
                     // A hold that returns false becomes a cancellation, which the importer must
                     // not report. Both handlers therefore fail the test when called.
                     if (!step->hold())
                         throw CancellationError();
                     return QStringLiteral("imported.m4a");
                 },
                 AudioImporter::Outcomes{
                     [](const QString&, const QString&, bool) { ADD_FAILURE() << "imported"; },
                     [](const QString&, const AppError&) { ADD_FAILURE() << "failed"; }});
             made->importFiles({m_folder.file(QStringLiteral("call.wav"))});
             return made;
         }},
    };
    for (const auto& c : cases) {
        // A new step for each case, so an earlier job cannot make this one look started or ended.
        const auto step = std::make_shared<HeldStep>();
        std::unique_ptr<QObject> owner = c.start(step);
        // Destroying the owner before the job has reached its step would prove nothing about
        // stopping it.
        ASSERT_TRUE(waitUntil([&] { return step->started(); })) << c.job;
        owner.reset();
        // Checked before the step is let go, so it can only have ended because its owner stopped
        // it.
        EXPECT_TRUE(step->ended()) << c.job << " still runs after its owner went away";
        // Whatever was on its way to the main thread finds nothing to land on.
        step->letGo();
        test::turnEventLoop(20);
    }
}

} // namespace
} // namespace pm
