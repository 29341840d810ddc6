/*
 * Fetches Gemini's model list page by page and joins the pages into one JSON document, the form
 * decode() turns into catalog models. modelList() follows each page's token to the next and
 * filters nothing; choosing and reshaping the entries is left to decode(). Unreadable data in
 * either comes out as an OpenRouterError under the provider name "Gemini".
 */
#include "Models/GeminiModels.h"

#include "Core/AppInfo.h"
#include "Foundation/JSONListText.h"
#include "Foundation/JSONNumbers.h"
#include "Foundation/JSONStringList.h"
#include "Foundation/WebAddress.h"
#include "Models/ModelListDocument.h"
#include "Models/OpenRouterHTTPError.h"
#include "Network/APIKeyHeaders.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pm::GeminiModels {

namespace {

const QString kProvider = QStringLiteral("Gemini");
constexpr int kMostPages = 20;
constexpr double kGeminiListTimeout = 30;

// Parts of ids of models that don't answer prompts through chat completions.
constexpr const char* kNotChat[]
    = {"embedding", "imagen", "veo", "lyria", "-image", "-tts", "native-audio", "-live", "transcribe", "aqa"};

[[noreturn]] void throwInvalid(const char* what)
{
    throw OpenRouterError::invalidResponse(kProvider, QLatin1String(what));
}

QUrl pageAddress(const std::optional<QString>& token)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("pageSize"), QStringLiteral("1000")}};
    if (token)
        query.append({QStringLiteral("pageToken"), *token});
    return WebAddress::withQuery(WebAddress::appendingPath(address(), QStringLiteral("models")), query);
}

// The pages' models joined as the pages' own text, which spares writing tens of thousands of
// models out again (and large copies: the document is made in one piece); a page's models are
// written out only when its text doesn't match what was read.
class JoinedModels {
public:
    // page is taken by value so that its bytes can be moved into the piece, which then points into
    // them by offset. A page without models adds no piece, which keeps document() from writing a
    // stray comma.
    void add(QByteArray page, const QJsonValue& models)
    {
        const QJsonArray read = models.toArray();
        if (read.isEmpty())
            return;
        const std::optional<JSONListText::Elements> sent = JSONListText::of(page, QLatin1String("models"));
        // With no text found, or another number of elements than the parser read, the parsed array
        // is written out instead. For [{},{}] that is 7 bytes, of which the 5 from offset 1 are
        // used: {},{}.
        if (!sent || sent->count != read.size()) {
            QByteArray written = QJsonDocument(read).toJson(QJsonDocument::Compact);
            const qsizetype length = written.size() - 2; // without the brackets
            m_pieces.append({std::move(written), 1, length});
            return;
        }
        // Taken before the move: afterwards page no longer holds the buffer that sent->text points
        // into.
        const qsizetype begin = sent->text.constData() - page.constData();
        m_pieces.append({std::move(page), begin, sent->text.size()});
    }

    QByteArray document() const
    {
        const QByteArray head = "{\"models\":[";
        // Room for the head, the closing "]}", one comma for each piece and the pieces themselves.
        // Two pieces of 10 and 20 bytes reserve 11 + 2 + 2 + 30 = 45 and fill 44, as the first has
        // no comma before it.
        qsizetype size = head.size() + 2 + m_pieces.size();
        for (const Piece& piece : m_pieces)
            size += piece.length;
        QByteArray text;
        text.reserve(size);
        text += head;
        for (qsizetype i = 0; i < m_pieces.size(); ++i) {
            if (i > 0)
                text += ',';
            text += QByteArrayView(m_pieces[i].bytes.constData() + m_pieces[i].begin, m_pieces[i].length);
        }
        return text + "]}";
    }

private:
    struct Piece {
        QByteArray bytes;
        qsizetype begin;
        qsizetype length;
    };
    QList<Piece> m_pieces;
};

// Expects the id without its "models/" prefix, as "gemma" is matched at the start only; the
// fragments count anywhere in the id, and case matters.
bool answersPrompts(const QString& id)
{
    for (const char* fragment : kNotChat) {
        if (id.contains(QLatin1String(fragment)))
            return false;
    }
    return !id.startsWith(QLatin1String("gemma"));
}

