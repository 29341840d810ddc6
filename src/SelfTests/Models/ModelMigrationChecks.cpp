#include "SelfTests/Models/ModelMigrationChecks.h"

#include "App/AppSettings.h"
#include "App/SettingsNavigation.h"
#include "Core/SettingsKeys.h"
#include "Models/Route.h"
#include "Platform/UserDefaults.h"
#include "SelfTests/Models/ModelCheckTexts.h"
#include "SelfTests/Models/ThrowAwayDefaults.h"
#include "SelfTests/Synthetic/CheckTexts.h"

#include <algorithm>

namespace pm {

namespace {

const ModelChoice kTodaysTranscription{Route::gemini, QStringLiteral("gemini-3.5-transcribe")};

// What the version before model choices stored: the Claude model and path, a part length
// chosen by hand, and one prompt without a model or an effort.
void writeLegacySettings(UserDefaults& defaults)
{
    defaults.setString(QLatin1String(SettingsKeys::claudeModel), QStringLiteral("opus"));
    defaults.setString(QLatin1String(SettingsKeys::claudePath), QStringLiteral("/opt/claude"));
    defaults.setNumber(QLatin1String(SettingsKeys::sliceMinutes), 10);
    defaults.setData(
        QLatin1String(SettingsKeys::analysisPrompts),
        QByteArrayLiteral(
            R"([{"id":"7D1E4A2B-3C5F-4B6E-8A9D-2E3F4A5B6C72","name":"Email","text":"Write {{title}}."}])"));
}

QStringList names(const QList<AnalysisPrompt>& prompts)
{
    QStringList found;
    for (const AnalysisPrompt& prompt : prompts)
        found.append(prompt.name);
    return found;
}

} // namespace

void ModelMigrationChecks::checkMigration()
{
    const auto before = isolatedDefaults();
    writeLegacySettings(*before->launch());
    const std::unique_ptr<AppSettings> s1 = before->settings();
    check(s1->transcriptionModel() == kTodaysTranscription
              && s1->transcriptionOptions().model.model == kTodaysTranscription.model,
          QStringLiteral("transcription: Gemini with gemini-3.5-transcribe, as before"));
    check(s1->promptModel() == ModelChoice{Route::claudeCode, QStringLiteral("opus")},
          QStringLiteral("prompts: Claude Code with the Claude model chosen before"),
          ModelCheckTexts::choice(s1->promptModel()));
    check(!s1->promptEffort() && s1->claudePath() == QStringLiteral("/opt/claude"),
          QStringLiteral("no effort sent; Claude Code's location kept"));
    const QList<AnalysisPrompt>& prompts = s1->analysisPrompts();
    check(names(prompts) == QStringList{QStringLiteral("Email")}
              && std::none_of(prompts.begin(), prompts.end(),
                              [](const AnalysisPrompt& prompt) { return prompt.model || prompt.effort; }),
          QStringLiteral("the prompts saved before decode unchanged"));
    const std::shared_ptr<UserDefaults> written = before->launch();
    check(written->data(QLatin1String(SettingsKeys::transcriptionModel))
              && written->data(QLatin1String(SettingsKeys::promptModel)),
          QStringLiteral("the choices are saved at once, so a later default doesn't change them"));
    check(!s1->automaticSliceLength() && s1->transcriptionOptions().sliceDuration == 600.0,
          QStringLiteral("a part length chosen before Automatic existed is kept, as a manual one"));
    check(s1->nameRecordingsAfterEvents(),
          QStringLiteral("naming after calendar events, never switched, is on as it now is by default"));
    before->launch()->setBool(QLatin1String(SettingsKeys::nameRecordingsAfterEvents), false);
    check(!before->settings()->nameRecordingsAfterEvents(), QStringLiteral("and stays off once turned off"));
    const std::unique_ptr<AppSettings> s3 = before->settings();
    check(s3->transcriptionModel() == s1->transcriptionModel() && s3->promptModel() == s1->promptModel(),
          QStringLiteral("the next launch reads the same choices"));
    s3->setPromptModel({Route::claudeCode, QStringLiteral("haiku")});
    s3->setPromptEffort(Effort::high);
    const std::unique_ptr<AppSettings> s4 = before->settings();
    check(s4->promptModel().model == QStringLiteral("haiku") && s4->promptEffort() == Effort::high,
          QStringLiteral("a new choice and effort are saved"));
    s4->setPromptEffort(std::nullopt);
    check(!before->settings()->promptEffort(), QStringLiteral("and the model's default again"));

    const auto firstLaunch = isolatedDefaults();
    checkFirstLaunch(*firstLaunch);
    checkPromptSettings(*s4, *before, *firstLaunch);
}

// Today's defaults on a suite nothing was saved in, and the first choices saved there.
void ModelMigrationChecks::checkFirstLaunch(const ThrowAwayDefaults& firstLaunch)
{
    const std::unique_ptr<AppSettings> t1 = firstLaunch.settings();
    check(t1->transcriptionModel() == kTodaysTranscription
              && t1->promptModel() == ModelChoice{Route::claudeCode, QStringLiteral("sonnet")},
          QStringLiteral("a first launch gets today's defaults: Gemini, and Claude Code with Sonnet"));
    check(t1->automaticSliceLength() && !t1->transcriptionOptions().sliceDuration && t1->sliceMinutes() == 4,
          QStringLiteral("and Automatic part lengths, the manual one starting at 4 minutes"));
    check(t1->nameRecordingsAfterEvents(), QStringLiteral("and recordings named after calendar events"));
    t1->setAutomaticSliceLength(false);
    t1->setTranscriptionVocabulary(QStringLiteral("Parleyminder, OpenRouter,\nKubernetes, parleyminder, "));
    const std::unique_ptr<AppSettings> t2 = firstLaunch.settings();
    const TranscriptionOptions options = t2->transcriptionOptions();
    check(!t2->automaticSliceLength() && options.sliceDuration == 240.0
              && options.vocabulary
                     == QStringList{QStringLiteral("Parleyminder"), QStringLiteral("OpenRouter"),
                                    QStringLiteral("Kubernetes")},
          QStringLiteral("a manual length and the vocabulary are saved; terms by commas or lines, each once"),
          CheckTexts::list(options.vocabulary));
}

// A prompt's own model and effort, and the custom prompt, over the settings the legacy suite
// ended with and beside a first launch's.
void ModelMigrationChecks::checkPromptSettings(AppSettings& legacy, const ThrowAwayDefaults& before,
                                      const ThrowAwayDefaults& firstLaunch)
{
    const QList<Effort> claudeEfforts = efforts(Route::claudeCode);
    AnalysisPrompt deep{QUuid::createUuid(), QStringLiteral("Deep"), QString(), std::nullopt, std::nullopt};
    check(legacy.answeringModel(deep) == legacy.promptModel() && !legacy.effort(deep, claudeEfforts),
          QStringLiteral("a prompt without its own uses the defaults"));
    deep.model = ModelChoice{Route::claudeCode, QStringLiteral("opus")};
    deep.effort = Effort::max;
    check(legacy.answeringModel(deep) == *deep.model && legacy.effort(deep, claudeEfforts) == Effort::max,
          QStringLiteral("a prompt's own model and effort win"));
    deep.effort = Effort::minimal;
    check(!legacy.effort(deep, claudeEfforts), QStringLiteral("an effort Claude Code doesn't take isn't sent"));
    check(legacy.customPrompt() == AnalysisPrompt::custom() && legacy.customPrompt().text.isEmpty()
              && legacy.answeringModel(legacy.customPrompt()) == legacy.promptModel(),
          QStringLiteral("the custom prompt starts empty, with the default model"));
    AnalysisPrompt typed = legacy.customPrompt();
    typed.text = QStringLiteral("What did {{speakers}} decide?");
    legacy.setCustomPrompt(typed);
    typed = legacy.customPrompt();
    typed.model = ModelChoice{Route::claudeCode, QStringLiteral("opus")};
    legacy.setCustomPrompt(typed);
    const AnalysisPrompt saved = before.settings()->customPrompt();
    check(saved.id == AnalysisPrompt::customID() && saved.text == QStringLiteral("What did {{speakers}} decide?")
              && saved.model == ModelChoice{Route::claudeCode, QStringLiteral("opus")}
              && saved.fileSuffix() == QStringLiteral("Answer"),
          QStringLiteral("the custom prompt typed last and its model are saved, under its fixed id"),
          ModelCheckTexts::prompt(saved));
    const QList<AnalysisPrompt>& listed = legacy.analysisPrompts();
    check(std::none_of(listed.begin(), listed.end(),
                       [&saved](const AnalysisPrompt& prompt) {
                           return prompt.id == AnalysisPrompt::customID() || prompt.fileSuffix() == saved.fileSuffix();
                       }),
          QStringLiteral("and it isn't one of the prompts of Settings"));
    legacy.setLongestAnswer(32000);
    check(firstLaunch.settings()->longestAnswer() == 16000 && before.settings()->longestAnswer() == 32000,
          QStringLiteral("the longest answer: 16,000 tokens to begin with, and a new one saved"));
    const std::optional<SettingsNavigation::Tab> claudeTab = fromRaw<SettingsNavigation::Tab>(QStringLiteral("claude"));
    check(claudeTab == SettingsNavigation::Tab::prompts
              && SettingsNavigation::title(SettingsNavigation::Tab::prompts) == QStringLiteral("Prompts"),
          QStringLiteral("the tab saved as Claude by earlier versions opens Prompts"));
}

} // namespace pm
