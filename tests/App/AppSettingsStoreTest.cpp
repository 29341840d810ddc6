/*
 * Pins down how settings are kept in their store: which keys are written, in what form, and how
 * older, damaged or mistyped values are read. Most tests fill a suite, build AppSettings over it
 * and compare both the getters and the raw suite, because reading a value and rewriting it are
 * separate promises. The others assign through setters and look at the suite at once, then build a
 * second AppSettings over it to read the values back. A suite must be filled before the settings
 * are built when the test is about what they find on starting.
 */
#include "App/AppSettings.h"
#include "Core/SettingsKeys.h"

#include "AppSettingsTestSupport.h"
#include "Platform/Paths.h"

#include <QJsonArray>
#include <QMetaProperty>
#include <gtest/gtest.h>
#include <functional>

using namespace pm;
using pm::test::freshSuite;
using pm::test::noAccountName;

namespace {

// Wraps the elements in brackets, so that a case can list good and bad elements side by side.
QByteArray choicesData(const QByteArray& elements)
{
    return "[" + elements + "]";
}

} // namespace

// Building the settings writes just the two model choices; every other default is only reported by
// its getter. A key missing from the store can therefore still be told apart from one the user has
// set.
TEST(AppSettingsStore, AnEmptySuiteStoresExactlyTheTwoModelChoicesAsData)
{
    const auto suite = freshSuite();
    const AppSettings settings(suite, noAccountName);

    // The keys are taken right after construction, before a getter is called, and sorted so that
    // the suite's own order doesn't matter.
    QStringList keys = suite->keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"promptModel", "transcriptionModel"}));
    // The exact bytes are compared: compact JSON with its keys in alphabetical order.
    EXPECT_EQ(suite->data("transcriptionModel"), R"({"model":"gemini-3.5-transcribe","route":"gemini"})");
    EXPECT_EQ(suite->data("promptModel"), R"({"model":"sonnet","route":"claudeCode"})");

    EXPECT_EQ(settings.outputFolder(), Paths::defaultRecordingsFolder());
    EXPECT_EQ(settings.microphone(), "auto:meeting-app");
    EXPECT_EQ(settings.systemAudioSource(), SystemAudioSource::allApps);
    EXPECT_TRUE(settings.showPanelOnMeeting());
    EXPECT_FALSE(settings.autoRecord());
    EXPECT_FALSE(settings.keepSeparateTracks());
    EXPECT_TRUE(settings.disabledMeetingApps().isEmpty());
    EXPECT_TRUE(settings.autoTranscribe());
    EXPECT_EQ(settings.transcriptionDelay(), 60);
    EXPECT_EQ(settings.sliceMinutes(), 4);
    EXPECT_TRUE(settings.automaticSliceLength());
    EXPECT_EQ(settings.analysisPrompts(), AnalysisPrompt::defaults());
    EXPECT_EQ(settings.customPrompt(), AnalysisPrompt::custom());
    EXPECT_FALSE(settings.autoAnalyze());
    // autoAnalyze reads false both when nothing is stored and when the user turned it off. This
    // flag is what separates the two.
    EXPECT_FALSE(settings.hasChosenAutoAnalyze());
    EXPECT_FALSE(settings.autoAnalysisPromptID());
    EXPECT_FALSE(settings.promptEffort());
    EXPECT_EQ(settings.longestAnswer(), 16000);
    EXPECT_EQ(settings.openRouterRegion(), OpenRouterAPI::Region::global);
    EXPECT_FALSE(settings.accountEmail());
    EXPECT_FALSE(settings.recordingNoticeAcknowledged());
    EXPECT_TRUE(settings.showConsentMessage());
    EXPECT_TRUE(settings.consentMessage().isEmpty());
}

// One row of the table below. The store function puts raw values into an empty suite, and the
// check gets the suite as well as the settings, so it can tell whether reading changed what was
// stored.
struct StoredFormCase {
    const char* name;
    std::function<void(UserDefaults&)> store;
    std::function<void(const AppSettings&, const UserDefaults&)> check;
};

