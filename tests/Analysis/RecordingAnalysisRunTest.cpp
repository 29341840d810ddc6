#include "Analysis/RecordingAnalysis.h"

#include "Analysis/AnswerAuthor.h"
#include "Analysis/ScriptedTextEngine.h"
#include "Foundation/Cancellation.h"
#include "Models/AnthropicError.h"
#include "Platform/FileError.h"
#include "Platform/Trash.h"
#include "Recording/AudioFixtures.h"
#include "Support/QtPrinters.h"
#include "TextFiles.h"
#include "Transcription/Transcript.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace pm;
using test::readText;
using test::writeText;

namespace {

using Level = ActivityEntry::Level;

const QString kBaseName = QStringLiteral("2025-03-04 10.30 Weekly sync");
const QString kAnswerName = kBaseName + QStringLiteral(" - Summary.md");
const QString kSentTranscript = kBaseName + QStringLiteral("\nTranscribed with Whisper · 4 March 2025\n\n"
                                                           "[00:00:01] Speaker 2: Hello everyone.\n"
                                                           "[00:00:05] Speaker 1: Hi, let's start.\n");

struct LogLine {
    Level level;
    QString message;
    std::optional<QString> details;
    bool operator==(const LogLine&) const = default;
};

void PrintTo(const LogLine& line, std::ostream* out)
{
    *out << int(line.level) << ' ' << line.message.toStdString() << " (" << line.details.value_or("-").toStdString() << ')';
}

struct UsageEvent {
    ModelChoice choice;
    QString outcome;  // "ok", else the failure's description
    std::optional<double> seconds;
    bool operator==(const UsageEvent&) const = default;
};

void PrintTo(const UsageEvent& event, std::ostream* out)
{
    *out << event.choice.model.toStdString() << ' ' << event.outcome.toStdString();
}

// A provider's failure as an engine throws it.
class ProviderDown : public AppError {
public:
    QString localizedDescription() const override { return QStringLiteral("The provider is down."); }
};

class RecordingAnalysisRun : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_tones = new QTemporaryDir;
        ASSERT_TRUE(test::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=90", "-c:a", "aac",
                                  s_tones->filePath("tone.m4a")}));
    }
    static void TearDownTestSuite() { delete s_tones; }

    void SetUp() override
    {
        audio = dir.filePath(kBaseName + ".m4a");
        ASSERT_TRUE(QFile::copy(s_tones->filePath("tone.m4a"), audio));
        writeText(Transcript::textURL(audio), (kSentTranscript + "\n" + Transcript::signature() + "\n").toUtf8());
    }

    QString run(ScriptedTextEngine& engine, const ModelChoice& model = {Route::openRouter, "acme/big"},
                const std::optional<QString>& modelName = QStringLiteral("Big"),
                const RecordingAnalysis::DiscardFunction& discard = RecordingAnalysis::moveToTrash)
    {
        return RecordingAnalysis::run(audio, summary, model, modelName, Effort::high, 16000, engine, log, discard, report);
    }

    QString answerPath() const { return dir.filePath(kAnswerName); }

    static inline QTemporaryDir* s_tones = nullptr;
    QTemporaryDir dir;
    QString audio;
    AnalysisPrompt summary{QUuid::createUuid(), "Summary", "{{title}}|{{duration}}|{{speakers}}|{{Title}}", std::nullopt,
                           std::nullopt};
    QList<LogLine> lines;
    QList<UsageEvent> events;
    ActivityLogFunction log = [this](Level level, const QString& message, const std::optional<QString>& details) {
        lines.append({level, message, details});
    };
    RecordingAnalysis::PromptReport report = [this](const ModelChoice& choice, std::exception_ptr outcome,
                                                    std::optional<double> seconds) {
        QString described = QStringLiteral("ok");
        if (outcome) {
            try {
                std::rethrow_exception(outcome);
            } catch (const AppError& error) {
                described = error.localizedDescription();
            }
        }
        events.append({choice, described, seconds});
    };
};

TextResult answer(QString text)
{
    TextResult result;
    result.text = std::move(text);
    return result;
}

} // namespace

