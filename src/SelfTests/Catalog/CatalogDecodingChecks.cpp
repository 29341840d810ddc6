// Section "Reading OpenRouter's model lists": the fixtures read by the production reader, and
// how names, providers, context lengths, prices, efforts and answer limits come out.

#include "SelfTests/Catalog/CatalogDecodingChecks.h"

#include "Models/ModelInfo.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterModels.h"
#include "Models/SpeechModelTable.h"

namespace pm {

namespace {

// The service's name as handed to the reader. The error for an unreadable list has to carry it,
// which checkSplitBrokenAndMoney looks for.
const QString kOpenRouter = QStringLiteral("OpenRouter");

// The model at the index, or an empty one (which fails every check) when the list is shorter.
ModelInfo decodedAt(const QList<ModelInfo>& models, qsizetype index)
{
    // Checks pick models by position, and QList::at must not be called past the end. With the
    // empty model a short list ends in failed checks, and the rest of the suite still runs.
    return index < models.size() ? models.at(index) : ModelInfo();
}

// Used for the text shown with a failed check, for example [none, high].
QString effortNames(const QList<Effort>& efforts)
{
    QStringList names;
    for (const Effort effort : efforts)
        names.append(rawValue(effort));
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Gives an empty list both for a model without reasoning and for one whose reasoning has no
// efforts. Checks that must tell the two apart look at model.reasoning themselves.
QList<Effort> reasoningEfforts(const ModelInfo& model)
{
    return model.reasoning ? model.reasoning->efforts : QList<Effort>();
}

// Reads a list as the OpenRouter route's, with the service name fixed, so that the checks differ
// only in data, kind of list and speech table. Throws OpenRouterError when the data isn't a
// readable list.
QList<ModelInfo> decodedList(const QByteArray& data, OpenRouterAPI::ModelList list, const SpeechModelTable& speech)
{
    return OpenRouterModels::decode(data, list, kOpenRouter, speech, {}, Route::openRouter);
}

void checkTranscriptionList(CatalogChecks& checks)
{
    const SpeechModelTable table = SpeechModelTable::decode(CatalogChecks::speechTableFixture());
    const QList<ModelInfo> t
        = decodedList(CatalogChecks::transcriptionFixture(), OpenRouterAPI::ModelList::transcription, table);
    // These positions rely on the order that the next check confirms; if the fixture's order
    // changes, the later checks here compare the wrong models.
    const ModelInfo gemini = decodedAt(t, 0);
    const ModelInfo mai = decodedAt(t, 1);
    const ModelInfo whisper = decodedAt(t, 2);

    checks.check(CatalogChecks::ids(t) == QStringList{"google/gemini-3.5-transcribe", "microsoft/mai-transcribe-2", "openai/whisper-1"},
                 QStringLiteral("the transcription list: every model, in order"),
                 [&] { return CatalogChecks::texts(CatalogChecks::ids(t)); });
    QStringList names;
    QStringList providers;
    for (const ModelInfo& model : t) {
        names.append(model.name);
        providers.append(model.provider);
    }
    // The provider is the name's prefix, not the first part of the ID: microsoft/mai-transcribe-2
    // gives "Microsoft AI".
    checks.check(names == QStringList{"Gemini 3.5 Transcribe", "MAI-Transcribe 2", "Whisper 1"}
                     && providers == QStringList{"Google", "Microsoft AI", "OpenAI"},
                 QStringLiteral("names without the \u201CProvider: \u201D prefix, which becomes the provider"),
                 [&] { return CatalogChecks::texts(names); });
    // all_of is true for an empty list, so emptiness is ruled out first.
    const bool allOpenRouter
        = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](const ModelInfo& m) { return m.route == Route::openRouter; });
    // The size is tested because decodedAt would give an empty model for a list of one, and that
    // has no context length either: the check would pass without having read anything.
    checks.check(allOpenRouter && gemini.contextLength == 98304 && t.size() > 1 && !mai.contextLength,
                 QStringLiteral("OpenRouter's models; a context length of 0 is none"));
    // Both prices come out per hour from the same table, though the catalog states one per second
    // and the other per hour.
    checks.check(whisper.price.summary() == QStringLiteral("$0.36/h") && mai.price.summary() == QStringLiteral("$0.10/h"),
                 QStringLiteral("prices per hour of audio come from the table, whatever the catalog's unit (per second, per hour)"),
                 [&] { return whisper.price.summary() + QStringLiteral(", ") + mai.price.summary(); });
    // The abilities text names only what the model can do: speakers is false for this one, so
    // "Word times" stands alone.
    checks.check(whisper.speech && whisper.speech->speakers == false && whisper.abilities() == QStringLiteral("Word times"),
                 QStringLiteral("what a model can do comes from the table"), [&] { return whisper.abilities(); });
    // A non-empty ID shows that a model was really read. "Price unknown" is a text of its own,
    // distinct from "Free" for a price of 0 and "Price varies" for a router.
    checks.check(!gemini.id.isEmpty() && !gemini.speech && gemini.price.summary() == QStringLiteral("Price unknown"),
                 QStringLiteral("a model missing from the table has no price or abilities rather than a guessed one"));
}

void checkTextNamesAndPrices(CatalogChecks& checks, const QList<ModelInfo>& x)
{
    const ModelInfo claude = decodedAt(x, 0);
    const ModelInfo large = decodedAt(x, 1);
    // Besides the filter, this fixes the positions 0 to 6 that the checks here and in
    // checkTextReasoning use.
    checks.check(CatalogChecks::ids(x)
                     == QStringList{"anthropic/claude-sonnet-5.5", "mistralai/mistral-large", "openrouter/auto",
                                    "cohere/command-a-plus", "mistralai/mistral-medium-3-5", "google/lyria-3-pro-preview",
                                    "perceptron/perceptron-mk1.5"},
                 QStringLiteral("the unfiltered list keeps what writes text (text and image, text and audio), not "
                                "transcription, and skips an entry it can't read"),
                 [&] { return CatalogChecks::texts(CatalogChecks::ids(x)); });
    // Missing lengths and those below 1 become an empty string, which matches none of the expected
    // texts, so the optional is never read while empty.
    const auto contextText = [](const ModelInfo& model) {
        return model.contextLength && *model.contextLength >= 1 ? ModelInfo::tokens(*model.contextLength) : QString();
    };
    checks.check(claude.name == QStringLiteral("Claude Sonnet 5.5") && claude.provider == QStringLiteral("Anthropic")
                     && contextText(claude) == QStringLiteral("1M tokens"),
                 QStringLiteral("name, provider and context length"),
                 [&] { return claude.name + QStringLiteral(", ") + contextText(claude); });
    // The numbers are compared exactly, without a tolerance, so the conversion to a price per
    // million has to land on 2 and 10 themselves.
    checks.check(claude.price.perMillionInput == 2.0 && claude.price.perMillionOutput == 10.0
                     && claude.price.summary() == QStringLiteral("$2 / $10 per M tokens"),
                 QStringLiteral("prices per million tokens in and out"), [&] { return claude.price.summary(); });
    // The reasoning object is tested first, since the members after it are read through it.
    // Efforts are compared in order, so a list with the right members in the wrong order fails.
    const bool claudeReasoning = claude.reasoning
        && claude.reasoning->efforts == QList<Effort>{Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max}
        && claude.reasoning->defaultEffort == Effort::high && claude.reasoning->mandatory;
    // The text names only the first and last of the five efforts, which is why their order
    // matters: low, medium, high, xhigh, max gives "low to max".
    checks.check(claudeReasoning && claude.abilities() == QStringLiteral("Effort: low to max"),
                 QStringLiteral("reasoning: the efforts it takes, least first, its default, and whether it can be turned off"),
                 [&] { return claude.abilities(); });
    // This entry's own name holds no provider, so it has to come from the rest of the list, where
    // another model under mistralai/ stands at position 4. One entry read alone couldn't give it.
    checks.check(large.name == QStringLiteral("Mistral Large") && large.provider == QStringLiteral("Mistral")
                     && contextText(large) == QStringLiteral("128K tokens"),
                 QStringLiteral("a name without a prefix takes the provider its other models go by"),
                 [&] { return large.provider; });
    // Position 2 is the router and 5 a music model. A negative price must not be multiplied into
    // an amount, and 0 must not be taken for a missing price.
    checks.check(decodedAt(x, 2).price.summary() == QStringLiteral("Price varies")
                     && decodedAt(x, 5).price.summary() == QStringLiteral("Free"),
                 QStringLiteral("a router's price (-1) varies; a price of 0 is free"));
}

void checkTextReasoning(CatalogChecks& checks, const QList<ModelInfo>& x)
{
    const ModelInfo claude = decodedAt(x, 0);
    const ModelInfo large = decodedAt(x, 1);
    const ModelInfo router = decodedAt(x, 2);
    const ModelInfo command = decodedAt(x, 3);
    const ModelInfo medium = decodedAt(x, 4);
    const ModelInfo perceptron = decodedAt(x, 6);

    // Reasoning that can only be switched: the object is there, but with no efforts, no default
    // and no duty to reason. effortNames would show it the same as no reasoning, so the object is
    // looked at directly.
    const bool onOrOff = command.reasoning && command.reasoning->efforts.isEmpty() && !command.reasoning->defaultEffort
        && !command.reasoning->mandatory;
    // The ID of the second model is tested because an empty model from decodedAt has no reasoning
    // either.
    checks.check(onOrOff && command.abilities() == QStringLiteral("Reasoning on or off") && !large.id.isEmpty()
                     && !large.reasoning,
                 QStringLiteral("reasoning without efforts is on or off; no reasoning object, no reasoning"));
    // Effort::off is the value written "none", so it comes first, below minimal.
    const QList<Effort> fromNone{Effort::off, Effort::minimal, Effort::low, Effort::medium, Effort::high};
    checks.check(reasoningEfforts(perceptron) == fromNone, QStringLiteral("\u201Cnone\u201D and \u201Cminimal\u201D are efforts too"),
                 [&] { return effortNames(reasoningEfforts(perceptron)); });
    // The abilities text serves as the check's name as well, so the run's output shows what was
    // read. Two efforts that aren't neighbours still read as a range, "none to high".
    checks.check(reasoningEfforts(medium) == QList<Effort>{Effort::off, Effort::high}
                     && medium.abilities() == QStringLiteral("Effort: none to high"),
                 medium.abilities());
    // efforts() is what a user may choose, as opposed to reasoning->efforts, which is what the
    // list said. It is empty both for on-or-off reasoning and for none at all, and both cases are
    // tried here.
    checks.check(claude.efforts() == QList<Effort>{Effort::low, Effort::medium, Effort::high, Effort::xhigh, Effort::max}
                     && perceptron.efforts() == fromNone && !command.id.isEmpty() && command.efforts().isEmpty()
                     && !large.id.isEmpty() && large.efforts().isEmpty(),
                 QStringLiteral("the efforts offered: those listed, \u201Cnone\u201D left out when reasoning can't be turned "
                                "off; none without effort levels"));
    // An unknown limit must stay empty and not become 0, which would read as a model that can't
    // answer. The IDs rule out models that were never read.
    checks.check(claude.maxOutputTokens == 128000 && perceptron.maxOutputTokens == 8192 && !router.id.isEmpty()
                     && !router.maxOutputTokens && !large.id.isEmpty() && !large.maxOutputTokens,
                 QStringLiteral("the longest answer each writes, from top_provider; none when it's null or missing"));
}

void checkSplitBrokenAndMoney(CatalogChecks& checks)
{
    // Without the separator the whole text is the name and the provider is empty, not a blank
    // string. The separator is colon and space together and goes to neither part.
    checks.check(OpenRouterModels::split(QStringLiteral("Mistral: Mistral Medium 3.5"))
                         == OpenRouterModels::Split{QStringLiteral("Mistral"), QStringLiteral("Mistral Medium 3.5")}
                     && OpenRouterModels::split(QStringLiteral("Qwen2.5 72B Instruct"))
                         == OpenRouterModels::Split{std::nullopt, QStringLiteral("Qwen2.5 72B Instruct")},
                 QStringLiteral("names are split at \u201C: \u201D"));
    // The check that fails sits after the call, so it is reached only if nothing was thrown. Of
    // the two check() calls exactly one runs, and the count stays the same either way.
    try {
        decodedList(QByteArrayLiteral("<html>"), OpenRouterAPI::ModelList::text, SpeechModelTable::empty());
        checks.check(false, QStringLiteral("a list that isn't JSON throws"));
    } catch (const OpenRouterError& error) {
        // Only the beginning is compared, so the message may go on with details of what couldn't
        // be read.
        checks.check(error.localizedDescription().startsWith(
                         QStringLiteral("Unexpected answer from OpenRouter: the model list couldn't be read")),
                     QStringLiteral("a list that isn't JSON throws, naming OpenRouter"),
                     [&] { return error.localizedDescription(); });
    }
    const QString usd = QStringLiteral("USD");
    // Whole amounts have no decimals (15 gives $15), others have at least two (2.5 gives $2.50),
    // and small ones as many as they need: 0.0025 would be $0.00 with two decimals.
    checks.check(ModelInfo::Price::money(0.36, usd) == QStringLiteral("$0.36")
                     && ModelInfo::Price::money(0.027, usd) == QStringLiteral("$0.027")
                     && ModelInfo::Price::money(15, usd) == QStringLiteral("$15")
                     && ModelInfo::Price::money(0.0025, usd) == QStringLiteral("$0.0025")
                     && ModelInfo::Price::money(2.5, usd) == QStringLiteral("$2.50"),
                 QStringLiteral("small prices keep the decimals they need"));
}

} // namespace

void CatalogDecodingChecks::checkDecoding()
{
    checkTranscriptionList(*this);
    // Decoded once for both text sections, which only read it. The empty speech table is enough,
    // because none of their checks asks for a speech ability or a price per hour.
    const QList<ModelInfo> x = decodedList(textFixture(), OpenRouterAPI::ModelList::text, SpeechModelTable::empty());
    checkTextNamesAndPrices(*this, x);
    checkTextReasoning(*this, x);
    checkSplitBrokenAndMoney(*this);
}

} // namespace pm