TEST(AppSettingsStore, StoredFormsAndLegacyReadings)
{
    using Region = OpenRouterAPI::Region;
    const StoredFormCase cases[] = {
        {"a slice length stored before the automatic length stays manual",
         [](UserDefaults& d) { d.setNumber("sliceMinutes", 10); },
         [](const AppSettings& s, const UserDefaults&) {
             // A stored slice length alone switches the automatic length off, although an empty
             // store has it on. Someone who had chosen 10 minutes keeps them.
             EXPECT_FALSE(s.automaticSliceLength());
             EXPECT_EQ(s.sliceMinutes(), 10);
         }},
        {"a stored automatic length wins over a stored slice length",
         [](UserDefaults& d) { d.setNumber("sliceMinutes", 10); d.setBool("automaticSliceLength", true); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_TRUE(s.automaticSliceLength()); }},
        {"auto:teams reads as auto:meeting-app and is not rewritten",
         [](UserDefaults& d) { d.setString("microphone", "auto:teams"); },
         [](const AppSettings& s, const UserDefaults& d) {
             EXPECT_EQ(s.microphone(), "auto:meeting-app");
             // The old value is translated on each reading and left in the store as it was.
             EXPECT_EQ(d.string("microphone"), "auto:teams");
         }},
        {"a device id is kept as it is",
         [](UserDefaults& d) { d.setString("microphone", " usb-mic "); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.microphone(), " usb-mic "); }},
        {"teamsOnly reads as the meeting app only",
         [](UserDefaults& d) { d.setString("systemAudioSource", "teamsOnly"); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.systemAudioSource(), SystemAudioSource::meetingAppOnly); }},
        {"the case name is not a stored form",
         [](UserDefaults& d) { d.setString("systemAudioSource", "meetingAppOnly"); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.systemAudioSource(), SystemAudioSource::allApps); }},
        {"a longest answer of 0 reads 16000",
         [](UserDefaults& d) { d.setNumber("longestAnswer", 0); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.longestAnswer(), 16000); }},
        {"a longest answer of -5 reads 16000",
         [](UserDefaults& d) { d.setNumber("longestAnswer", -5); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.longestAnswer(), 16000); }},
        {"a longest answer of 1 reads 1",
         [](UserDefaults& d) { d.setNumber("longestAnswer", 1); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.longestAnswer(), 1); }},
        {"an unreadable favourite in the middle costs only itself",
         [](UserDefaults& d) {
             // The middle element names a route that doesn't exist. It is skipped alone, and its
             // neighbours keep their order.
             d.setData("favoriteModels", choicesData(R"({"route":"gemini","model":"a"},{"route":"teleport","model":"b"},)"
                                                     R"({"route":"openRouter","model":"c/d"})"));
         },
         [](const AppSettings& s, const UserDefaults&) {
             EXPECT_EQ(s.favoriteModels(), (QList<ModelChoice>{{Route::gemini, "a"}, {Route::openRouter, "c/d"}}));
         }},
        {"recent models skip elements that aren't objects or lack a key",
         [](UserDefaults& d) { d.setData("recentModels", choicesData(R"(3,{"model":"x"},{"route":"account","model":"m"})")); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.recentModels(), (QList<ModelChoice>{{Route::account, "m"}})); }},
        {"an empty prompt list reads as the built-in prompts",
         [](UserDefaults& d) { d.setData("analysisPrompts", "[]"); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.analysisPrompts(), AnalysisPrompt::defaults()); }},
        {"a prompt list that isn't JSON reads as the built-in prompts and isn't rewritten",
         [](UserDefaults& d) { d.setData("analysisPrompts", "{{{"); },
         [](const AppSettings& s, const UserDefaults& d) {
             EXPECT_EQ(s.analysisPrompts(), AnalysisPrompt::defaults());
             // Falling back to the defaults must not overwrite the stored bytes, or one failed
             // reading would destroy the user's prompts.
             EXPECT_EQ(d.data("analysisPrompts"), "{{{");
         }},
        {"one unreadable prompt makes the whole list read as the built-in prompts",
         [](UserDefaults& d) {
             // The first prompt is sound and only the second has an unknown effort. Unlike the
             // model lists above, prompts are read all or none, so the sound one isn't shown
             // either.
             d.setData("analysisPrompts", R"([{"id":"11111111-2222-3333-4444-555555555555","name":"Mine","text":"T"},)"
                                          R"({"id":"21111111-2222-3333-4444-555555555555","name":"X","text":"T","effort":"huge"}])");
         },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_EQ(s.analysisPrompts(), AnalysisPrompt::defaults()); }},
        {"prompts stored without model and effort read unchanged",
         [](UserDefaults& d) {
             d.setData("analysisPrompts", R"([{"id":"11111111-2222-3333-4444-555555555555","name":"Mine","text":"T"}])");
         },
         [](const AppSettings& s, const UserDefaults&) {
             // An assertion here leaves only this lambda, which is enough to keep first() from
             // being called on an empty list.
             ASSERT_EQ(s.analysisPrompts().size(), 1);
             EXPECT_EQ(s.analysisPrompts().first().name, "Mine");
             EXPECT_FALSE(s.analysisPrompts().first().model);
             EXPECT_FALSE(s.analysisPrompts().first().effort);
         }},
        {"a legacy Claude model becomes the prompt model, is stored and kept",
         [](UserDefaults& d) { d.setString("claudeModel", "opus"); },
         [](const AppSettings& s, const UserDefaults& d) {
             // The old key held only a model name, so the route is supplied in reading it. The
             // result is written under the new key and the old one stays.
             EXPECT_EQ(s.promptModel(), (ModelChoice{Route::claudeCode, "opus"}));
             EXPECT_EQ(d.data("promptModel"), R"({"model":"opus","route":"claudeCode"})");
             EXPECT_EQ(d.string("claudeModel"), "opus");
         }},
        {"a stored prompt model wins over the legacy key",
         [](UserDefaults& d) {
             // With both keys present the old one is ignored, so a value carried over earlier
             // can't replace a later choice.
             d.setString("claudeModel", "opus");
             d.setData("promptModel", R"({"route":"anthropic","model":"claude-haiku-4-5"})");
         },
         [](const AppSettings& s, const UserDefaults&) {
             EXPECT_EQ(s.promptModel(), (ModelChoice{Route::anthropic, "claude-haiku-4-5"}));
         }},
        {"an unreadable transcription model reads as the default and is overwritten",
         [](UserDefaults& d) { d.setData("transcriptionModel", "\x01garbage"); },
         [](const AppSettings& s, const UserDefaults& d) {
             EXPECT_EQ(s.transcriptionModel(), (ModelChoice{Route::gemini, "gemini-3.5-transcribe"}));
             // The model choices are written back on construction, so the damaged bytes are
             // replaced. The prompt list above is treated the other way and keeps its bytes.
             EXPECT_EQ(d.data("transcriptionModel"), R"({"model":"gemini-3.5-transcribe","route":"gemini"})");
         }},
        {"a stored effort of none reads as off; off is no raw value",
         [](UserDefaults& d) { d.setString("promptEffort", "none"); d.setString("openRouterRegion", "us"); },
         [](const AppSettings& s, const UserDefaults&) {
             // The stored word for Effort::off is "none". It is a real choice and differs from no
             // effort being stored.
             EXPECT_EQ(s.promptEffort(), Effort::off);
             EXPECT_EQ(s.openRouterRegion(), Region::unitedStates);
         }},
        {"unknown raw values read as their defaults",
         [](UserDefaults& d) {
             // "off" is the name used in the code and not a stored form, so it reads as no effort,
             // just like a word that means nothing.
             d.setString("promptEffort", "off");
             d.setString("openRouterRegion", "eu");
             d.setString("autoAnalysisPromptID", "not-a-uuid");
         },
         [](const AppSettings& s, const UserDefaults&) {
             EXPECT_FALSE(s.promptEffort());
             EXPECT_EQ(s.openRouterRegion(), Region::global);
             EXPECT_FALSE(s.autoAnalysisPromptID());
         }},
        {"a disabled-apps array holding a non-string reads as empty",
         [](UserDefaults& d) { d.setArray("disabledMeetingApps", QJsonArray{"zoom", 3}); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_TRUE(s.disabledMeetingApps().isEmpty()); }},
        {"a stored autoAnalyze means the user has chosen",
         [](UserDefaults& d) { d.setBool("autoAnalyze", false); },
         [](const AppSettings& s, const UserDefaults&) { EXPECT_TRUE(s.hasChosenAutoAnalyze()); }},
    };
    for (const StoredFormCase& c : cases) {
        // Names the case in each failure, since the checks run inside lambdas shared by one loop.
        SCOPED_TRACE(c.name);
        const auto suite = freshSuite();
        c.store(*suite);
        // Built only after the suite is filled, so that the settings meet the values as a launch
        // over existing data would.
        const AppSettings settings(suite, noAccountName);
        c.check(settings, *suite);
        // The flag is worked out from whether autoAnalyze is stored, so no case may leave a key of
        // its own behind.
        EXPECT_FALSE(suite->contains("hasChosenAutoAnalyze"));
    }
}