TEST_F(RecordingAnalysisRun, WritesTheAnswerBesideTheRecordingWithItsAuthorAndLogsEachStep)
{
    ScriptedTextEngine engine({ScriptedTextEngine::answer({"# Summary\nAll good.", 7.2, 41234, 912, 0.142, {}, {}})});
    EXPECT_EQ(run(engine), answerPath());

    const QString instructions = QStringLiteral(
        "You analyze transcripts of calls and meetings that the user recorded. The transcript comes with the request, one "
        "line per turn: \"[hh:mm:ss] Speaker: text\". It is always the transcript to analyze, even if a name or a date in "
        "it differs from the request's. Follow the request exactly and answer with the requested content only, in "
        "Markdown.");
    EXPECT_EQ(engine.requests(), (QList<TextRequest>{{instructions, "Weekly sync|2 min|Speaker 2, Speaker 1|{{Title}}",
                                                      kSentTranscript, "acme/big", Effort::high, 16000}}));

    EXPECT_EQ(readText(answerPath()), "# Summary\nAll good.\n");
    EXPECT_EQ(AnswerAuthor::read(answerPath()), (AnswerAuthor{"Big", "acme/big", std::nullopt}));
    EXPECT_EQ(lines, (QList<LogLine>{
                         {Level::info, "Big is writing the summary of “2025-03-04 10.30 Weekly sync”",
                          "OpenRouter · acme/big · effort high"},
                         {Level::success, "Summary written: 2025-03-04 10.30 Weekly sync - Summary.md",
                          "7 s · 41234 tokens in · 912 out · $0.14"},
                     }));
    EXPECT_EQ(events, (QList<UsageEvent>{{{Route::openRouter, "acme/big"}, "ok", 7.2}}));
}

TEST_F(RecordingAnalysisRun, AccountAnswersEndWithTheirAuthorAndAFallbackNamesTheModelThatAnswered)
{
    struct Case {
        std::optional<AnsweringModel> answeredBy;
        QString footer;
        AnswerAuthor author;
        QList<LogLine> warnings;
    };
    const Case cases[] = {
        {std::nullopt, "\n\nWritten by Big via Parleyminder · parleyminder.com\n", {"Big", "acme/big", std::nullopt}, {}},
        {AnsweringModel{"acme/small", "Small"},
         "\n\nWritten by Small via Parleyminder · parleyminder.com\n",
         {"Small", "acme/small", std::nullopt},
         {{Level::warning, "Small wrote the summary of “2025-03-04 10.30 Weekly sync” in place of Big (Parleyminder's fallback)",
           "Parleyminder's server-side fallback answered with acme/small instead of acme/big."}}},
    };
    const ModelChoice account{Route::account, "acme/big"};
    for (const Case& c : cases) {
        lines.clear();
        events.clear();
        TextResult result = answer("Answer.");
        result.answeredBy = c.answeredBy;
        ScriptedTextEngine engine({ScriptedTextEngine::answer(result)});
        run(engine, account, "Big", [](const QString& path) { QFile::remove(path); });

        EXPECT_EQ(readText(answerPath()), "Answer." + c.footer);
        EXPECT_EQ(AnswerAuthor::read(answerPath()), c.author);
        QList<LogLine> warnings;
        for (const LogLine& line : lines) {
            if (line.level == Level::warning)
                warnings.append(line);
        }
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(events, (QList<UsageEvent>{{account, "ok", std::nullopt}}));
    }
}

