/*
 * Holds canned JSON in the shape of OpenRouter's model lists, key answer and zero-retention
 * endpoint list, plus a speech table, for checks to serve in place of the network. The texts hang
 * together by model id: the speech table and the zero-retention rows name entries of the lists,
 * and the Europe set repeats two text models at other prices. Changing an id or a price in one
 * text can therefore change what a check finds through another. A text is made on the first call,
 * kept until the program ends and handed out by const reference, so callers share one copy.
 */
#include "SelfTests/Catalog/CatalogChecks.h"

namespace pm {

// Eight of the nine entries can be chosen by id, and they stand in no sorted order, so a list that
// comes out sorted was sorted by the code under test. Keep total_count at 9 when editing: it
// counts the entry without an id as well.
const QByteArray& CatalogChecks::textFixture()
{
    // The entries differ where a parser can stumble. Prices are decimal strings in dollars a
    // token, so "0.000002" is $2 a million tokens, while openrouter/auto gives "-1", which is no
    // amount. top_provider is absent in some entries and holds nulls in another. reasoning may be
    // missing, may lack supported_efforts as in cohere/command-a-plus, or may be mandatory as in
    // anthropic/claude-sonnet-5.5. Two models put out image or audio beside text, and
    // openai/whisper-1 puts out a transcription and no text.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"id":"anthropic/claude-sonnet-5.5","name":"Anthropic: Claude Sonnet 5.5","context_length":1000000,"architecture":{"modality":"text+image+file->text","input_modalities":["text","image","file"],"output_modalities":["text"],"tokenizer":"Claude","instruct_type":null},"pricing":{"prompt":"0.000002","completion":"0.00001","web_search":"0.01","input_cache_read":"0.0000002","input_cache_write":"0.0000025","input_cache_write_1h":"0.000004"},"top_provider":{"context_length":1000000,"max_completion_tokens":128000,"is_moderated":true},"supported_parameters":["include_reasoning","max_completion_tokens","max_tokens","reasoning","reasoning_effort","response_format","stop","structured_outputs","temperature","tool_choice","tools","verbosity"],"reasoning":{"mandatory":true,"supported_efforts":["max","xhigh","high","medium","low"],"default_effort":"high"}},
{"id":"mistralai/mistral-large","name":"Mistral Large","context_length":128000,"architecture":{"modality":"text+file->text","input_modalities":["text","file"],"output_modalities":["text"],"tokenizer":"Mistral","instruct_type":null},"pricing":{"prompt":"0.000002","completion":"0.000006","input_cache_read":"0.0000002"},"supported_parameters":["frequency_penalty","max_tokens","presence_penalty","response_format","seed","stop","structured_outputs","temperature","tool_choice","tools","top_p"]},
{"id":"openrouter/auto","name":"Auto Router","context_length":2000000,"architecture":{"modality":"text+image+file+audio+video->text+image","input_modalities":["text","image","audio","file","video"],"output_modalities":["text","image"],"tokenizer":"Router","instruct_type":null},"pricing":{"prompt":"-1","completion":"-1"},"top_provider":{"context_length":null,"max_completion_tokens":null,"is_moderated":false},"supported_parameters":["reasoning","reasoning_effort","temperature"]},
{"id":"cohere/command-a-plus","name":"Cohere: Command A+","context_length":192000,"architecture":{"modality":"text+image->text","input_modalities":["text","image"],"output_modalities":["text"],"tokenizer":"Cohere","instruct_type":null},"pricing":{"prompt":"0.0000003","completion":"0.0000015","input_cache_read":"0.00000015"},"supported_parameters":["include_reasoning","max_tokens","reasoning","temperature"],"reasoning":{"mandatory":false}},
{"id":"openai/whisper-1","name":"OpenAI: Whisper 1","context_length":0,"architecture":{"modality":"audio->transcription","input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"GPT","instruct_type":null},"pricing":{"prompt":"0.0001","completion":"0"},"supported_parameters":[]},
{"name":"An entry without an id"},
{"id":"mistralai/mistral-medium-3-5","name":"Mistral: Mistral Medium 3.5","context_length":262144,"architecture":{"modality":"text+image+file->text","input_modalities":["text","image","file"],"output_modalities":["text"],"tokenizer":"Mistral","instruct_type":null},"pricing":{"prompt":"0.0000015","completion":"0.0000075"},"supported_parameters":["reasoning","reasoning_effort"],"reasoning":{"mandatory":false,"supported_efforts":["high","none"],"default_effort":"high"}},
{"id":"google/lyria-3-pro-preview","name":"Google: Lyria 3 Pro Preview","context_length":1048576,"architecture":{"modality":"text+image->text+audio","input_modalities":["text","image"],"output_modalities":["text","audio"],"tokenizer":"Other","instruct_type":null},"pricing":{"prompt":"0","completion":"0"},"supported_parameters":["max_tokens","response_format","seed","temperature","top_p"]},
{"id":"perceptron/perceptron-mk1.5","name":"Perceptron: Perceptron Mk1.5","context_length":36864,"architecture":{"modality":"text+image+audio+video->text","input_modalities":["text","image","video","audio"],"output_modalities":["text"],"tokenizer":"Other","instruct_type":null},"pricing":{"prompt":"0.00000015","completion":"0.0000015"},"top_provider":{"context_length":36864,"max_completion_tokens":8192,"is_moderated":false},"supported_parameters":["reasoning","reasoning_effort"],"reasoning":{"mandatory":false,"supported_efforts":["high","medium","low","minimal","none"],"default_effort":"high"}}
],"total_count":9})json");
    return text;
}