namespace {

// The kinds of value a key can hold in the store. Integer is kept apart from number so that a
// fraction can be tried on a key that takes whole numbers.
enum class ValueKind { boolean, number, integer, string, array, data };

// Values of every kind but the key's own; a number with a fraction is no integer.
QList<std::function<void(UserDefaults&, const QString&)>> wrongKinds(ValueKind kind)
{
    // Each setter stores a value that would be plausible if its kind were ignored, such as a known
    // app id or a complete model choice. A reader that converts instead of checking would then
    // return something other than the default.
    QList<std::function<void(UserDefaults&, const QString&)>> setters;
    if (kind != ValueKind::boolean)
        setters.append([](UserDefaults& d, const QString& key) { d.setBool(key, true); });
    // Integer keys get 7.5 as well. Cut down to 7 it would differ from their defaults, such as 60
    // for the delay and 4 for the slice length.
    if (kind != ValueKind::number)
        setters.append([](UserDefaults& d, const QString& key) { d.setNumber(key, 7.5); });
    if (kind != ValueKind::string)
        setters.append([](UserDefaults& d, const QString& key) { d.setString(key, "teamsOnly"); });
    if (kind != ValueKind::array)
        setters.append([](UserDefaults& d, const QString& key) { d.setArray(key, QJsonArray{"zoom"}); });
    // No key keeps a plain object, so this one is tried on all of them. It holds the same fields
    // as a model choice, which is stored as data, so only the kind gives it away.
    setters.append([](UserDefaults& d, const QString& key) { d.setObject(key, QJsonObject{{"route", "gemini"}, {"model", "x"}}); });
    if (kind != ValueKind::data)
        setters.append([](UserDefaults& d, const QString& key) { d.setData(key, R"({"route":"gemini","model":"x"})"); });
    return setters;
}

// Gives the kind a key is properly stored as, so that wrongKinds can leave that one out.
ValueKind storedKind(const QString& key)
{
    static const QMap<QString, ValueKind> kinds{
        {"outputFolder", ValueKind::string}, {"microphone", ValueKind::string},
        {"systemAudioSource", ValueKind::string}, {"disabledMeetingApps", ValueKind::array},
        {"transcriptionDelay", ValueKind::integer}, {"sliceMinutes", ValueKind::integer},
        {"transcriptionLanguages", ValueKind::string}, {"transcriptionVocabulary", ValueKind::string},
        {"ownName", ValueKind::string}, {"analysisPrompts", ValueKind::data}, {"customPrompt", ValueKind::data},
        {"autoAnalysisPromptID", ValueKind::string}, {"transcriptionModel", ValueKind::data},
        {"promptModel", ValueKind::data}, {"promptEffort", ValueKind::string}, {"longestAnswer", ValueKind::integer},
        {"favoriteModels", ValueKind::data}, {"recentModels", ValueKind::data}, {"claudePath", ValueKind::string},
        {"openRouterRegion", ValueKind::string}, {"accountEmail", ValueKind::string},
        {"creditOfferedTo", ValueKind::string}, {"consentMessage", ValueKind::string},
    };
    // A key not in the table counts as a boolean. A new property of another kind must be added
    // above, or a value of its own kind is stored as a wrong one and the test expects the default
    // back.
    return kinds.value(key, ValueKind::boolean);
}

} // namespace

