// Model lists and key statuses from the providers (Anthropic, Gemini, OpenRouter and the
// account): each reader either reads the bytes or throws its own unexpected-answer error,
// and what it reads keeps the rules the catalog relies on.

#include "FuzzCheck.h"
#include "Foundation/JSONRecord.h"
#include "Models/AnthropicError.h"
#include "Models/AnthropicModels.h"
#include "Models/GeminiModels.h"
#include "Models/OpenRouterError.h"
#include "Models/OpenRouterKeyStatus.h"
#include "Models/OpenRouterModels.h"
#include "Models/OpenRouterZeroRetention.h"

#include <cstdint>

namespace {

using pm::ModelInfo;
using pm::fuzz::check;

void checkCommon(const QList<ModelInfo>& models, pm::Route route)
{
    for (const ModelInfo& model : models) {
        check(!model.id.isEmpty(), "every model has an id");
        check(model.route == route, "every model carries the list's route");
        check(!model.contextLength || *model.contextLength > 0, "a context length is above 0");
        check(!model.maxOutputTokens || *model.maxOutputTokens > 0, "a longest answer is above 0");
        if (model.reasoning) {
            const QList<pm::Effort> efforts = model.reasoning->efforts;
            for (qsizetype i = 1; i < efforts.size(); ++i)
                check(int(efforts[i - 1]) < int(efforts[i]), "efforts are in order, each once");
        }
    }
}

void readAnthropic(const QByteArray& bytes)
{
    try {
        const QList<ModelInfo> models = pm::AnthropicModels::decode(bytes);
        checkCommon(models, pm::Route::anthropic);
        for (const ModelInfo& model : models) {
            check(!model.reasoning || !model.reasoning->efforts.contains(pm::Effort::off),
                  "Anthropic never offers off");
            check(!model.reasoning || !model.reasoning->efforts.isEmpty(), "Anthropic's reasoning has efforts");
        }
    } catch (const pm::AnthropicError& error) {
        check(error.kind() == pm::AnthropicError::Kind::invalidResponse, "an unreadable list is an invalid response");
    }
}

void readGemini(const QByteArray& bytes)
{
    try {
        const QList<ModelInfo> models = pm::GeminiModels::decode(bytes);
        checkCommon(models, pm::Route::gemini);
        for (const ModelInfo& model : models) {
            check(!model.id.startsWith(QLatin1String("gemma")), "no Gemma model is offered");
        }
    } catch (const pm::OpenRouterError& error) {
        check(error.kind() == pm::OpenRouterError::Kind::invalidResponse, "an unreadable list is an invalid response");
    }
}

void readOpenRouter(const QByteArray& bytes)
{
    for (const pm::OpenRouterAPI::ModelList list : pm::allCases<pm::OpenRouterAPI::ModelList>()) {
        try {
            const QList<ModelInfo> models = pm::OpenRouterModels::decode(
                bytes, list, QStringLiteral("OpenRouter"), pm::SpeechModelTable::empty(), {}, pm::Route::openRouter);
            checkCommon(models, pm::Route::openRouter);
            for (const ModelInfo& model : models) {
                check(!model.price.perMillionInput == !model.price.perMillionOutput, "prices come in pairs");
                check(!model.price.perMillionInput || *model.price.perMillionInput >= 0, "a price is not below 0");
                check(list == pm::OpenRouterAPI::ModelList::text || !model.reasoning,
                      "a transcription model has no reasoning");
            }
        } catch (const pm::OpenRouterError& error) {
            check(error.kind() == pm::OpenRouterError::Kind::invalidResponse,
                  "an unreadable list is an invalid response");
        }
    }
    try {
        const QSet<QString> ids = pm::OpenRouterZeroRetention::decode(bytes, QStringLiteral("OpenRouter"));
        check(!ids.contains(QString()), "no empty model id is kept");
    } catch (const pm::OpenRouterError& error) {
        check(error.kind() == pm::OpenRouterError::Kind::invalidResponse, "an unreadable list is an invalid response");
    }
}

void readKeyStatus(const QByteArray& bytes)
{
    try {
        const pm::OpenRouterKeyStatus status = pm::OpenRouterKeyStatus::decode(bytes);
        check(!status.summary().isEmpty(), "a key status has a summary");
        const std::optional<QList<pm::OpenRouterAPI::Region>> regions = status.allowedRegions();
        check(regions.has_value() == status.allowedDataRegions.has_value(),
              "regions are absent only when unrestricted");
        check(!regions || regions->size() <= status.allowedDataRegions->size(), "only named regions are kept");
    } catch (const pm::DecodingError& error) {
        check(!error.localizedDescription().isEmpty(), "a key status that doesn't read says why");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    readAnthropic(bytes);
    readGemini(bytes);
    readOpenRouter(bytes);
    readKeyStatus(bytes);
    return 0;
}
