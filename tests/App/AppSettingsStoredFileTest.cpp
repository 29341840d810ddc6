// The settings file is a format of its own: earlier and later versions of the program and
// the folder migration read it. The goldens are files the program has written all along;
// any change to a key, a stored form or the file's layout shows here.

#include "App/AppSettings.h"

#include "AppSettingsTestSupport.h"
#include "Platform/Paths.h"

#include <QFile>
#include <QMetaProperty>
#include <gtest/gtest.h>
#include <functional>

using namespace pm;
using pm::test::freshSuite;
using pm::test::noAccountName;

namespace {

// Each value here differs from the default in kEveryDefaultStored, so a setter that stored
// nothing, or stored the default, would change the file. Several values are awkward on purpose for
// the stored form: letters outside ASCII, outer spaces, line breaks and quotes. A new preference
// needs a line here and one in the first golden.
void chooseEveryPreference(AppSettings& s)
{
    s.setOutputFolder(QStringLiteral("/srv/calls/Équipe"));
    s.setMicrophone("usb-Blue_Yeti-00");
    // The stored word is "teamsOnly", not the enumerator's name. Renaming the enumerator must
    // leave that word alone, or files already written would no longer match.
    s.setSystemAudioSource(SystemAudioSource::meetingAppOnly);
    s.setShowPanelOnMeeting(false);
    s.setAutoRecord(true);
    s.setKeepSeparateTracks(true);
    // Given out of order: the file lists chrome, teams, zoom. The stored order is sorted and does
    // not depend on the order of assignment, which keeps the bytes repeatable.
    s.setDisabledMeetingApps({"zoom", "teams", "chrome"});
    s.setIdentifyBrowserMeetings(false);
    s.setNameRecordingsAfterEvents(false);
    s.setAutoTranscribe(false);
    s.setTranscriptionDelay(90);
    s.setSliceMinutes(12);
    s.setAutomaticSliceLength(false);
    // The leading space is stored as typed. Any trimming belongs to the code that uses the value,
    // not to the setter; the same holds for both outer spaces of the owner's name.
    s.setTranscriptionLanguages(" en, fr");
    s.setTranscriptionVocabulary("Acme,\nKubernetes");
    s.setDiarization(false);
    s.setWordTimestamps(false);
    s.setAloneAtMicrophone(false);
    s.setOwnName(QStringLiteral(" Ann Åberg "));
    // One prompt carries a model and an effort, the other has neither, so both forms of the
    // optional fields go through the encoder.
    s.setAnalysisPrompts({
        {QUuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"), "Risks", "List the risks in {{title}}.",
         ModelChoice{Route::openRouter, "anthropic/claude-sonnet-4"}, Effort::high},
        {QUuid("{11111111-2222-3333-4444-555555555555}"), "Plain", "Say \"hi\".", std::nullopt, std::nullopt},
    });
    s.setCustomPrompt({AnalysisPrompt::customID(), "Answer", "What was decided?",
                       ModelChoice{Route::anthropic, "claude-haiku-4-5"}, Effort::low});
    s.setAutoAnalyze(true);
    // Written here in lower case with braces, but stored in upper case without them, as
    // 0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0. QUuid's own toString gives lower case, so the
    // conversion must be kept.
    s.setAutoAnalysisPromptID(QUuid("{0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0}"));
    s.setTranscriptionModel({Route::openRouter, "google/gemini-2.5-flash"});
    s.setPromptModel({Route::anthropic, "claude-opus-4-1"});
    // Effort::off is a choice of its own and is stored as "none". It is not the same as
    // std::nullopt, which leaves the key out of the file.
    s.setPromptEffort(Effort::off);
    s.setLongestAnswer(32000);
    s.setFavoriteModels({{Route::gemini, "gemini-2.5-pro"}, {Route::account, "fast"}});
    s.setRecentModels({{Route::claudeCode, "opus"}, {Route::openRouter, "x-ai/grok-4"}});
    s.setClaudePath("/usr/local/bin/claude");
    s.setOpenRouterRegion(OpenRouterAPI::Region::europe);
    s.setAccountEmail(QString("ann@example.com"));
    s.setCreditOfferedTo(QString("bob@example.com"));
    s.setShowInMenuBar(false);
    s.setOpenWindowAtLaunch(false);
    s.setCheckForUpdates(false);
    s.setShareUsage(false);
    s.setRecordingNoticeAcknowledged(true);
    s.setShowConsentMessage(false);
    // The final line break is kept. The goldens are raw literals, so the \n in them is a backslash
    // and an n, just as the JSON file holds it.
    s.setConsentMessage("This call is recorded.\n");
}

// Meant to run after chooseEveryPreference, so that the four keys exist and have to be removed; on
// fresh settings it would prove nothing. The four must stay the same as the keys listed in
// withoutTheOptionalPreferences.
void clearTheOptionalPreferences(AppSettings& s)
{
    s.setAutoAnalysisPromptID(std::nullopt);
    s.setPromptEffort(std::nullopt);
    s.setAccountEmail(std::nullopt);
    s.setCreditOfferedTo(std::nullopt);
}

// Assigns every property the value it already has, through the property system.
void storeEveryDefault(AppSettings& s)
{
    // Starting at propertyOffset() leaves out what QObject declares, such as objectName, which is
    // no preference. A property added to AppSettings is picked up by itself and then shows as a
    // difference from kEveryDefaultStored.
    const QMetaObject& meta = AppSettings::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        // Writing an unchanged value must still store it, which is what puts the defaults into the
        // file. write() returns false for a property without a setter. The assertion leaves only
        // this function, so the calling test still goes on to compare the file.
        ASSERT_TRUE(property.write(&s, property.read(&s))) << property.name();
    }
}