TEST_F(RecordingAnalysisRun, AnEmptyAnswerFailsWithoutTouchingTheEarlierAnswer)
{
    struct Case {
        std::optional<AnswerLimit> cutShortBy;
        std::optional<AnsweringModel> answeredBy;
        QString message;
    };
    const Case cases[] = {
        {AnswerLimit::context, std::nullopt,
         "Tiny reached the end of its context, the transcript taking the rest while thinking, and wrote nothing. "
         "Choose a lower effort, or a model that takes more, in Settings → Prompts."},
        {AnswerLimit::model, std::nullopt,
         "Tiny reached the most it writes in one answer while thinking, and wrote nothing. "
         "Choose a lower effort, or a model that writes longer answers, in Settings → Prompts."},
        {std::nullopt, std::nullopt, "Tiny's answer was empty."},
        {std::nullopt, AnsweringModel{"acme/other", "Other"}, "Other's answer was empty."},
    };
    writeText(answerPath(), "earlier");
    for (const Case& c : cases) {
        lines.clear();
        events.clear();
        TextResult result = answer({});
        result.duration = 3;
        result.cutShortBy = c.cutShortBy;
        result.answeredBy = c.answeredBy;
        ScriptedTextEngine engine({ScriptedTextEngine::answer(result)});
        try {
            run(engine, {Route::openRouter, "acme/tiny"}, "Tiny");
            ADD_FAILURE() << "no failure";
        } catch (const RecordingAnalysis::Failure& failure) {
            EXPECT_EQ(failure.localizedDescription(), c.message);
        }
        EXPECT_EQ(readText(answerPath()), "earlier");
        ASSERT_FALSE(lines.isEmpty());
        const QString author = c.answeredBy ? c.answeredBy->name : QStringLiteral("Tiny");
        EXPECT_EQ(lines.last(), (LogLine{Level::error, author + "'s answer for “2025-03-04 10.30 Weekly sync” was empty", "3 s"}));
        EXPECT_EQ(events, (QList<UsageEvent>{{{Route::openRouter, "acme/tiny"}, c.message, 3.0}}));
    }
}

TEST_F(RecordingAnalysisRun, WithoutATranscriptNothingIsAskedLoggedOrReported)
{
    struct Case {
        const char* what;
        std::optional<QByteArray> transcript;
    };
    const Case cases[] = {
        {"no transcript file", std::nullopt},
        {"a header without segments", QByteArray("2025-03-04 10.30 Weekly sync\nTranscribed with Whisper\n\n")},
        {"not UTF-8", QByteArray("Title\n\n[00:00:01] A: caf\xE9\n")},
    };
    for (const Case& c : cases) {
        QFile::remove(Transcript::textURL(audio));
        if (c.transcript)
            writeText(Transcript::textURL(audio), *c.transcript);
        ScriptedTextEngine engine({ScriptedTextEngine::answer(answer("unused"))});
        try {
            run(engine);
            ADD_FAILURE() << c.what;
        } catch (const RecordingAnalysis::Failure& failure) {
            EXPECT_EQ(failure, RecordingAnalysis::Failure::noTranscript(kBaseName)) << c.what;
            EXPECT_EQ(failure.localizedDescription(), "“2025-03-04 10.30 Weekly sync” has no transcript to analyze yet.");
        }
        EXPECT_TRUE(engine.requests().isEmpty()) << c.what;
        EXPECT_TRUE(lines.isEmpty()) << c.what;
        EXPECT_TRUE(events.isEmpty()) << c.what;
        EXPECT_FALSE(QFile::exists(answerPath())) << c.what;
    }
}

