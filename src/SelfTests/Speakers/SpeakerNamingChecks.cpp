/*
 * Runs the speaker-naming sections one after another inside a temporary folder and sums them up in
 * one result. Each section is a short-lived object copied from this suite, so its checks count in
 * the same run and its files land in the same folder. Sections that need the sheet build it
 * through model(), which supplies the shared recent names and a notification centre.
 */
#include "SelfTests/Speakers/SpeakerNamingChecks.h"

#include "Core/NotificationCenter.h"
#include "SelfTests/Frame/SelfTestOutput.h"
#include "SelfTests/Speakers/SpeakerNamingDurationsChecks.h"
#include "SelfTests/Speakers/SpeakerNamingModelChecks.h"
#include "SelfTests/Speakers/SpeakerNamingNamesChecks.h"
#include "SelfTests/Speakers/SpeakerNamingRecentNamesChecks.h"
#include "SelfTests/Speakers/SpeakerNamingRenamingChecks.h"
#include "SelfTests/Speakers/SpeakerNamingSamplesChecks.h"
#include "SelfTests/Speakers/SpeakerNamingStatsChecks.h"
#include "SelfTests/Speakers/SpeakerNamingUndoChecks.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

namespace pm {

int SpeakerNamingChecks::runSpeakerNamingChecks(const QStringList&)
{
    SpeakerNamingChecks checks;
    return checks.run();
}

// The header states each sentence's length, so a changed sentence needs its number there changed
// too.
const QStringList& SpeakerNamingChecks::sentences()
{
    static const QStringList sentences{
        QStringLiteral("Hello everyone, thanks for joining. Today we'll go through the budget and the hiring plan."),
        QStringLiteral("Hi! Before we start, let me share my screen so that everyone can see the numbers."),
        QStringLiteral("Great, so the first point is the marketing budget, which went up by ten percent this year."),
        QStringLiteral("Can you go back to the previous slide? I'd like to look at the second column again."),
        QStringLiteral("Sure, here it is. As you can see, the numbers for the second quarter are much better."),
    };
    return sentences;
}

// The recent names are kept in memory, so the names these checks save don't join the user's own.
SpeakerNamingChecks::SpeakerNamingChecks()
    : SelfTest::Checks(SelfTest::SuiteRun(SelfTest::SuiteRun::DetailForm::inParentheses))
    , m_recentNames(RecentSpeakerNames::inMemory())
    , m_root(QStringLiteral("speakers"))
{
}

int SpeakerNamingChecks::run()
{
    SelfTest::print(QStringLiteral("Speaker naming checks, on synthetic files in ") + m_root.path()
                    + QStringLiteral(" (nothing is played)"));
    // An error that stops the sections is the line of its own description.
    suiteRun().guarded({}, [this] {
        // Inside guarded(), so that a section's error leaves runWithin first and is then recorded.
        // The sections after the one that threw are skipped.
        m_root.runWithin([this] {
            // Those that write files throw the first failing write's error.
            SpeakerNamingDurationsChecks(*this).checkDurations();
            SpeakerNamingSamplesChecks(*this).checkSampleSelection();
            SpeakerNamingStatsChecks(*this).checkStatsAndText();
            SpeakerNamingNamesChecks(*this).checkNameCleaning();
            SpeakerNamingRenamingChecks(*this).checkRenamingRoundTrip();
            SpeakerNamingUndoChecks(*this).checkUndo();
            SpeakerNamingRecentNamesChecks(*this).checkRecentNames();
            SpeakerNamingModelChecks(*this).checkModel();
        });
    });
    // Outside guarded(), so the summary is printed and the result returned even when a section
    // threw.
    return suiteRun().finish({QStringLiteral("Speaker naming: all {passed} checks passed"),
                         QStringLiteral("Speaker naming: {failed} of {total} checks failed")});
}


SpeakerNamingChecks::Model SpeakerNamingChecks::model(const QString& transcript, const QString& audio) const
{
    // The centre comes first because the model is built on a reference to it. Returning the struct
    // moves only the pointers, so that reference stays good. As the centre is declared before the
    // model, it is destroyed after it.
    Model built{std::make_unique<NotificationCenter>(), nullptr};
    built.model = std::make_unique<SpeakerNamingModel>(transcript, audio, m_recentNames, *built.centre,
                                                       [](ActivityEntry::Level, const QString&,
                                                          const std::optional<QString>&) {});
    return built;
}

QString SpeakerNamingChecks::pathInFolder(const QString& name) const
{
    return m_root.pathTo(name);
}

} // namespace pm