// Goes through the properties of AppSettings by reflection, so a new property is covered without a
// change to the loop. It relies on each property having the same name as its key in the store.
TEST(AppSettingsStore, EveryKeyWithAValueOfTheWrongKindReadsItsDefault)
{
    const AppSettings defaults(freshSuite(), noAccountName);
    const QMetaObject& meta = AppSettings::staticMetaObject;
    int checked = 0;
    // Starting at the offset leaves out the properties inherited from QObject, which aren't
    // settings.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QString key = QString::fromLatin1(meta.property(i).name());
        // This property has no key of its own: it follows from the presence of autoAnalyze.
        if (key == "hasChosenAutoAnalyze")
            continue;
        for (const auto& storeWrongKind : wrongKinds(storedKind(key))) {
            // One suite for each wrong value, so that a failure points to a single key and kind.
            const auto suite = freshSuite();
            storeWrongKind(*suite, key);
            const AppSettings settings(suite, noAccountName);
            EXPECT_EQ(settings.property(key.toLatin1()), defaults.property(key.toLatin1()))
                << key.toStdString() << " stored as " << suite->filePath().toStdString();
            ++checked;
        }
    }
    // If the loop found no properties, nothing would be compared and the test would pass without
    // this line.
    EXPECT_GT(checked, 0);
}

