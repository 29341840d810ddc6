/*
 * Checks how the claude tool's output is read and how its command line and environment are put
 * together. The parsing checks feed fixed output, standard error and an exit code to the parser,
 * then look at the result or at the failure it throws. The argument checks look flags up by name
 * and fix only the two ends of the list. The last check plants variables in a copy of the
 * environment and expects them gone from the child's.
 */
#include "SelfTests/Analysis/AnalysisClaudeCodeChecks.h"

#include "Foundation/AppError.h"
#include "Models/Capability.h"
#include "Models/ModelCatalog.h"
#include "Models/SpeechModelTable.h"
#include "SelfTests/Frame/SelfTest.h"

#include <QProcessEnvironment>

namespace pm {

namespace {

// The raw strings join into one line without a break, because the parser is also given this line
// after another one and has to find it there.
const QString kSuccessLine = QStringLiteral(
    R"({"type":"result","subtype":"success","is_error":false,"duration_ms":1350,"num_turns":1,"result":"banana",)"
    R"("usage":{"input_tokens":441,"cache_creation_input_tokens":0,"cache_read_input_tokens":0,"output_tokens":5},)"
    R"("total_cost_usd":0.000846})");
// Has to stay above the error line, which is built from it: constants in one file are initialized
// in the order they are written. It goes into the JSON as it is, so it must hold no quotation mark
// or backslash.
const QString kModelMessage = QStringLiteral("There's an issue with the selected model (not-a-real-model).");
// Contradicts itself on purpose, with a "success" subtype beside a true is_error, to show which of
// the two decides.
const QString kErrorLine =
    QStringLiteral(R"({"type":"result","subtype":"success","is_error":true,"api_error_status":404,"result":")")
    + kModelMessage + QStringLiteral("\"}");
const QString kLoginMessage = QStringLiteral("Invalid API key \u00b7 Please run /login");

// What reading gave, for the first check's failure line.
QString readResult(const std::exception_ptr& error, const ClaudeCode::Result& result)
{
    // An exception pointer can only be looked into by throwing it again. Standard exceptions give
    // their description; anything else has no text to show.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& failure) {
            return QStringLiteral("no result: ") + AppError::description(failure);
        } catch (...) {
            return QStringLiteral("no result");
        }
    }
    // Generic, because it serves optional values of different number types. The four texts go into
    // one arg() call, which fills all places at once, so a "%2" inside the answer is not taken for
    // a place.
    const auto number = [](const auto& value) { return value ? QString::number(*value) : QStringLiteral("none"); };
    return QStringLiteral("text \"%1\", %2 s, %3 tokens in, %4 out")
        .arg(result.text, number(result.duration), number(result.inputTokens), number(result.outputTokens));
}

// Tests for a value first, so callers can use the failure's text after "&&" without testing again.
bool isFailure(const std::optional<ClaudeCode::Failure>& failure, ClaudeCode::Failure::Kind kind)
{
    return failure && failure->kind() == kind;
}

// "--tools" with an empty value reads as `--tools ""`.
QString flagAndValue(const QString& flag, const QString& value)
{
    return flag + QLatin1Char(' ') + (value.isEmpty() ? QStringLiteral("\"\"") : value);
}

} // namespace

void AnalysisClaudeCodeChecks::checkParsing()
{
    title(QStringLiteral("Claude Code output"));

    // Declared outside the lambda so that it outlives the call. After an error it keeps its
    // defaults, which is why the error is tested before the fields.
    ClaudeCode::Result read;
    const std::exception_ptr readError = outcome([&] { read = ClaudeCode::parse(kSuccessLine.toUtf8(), {}, 0); });
    // 1350 ms divided by 1000 rounds to the same double as the literal 1.35, so an exact
    // comparison works here.
    const bool readsBanana = !readError && read.text == QStringLiteral("banana") && read.duration == 1.35
                             && read.inputTokens == 441 && read.outputTokens == 5;
    check(readsBanana, QStringLiteral("a success is read"), readResult(readError, read));

    const std::optional<ClaudeCode::Failure> modelError = throwsFailure(kErrorLine, {}, 1);
    check(isFailure(modelError, ClaudeCode::Failure::Kind::failed) && modelError->text() == kModelMessage,
          QStringLiteral("is_error wins over a \"success\" subtype"));

    ClaudeCode::Result noisy;
    const std::exception_ptr noisyError = outcome([&] {
        noisy = ClaudeCode::parse((QStringLiteral("Some warning line\n") + kSuccessLine).toUtf8(), {}, 0);
    });
    check(!noisyError && noisy.text == QStringLiteral("banana"), QStringLiteral("lines before the result are skipped"));

    // Only asks that something is thrown; the kind and the text of such a failure are checked with
    // the login message below.
    check(outcome([] { ClaudeCode::parse({}, QByteArrayLiteral("zsh: permission denied"), 126); }) != nullptr,
          QStringLiteral("no JSON and a non-zero exit is a failure"));

    const std::optional<ClaudeCode::Failure> login = throwsFailure({}, kLoginMessage, 1);
    check(isFailure(login, ClaudeCode::Failure::Kind::failed) && login->text() == kLoginMessage,
          QStringLiteral("standard error is the message without JSON"));

    // The exit code is 0 here, so nothing says that the tool failed. That is a different kind of
    // failure from the one above, where the exit code is 1.
    check(isFailure(throwsFailure(QStringLiteral("not json"), {}, 0), ClaudeCode::Failure::Kind::unreadableOutput),
          QStringLiteral("output without a result is reported as unreadable"));
}