// openai/whisper-1 stands here and in textFixture() with the same fields, so code that joins the
// two lists meets one id twice. The other two ids occur in this list and not in the text list.
const QByteArray& CatalogChecks::transcriptionFixture()
{
    // The prompt price has no common unit here: "0.0001" for openai/whisper-1 is by the second and
    // "0.1" for microsoft/mai-transcribe-2 is by the hour, as speechTableFixture() spells out. A
    // context_length of 0 stands beside a real one, 98304, so zero has to be accepted as a value.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"id":"google/gemini-3.5-transcribe","name":"Google: Gemini 3.5 Transcribe","context_length":98304,"architecture":{"modality":"audio->transcription","input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"Gemini","instruct_type":null},"pricing":{"prompt":"0.000002","completion":"0.000012"},"supported_parameters":[]},
{"id":"microsoft/mai-transcribe-2","name":"Microsoft AI: MAI-Transcribe 2","context_length":0,"architecture":{"modality":"audio->transcription","input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"Other","instruct_type":null},"pricing":{"prompt":"0.1","completion":"0"},"supported_parameters":[]},
{"id":"openai/whisper-1","name":"OpenAI: Whisper 1","context_length":0,"architecture":{"modality":"audio->transcription","input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"GPT","instruct_type":null},"pricing":{"prompt":"0.0001","completion":"0"},"supported_parameters":[]}
],"total_count":3})json");
    return text;
}

// Rows are keyed by the model ids of transcriptionFixture(). google/gemini-3.5-transcribe has no
// row, which leaves one listed model that the table knows nothing about.
const QByteArray& CatalogChecks::speechTableFixture()
{
    // Prices are JSON numbers here, not strings as in the model lists. Whisper's agrees with its
    // list price: 0.0001 a second times 3600 seconds is 0.36 an hour. MAI-Transcribe 2 has 0.10 in
    // both places because its list price is already hourly. The nulls sit beside real values on
    // purpose of contrast: keyterms is null in one row and true in the other, formats a list in
    // one and null in the other.
    static const QByteArray text = QByteArrayLiteral(R"json({"updated":"2026-09-30","models":{
"openai/whisper-1":{"speakers":false,"timestamps":"word","keyterms":null,"longestClip":null,"formats":["mp3","m4a","wav"],"pricePerHour":0.36,"priceBasis":"Per second: $0.0001 a second.","note":"Files up to 25 MB."},
"microsoft/mai-transcribe-2":{"speakers":true,"timestamps":"word","keyterms":true,"longestClip":null,"formats":null,"pricePerHour":0.10,"priceBasis":"Per hour.","note":null}
}})json");
    return text;
}

// Kept apart from the JSON so that a check can compare a parsed label with the same text that
// keyFixture() puts in, and the two can't drift apart.
QString CatalogChecks::keyLabel()
{
    return QStringLiteral("hb-ym-z4-qe2...517");
}

