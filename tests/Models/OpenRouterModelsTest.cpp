/*
 * Feeds hand-built JSON to the decoders for model lists and for zero-retention endpoints, then
 * compares the resulting models, id sets and errors with fixed tables. The helpers build a list
 * body from entries, decode it as a text list and hand back the models. Transcription lists are
 * decoded directly, because they also need a speech table. Two levels of failure run through the
 * tests: a bad element is dropped on its own, while a bad list throws an OpenRouterError. The ids
 * from the endpoint decoder are passed on to the model decoder, which uses them to mark models.
 */
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterModels.h"
#include "Models/OpenRouterZeroRetention.h"

#include "ProviderExchange.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace pm;
using ModelList = OpenRouterAPI::ModelList;

namespace {

// Starts from the extra top-level fields and inserts "data" last, so the given entries win even if
// extra holds a "data" key too.
QByteArray listBody(const QJsonArray& data, const QJsonObject& extra = {})
{
    QJsonObject answer = extra;
    answer.insert("data", data);
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Gives an entry the least it needs to survive a text list: an id and "text" among its output
// modalities. Both are inserted after the fields in more, so a test can't override them this way;
// entries with another architecture have to be built by hand.
QJsonObject textModel(const QString& id, const QJsonObject& more = {})
{
    QJsonObject entry = more;
    entry.insert("id", id);
    entry.insert("architecture", QJsonObject{{"output_modalities", QJsonArray{"text"}}});
    return entry;
}

// Decodes with an empty speech table and, by default, an empty set of zero-retention ids, so what
// a model ends up with comes from its JSON alone unless a test passes ids.
QList<ModelInfo> readText(const QJsonArray& data, const QJsonObject& extra = {},
                          const QSet<QString>& zeroRetention = {})
{
    return OpenRouterModels::decode(listBody(data, extra), ModelList::text, "OpenRouter", SpeechModelTable::empty(),
                                    zeroRetention, Route::openRouter);
}

// Uses EXPECT because the ASSERT macros only work in functions that return void. If the entry was
// dropped, value(0) yields a default ModelInfo instead of reading past the end, and the caller's
// checks go on to fail.
ModelInfo readOne(const QJsonObject& entry, const QJsonObject& extra = {})
{
    const QList<ModelInfo> models = readText({entry}, extra);
    EXPECT_EQ(models.size(), 1);
    return models.value(0);
}

} // namespace

// The separator is a colon followed by a space, and the first one counts: "A: B: C" gives "A" and
// "B: C". Both sides must hold text, otherwise the whole name is kept, separator included, and
// there is no provider.
TEST(OpenRouterModels, SplitsTheMakerFromTheModelsName)
{
    const struct {
        QString name;
        std::optional<QString> provider;
        QString rest;
    } cases[] = {
        {"Mistral: Mistral Medium 3.5", "Mistral", "Mistral Medium 3.5"},
        {"A: B: C", "A", "B: C"},
        {"Qwen2.5 72B Instruct", std::nullopt, "Qwen2.5 72B Instruct"},
        {": Starts with it", std::nullopt, ": Starts with it"},
        {"Ends with it: ", std::nullopt, "Ends with it: "},
        {"No:space", std::nullopt, "No:space"},
        {"", std::nullopt, ""},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(OpenRouterModels::split(test.name), (OpenRouterModels::Split{test.provider, test.rest}))
            << test.name.toStdString();
    }
}

// A transcription model takes its price and abilities from the speech table, looked up by id, and
// not from its list entry. The first entry has token prices and mandatory reasoning, yet ends with
// an unknown price and no reasoning because the table lacks its id. The text model is filtered out
// by its modality.
TEST(OpenRouterModels, JoinsTranscriptionModelsWithTheSpeechTable)
{
    SpeechModel whisper;
    whisper.speakers = false;
    whisper.timestamps = SpeechModel::Timestamps::word;
    whisper.pricePerHour = 0.36;
    // Leaves pricePerHour unset, so a model that is in the table can still have an unknown price.
    SpeechModel mai;
    mai.speakers = true;
    SpeechModelTable table;
    table.models.insert("openai/whisper-1", whisper);
    table.models.insert("microsoft/mai-transcribe-2", mai);
    const auto transcription = [](const QString& id, const QString& name, const QJsonObject& more = {}) {
        QJsonObject entry = more;
        entry.insert("id", id);
        entry.insert("name", name);
        entry.insert("architecture", QJsonObject{{"output_modalities", QJsonArray{"transcription"}}});
        return entry;
    };
    const QJsonArray data{
        transcription("google/gemini-3.5-transcribe", "Google: Gemini 3.5 Transcribe",
                      {{"pricing", QJsonObject{{"prompt", "0.000001"}, {"completion", "0.000004"}}},
                       {"reasoning", QJsonObject{{"mandatory", true}}}}),
        transcription("microsoft/mai-transcribe-2", "Microsoft: MAI-Transcribe 2"),
        transcription("openai/whisper-1", "OpenAI: Whisper 1", {{"context_length", 0}}),
        textModel("openai/gpt-9"),
    };
    // Only one id is in the zero-retention set, so exactly one of the three results may be marked.
    // The route is passed in by the caller and must come back on every model.
    const QList<ModelInfo> models = OpenRouterModels::decode(listBody(data), ModelList::transcription, "OpenRouter", table,
                                                             {"openai/whisper-1"}, Route::account);
    // Has to stop the test on a mismatch, because the loop runs over the models and indexes
    // expected with the same number.
    ASSERT_EQ(models.size(), 3);
    const struct {
        QString id;
        QString provider;
        QString name;
        QString price;
        QString abilities;
        bool zeroRetention;
    } expected[] = {
        {"google/gemini-3.5-transcribe", "Google", "Gemini 3.5 Transcribe", "Price unknown", "", false},
        {"microsoft/mai-transcribe-2", "Microsoft", "MAI-Transcribe 2", "Price unknown", mai.summary(), false},
        {"openai/whisper-1", "OpenAI", "Whisper 1", "$0.36/h", "Word times", true},
    };
    for (qsizetype i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(expected[i].id.toStdString());
        EXPECT_EQ(models[i].id, expected[i].id);
        EXPECT_EQ(models[i].route, Route::account);
        EXPECT_EQ(models[i].provider, expected[i].provider);
        EXPECT_EQ(models[i].name, expected[i].name);
        EXPECT_EQ(models[i].price.summary(), expected[i].price);
        EXPECT_EQ(models[i].abilities(), expected[i].abilities);
        EXPECT_EQ(models[i].zeroRetention, expected[i].zeroRetention);
        // Holds for the entry with "context_length" 0 as well as for those without the field: zero
        // counts as unknown.
        EXPECT_EQ(models[i].contextLength, std::nullopt);
        EXPECT_EQ(models[i].reasoning, std::nullopt);
        // Also run for the id the table doesn't hold, so a model without speech data must equal
        // what the table itself returns for an unknown id.
        EXPECT_EQ(models[i].speech, table.entry(expected[i].id));
    }
}

// An element is kept when its output modalities include exactly "text", in any position and beside
// others; "Text" doesn't match. A field of the wrong type, even an optional one such as
// "context_length" or "pricing", drops that element without harming its neighbours. Null is
// different: it counts as absent, so "a/nulls" stays.
TEST(OpenRouterModels, KeepsTheModelsThatWriteTextAndSkipsElementsThatDontRead)
{
    const auto withModalities = [](const QString& id, const QJsonArray& modalities) {
        return QJsonObject{{"id", id}, {"architecture", QJsonObject{{"output_modalities", modalities}}}};
    };
    // The wrong types sit at several depths: the element itself, its id, a number among the
    // modalities, and fields nested in "reasoning" and "top_provider". A fractional context length
    // is refused as well, not rounded.
    const QJsonArray data{
        withModalities("a/text", {"text"}),
        withModalities("a/text-image", {"text", "image"}),
        withModalities("a/text-audio", {"audio", "text"}),
        withModalities("a/transcription", {"transcription"}),
        withModalities("a/texts", {"Text"}),
        QJsonObject{{"id", "a/no-architecture"}},
        QJsonObject{{"id", "a/no-modalities"}, {"architecture", QJsonObject{{"modality", "text->text"}}}},
        QJsonObject{{"name", "An entry without an id"},
                    {"architecture", QJsonObject{{"output_modalities", QJsonArray{"text"}}}}},
        textModel("a/big", {{"context_length", "big"}}),
        textModel("a/prices", {{"pricing", QJsonArray{}}}),
        textModel("a/reasoning", {{"reasoning", QJsonObject{{"mandatory", "yes"}}}}),
        textModel("a/efforts", {{"reasoning", QJsonObject{{"supported_efforts", "high"}}}}),
        textModel("a/fraction", {{"context_length", 1.5}}),
        textModel("a/top", {{"top_provider", QJsonObject{{"max_completion_tokens", "many"}}}}),
        QJsonObject{{"id", 7}, {"architecture", QJsonObject{{"output_modalities", QJsonArray{"text"}}}}},
        textModel(""),
        withModalities("a/modalities-mixed", {"text", 1}),
        "a/as-text",
        textModel("a/nulls",
                  {{"name", QJsonValue::Null}, {"context_length", QJsonValue::Null}, {"pricing", QJsonValue::Null}}),
    };
    QStringList ids;
    for (const ModelInfo& model : readText(data))
        ids.append(model.id);
    // Compares lists, not sets, so the kept models must also stay in the order of the answer.
    EXPECT_EQ(ids, (QStringList{"a/text", "a/text-image", "a/text-audio", "a/nulls"}));
}

// Prices arrive per token, as text or as numbers, and are multiplied by a million: "0.000002"
// becomes $2. The prompt price decides first: if it is missing or unreadable, the price is
// unknown. With a readable prompt, a negative value on either side or a completion that is missing
// or unreadable makes the price vary.
TEST(OpenRouterModels, ConvertsPricesPerTokenToPricesPerMillion)
{
    struct Case {
        const char* name;
        QJsonValue pricing; // undefined: no pricing
        QString summary;
        QString currency;
    };
    const Case cases[] = {
        {"texts", QJsonObject{{"prompt", "0.000002"}, {"completion", "0.00001"}}, "$2 / $10 per M tokens", "USD"},
        {"numbers", QJsonObject{{"prompt", 0.0000025}, {"completion", 0.000015}}, "$2.50 / $15 per M tokens", "USD"},
        {"a router", QJsonObject{{"prompt", "-1"}, {"completion", "-1"}}, "Price varies", "USD"},
        {"free", QJsonObject{{"prompt", "0"}, {"completion", "0"}}, "Free", "USD"},
        {"a completion below zero", QJsonObject{{"prompt", "0.000001"}, {"completion", "-1"}}, "Price varies", "USD"},
        {"a prompt below zero", QJsonObject{{"prompt", "-0.000001"}, {"completion", "0.00001"}}, "Price varies", "USD"},
        {"the prompt alone", QJsonObject{{"prompt", "0.000002"}}, "Price varies", "USD"},
        {"a completion that isn't a number", QJsonObject{{"prompt", "0.000002"}, {"completion", "soon"}},
         "Price varies", "USD"},
        {"the completion alone", QJsonObject{{"completion", "0.00001"}}, "Price unknown", "USD"},
        {"a prompt with spaces", QJsonObject{{"prompt", " 0.000002"}, {"completion", "0.00001"}}, "Price unknown",
         "USD"},
        {"no pricing", QJsonValue::Undefined, "Price unknown", "USD"},
        {"empty pricing", QJsonObject{}, "Price unknown", "USD"},
        {"euros", QJsonObject{{"prompt", "0.00000264"}, {"completion", "0.0000132"}},
         "\u20AC2.64 / \u20AC13.20 per M tokens", "EUR"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QJsonObject entry = textModel("maker/model");
        if (!test.pricing.isUndefined())
            entry.insert("pricing", test.pricing);
        // The dollar cases leave "currency" out of the body, so they also show that USD is the
        // default.
        const QJsonObject extra = test.currency == "USD" ? QJsonObject{} : QJsonObject{{"currency", test.currency}};
        const ModelInfo model = readOne(entry, extra);
        EXPECT_EQ(model.price.summary(), test.summary);
        EXPECT_EQ(model.price.currency, test.currency);
    }
    // Prices per million are rounded to six decimals. 0.0000001234567 times a million is
    // 0.1234567, which becomes 0.123457; 0.00000000000049 gives 0.00000049, less than half of the
    // last decimal, so it becomes 0. The exact comparison of doubles relies on that rounding.
    const ModelInfo priced = readOne(textModel(
        "m/p", {{"pricing", QJsonObject{{"prompt", "0.0000001234567"}, {"completion", "0.00000000000049"}}}}));
    EXPECT_EQ(priced.price.perMillionInput, 0.123457);
    EXPECT_EQ(priced.price.perMillionOutput, 0.0);
}

// Efforts come out from lowest to highest whatever order the answer uses, without duplicates and
// without names that aren't known. "none" is read as Effort::off, and a missing "mandatory" as
// false.
TEST(OpenRouterModels, ReadsReasoningAndTheLongestAnswer)
{
    struct Case {
        const char* name;
        QJsonObject more;
        // An empty optional means the entry has no reasoning at all. A Reasoning with an empty
        // list of efforts means it can only be switched on or off, and the abilities text differs
        // accordingly.
        std::optional<ModelInfo::Reasoning> reasoning;
        QString abilities;
        std::optional<qint64> longestAnswer;
    };
    // An unknown default such as "turbo" is dropped, but a known one is kept even when the
    // supported efforts don't include it. The text in "context_length" under "top_provider"
    // doesn't drop the model, since that field isn't read. A longest answer of zero counts as not
    // given.
    const Case cases[] = {
        {"efforts, a default and mandatory",
         {{"reasoning",
           QJsonObject{{"mandatory", true},
                       {"supported_efforts", QJsonArray{"max", "xhigh", "high", "medium", "low"}},
                       {"default_effort", "high"}}},
          {"top_provider", QJsonObject{{"max_completion_tokens", 128000}, {"context_length", "ignored"}}}},
         ModelInfo::Reasoning{
             {Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max}, Effort::high, true},
         "Effort: low to max",
         128000},
        {"on or off",
         {{"reasoning", QJsonObject{{"mandatory", false}}}},
         ModelInfo::Reasoning{{}, std::nullopt, false},
         "Reasoning on or off",
         std::nullopt},
        {"none among the efforts",
         {{"reasoning",
           QJsonObject{{"supported_efforts", QJsonArray{"high", "medium", "low", "minimal", "none", "turbo", "low"}},
                       {"default_effort", "turbo"}}}},
         ModelInfo::Reasoning{
             {Effort::off, Effort::minimal, Effort::low, Effort::medium, Effort::high}, std::nullopt, false},
         "Effort: none to high",
         std::nullopt},
        {"a default outside the efforts",
         {{"reasoning", QJsonObject{{"supported_efforts", QJsonArray{"high"}}, {"default_effort", "none"}}}},
         ModelInfo::Reasoning{{Effort::high}, Effort::off, false},
         "Effort: high",
         std::nullopt},
        {"no reasoning", {{"top_provider", QJsonValue::Null}}, std::nullopt, "", std::nullopt},
        {"a longest answer of zero",
         {{"top_provider", QJsonObject{{"max_completion_tokens", 0}}}},
         std::nullopt,
         "",
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const ModelInfo model = readOne(textModel("maker/model", test.more));
        EXPECT_EQ(model.reasoning, test.reasoning);
        EXPECT_EQ(model.abilities(), test.abilities);
        EXPECT_EQ(model.maxOutputTokens, test.longestAnswer);
    }
}

// A maker in the model's own name comes first. Without one, it is borrowed from a model with the
// same id prefix: the first entry gets "Mistral" from the second, which precedes the third with
// its "Mistral AI". With no such neighbour, the id's prefix is used as it stands. A model without
// a name shows its full id, and repeated ids are all kept.
TEST(OpenRouterModels, NamesEachModelAndItsMaker)
{
    const QJsonArray data{
        textModel("mistralai/mistral-large", {{"name", "Mistral Large"}, {"context_length", 128000}}),
        textModel("mistralai/mistral-medium-3.5", {{"name", "Mistral: Mistral Medium 3.5"}}),
        textModel("mistralai/other", {{"name", "Mistral AI: Other"}}),
        textModel("openrouter/auto", {{"name", "Auto Router"}, {"context_length", 0}}),
        textModel("//plain-id"),
        textModel("qwen/qwen-2.5", {{"name", "Qwen2.5 72B Instruct"}}),
        textModel("x/dup", {{"name", "X: One"}}),
        textModel("x/dup", {{"name", "X: One"}}),
    };
    const struct {
        QString provider;
        QString name;
        std::optional<qint64> context;
    } expected[] = {
        {"Mistral", "Mistral Large", 128000},
        {"Mistral", "Mistral Medium 3.5", std::nullopt},
        {"Mistral AI", "Other", std::nullopt},
        {"openrouter", "Auto Router", std::nullopt},
        {"plain-id", "//plain-id", std::nullopt},
        {"qwen", "Qwen2.5 72B Instruct", std::nullopt},
        {"X", "One", std::nullopt},
        {"X", "One", std::nullopt},
    };
    const QList<ModelInfo> models = readText(data);
    // Guards the indexing of expected below, and fails if the duplicate entries were merged.
    ASSERT_EQ(models.size(), qsizetype(std::size(expected)));
    for (qsizetype i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(models[i].id.toStdString());
        EXPECT_EQ(models[i].provider, expected[i].provider);
        EXPECT_EQ(models[i].name, expected[i].name);
        EXPECT_EQ(models[i].contextLength, expected[i].context);
    }
}

// Problems with the list itself can't be skipped like a bad element, so they throw. A null "data"
// is reported as missing, the same as an absent one, while an object there is reported as not
// being a list. A "currency" of the wrong type also fails the whole list, even when it has no
// entries.
TEST(OpenRouterModels, AListThatDoesntReadFailsWhole)
{
    struct Case {
        QByteArray body;
        QString why;
    };
    const Case cases[] = {
        {"<html>", "it isn't JSON: illegal value at byte 1"},
        {"[]", "it isn't a JSON object"},
        {"{}", "\u201Cdata\u201D is missing"},
        {"{\"data\":null}", "\u201Cdata\u201D is missing"},
        {"{\"data\":{}}", "\u201Cdata\u201D isn't a list"},
        {"{\"data\":[],\"currency\":1}", "\u201Ccurrency\u201D isn't text"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.body.toStdString());
        const std::optional<OpenRouterError> error = thrownBy<OpenRouterError>([&] {
            OpenRouterModels::decode(test.body, ModelList::text, "Parleyminder", SpeechModelTable::empty(), {},
                                     Route::account);
        });
        // Must stop here if nothing was thrown, because the optional is dereferenced next.
        ASSERT_TRUE(error);
        EXPECT_EQ(
            *error,
            OpenRouterError::invalidResponse("Parleyminder", "the model list couldn't be read (" + test.why + ")"));
        // Checks the wording users see on top of the equality above, including that the source
        // name given to decode appears in it.
        EXPECT_TRUE(error->localizedDescription().startsWith(
            "Unexpected answer from Parleyminder: the model list couldn't be read ("));
    }
}

// The answer lists endpoints, so a model served by two providers appears twice but yields one id.
// Elements without a usable "model_id" (missing, empty, a number, or not an object) are skipped.
TEST(OpenRouterZeroRetention, CountsEachModelOnceAndMarksItsModels)
{
    const QByteArray endpoints = R"({"data":[
        {"model_id":"anthropic/claude-sonnet-5.5","provider_name":"Amazon Bedrock"},
        {"model_id":"anthropic/claude-sonnet-5.5","provider_name":"Google Vertex"},
        {"provider_name":"Broken"},
        {"model_id":""},
        {"model_id":5},
        "text",
        {"model_id":"microsoft/mai-transcribe-2","name":"x","pricing":{}}]})";
    const QSet<QString> ids = OpenRouterZeroRetention::decode(endpoints, "OpenRouter");
    EXPECT_EQ(ids, (QSet<QString>{"anthropic/claude-sonnet-5.5", "microsoft/mai-transcribe-2"}));

    // Runs the decoded ids through the model decoder, to show that both sides spell ids alike and
    // that a model outside the set stays unmarked.
    const QJsonArray data{textModel("anthropic/claude-sonnet-5.5"), textModel("other/model")};
    const QList<ModelInfo> marked = readText(data, {}, ids);
    EXPECT_TRUE(marked[0].zeroRetention);
    EXPECT_FALSE(marked[1].zeroRetention);
    EXPECT_FALSE(readText(data)[0].zeroRetention);
}

// As with the model list, a body that isn't JSON or has no list under "data" throws instead of
// giving an empty set, which would look like no model keeping zero data.
TEST(OpenRouterZeroRetention, AListThatDoesntReadFailsWhole)
{
    for (const QByteArray& body : {QByteArray("<html>"), QByteArray("{}"), QByteArray("{\"data\":\"x\"}")}) {
        SCOPED_TRACE(body.toStdString());
        const std::optional<OpenRouterError> error
            = thrownBy<OpenRouterError>([&] { OpenRouterZeroRetention::decode(body, "OpenRouter"); });
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->localizedDescription().startsWith(
            "Unexpected answer from OpenRouter: the list of endpoints that keep no data couldn't be read ("))
            << error->localizedDescription().toStdString();
    }
}
