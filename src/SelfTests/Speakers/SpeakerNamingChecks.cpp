#include "SelfTests/Speakers/SpeakerNamingChecks.h"

#include "Core/NotificationCenter.h"
#include "Foundation/AppError.h"
#include "Foundation/SelfTestLines.h"
#include "Foundation/SelfTestOutput.h"
#include "Foundation/UUIDText.h"
#include "Platform/Files.h"
#include "Platform/Paths.h"
#include "SpeakerNaming/SpeakerNamingModel.h"

#include <QUuid>

namespace pm {

int SpeakerNamingChecks::runSpeakerNamingChecks(const QStringList&)
{
    SpeakerNamingChecks checks;
    return checks.run();
}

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

SpeakerNamingChecks::SpeakerNamingChecks()
    : m_recentNames(RecentSpeakerNames::inMemory())
    , m_folder(Paths::temporaryDirectory() + QStringLiteral("/Parleyminder-speakers-")
               + UUIDText::text(QUuid::createUuid()))
{
}

int SpeakerNamingChecks::run()
{
    SelfTest::print(QStringLiteral("Speaker naming checks, on synthetic files in ") + m_folder
                    + QStringLiteral(" (nothing is played)"));
    // A name of its own, made anew: nothing another run or user placed there is taken for it,
    // so only what this run made is removed.
    bool made = false;
    try {
        Files::makePrivateFolder(m_folder);
        made = true;
        checkDurations();
        checkSampleSelection();
        checkStatsAndText();
        checkNameCleaning();
        checkRenamingRoundTrip();
        checkUndo();
        checkRecentNames();
        checkModel();
    } catch (const std::exception& error) {
        ++m_failed;
        SelfTest::print(QStringLiteral("  FAIL  ") + AppError::description(error));
    }
    if (m_failed == 0) {
        SelfTest::print(QStringLiteral("Speaker naming: all %1 checks passed").arg(m_passed));
    } else {
        SelfTest::print(
            QStringLiteral("Speaker naming: %1 of %2 checks failed").arg(m_failed).arg(m_passed + m_failed));
    }
    if (made)
        Files::removeTree(m_folder);
    return m_failed == 0 ? 0 : 1;
}

void SpeakerNamingChecks::check(bool condition, const QString& sentence, const std::function<QString()>& detail)
{
    ++(condition ? m_passed : m_failed);
    SelfTest::printCheckInParentheses(condition, sentence, detail);
}

SpeakerNamingChecks::Model SpeakerNamingChecks::model(const QString& transcript, const QString& audio) const
{
    Model built{std::make_unique<NotificationCenter>(), nullptr};
    built.model = std::make_unique<SpeakerNamingModel>(transcript, audio, m_recentNames, *built.centre,
                                                       [](ActivityEntry::Level, const QString&,
                                                          const std::optional<QString>&) {});
    return built;
}

QString SpeakerNamingChecks::pathInFolder(const QString& name) const
{
    return m_folder + QLatin1Char('/') + name;
}

} // namespace pm
