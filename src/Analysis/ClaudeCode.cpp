#include "Analysis/ClaudeCode.h"

#include "Core/AppInfo.h"
#include "Foundation/Graphemes.h"
#include "Foundation/JSONRecord.h"
#include "Foundation/Trimming.h"
#include "Platform/Processes.h"

#include <QCoreApplication>

namespace pm::ClaudeCode {

namespace {

constexpr qsizetype kOutputShown = 300;
constexpr qsizetype kErrorsShown = 500;

// Claude Code's own session variables: a tool started from inside a Claude Code session
// would take itself for a nested one.
const QStringList kSessionVariables = {QStringLiteral("CLAUDECODE"), QStringLiteral("CLAUDE_PID"),
                                       QStringLiteral("CLAUDE_EFFORT")};
const QString kSessionPrefix = QStringLiteral("CLAUDE_CODE_");
// The program's own keys: the tool runs on the user's own sign-in, and an inherited
// Anthropic key would silently bill that key instead.
const QStringList kSecretVariables = {QStringLiteral("OPENROUTER_API_KEY"), QStringLiteral("GEMINI_API_KEY"),
                                      QStringLiteral("ANTHROPIC_API_KEY"), QStringLiteral("PARLEYMINDER_ACCOUNT_TOKEN")};

QString trimmed(QStringView text)
{
    return Trimming::trimmed(text, Trimming::isWhiteSpace);
}

struct Usage {
    std::optional<qint64> input;
    std::optional<qint64> output;
    std::optional<qint64> cacheCreation;
    std::optional<qint64> cacheRead;
};

// The line of the tool's output that counts: {"type":"result", …}.
struct Output {
    std::optional<bool> isError;
    std::optional<QString> result;
    std::optional<double> durationMilliseconds;
    std::optional<Usage> usage;
};

Usage usageOf(const JSONRecord& usage)
{
    return {usage.integer(QStringLiteral("input_tokens")), usage.integer(QStringLiteral("output_tokens")),
            usage.integer(QStringLiteral("cache_creation_input_tokens")),
            usage.integer(QStringLiteral("cache_read_input_tokens"))};
}

// The result line read from one line of output; none for any other line, and for one with a
// member of another kind.
std::optional<Output> resultLine(QStringView line)
{
    try {
        const JSONRecord record = JSONRecord::parse(line.toUtf8());
        const std::optional<QString> type = record.string(QStringLiteral("type"));
        Output output{record.boolean(QStringLiteral("is_error")), record.string(QStringLiteral("result")),
                      record.number(QStringLiteral("duration_ms")), std::nullopt};
        if (const std::optional<JSONRecord> usage = record.record(QStringLiteral("usage")))
            output.usage = usageOf(*usage);
        if (type != QLatin1String("result"))
            return std::nullopt;
        return output;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

std::optional<qint64> inputTokens(const Usage& usage)
{
    std::optional<qint64> sum;
    for (const std::optional<qint64>& part : {usage.input, usage.cacheCreation, usage.cacheRead}) {
        if (part)
            sum = sum.value_or(0) + *part;
    }
    return sum;
}

Result resultOf(const Output& output, int exitCode)
{
    const QString text = trimmed(output.result.value_or(QString()));
    if (output.isError.value_or(exitCode != 0)) {
        if (!text.isEmpty())
            throw Failure::failed(text);
        throw Failure::failed(QCoreApplication::translate("ClaudeCode", "it failed (exit code %1)").arg(exitCode));
    }
    Result result{text, std::nullopt, std::nullopt, std::nullopt};
    if (output.durationMilliseconds)
        result.duration = *output.durationMilliseconds / 1000.0;
    if (output.usage) {
        result.inputTokens = inputTokens(*output.usage);
        result.outputTokens = output.usage->output;
    }
    return result;
}

QString promptArgument(const QString& prompt)
{
    // The tool would read it as an option.
    return prompt.startsWith(QLatin1Char('-')) ? QLatin1Char(' ') + prompt : prompt;
}

bool isDropped(const QString& name)
{
    return kSessionVariables.contains(name) || name.startsWith(kSessionPrefix) || kSecretVariables.contains(name);
}

} // namespace

Failure::Failure(Kind kind, QString text, qint64 minutes)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_minutes(minutes)
{
}

Failure Failure::failed(QString message)
{
    return Failure(Kind::failed, std::move(message), 0);
}

Failure Failure::unreadableOutput(QString start)
{
    return Failure(Kind::unreadableOutput, std::move(start), 0);
}

Failure Failure::timedOut(qint64 minutes)
{
    return Failure(Kind::timedOut, {}, minutes);
}

Failure Failure::notInstalled()
{
    return Failure(Kind::notInstalled, {}, 0);
}

bool Failure::operator==(const Failure& other) const
{
    return m_kind == other.m_kind && m_text == other.m_text && m_minutes == other.m_minutes;
}

QString Failure::localizedDescription() const
{
    switch (m_kind) {
    case Kind::failed:
        return QCoreApplication::translate("ClaudeCode", "Claude Code: %1").arg(m_text);
    case Kind::unreadableOutput:
        return QCoreApplication::translate("ClaudeCode", "Unexpected answer from Claude Code: %1").arg(m_text);
    case Kind::timedOut:
        return QCoreApplication::translate("ClaudeCode", "Claude Code didn't answer within %1 minutes.").arg(m_minutes);
    case Kind::notInstalled:
        return QCoreApplication::translate("ClaudeCode",
                                           "Claude Code wasn't found. Install it (%1) or set its path in Settings → Models.")
            .arg(QLatin1String(AppInfo::kClaudeCodePage));
    }
    return {};
}

const char* Failure::caseName() const
{
    switch (m_kind) {
    case Kind::failed: return "failed";
    case Kind::unreadableOutput: return "unreadableOutput";
    case Kind::timedOut: return "timedOut";
    case Kind::notInstalled: return "notInstalled";
    }
    Q_UNREACHABLE();
}

QStringList arguments(const QString& model, std::optional<Effort> effort, const QString& systemPrompt,
                      const QString& prompt)
{
    QStringList list = {QStringLiteral("-p"), QStringLiteral("--output-format"), QStringLiteral("json"),
                        QStringLiteral("--model"), model};
    if (effort)
        list << QStringLiteral("--effort") << rawValue(*effort);
    list << QStringLiteral("--tools") << QString() << QStringLiteral("--strict-mcp-config")
         << QStringLiteral("--setting-sources") << QStringLiteral("project") << QStringLiteral("--disable-slash-commands")
         << QStringLiteral("--no-session-persistence") << QStringLiteral("--system-prompt") << systemPrompt
         << promptArgument(prompt);
    return list;
}

QProcessEnvironment childEnvironment(QProcessEnvironment base)
{
    for (const QString& name : base.keys()) {
        if (isDropped(name))
            base.remove(name);
    }
    return base;
}

Result run(const QString& executable, const QStringList& arguments, const QString& input,
           const QString& workingDirectory, double timeout, const QProcessEnvironment& base)
{
    Processes::Launch launch;
    launch.executable = executable;
    launch.arguments = arguments;
    launch.environment = childEnvironment(base);
    launch.workingDirectory = workingDirectory;
    launch.input = input.toUtf8();
    launch.timeout = timeout;
    Processes::Outcome outcome;
    try {
        outcome = Processes::run(launch);
    } catch (const Processes::LaunchFailure& failure) {
        throw Failure::failed(
            QCoreApplication::translate("ClaudeCode", "couldn't start %1: %2").arg(executable, failure.reason()));
    }
    if (outcome.timedOut)
        throw Failure::timedOut(qint64(timeout / 60));
    return parse(outcome.output, outcome.errors, outcome.exitCode);
}

Result parse(const QByteArray& output, const QByteArray& errors, int exitCode)
{
    const QString text = QString::fromUtf8(output);
    const QList<QStringView> lines = Trimming::nonEmptyLines(text);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        if (const std::optional<Output> result = resultLine(*line))
            return resultOf(*result, exitCode);
    }
    if (exitCode == 0)
        throw Failure::unreadableOutput(trimmed(Graphemes::prefix(text, kOutputShown)));
    const QString errorText = QString::fromUtf8(errors);
    const QString start = trimmed(Graphemes::prefix(errorText, kErrorsShown));
    if (!start.isEmpty())
        throw Failure::failed(start);
    throw Failure::failed(QCoreApplication::translate("ClaudeCode", "it exited with code %1").arg(exitCode));
}

} // namespace pm::ClaudeCode