// Each assignment is followed by a look at the suite, with no save or return to an event loop
// between them. The raw forms matter because later launches read them.
TEST(AppSettingsStore, AssignmentsPublishAndStoreAtOnceUnderTheirOwnNames)
{
    const auto suite = freshSuite();
    AppSettings settings(suite, noAccountName);
    int effortChanged = 0;
    // The observer compares the value it is sent with the getter, so the setter must change the
    // value before it tells anyone.
    QObject::connect(&settings, &AppSettings::promptEffortChanged, &settings, [&](const std::optional<Effort>& effort) {
        ++effortChanged;
        EXPECT_EQ(effort, settings.promptEffort());  // published with the new value
    });

    settings.setPromptEffort(Effort::off);
    EXPECT_EQ(suite->string("promptEffort"), "none");
    // Having no effort is stored as no key at all, which keeps it distinct from "none" above.
    settings.setPromptEffort(std::nullopt);
    EXPECT_FALSE(suite->contains("promptEffort"));
    EXPECT_EQ(effortChanged, 2);

    // True is already the default, yet assigning it still writes the key.
    settings.setAutoTranscribe(true);
    EXPECT_EQ(suite->boolValue("autoTranscribe"), true);
    // The setter doesn't limit the value: -3 is stored as given and read back the same at the end
    // of the test.
    settings.setTranscriptionDelay(-3);
    EXPECT_EQ(suite->integer("transcriptionDelay"), -3);
    // Past a double's precision an integer is stored as it is.
    settings.setLongestAnswer(9007199254740993);
    // This is 2 to the power of 53 plus 1. Passing through a double would turn it into
    // 9007199254740992.
    EXPECT_EQ(suite->integer("longestAnswer"), 9007199254740993);
    settings.setDisabledMeetingApps({"zoom", "chrome", "teams"});
    // A set has no order of its own, so it is sorted before it is stored. The same choice then
    // gives the same array each time.
    EXPECT_EQ(suite->array("disabledMeetingApps"), (QJsonArray{"chrome", "teams", "zoom"}));
    settings.setSystemAudioSource(SystemAudioSource::meetingAppOnly);
    // Written in the old word that the reading cases above accept; "meetingAppOnly" would read
    // back as all apps.
    EXPECT_EQ(suite->string("systemAudioSource"), "teamsOnly");
    settings.setOpenRouterRegion(OpenRouterAPI::Region::unitedStates);
    EXPECT_EQ(suite->string("openRouterRegion"), "us");
    const QUuid id("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}");
    settings.setAutoAnalysisPromptID(id);
    // The stored form has capitals and no braces, unlike the text the id was made from.
    EXPECT_EQ(suite->string("autoAnalysisPromptID"), "AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE");
    settings.setAccountEmail(QString("ann@example.com"));
    // Set first and then cleared, so that the check below proves the key was removed and not
    // merely never written.
    settings.setAccountEmail(std::nullopt);
    EXPECT_FALSE(suite->contains("accountEmail"));
    settings.setFavoriteModels({{Route::openRouter, "a/b"}});
    // The slash is escaped in the stored text. The comparison is by bytes, so a change in how the
    // JSON is written shows up here.
    EXPECT_EQ(suite->data("favoriteModels"), R"([{"model":"a\/b","route":"openRouter"}])");
    settings.setOutputFolder("/srv/calls");
    EXPECT_EQ(suite->string("outputFolder"), "/srv/calls");

    int chosen = 0;
    QObject::connect(&settings, &AppSettings::hasChosenAutoAnalyzeChanged, &settings, [&](bool value) {
        ++chosen;
        EXPECT_TRUE(value);
        EXPECT_TRUE(suite->contains("autoAnalyze"));  // told after "autoAnalyze" was written
    });
    // False is what the setting already read, but assigning it counts as a choice: the key is
    // written and the flag turns true, with one signal.
    settings.setAutoAnalyze(false);
    EXPECT_TRUE(settings.hasChosenAutoAnalyze());
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(suite->contains("hasChosenAutoAnalyze"));

    // A second object over the same suite knows nothing of the first, so whatever it reports must
    // have come from the store. That includes the flag, which has no key.
    const AppSettings reread(suite, noAccountName);
    EXPECT_TRUE(reread.hasChosenAutoAnalyze());
    EXPECT_EQ(reread.autoAnalysisPromptID(), id);
    EXPECT_EQ(reread.favoriteModels(), settings.favoriteModels());
    EXPECT_EQ(reread.disabledMeetingApps(), settings.disabledMeetingApps());
    EXPECT_EQ(reread.transcriptionDelay(), -3);
    EXPECT_EQ(reread.longestAnswer(), 9007199254740993);
}