// The amounts agree with one another, so keep them in step when changing one: limit 100 less usage
// 25.5 leaves limit_remaining 74.5. The 17.38 of byok_usage stays out of that sum, as
// include_byok_in_limit is false; counted in, it would leave 57.12. The free requests add up too:
// 50 less 12 used leaves 38.
const QByteArray& CatalogChecks::keyFixture()
{
    // Built from a QString rather than a byte literal because arg() has to fill in the label. The
    // %1 is the one place marker in the text; another percent sign followed by a digit would be
    // taken for a marker as well.
    static const QByteArray text = QStringLiteral(
        R"json({"data":{"allowed_data_regions":["global","europe","us"],"byok_usage":17.38,"byok_usage_daily":17.38,"byok_usage_monthly":17.38,"byok_usage_weekly":17.38,"creator_user_id":"user_2dHFtVWx2n56w6HkM0000000000","expires_at":"2027-12-31T23:59:59Z","free_model_daily_requests":{"limit":50,"remaining":38,"used":12},"include_byok_in_limit":false,"is_free_tier":false,"is_management_key":false,"is_provisioning_key":false,"label":"%1","limit":100,"limit_remaining":74.5,"limit_reset":"monthly","organization_id":null,"rate_limit":{"interval":"1h","note":"This field is deprecated and safe to ignore.","requests":1000},"usage":25.5,"usage_daily":25.5,"usage_monthly":25.5,"usage_weekly":25.5,"workspace_id":"0df9e665-d932-5740-b2c7-b52af166bc11"}})json")
                                         .arg(keyLabel())
                                         .toUtf8();
    return text;
}

// Rows are endpoints, not models: anthropic/claude-sonnet-5.5 has two, from two providers, so the
// five rows with a model_id name four models. Code that collects ids from here has to cope with
// the repeat and with the last row, which has none.
const QByteArray& CatalogChecks::zeroRetentionFixture()
{
    // The ids reach into both lists: microsoft/mai-transcribe-2 is in transcriptionFixture(),
    // anthropic/claude-sonnet-5.5 and mistralai/mistral-large are in textFixture().
    // deepseek/deepseek-v4-pro is in neither, so it can mark nothing there, and its row also
    // differs by a negative status and an uptime of 0. The name field joins provider and model
    // with a bar, so matching has to go by model_id.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"name":"Azure | microsoft/mai-transcribe-2","model_id":"microsoft/mai-transcribe-2","model_name":"Microsoft AI: MAI-Transcribe 2","context_length":0,"pricing":{"prompt":"0.1","completion":"0","discount":0},"provider_name":"Azure","tag":"azure","quantization":"unknown","max_completion_tokens":null,"max_prompt_tokens":null,"supported_parameters":[],"supports_tool_choice":{"none":false,"auto":false,"required":false,"function":false},"status":0,"uptime_last_30m":100,"uptime_last_5m":100,"uptime_last_1d":99.9,"supports_implicit_caching":false,"native_tools":[],"supports_voice_cloning":false,"supports_multiple_audio_references":false,"supports_image_reference":false,"latency_last_30m":null,"throughput_last_30m":null},
{"name":"Amazon Bedrock | anthropic/claude-sonnet-5.5","model_id":"anthropic/claude-sonnet-5.5","model_name":"Anthropic: Claude Sonnet 5.5","context_length":1000000,"pricing":{"prompt":"0.000002","completion":"0.00001","discount":0},"provider_name":"Amazon Bedrock","tag":"amazon-bedrock","quantization":"unknown","max_completion_tokens":128000,"max_prompt_tokens":null,"supported_parameters":["max_tokens","reasoning","temperature","tools"],"supports_tool_choice":{"none":true,"auto":true,"required":true,"function":true},"status":0,"uptime_last_30m":99.8,"uptime_last_5m":100,"uptime_last_1d":99.7,"supports_implicit_caching":false,"native_tools":[],"supports_voice_cloning":false,"supports_multiple_audio_references":false,"supports_image_reference":false,"latency_last_30m":null,"throughput_last_30m":null},
{"name":"Google | anthropic/claude-sonnet-5.5","model_id":"anthropic/claude-sonnet-5.5","model_name":"Anthropic: Claude Sonnet 5.5","context_length":1000000,"pricing":{"prompt":"0.000002","completion":"0.00001","discount":0},"provider_name":"Google","tag":"google-vertex","quantization":"unknown","max_completion_tokens":128000,"max_prompt_tokens":null,"supported_parameters":["max_tokens","reasoning","temperature","tools"],"supports_tool_choice":{"none":true,"auto":true,"required":true,"function":true},"status":0,"uptime_last_30m":99.9,"uptime_last_5m":100,"uptime_last_1d":99.8,"supports_implicit_caching":false,"native_tools":[],"supports_voice_cloning":false,"supports_multiple_audio_references":false,"supports_image_reference":false,"latency_last_30m":null,"throughput_last_30m":null},
{"name":"Reka | deepseek/deepseek-v4-pro","model_id":"deepseek/deepseek-v4-pro","model_name":"DeepSeek: DeepSeek V4 Pro","context_length":163840,"pricing":{"prompt":"0.0000005","completion":"0.0000015","discount":0},"provider_name":"Reka","tag":"reka","quantization":"unknown","max_completion_tokens":32768,"max_prompt_tokens":null,"supported_parameters":["max_tokens","temperature"],"supports_tool_choice":{"none":false,"auto":false,"required":false,"function":false},"status":-2,"uptime_last_30m":0,"uptime_last_5m":0,"uptime_last_1d":12.5,"supports_implicit_caching":false,"native_tools":[],"supports_voice_cloning":false,"supports_multiple_audio_references":false,"supports_image_reference":false,"latency_last_30m":null,"throughput_last_30m":null},
{"name":"Mistral | mistralai/mistral-large","model_id":"mistralai/mistral-large","model_name":"Mistral Large","context_length":128000,"pricing":{"prompt":"0.000002","completion":"0.000006","discount":0},"provider_name":"Mistral","tag":"mistral","quantization":"unknown","max_completion_tokens":102400,"max_prompt_tokens":null,"supported_parameters":["max_tokens","temperature","tools"],"supports_tool_choice":{"none":true,"auto":true,"required":true,"function":true},"status":0,"uptime_last_30m":100,"uptime_last_5m":100,"uptime_last_1d":99.9,"supports_implicit_caching":false,"native_tools":[],"supports_voice_cloning":false,"supports_multiple_audio_references":false,"supports_image_reference":false,"latency_last_30m":null,"throughput_last_30m":null},
{"name":"An endpoint without a model_id","provider_name":"Acme","status":0}
]})json");
    return text;
}