// note: what the picker shows in place of a price.
std::optional<ModelInfo> modelOf(const QJsonValue& element, const QString& note)
{
    const QJsonObject model = element.toObject();
    const QJsonValue name = model.value(QStringLiteral("name"));
    if (!element.isObject() || !name.isString() || name.toString().isEmpty())
        return std::nullopt;
    // A method list that can't be read counts as empty, so such an entry is left out.
    const QStringList methods
        = JSONStringList::from(model.value(QStringLiteral("supportedGenerationMethods"))).value_or(QStringList());
    if (!methods.contains(QStringLiteral("generateContent")))
        return std::nullopt;
    QString id = name.toString();
    // sizeof counts the closing null, hence the - 1: seven characters go, and "models/abc" becomes
    // "abc".
    if (id.startsWith(QLatin1String("models/")))
        id.remove(0, qsizetype(sizeof "models/") - 1);
    if (!answersPrompts(id))
        return std::nullopt;
    ModelInfo info;
    info.route = Route::gemini;
    info.id = id;
    const QJsonValue displayName = model.value(QStringLiteral("displayName"));
    // pm:: is needed because the local displayName hides the function.
    info.name = displayName.isString() && !displayName.toString().isEmpty() ? displayName.toString()
                                                                            : pm::displayName(Route::gemini, id);
    info.provider = QStringLiteral("Google");
    info.contextLength = JSONNumbers::positiveInteger(model.value(QStringLiteral("inputTokenLimit")));
    info.maxOutputTokens = JSONNumbers::positiveInteger(model.value(QStringLiteral("outputTokenLimit")));
    info.price.note = note;
    info.price.currency = QStringLiteral("USD");
    // Only a JSON true counts: a missing field or the text "true" leaves reasoning unset.
    if (model.value(QStringLiteral("thinking")) == QJsonValue(true))
        info.reasoning
            = ModelInfo::Reasoning{{Effort::minimal, Effort::low, Effort::medium, Effort::high}, std::nullopt, true};
    return info;
}

} // namespace

const QUrl& origin()
{
    static const QUrl url = WebAddress::fixed(QLatin1String(AppInfo::kGeminiOrigin));
    return url;
}

const QUrl& address()
{
    static const QUrl url = WebAddress::fixed(QLatin1String(AppInfo::kGeminiOrigin) + QStringLiteral("/v1beta"));
    return url;
}

const QUrl& chatAddress()
{
    static const QUrl url = WebAddress::fixed(QLatin1String(AppInfo::kGeminiOrigin) + QStringLiteral("/v1beta/openai"));
    return url;
}

QByteArray modelList(const QString& key, std::shared_ptr<HTTPTransport> transport, const HTTPPacing& pacing,
                     const ActivityLogFunction& log, Clock& clock)
{
    // The last two functions shape what the client throws: an HTTP failure and an invalid answer
    // both become an OpenRouterError for this provider.
    const HTTPClient<OpenRouterHTTPError> http(
        kProvider, std::move(transport), pacing, {}, log,
        [](const HTTPResponse& response) { return OpenRouterHTTPError(response); },
        [](const OpenRouterHTTPError& failure) { return std::make_exception_ptr(failure.error(kProvider)); },
        [](const QString& what) { return std::make_exception_ptr(OpenRouterError::invalidResponse(kProvider, what)); },
        clock);
    JoinedModels joined;
    std::optional<QString> token;
    for (int page = 1;; ++page) {
        HTTPRequest request;
        request.url = pageAddress(token);
        if (!request.url.isValid())
            throwInvalid(ModelListDocument::kBadAddress);
        request.headers.insert(QLatin1String(APIKeyHeaders::kGoogle), key);
        request.headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json"));
        request.timeout = kGeminiListTimeout;
        // Each page has its own retries, so a failure late in the list doesn't fetch the earlier
        // pages again.
        const QByteArray body
            = http.withRetries(QStringLiteral("Reading Gemini's models"), [&] { return http.send(request).body; });
        const QJsonDocument document = QJsonDocument::fromJson(body);
        // One unreadable page fails the whole list; the pages joined so far are dropped.
        if (!document.isObject())
            throwInvalid(ModelListDocument::kUnreadable);
        joined.add(body, document.object().value(QStringLiteral("models")));
        const QJsonValue next = document.object().value(QStringLiteral("nextPageToken"));
        // Paging ends at a missing or empty token, or after page 20 even when a token follows: the
        // list read so far is then returned without an error.
        if (!next.isString() || next.toString().isEmpty() || page == kMostPages)
            break;
        token = next.toString();
    }
    return joined.document();
}

QList<ModelInfo> decode(const QByteArray& data)
{
    //: In the model picker, in place of a price
    const QString note = QCoreApplication::translate("GeminiModels", "Billed by Google");
    std::optional<QList<ModelInfo>> models = ModelListDocument::models(
        data, QStringLiteral("models"), [&](const QJsonValue& element) { return modelOf(element, note); });
    if (!models)
        throwInvalid(ModelListDocument::kUnreadable);
    return *std::move(models);
}

} // namespace pm::GeminiModels
