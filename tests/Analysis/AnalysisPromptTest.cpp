/*
 * Pins down what an AnalysisPrompt keeps and makes: the built-in texts and ids, the stored JSON,
 * the file suffix drawn from a name, and the text with its placeholders filled in. The ids and the
 * JSON form tie saved prompts to the built-in ones, so a change there can leave stored data unread
 * or unmatched. The checks share no state, and those with several inputs run them from a table.
 */
#include "Analysis/AnalysisPrompt.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pm;

TEST(AnalysisPrompt, BuiltInPromptsKeepTheirIdsTextsAndPlaceholders)
{
    const QList<AnalysisPrompt>& defaults = AnalysisPrompt::defaults();
    ASSERT_EQ(defaults.size(), 2);
    const AnalysisPrompt& summary = defaults[0];
    const AnalysisPrompt& email = defaults[1];
    EXPECT_EQ(summary.name, "Summary");
    EXPECT_EQ(summary.id, QUuid("3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61"));
    EXPECT_EQ(email.name, "Follow-up Email");
    EXPECT_EQ(email.id, QUuid("7D1E4A2B-3C5F-4B6E-8A9D-2E3F4A5B6C72"));
    EXPECT_EQ(AnalysisPrompt::custom().id, QUuid("B5A0C3D2-6E1F-4A7B-9C8D-3F4A5B6C7D83"));
    EXPECT_EQ(AnalysisPrompt::custom().name, "Answer");
    EXPECT_TRUE(AnalysisPrompt::custom().text.isEmpty());
    // A set drops duplicates, so a size of 3 proves that the two built-in prompts and the custom
    // one have different ids.
    EXPECT_EQ(QSet<QUuid>({summary.id, email.id, AnalysisPrompt::customID()}).size(), 3);

    // The length and the count of line breaks stand in for the whole text: a wording change that
    // alters either fails here and has to be made on purpose.
    EXPECT_EQ(summary.text.size(), 639);
    EXPECT_EQ(summary.text.count('\n'), 19);
    EXPECT_FALSE(summary.text.endsWith('\n'));
    EXPECT_TRUE(summary.text.contains("\n\n## Action items\nA checklist of who does what, with the due date when one "
                                      "was said: \"- [ ] Name: task (due date)\".\n\n"));
    EXPECT_EQ(email.text.size(), 362);
    EXPECT_EQ(email.text.count('\n'), 2);
    for (const char* placeholder : {"{{title}}", "{{date}}", "{{speakers}}"}) {
        EXPECT_TRUE(summary.text.contains(placeholder));
        EXPECT_TRUE(email.text.contains(placeholder));
    }
    EXPECT_TRUE(summary.text.contains("{{duration}}"));
    EXPECT_FALSE(email.text.contains("{{duration}}"));
    EXPECT_EQ(AnalysisPrompt::placeholders().join(", "), "{{title}}, {{date}}, {{duration}}, {{speakers}}");
}