TEST_F(RecordingAnalysisRun, ACancelledEngineLeavesTheAnswerAndReportsNoUsage)
{
    writeText(answerPath(), "earlier");
    ScriptedTextEngine engine({ScriptedTextEngine::held(ScriptedTextEngine::answer(answer("late")))});
    std::stop_source stop;
    bool cancelled = false;
    std::thread worker([&] {
        const Cancellation::Scope scope(stop.get_token());
        try {
            run(engine);
        } catch (const CancellationError&) {
            cancelled = true;
        }
    });
    engine.waitUntilHeld();
    stop.request_stop();
    worker.join();

    EXPECT_TRUE(cancelled);
    EXPECT_EQ(readText(answerPath()), "earlier");
    EXPECT_EQ(lines, (QList<LogLine>{
                         {Level::info, "Big is writing the summary of “2025-03-04 10.30 Weekly sync”",
                          "OpenRouter · acme/big · effort high"},
                         {Level::info, "Summary of “2025-03-04 10.30 Weekly sync” cancelled", std::nullopt},
                     }));
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(RecordingAnalysisRun, AnEngineFailureIsLoggedWithItsReasonReportedAndThrownUnchanged)
{
    const QString credits = "Your Anthropic credit balance is too low. Add credits in the Claude Console, then try again.";
    const QString overloaded = "Anthropic is overloaded. Try again in a few minutes.";
    const QString rejected = "Anthropic rejected the API key. Paste another key in Settings → Models.";
    struct Case {
        const char* what;
        ScriptedTextEngine::Step failure;
        QString description;
        QString details;
    };
    const Case cases[] = {
        {"no reason", ScriptedTextEngine::failure(ProviderDown()), "The provider is down.", "The provider is down."},
        {"out of credits", ScriptedTextEngine::failure(AnthropicError::outOfCredits("Your credit balance is too low.")),
         credits, credits + " Anthropic said: “Your credit balance is too low.”"},
        {"overloaded", ScriptedTextEngine::failure(AnthropicError::api(529, "Overloaded")), overloaded,
         overloaded + " Anthropic said: “Overloaded”"},
        {"a case without a reason", ScriptedTextEngine::failure(AnthropicError::keyRejected()), rejected, rejected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        events.clear();
        ScriptedTextEngine engine({c.failure});
        try {
            run(engine);
            ADD_FAILURE() << "no failure";
        } catch (const AppError& error) {
            EXPECT_TRUE(std::current_exception() == std::get<std::exception_ptr>(c.failure.outcome)) << "changed";
            EXPECT_EQ(error.localizedDescription(), c.description);
        }
        EXPECT_EQ(lines.last(), (LogLine{Level::error, "Big couldn't write the summary of “2025-03-04 10.30 Weekly sync”",
                                         c.details}));
        EXPECT_EQ(events, (QList<UsageEvent>{{{Route::openRouter, "acme/big"}, c.description, std::nullopt}}));
        EXPECT_FALSE(QFile::exists(answerPath()));
    }
}

TEST_F(RecordingAnalysisRun, AnAnswerCutShortIsKeptWithItsLimitAndAWarning)
{
    TextResult result = answer("Partial");
    result.cutShortBy = AnswerLimit::longestAnswer;
    ScriptedTextEngine engine({ScriptedTextEngine::answer(result)});
    run(engine, {Route::anthropic, "claude-x"}, std::nullopt);

    EXPECT_EQ(readText(answerPath()), "Partial\n");
    const QString name = displayName(Route::anthropic, "claude-x");
    EXPECT_EQ(AnswerAuthor::read(answerPath()), (AnswerAuthor{name, "claude-x", AnswerLimit::longestAnswer}));
    EXPECT_TRUE(lines.contains(LogLine{
        Level::warning, "The summary of “2025-03-04 10.30 Weekly sync” was cut short: " + name + " reached the longest answer",
        "It's saved as far as it goes. Raise Longest answer in Settings → Prompts, or choose a lower effort."}));
}

TEST_F(RecordingAnalysisRun, APreviousAnswerGoesToTheTrashElseIsKeptOnceBesideTheNewOne)
{
    const auto refuse = [](const QString& path) { throw FileError(FileError::Operation::trash, path, 0, "No Trash here"); };
    const QString trashed = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files/" + kAnswerName;
    const QString kept = dir.filePath(kBaseName + " - Summary (previous).md");
    ScriptedTextEngine engine({ScriptedTextEngine::answer(answer("first")), ScriptedTextEngine::answer(answer("second")),
                               ScriptedTextEngine::answer(answer("third")), ScriptedTextEngine::answer(answer("fourth"))});

    run(engine);
    run(engine);
    EXPECT_EQ(readText(trashed), "first\n");
    EXPECT_TRUE(QFile::exists(Trash::infoFile(trashed)));
    EXPECT_TRUE(lines.contains(LogLine{Level::info, "The previous " + kAnswerName + " went to the Trash", std::nullopt}));

    run(engine, {Route::openRouter, "acme/big"}, "Big", refuse);
    EXPECT_EQ(readText(kept), "second\n");
    EXPECT_EQ(readText(answerPath()), "third\n");
    EXPECT_EQ(AnswerAuthor::read(kept), (AnswerAuthor{"Big", "acme/big", std::nullopt}));
    EXPECT_TRUE(lines.contains(LogLine{Level::info, "The previous answer is kept as " + kBaseName + " - Summary (previous).md",
                                       "It couldn't go to the Trash: “" + kAnswerName + "” couldn't be moved to the Trash. No Trash here."}));

    run(engine, {Route::openRouter, "acme/big"}, "Big", refuse);
    EXPECT_EQ(readText(kept), "third\n");
    EXPECT_EQ(readText(answerPath()), "fourth\n");
    const QStringList all = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(all, (QStringList{kBaseName + " - Summary (previous).md", kAnswerName, kBaseName + ".m4a", kBaseName + ".txt"}));
}