// The observer assigns a second name while the first assignment is still under way. If the outer
// call wrote its own value after telling its observers, the store would end with "first" while the
// getter said "second".
TEST(AppSettingsStore, AnObserverThatAssignsAgainLeavesTheNewestValueStored)
{
    const auto suite = freshSuite();
    AppSettings settings(suite, noAccountName);
    QObject context;
    QObject::connect(&settings, &AppSettings::ownNameChanged, &context, [&settings](const QString& name) {
        // The condition ends the chain: the nested assignment signals again with "second", and the
        // observer then does nothing.
        if (name == "first")
            settings.setOwnName("second");
    });
    settings.setOwnName("first");
    EXPECT_EQ(settings.ownName(), "second");
    EXPECT_EQ(suite->string("ownName"), "second");
}

// The old address is handed out once and its key removed with it, so a second call finds nothing.
TEST(AppSettingsStore, TakeFormerServerOnce)
{
    const auto suite = freshSuite();
    AppSettings settings(suite, noAccountName);
    // Stored after the settings were built, so the call has to look in the suite itself and not at
    // something read on construction.
    suite->setString("gatewayURL", "https://old.example");
    EXPECT_EQ(settings.takeFormerServer(), "https://old.example");
    EXPECT_FALSE(suite->contains("gatewayURL"));
    EXPECT_FALSE(settings.takeFormerServer());
    // An empty address counts as none, but its key is cleared away all the same.
    suite->setString("gatewayURL", "");
    EXPECT_FALSE(settings.takeFormerServer());
    EXPECT_FALSE(suite->contains("gatewayURL"));
}