// Long "$data" lines are split into adjacent literals; the bytes are one line.
const char kEveryPreferenceChosen[] = R"golden({
  "accountEmail" : "ann@example.com",
  "aloneAtMicrophone" : false,
  "analysisPrompts" : {
    "$data" : "W3siZWZmb3J0IjoiaGlnaCIsImlkIjoiMEYxRTJEM0MtNEI1QS02OTc4LTg3OTYtQTVCNEMzRDJFMUYwIiwib)golden"
R"golden(W9kZWwiOnsibW9kZWwiOiJhbnRocm9waWNcL2NsYXVkZS1zb25uZXQtNCIsInJvdXRlIjoib3BlblJvdXRlciJ9LCJu)golden"
R"golden(YW1lIjoiUmlza3MiLCJ0ZXh0IjoiTGlzdCB0aGUgcmlza3MgaW4ge3t0aXRsZX19LiJ9LHsiaWQiOiIxMTExMTExMS0)golden"
R"golden(yMjIyLTMzMzMtNDQ0NC01NTU1NTU1NTU1NTUiLCJuYW1lIjoiUGxhaW4iLCJ0ZXh0IjoiU2F5IFwiaGlcIi4ifV0="
  },
  "autoAnalysisPromptID" : "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0",
  "autoAnalyze" : true,
  "autoRecord" : true,
  "autoTranscribe" : false,
  "automaticSliceLength" : false,
  "checkForUpdates" : false,
  "claudePath" : "/usr/local/bin/claude",
  "consentMessage" : "This call is recorded.\n",
  "creditOfferedTo" : "bob@example.com",
  "customPrompt" : {
    "$data" : "eyJlZmZvcnQiOiJsb3ciLCJpZCI6IkI1QTBDM0QyLTZFMUYtNEE3Qi05QzhELTNGNEE1QjZDN0Q4MyIsIm1vZ)golden"
R"golden(GVsIjp7Im1vZGVsIjoiY2xhdWRlLWhhaWt1LTQtNSIsInJvdXRlIjoiYW50aHJvcGljIn0sIm5hbWUiOiJBbnN3ZXIi)golden"
R"golden(LCJ0ZXh0IjoiV2hhdCB3YXMgZGVjaWRlZD8ifQ=="
  },
  "diarization" : false,
  "disabledMeetingApps" : [
    "chrome",
    "teams",
    "zoom"
  ],
  "favoriteModels" : {
    "$data" : "W3sibW9kZWwiOiJnZW1pbmktMi41LXBybyIsInJvdXRlIjoiZ2VtaW5pIn0seyJtb2RlbCI6ImZhc3QiLCJyb)golden"
R"golden(3V0ZSI6ImFjY291bnQifV0="
  },
  "identifyBrowserMeetings" : false,
  "keepSeparateTracks" : true,
  "longestAnswer" : 32000,
  "microphone" : "usb-Blue_Yeti-00",
  "nameRecordingsAfterEvents" : false,
  "openRouterRegion" : "europe",
  "openWindowAtLaunch" : false,
  "outputFolder" : "/srv/calls/Équipe",
  "ownName" : " Ann Åberg ",
  "promptEffort" : "none",
  "promptModel" : {
    "$data" : "eyJtb2RlbCI6ImNsYXVkZS1vcHVzLTQtMSIsInJvdXRlIjoiYW50aHJvcGljIn0="
  },
  "recentModels" : {
    "$data" : "W3sibW9kZWwiOiJvcHVzIiwicm91dGUiOiJjbGF1ZGVDb2RlIn0seyJtb2RlbCI6IngtYWlcL2dyb2stNCIsI)golden"
R"golden(nJvdXRlIjoib3BlblJvdXRlciJ9XQ=="
  },
  "recordingNoticeAcknowledged" : true,
  "shareUsage" : false,
  "showConsentMessage" : false,
  "showInMenuBar" : false,
  "showPanelOnMeeting" : false,
  "sliceMinutes" : 12,
  "systemAudioSource" : "teamsOnly",
  "transcriptionDelay" : 90,
  "transcriptionLanguages" : " en, fr",
  "transcriptionModel" : {
    "$data" : "eyJtb2RlbCI6Imdvb2dsZVwvZ2VtaW5pLTIuNS1mbGFzaCIsInJvdXRlIjoib3BlblJvdXRlciJ9"
  },
  "transcriptionVocabulary" : "Acme,\nKubernetes",
  "wordTimestamps" : false
})golden";