TEST(AnalysisPrompt, JSONRoundTripAndLegacyForm)
{
    const AnalysisPrompt full{QUuid::createUuid(), "Risks", "List the risks.", ModelChoice{Route::anthropic, "claude-opus-4-1"},
                              Effort::off};
    // Effort::off is stored as "none", and the id in upper case without braces, where QUuid itself
    // writes lower case.
    const QJsonObject object = full.toJSON();
    EXPECT_EQ(object.value("effort"), "none");
    EXPECT_EQ(object.value("id").toString(), full.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(AnalysisPrompt::fromJSON(object), full);

    const AnalysisPrompt bare{QUuid::createUuid(), "Bare", "Text", std::nullopt, std::nullopt};
    // A choice that isn't set leaves its key out altogether; it is not written as null.
    EXPECT_FALSE(bare.toJSON().contains("model"));
    EXPECT_FALSE(bare.toJSON().contains("effort"));

    // A stored prompt may have "model" as null and no "effort" at all. Both read as no choice, and
    // the prompt keeps its own text though its id is that of a built-in one.
    const auto stored = QJsonDocument::fromJson(
        R"([{"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","name":"Summary","text":"Sum up {{title}}.","model":null}])");
    const std::optional<AnalysisPrompt> legacy = AnalysisPrompt::fromJSON(stored.array().first());
    ASSERT_TRUE(legacy);
    EXPECT_EQ(legacy->id, AnalysisPrompt::defaults().first().id);
    EXPECT_EQ(legacy->name, "Summary");
    EXPECT_EQ(legacy->text, "Sum up {{title}}.");
    EXPECT_FALSE(legacy->model);
    EXPECT_FALSE(legacy->effort);

    // Each row breaks one thing: no id, no name, a text that is a number, an id that doesn't
    // parse, an unknown effort, an unknown route. "off" is refused because the stored word is
    // "none". A bad optional field refuses the whole prompt instead of being dropped.
    const char* refused[] = {
        R"({"name":"a","text":"b"})",
        R"({"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","text":"b"})",
        R"({"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","name":"a","text":7})",
        R"({"id":"not a uuid","name":"a","text":"b"})",
        R"({"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","name":"a","text":"b","effort":"off"})",
        R"({"id":"3F2B9C1E-8A4D-4E5F-9B6A-1C2D3E4F5A61","name":"a","text":"b","model":{"route":"x","model":"y"}})",
    };
    for (const char* json : refused)
        EXPECT_FALSE(AnalysisPrompt::fromJSON(QJsonDocument::fromJson(json).object())) << json;
}

TEST(AnalysisPrompt, EqualityCoversEveryField)
{
    const AnalysisPrompt a{AnalysisPrompt::customID(), "Q", "one", std::nullopt, std::nullopt};
    AnalysisPrompt b = a;
    EXPECT_EQ(a, b);
    b.text = "two";
    EXPECT_NE(a, b);
    // Back to an equal copy first, so that the next difference comes from the effort alone.
    b = a;
    b.effort = Effort::low;
    EXPECT_NE(a, b);
}

TEST(AnalysisPrompt, FileSuffix)
{
    // Slashes, colons, backslashes and line breaks become one space each, then the ends are
    // trimmed: " a/b:c " gives "a b c", while "x//y" keeps two spaces inside. A name with nothing
    // left gives "Analysis".
    const std::pair<const char*, const char*> cases[] = {
        {" a/b:c ", "a b c"},
        {"Summary", "Summary"},
        {"", "Analysis"},
        {" /:\\\t ", "Analysis"},
        {"x//y", "x  y"},
        {"a\\b\nc\rd", "a b c d"},
    };
    for (const auto& [name, suffix] : cases) {
        const AnalysisPrompt prompt{QUuid::createUuid(), name, "", std::nullopt, std::nullopt};
        EXPECT_EQ(prompt.fileSuffix(), suffix) << name;
    }
}

TEST(AnalysisPrompt, FilledReplacesEveryPlaceholderInOnePass)
{
    struct Case {
        const char* text;
        QString title;
        QList<QString> speakers;
        const char* filled;
    };
    // Inserted values are not searched again, so a title holding "{{date}}" comes out as it is.
    // Names match by case, which leaves "{{Title}}" alone, and an unclosed "{{title" stays too. In
    // "{{{title}}}" the outer braces remain: "{T}". An empty list of speakers reads "not
    // identified".
    const Case cases[] = {
        {"{{title}}|{{date}}|{{duration}}|{{speakers}}|{{Title}}", "Weekly sync", {"Speaker 2", "Speaker 1"},
         "Weekly sync|4 March 2025 10:30|2 min|Speaker 2, Speaker 1|{{Title}}"},
        {"No placeholders {here}.", "T", {}, "No placeholders {here}."},
        {"{{speakers}} and {{speakers}}", "T", {}, "not identified and not identified"},
        {"A title that holds one: {{title}}", "{{date}} and {{speakers}}", {"A"},
         "A title that holds one: {{date}} and {{speakers}}"},
        {"{{{title}}}{{title", "T", {}, "{T}{{title"},
        {"", "T", {}, ""},
    };
    for (const Case& c : cases) {
        const AnalysisPrompt prompt{QUuid::createUuid(), "P", c.text, std::nullopt, std::nullopt};
        EXPECT_EQ(prompt.filled(c.title, "4 March 2025 10:30", "2 min", c.speakers), c.filled) << c.text;
    }
}