void AnalysisClaudeCodeChecks::checkArguments()
{
    title(QStringLiteral("Arguments and environment"));
    const QString prompt = QStringLiteral("PROMPT");
    const QString system = QStringLiteral("SYSTEM");

    const QStringList plain = ClaudeCode::arguments(QStringLiteral("sonnet"), std::nullopt, system, prompt);
    check(!plain.isEmpty() && plain.first() == QStringLiteral("-p") && plain.last() == prompt,
          QStringLiteral("print mode, prompt last"));

    // Looked up by flag, so their order among themselves is free. The empty value for "--tools" is
    // an argument of its own and has to be kept, or the next flag would take its place.
    const QList<std::pair<QString, QString>> pairs{
        {QStringLiteral("--output-format"), QStringLiteral("json")},
        {QStringLiteral("--model"), QStringLiteral("sonnet")},
        {QStringLiteral("--tools"), QString()},
        {QStringLiteral("--setting-sources"), QStringLiteral("project")},
        {QStringLiteral("--system-prompt"), system},
    };
    for (const auto& [flag, value] : pairs)
        check(SelfTest::value(flag, plain) == value, flagAndValue(flag, value));

    for (const QString& flag : {QStringLiteral("--strict-mcp-config"), QStringLiteral("--disable-slash-commands"),
                                QStringLiteral("--no-session-persistence")})
        check(plain.contains(flag), flag);

    check(!plain.contains(QStringLiteral("--bare")),
          QStringLiteral("no --bare (it would only accept an API key, not the user's login)"));
    check(!plain.contains(QStringLiteral("--effort")), QStringLiteral("no effort, no --effort: the model's own default"));

    const QStringList withEffort = ClaudeCode::arguments(QStringLiteral("sonnet"), Effort::xhigh, system, prompt);
    // The prompt's place is tested again because the effort adds arguments, and these must go in
    // before it.
    check(SelfTest::value(QStringLiteral("--effort"), withEffort) == QStringLiteral("xhigh") && withEffort.last() == prompt,
          QStringLiteral("--effort xhigh with an effort, the prompt still last"));

    // The order counts too: the lists are compared item by item, from low to max.
    const QStringList levels{QStringLiteral("low"), QStringLiteral("medium"), QStringLiteral("high"),
                             QStringLiteral("xhigh"), QStringLiteral("max")};
    const QList<ModelInfo> models = ModelCatalog::directModels(Route::claudeCode, Capability::prompts, {});
    // Starts as false for an empty catalog; otherwise a loop over no models would pass the check.
    bool offered = !models.isEmpty();
    for (const ModelInfo& model : models) {
        QStringList raw;
        for (const Effort effort : model.efforts())
            raw.append(rawValue(effort));
        offered = offered && raw == levels;
    }
    check(offered, QStringLiteral("Claude Code is offered the levels `claude --effort` takes"));

    // The session a tool started from would pass these on; the process's own environment is
    // only read, never written.
    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    const QStringList planted{QStringLiteral("CLAUDECODE"), QStringLiteral("CLAUDE_CODE_ENTRYPOINT"),
                              QStringLiteral("OPENROUTER_API_KEY")};
    // Planted whether or not the suite itself was started from such a session. Without them the
    // names might be missing from the start, and the check would pass with nothing removed.
    base.insert(planted.at(0), QStringLiteral("1"));
    base.insert(planted.at(1), QStringLiteral("cli"));
    base.insert(planted.at(2), QStringLiteral("x"));
    const QProcessEnvironment child = ClaudeCode::childEnvironment(base);
    // HOME stands for the variables that must survive, and has to keep its value as well as its
    // name.
    bool filtered = child.contains(QStringLiteral("HOME"))
                    && child.value(QStringLiteral("HOME")) == base.value(QStringLiteral("HOME"));
    for (const QString& name : planted)
        filtered = filtered && !child.contains(name);
    check(filtered, QStringLiteral("Claude Code's session variables are removed, the rest is kept"));
}

} // namespace pm