// The four optional preferences have no line here: their default is no value, and storing that
// writes no key. Keys are sorted by character code, capitals before small letters, so
// autoTranscribe comes before automaticSliceLength. The output folder is a placeholder that the
// test puts in place of the real path.
const char kEveryDefaultStored[] = R"golden({
  "aloneAtMicrophone" : true,
  "analysisPrompts" : {
    "$data" : "W3siaWQiOiIzRjJCOUMxRS04QTRELTRFNUYtOUI2QS0xQzJEM0U0RjVBNjEiLCJuYW1lIjoiU3VtbWFyeSIsI)golden"
R"golden(nRleHQiOiJUaGlzIGlzIHRoZSB0cmFuc2NyaXB0IG9mIFwie3t0aXRsZX19XCIgKHt7ZGF0ZX19LCB7e2R1cmF0aW9u)golden"
R"golden(fX0pLiBTcGVha2Vyczoge3tzcGVha2Vyc319LiBJdCB3YXMgdHJhbnNjcmliZWQgYXV0b21hdGljYWxseSwgc28gYSB)golden"
R"golden(mZXcgd29yZHMgbWF5IGJlIHdyb25nLlxuXG5Xcml0ZSwgaW4gdGhlIGxhbmd1YWdlIG9mIHRoZSBjb252ZXJzYXRpb2)golden"
R"golden(46XG5cbiMjIFN1bW1hcnlcbkEgZmV3IHNlbnRlbmNlcyBvbiB3aGF0IHRoZSBjYWxsIHdhcyBhYm91dCBhbmQgaG93I)golden"
R"golden(Gl0IGVuZGVkLlxuXG4jIyBLZXkgcG9pbnRzXG5UaGUgaW1wb3J0YW50IHBvaW50cywgYXMgYSBidWxsZXQgbGlzdC5c)golden"
R"golden(blxuIyMgRGVjaXNpb25zXG5UaGUgZGVjaXNpb25zIG1hZGUsIG9yIFwiTm9uZVwiLlxuXG4jIyBBY3Rpb24gaXRlbXN)golden"
R"golden(cbkEgY2hlY2tsaXN0IG9mIHdobyBkb2VzIHdoYXQsIHdpdGggdGhlIGR1ZSBkYXRlIHdoZW4gb25lIHdhcyBzYWlkOi)golden"
R"golden(BcIi0gWyBdIE5hbWU6IHRhc2sgKGR1ZSBkYXRlKVwiLlxuXG4jIyBPcGVuIHF1ZXN0aW9uc1xuV2hhdCBpcyBzdGlsb)golden"
R"golden(CB1bnJlc29sdmVkLCBvciBcIk5vbmVcIi5cblxuUmVmZXIgdG8gcGVvcGxlIGJ5IHRoZSBuYW1lcyB1c2VkIGluIHRo)golden"
R"golden(ZSB0cmFuc2NyaXB0LiBBbnN3ZXIgaW4gTWFya2Rvd24sIHdpdGhvdXQgYW55IGludHJvZHVjdGlvbi4ifSx7ImlkIjo)golden"
R"golden(iN0QxRTRBMkItM0M1Ri00QjZFLThBOUQtMkUzRjRBNUI2QzcyIiwibmFtZSI6IkZvbGxvdy11cCBFbWFpbCIsInRleH)golden"
R"golden(QiOiJUaGlzIGlzIHRoZSB0cmFuc2NyaXB0IG9mIFwie3t0aXRsZX19XCIgKHt7ZGF0ZX19KS4gU3BlYWtlcnM6IHt7c)golden"
R"golden(3BlYWtlcnN9fS5cblxuV3JpdGUgYSBzaG9ydCBmb2xsb3ctdXAgZW1haWwgdG8gdGhlIHBhcnRpY2lwYW50cywgaW4g)golden"
R"golden(dGhlIGxhbmd1YWdlIG9mIHRoZSBjb252ZXJzYXRpb246IHRoYW5rIHRoZW0sIHJlY2FwIHRoZSBkZWNpc2lvbnMsIGx)golden"
R"golden(pc3QgdGhlIG5leHQgc3RlcHMgd2l0aCB0aGVpciBvd25lcnMgYW5kIGRhdGVzLCBhbmQgbWVudGlvbiB0aGUgb3Blbi)golden"
R"golden(BxdWVzdGlvbnMuIFBsYWluLCBmcmllbmRseSB0b25lLiBTdGFydCB3aXRoIGEgXCJTdWJqZWN0OlwiIGxpbmUsIHRoZ)golden"
R"golden(W4gdGhlIGVtYWlsLCBhbmQgbm90aGluZyBlbHNlLiJ9XQ=="
  },
  "autoAnalyze" : false,
  "autoRecord" : false,
  "autoTranscribe" : true,
  "automaticSliceLength" : true,
  "checkForUpdates" : true,
  "claudePath" : "",
  "consentMessage" : "",
  "customPrompt" : {
    "$data" : "eyJpZCI6IkI1QTBDM0QyLTZFMUYtNEE3Qi05QzhELTNGNEE1QjZDN0Q4MyIsIm5hbWUiOiJBbnN3ZXIiLCJ0Z)golden"
R"golden(Xh0IjoiIn0="
  },
  "diarization" : true,
  "disabledMeetingApps" : [],
  "favoriteModels" : {
    "$data" : "W10="
  },
  "identifyBrowserMeetings" : true,
  "keepSeparateTracks" : false,
  "longestAnswer" : 16000,
  "microphone" : "auto:meeting-app",
  "nameRecordingsAfterEvents" : true,
  "openRouterRegion" : "global",
  "openWindowAtLaunch" : true,
  "outputFolder" : "<default recordings folder>",
  "ownName" : "",
  "promptModel" : {
    "$data" : "eyJtb2RlbCI6InNvbm5ldCIsInJvdXRlIjoiY2xhdWRlQ29kZSJ9"
  },
  "recentModels" : {
    "$data" : "W10="
  },
  "recordingNoticeAcknowledged" : false,
  "shareUsage" : true,
  "showConsentMessage" : true,
  "showInMenuBar" : true,
  "showPanelOnMeeting" : true,
  "sliceMinutes" : 4,
  "systemAudioSource" : "allApps",
  "transcriptionDelay" : 60,
  "transcriptionLanguages" : "",
  "transcriptionModel" : {
    "$data" : "eyJtb2RlbCI6ImdlbWluaS0zLjUtdHJhbnNjcmliZSIsInJvdXRlIjoiZ2VtaW5pIn0="
  },
  "transcriptionVocabulary" : "",
  "wordTimestamps" : true
})golden";

