/*
 * Checks how a prompt's placeholders are filled, how its name becomes part of a file name, what
 * the built-in prompts are, and that prompts survive a trip through JSON. The saving checks share
 * two helpers that turn a list into bytes and back, where a single unreadable prompt makes the
 * whole list unreadable. The built-in prompts are compared with ids and names written out here,
 * not with values taken from the code under test.
 */
#include "SelfTests/Analysis/AnalysisPromptChecks.h"

#include "Analysis/AnalysisPrompt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

namespace pm {

namespace {

// The JSON of the older saved prompt further down spells out this same id, so the two have to
// change together.
const QUuid kSummaryID(QStringLiteral("3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61"));
const QUuid kFollowUpID(QStringLiteral("7D1E4A2B-3C5F-4B6E-8A9D-2E3F4A5B6C72"));

// Sets only the name and the text; the id, model and effort stay as a new AnalysisPrompt has them.
AnalysisPrompt promptNamed(const QString& name, const QString& text)
{
    AnalysisPrompt prompt;
    prompt.name = name;
    prompt.text = text;
    return prompt;
}

// A list of prompts as settings keep it: one JSON array of their objects.
QByteArray savedPrompts(const QList<AnalysisPrompt>& prompts)
{
    QJsonArray array;
    for (const AnalysisPrompt& prompt : prompts)
        array.append(prompt.toJSON());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// None when the bytes aren't such an array or any of its prompts can't be read.
std::optional<QList<AnalysisPrompt>> readPrompts(const QByteArray& bytes)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<AnalysisPrompt> prompts;
    for (const QJsonValue& element : document.array()) {
        // One bad element gives up the whole list, so a list that was read in part can't pass for
        // a shorter one.
        std::optional<AnalysisPrompt> prompt = AnalysisPrompt::fromJSON(element);
        if (!prompt)
            return std::nullopt;
        prompts.append(std::move(*prompt));
    }
    return prompts;
}

// The built-in prompts are exactly Summary and then Follow-up Email, under their fixed ids.
bool areTheBuiltInPrompts(const QList<AnalysisPrompt>& prompts)
{
    // The size is tested first, which keeps at(0) and at(1) within the list.
    return prompts.size() == 2 && prompts.at(0).id == kSummaryID && prompts.at(0).name == QStringLiteral("Summary")
           && prompts.at(1).id == kFollowUpID && prompts.at(1).name == QStringLiteral("Follow-up Email");
}

} // namespace

void AnalysisPromptChecks::checkPrompts()
{
    title(QStringLiteral("Prompts"));
    // The title stands at both ends of the text, so a fill that stopped after the first match
    // would leave the last placeholder as typed.
    const AnalysisPrompt notes = promptNamed(QStringLiteral("Notes"),
                                             QStringLiteral("{{title}} | {{date}} | {{duration}} | {{speakers}} | {{title}}"));
    check(notes.filled(QStringLiteral("Call"), QStringLiteral("Today"), QStringLiteral("3 min"),
                       {QStringLiteral("Alice"), QStringLiteral("Bob")})
              == QStringLiteral("Call | Today | 3 min | Alice, Bob | Call"),
          QStringLiteral("placeholders are filled, each time they appear"));
    check(notes.filled(QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("L"), {})
              .contains(QStringLiteral("not identified")),
          QStringLiteral("no speakers says so"));

    // The slash and the colon each become a space and the outer spaces go: " a/b:c " gives "a b
    // c". The name of two spaces below is empty once trimmed, so "Analysis" takes its place.
    check(promptNamed(QStringLiteral(" a/b:c "), {}).fileSuffix() == QStringLiteral("a b c"),
          QStringLiteral("file names lose slashes and colons"));
    check(promptNamed(QStringLiteral("  "), {}).fileSuffix() == QStringLiteral("Analysis"),
          QStringLiteral("an empty name still makes a file name"));

    const QList<AnalysisPrompt> defaults = AnalysisPrompt::defaults();
    // The second call must give an equal list, which ids made afresh for each call would not.
    check(areTheBuiltInPrompts(defaults) && AnalysisPrompt::defaults() == defaults,
          QStringLiteral("default prompts have fixed, distinct ids"));
    // Starts from the comparison with the built-in prompts and not from true: the loop doesn't run
    // for an empty list, which would otherwise pass.
    bool placeholders = areTheBuiltInPrompts(defaults);
    bool ownChoices = false;
    for (const AnalysisPrompt& prompt : defaults) {
        placeholders = placeholders && prompt.text.contains(QStringLiteral("{{title}}"));
        // One prompt with a model or an effort of its own is enough to set this; the last check of
        // the section reads it.
        ownChoices = ownChoices || prompt.model || prompt.effort;
    }
    check(placeholders, QStringLiteral("default prompts use the placeholders"));

    // A list that can't be read comes back as none, which equals no list, so it fails here without
    // a test of its own.
    check(readPrompts(savedPrompts(defaults)) == defaults, QStringLiteral("prompts survive being saved"));

    AnalysisPrompt old{kSummaryID, QStringLiteral("Summary"), QStringLiteral("Sum up {{title}}."), std::nullopt,
                       std::nullopt};
    // This JSON has no keys for model and effort, and their absence must be read as none, not as
    // an error.
    const std::optional<QList<AnalysisPrompt>> oldList = readPrompts(QByteArrayLiteral(
        R"([{"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","name":"Summary","text":"Sum up {{title}}."}])"));
    // Equality with a list of one prompt comes first, so the arrow and first() are reached only
    // when there is a prompt to look at.
    check(oldList == QList<AnalysisPrompt>{old} && !oldList->first().model && !oldList->first().effort,
          QStringLiteral("prompts saved before model choices decode unchanged, with the default model and effort"));

    AnalysisPrompt deep = promptNamed(QStringLiteral("Deep"), QStringLiteral("Think."));
    deep.model = ModelChoice{Route::claudeCode, QStringLiteral("opus")};
    deep.effort = Effort::max;
    check(readPrompts(savedPrompts({deep})) == QList<AnalysisPrompt>{deep},
          QStringLiteral("a prompt's own model and effort are saved"));

    check(areTheBuiltInPrompts(defaults) && !ownChoices, QStringLiteral("default prompts use the default model and effort"));
}

} // namespace pm
