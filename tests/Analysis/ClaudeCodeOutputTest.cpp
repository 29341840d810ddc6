#include "Analysis/ClaudeCode.h"

#include "Core/AppInfo.h"
#include "Support/EnvironmentScope.h"
#include "Support/QtPrinters.h"

#include <gtest/gtest.h>
#include <ostream>
#include <variant>

using namespace pm;
using ClaudeCode::Failure;
using ClaudeCode::Result;

namespace pm::ClaudeCode {

void PrintTo(const Result& result, std::ostream* out)
{
    *out << '"' << result.text.toStdString() << "\" duration " << (result.duration ? std::to_string(*result.duration) : "none")
         << " in " << (result.inputTokens ? std::to_string(*result.inputTokens) : "none") << " out "
         << (result.outputTokens ? std::to_string(*result.outputTokens) : "none");
}

} // namespace pm::ClaudeCode

namespace {

const QByteArray kSuccessLine =
    R"({"type":"result","subtype":"success","is_error":false,"duration_ms":1350,"num_turns":1,"result":"banana",)"
    R"("usage":{"input_tokens":441,"cache_creation_input_tokens":0,"cache_read_input_tokens":0,"output_tokens":5},)"
    R"("total_cost_usd":0.000846})";
const QByteArray kErrorLine = R"({"type":"result","subtype":"success","is_error":true,"api_error_status":404,)"
                              R"("result":"There's an issue with the selected model (not-a-real-model)."})";

using Expected = std::variant<Result, Failure>;

struct ParseCase {
    const char* name;
    QByteArray output;
    QByteArray errors;
    int exitCode;
    Expected expected;
};

void expectParse(const ParseCase& c)
{
    SCOPED_TRACE(c.name);
    if (const Result* result = std::get_if<Result>(&c.expected)) {
        try {
            EXPECT_EQ(ClaudeCode::parse(c.output, c.errors, c.exitCode), *result);
        } catch (const Failure& failure) {
            ADD_FAILURE() << failure.localizedDescription().toStdString();
        }
        return;
    }
    try {
        ClaudeCode::parse(c.output, c.errors, c.exitCode);
        ADD_FAILURE() << "read as an answer";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure == std::get<Failure>(c.expected)) << failure.localizedDescription().toStdString();
    }
}

} // namespace

TEST(ClaudeCodeOutput, TheLastResultLineDecidesWhateverComesAround)
{
    const ParseCase cases[] = {
        {"a success", kSuccessLine, {}, 0, Result{"banana", 1.35, 441, 5}},
        {"warning lines before the result", "Some warning line\n" + kSuccessLine, {}, 0, Result{"banana", 1.35, 441, 5}},
        {"lines after the result, other line ends",
         "\r\n" + kSuccessLine + "\r\n{\"type\":\"system\",\"result\":\"not this\"}\r\nDone\u2028", {}, 0,
         Result{"banana", 1.35, 441, 5}},
        {"the last of two results",
         R"({"type":"result","result":"first"})" "\n" R"({"type":"result","result":"second"})", {}, 0,
         Result{"second", std::nullopt, std::nullopt, std::nullopt}},
        {"a result line of the wrong kinds is skipped",
         R"({"type":"result","result":"kept"})" "\n" R"({"type":"result","is_error":"no","result":"odd"})", {}, 0,
         Result{"kept", std::nullopt, std::nullopt, std::nullopt}},
        {"a usage with a fraction is skipped",
         R"({"type":"result","result":"kept"})" "\n" R"({"type":"result","result":"odd","usage":{"output_tokens":1.5}})",
         {}, 0, Result{"kept", std::nullopt, std::nullopt, std::nullopt}},
        {"cache writes and reads count as input",
         R"({"type":"result","result":" x\n","usage":{"input_tokens":3,"cache_creation_input_tokens":10,"cache_read_input_tokens":200}})",
         {}, 0, Result{"x", std::nullopt, 213, std::nullopt}},
        {"a usage without input counts",
         R"({"type":"result","result":"x","duration_ms":null,"usage":{"output_tokens":7}})", {}, 0,
         Result{"x", std::nullopt, std::nullopt, 7}},
        {"only cache reads", R"({"type":"result","result":"x","usage":{"cache_read_input_tokens":4}})", {}, 0,
         Result{"x", std::nullopt, 4, std::nullopt}},
        {"a blank result is an empty text", R"({"type":"result","is_error":false,"result":"  "})", {}, 0,
         Result{"", std::nullopt, std::nullopt, std::nullopt}},
        {"no result member", R"({"type":"result"})", {}, 0, Result{"", std::nullopt, std::nullopt, std::nullopt}},
        {"is_error false wins over a non-zero exit", R"({"type":"result","is_error":false,"result":"ok"})", {}, 2,
         Result{"ok", std::nullopt, std::nullopt, std::nullopt}},
        {"invalid bytes before the result", "\xff\xfe warning\n" + kSuccessLine, {}, 0, Result{"banana", 1.35, 441, 5}},
        {"is_error wins over a success subtype", kErrorLine, {}, 1,
         Failure::failed("There's an issue with the selected model (not-a-real-model).")},
        {"is_error true wins over exit 0", R"({"type":"result","is_error":true,"result":"Claude AI usage limit reached"})",
         {}, 0, Failure::failed("Claude AI usage limit reached")},
        {"without is_error a non-zero exit fails", R"({"type":"result","result":"  half  "})", {}, 5,
         Failure::failed("half")},
        {"an error without text", R"({"type":"result","is_error":true,"result":"\n"})", {}, 1,
         Failure::failed("it failed (exit code 1)")},
        {"no JSON, standard error tells why", {}, "zsh: permission denied", 126, Failure::failed("zsh: permission denied")},
        {"standard error is the message", "", QStringLiteral("Invalid API key · Please run /login\n").toUtf8(), 1,
         Failure::failed(QStringLiteral("Invalid API key · Please run /login"))},
        {"no JSON and no standard error", "some text", " \n", 3, Failure::failed("it exited with code 3")},
        {"no JSON with exit 0", "not json\n", "errors unused", 0, Failure::unreadableOutput("not json")},
        {"nothing at all with exit 0", "", "", 0, Failure::unreadableOutput("")},
        {"a line that isn't a result with exit 0", R"({"type":"assistant","result":"x"})", "", 0,
         Failure::unreadableOutput(R"({"type":"assistant","result":"x"})")},
    };
    for (const ParseCase& c : cases)
        expectParse(c);
}