// Its single model occurs in none of the global fixtures, and none of transcriptionFixture()'s
// three models occurs here. Seeing this id, or missing those, tells which region's list was read.
const QByteArray& CatalogChecks::europeTranscriptionFixture()
{
    // This model has no row in speechTableFixture() either, so its price of "0.000055" comes with
    // no basis that would turn it into an hourly one.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"id":"mistralai/voxtral-mini-transcribe","name":"Mistral: Voxtral Mini Transcribe","context_length":0,"architecture":{"modality":"audio->transcription","input_modalities":["audio"],"output_modalities":["transcription"],"tokenizer":"Mistral","instruct_type":null},"pricing":{"prompt":"0.000055","completion":"0"},"supported_parameters":[]}
],"total_count":1})json");
    return text;
}

// Both ids are in textFixture() too, so an id alone doesn't tell which region a text model came
// from; the prices do.
const QByteArray& CatalogChecks::europeTextFixture()
{
    // Prices given in both regions are a tenth higher here: Claude's prompt price is 0.0000022
    // against 0.000002, Mistral Large's completion price 0.0000066 against 0.000006. Mistral Large
    // has an explicit null for reasoning where the global entry leaves the field out, so a reader
    // has to treat both as no reasoning settings.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"id":"anthropic/claude-sonnet-5.5","name":"Anthropic: Claude Sonnet 5.5","context_length":1000000,"architecture":{"modality":"text+image+file->text","input_modalities":["text","image","file"],"output_modalities":["text"],"tokenizer":"Claude","instruct_type":null},"pricing":{"prompt":"0.0000022","completion":"0.000011","input_cache_read":"0.00000022","input_cache_write":"0.00000275","input_cache_write_1h":"0.0000044"},"top_provider":{"context_length":1000000,"max_completion_tokens":128000,"is_moderated":true},"supported_parameters":["include_reasoning","max_tokens","reasoning","reasoning_effort"],"reasoning":{"mandatory":true,"supported_efforts":["max","xhigh","high","medium","low"],"default_effort":"high"}},
{"id":"mistralai/mistral-large","name":"Mistral Large","context_length":128000,"architecture":{"modality":"text+file->text","input_modalities":["text","file"],"output_modalities":["text"],"tokenizer":"Mistral","instruct_type":null},"pricing":{"prompt":"0.0000022","completion":"0.0000066"},"top_provider":{"context_length":128000,"max_completion_tokens":102400,"is_moderated":false},"supported_parameters":["max_tokens","temperature","tools"],"reasoning":null}
],"total_count":2})json");
    return text;
}

const QByteArray& CatalogChecks::europeZeroRetentionFixture()
{
    // The rows carry two fields apiece where the global list has many, so code that reads them can
    // count on no more than model_id being there.
    static const QByteArray text = QByteArrayLiteral(R"json({"data":[
{"model_id":"mistralai/voxtral-mini-transcribe","provider_name":"Mistral"},
{"model_id":"mistralai/mistral-large","provider_name":"Mistral"}
]})json");
    return text;
}

} // namespace pm