// Clearing an optional preference removes its line and changes nothing else.
std::string withoutTheOptionalPreferences(std::string golden)
{
    // Each of these keys has its whole value on one line, so cutting one line removes the entry; a
    // key with a nested "$data" object could not be cut this way. None of them is the last key, so
    // the commas that remain are still right.
    for (const char* key : {"accountEmail", "autoAnalysisPromptID", "creditOfferedTo", "promptEffort"}) {
        // The quotes and the colon make sure that a key is matched and not part of a value. A key
        // that the golden lacks gives npos, and erase then throws std::out_of_range instead of
        // passing unnoticed.
        const std::size_t start = golden.find(std::string("  \"") + key + "\" : ");
        // The length includes the line break. For promptEffort the line has 26 characters, so the
        // break is at start + 26 and 27 characters go, leaving no empty line behind.
        golden.erase(start, golden.find('\n', start) + 1 - start);
    }
    return golden;
}

// One way of filling fresh settings and the exact file it must produce. The golden is a
// std::string and not a pointer because one of the cases computes it.
struct StoredFileCase {
    const char* name;
    std::function<void(AppSettings&)> assign;
    std::string golden;
};

} // namespace

// Each case fills settings over a new suite, waits for the file and compares its raw bytes.
// Parsing the JSON first would hide changes in spacing, key order or escaping.
TEST(AppSettingsStoredFile, EveryPreferenceIsStoredByteForByteAsBefore)
{
    const StoredFileCase cases[] = {
        {"every preference chosen", chooseEveryPreference, kEveryPreferenceChosen},
        {"the optional preferences cleared",
         [](AppSettings& s) {
             chooseEveryPreference(s);
             clearTheOptionalPreferences(s);
         },
         withoutTheOptionalPreferences(kEveryPreferenceChosen)},
        {"every default stored explicitly", storeEveryDefault, kEveryDefaultStored},
    };
    for (const StoredFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A suite of its own per case keeps the keys of one case out of the next; the last case
        // would otherwise still hold the optional ones.
        const auto suite = freshSuite();
        AppSettings settings(suite, noAccountName);
        c.assign(settings);
        // The file may be read only after this wait; before it, the latest values need not have
        // reached the disk.
        suite->waitUntilWritten();
        QFile file(suite->filePath());
        // Without a file there is nothing to compare, so this ends the whole test, including the
        // cases still to come.
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The default folder lies in the test's own home, which differs between checkouts.
        const QByteArray stored =
            file.readAll().replace(Paths::defaultRecordingsFolder().toUtf8(), "<default recordings folder>");
        // The comparison reaches the last byte: the goldens end at the closing brace, so even an
        // added final line break fails.
        EXPECT_EQ(stored.toStdString(), c.golden);
    }
}