TEST(ClaudeCodeOutput, ShowsOnlyTheStartOfWhatItCouldNotRead)
{
    // Characters are grapheme clusters: "e" and a combining accent count as one.
    QString accented;
    for (int i = 0; i < 400; ++i)
        accented += QStringLiteral("e\u0301");
    const QString output = QStringLiteral("  ") + accented;
    const QString errors = QString(600, QLatin1Char('w'));
    const ParseCase cases[] = {
        {"the output's first 300 characters, then trimmed", output.toUtf8(), {}, 0,
         Failure::unreadableOutput(accented.left(2 * 298))},
        {"standard error's first 500 characters", {}, errors.toUtf8(), 1, Failure::failed(errors.left(500))},
    };
    for (const ParseCase& c : cases)
        expectParse(c);
}

TEST(ClaudeCodeOutput, FailuresAreWholeSentences)
{
    const struct {
        Failure failure;
        QString description;
    } cases[] = {
        {Failure::failed("Claude AI usage limit reached"), "Claude Code: Claude AI usage limit reached"},
        {Failure::failed("100% of %1 used"), "Claude Code: 100% of %1 used"},
        {Failure::unreadableOutput("not json"), "Unexpected answer from Claude Code: not json"},
        {Failure::timedOut(15), "Claude Code didn't answer within 15 minutes."},
        {Failure::timedOut(0), "Claude Code didn't answer within 0 minutes."},
        {Failure::notInstalled(),
         QStringLiteral("Claude Code wasn't found. Install it (%1) or set its path in Settings → Models.")
             .arg(QLatin1String(AppInfo::kClaudeCodePage))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.failure.localizedDescription(), c.description);
    EXPECT_FALSE(Failure::failed("x") == Failure::unreadableOutput("x"));
    EXPECT_FALSE(Failure::timedOut(1) == Failure::timedOut(2));
    EXPECT_TRUE(QString::fromLatin1(AppInfo::kClaudeCodePage).startsWith(QLatin1String("https://")));
}

TEST(ClaudeCodeArguments, PrintModeIsolatedAndThePromptLast)
{
    const auto line = [](std::initializer_list<QString> effort, const QString& system, const QString& prompt) {
        QStringList list = {"-p", "--output-format", "json", "--model", "sonnet"};
        list << QStringList(effort);
        list << QStringList{"--tools", "", "--strict-mcp-config", "--setting-sources", "project",
                            "--disable-slash-commands", "--no-session-persistence", "--system-prompt", system, prompt};
        return list;
    };
    const struct {
        const char* name;
        std::optional<Effort> effort;
        QString system;
        QString prompt;
        QStringList expected;
    } cases[] = {
        {"no effort", std::nullopt, "SYSTEM", "PROMPT", line({}, "SYSTEM", "PROMPT")},
        {"extra high", Effort::xhigh, "SYSTEM", "PROMPT", line({"--effort", "xhigh"}, "SYSTEM", "PROMPT")},
        {"off is still an effort", Effort::off, "SYSTEM", "PROMPT", line({"--effort", "none"}, "SYSTEM", "PROMPT")},
        {"a prompt read as an option gets a space", Effort::high, "S", "-v", line({"--effort", "high"}, "S", " -v")},
        {"a prompt like a long option", std::nullopt, "S", "--help me", line({}, "S", " --help me")},
        {"other texts stay as given", std::nullopt, "-system", " -spaced", line({}, "-system", " -spaced")},
        {"a dash inside the prompt", std::nullopt, "S", "a - b", line({}, "S", "a - b")},
        {"an empty prompt", std::nullopt, "", "", line({}, "", "")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClaudeCode::arguments("sonnet", c.effort, c.system, c.prompt), c.expected) << c.name;
}

TEST(ClaudeCodeEnvironment, DropsSessionVariablesAndTheProgramsKeys)
{
    const test::EnvironmentScope scope{
        {"CLAUDECODE", "1"},           {"CLAUDE_PID", "42"},         {"CLAUDE_EFFORT", "max"},
        {"CLAUDE_CODE_ENTRYPOINT", "cli"}, {"CLAUDE_CODE_", "bare prefix"}, {"OPENROUTER_API_KEY", "k1"},
        {"GEMINI_API_KEY", "k2"},      {"ANTHROPIC_API_KEY", "k3"},  {"PARLEYMINDER_ACCOUNT_TOKEN", "t"},
        {"CLAUDE_CONFIG_DIR", "/c"},   {"claudecode", "lower"},      {"MY_ANTHROPIC_API_KEY", "own"},
        {"CLAUDE_CODEX", "x"},         {"PM_PLAIN", "plain value"},
    };
    const struct {
        const char* name;
        bool kept;
    } cases[] = {
        {"CLAUDECODE", false},         {"CLAUDE_PID", false},         {"CLAUDE_EFFORT", false},
        {"CLAUDE_CODE_ENTRYPOINT", false}, {"CLAUDE_CODE_", false},    {"OPENROUTER_API_KEY", false},
        {"GEMINI_API_KEY", false},     {"ANTHROPIC_API_KEY", false},  {"PARLEYMINDER_ACCOUNT_TOKEN", false},
        {"CLAUDE_CONFIG_DIR", true},   {"claudecode", true},          {"MY_ANTHROPIC_API_KEY", true},
        {"CLAUDE_CODEX", true},        {"PM_PLAIN", true},            {"PATH", true},
        {"HOME", true},
    };
    const QProcessEnvironment environment = ClaudeCode::childEnvironment();
    for (const auto& c : cases) {
        const QString name = QLatin1String(c.name);
        EXPECT_EQ(environment.contains(name), c.kept) << c.name;
        if (c.kept) {
            EXPECT_EQ(environment.value(name), qEnvironmentVariable(c.name)) << c.name;
        }
    }
}

TEST(ClaudeCodeEnvironment, AGivenBaseIsFilteredAndTheProgramsOwnIsLeftAlone)
{
    QProcessEnvironment base;
    base.insert(QStringLiteral("CLAUDECODE"), QStringLiteral("1"));
    base.insert(QStringLiteral("CLAUDE_CODE_ENTRYPOINT"), QStringLiteral("cli"));
    base.insert(QStringLiteral("OPENROUTER_API_KEY"), QStringLiteral("x"));
    base.insert(QStringLiteral("PM_ONLY_IN_THE_BASE"), QStringLiteral("kept"));
    const QProcessEnvironment child = ClaudeCode::childEnvironment(base);
    EXPECT_EQ(child.keys(), QStringList{QStringLiteral("PM_ONLY_IN_THE_BASE")});
    EXPECT_EQ(child.value(QStringLiteral("PM_ONLY_IN_THE_BASE")), QStringLiteral("kept"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("PM_ONLY_IN_THE_BASE"));
}
