// What the claude tool prints: reading it either gives an answer trimmed of white space or
// fails with Claude Code's own failure, never anything else, and shows no more of the output
// or standard error than it may, the same way every time.
// Input: one byte choosing the exit code, then standard output, then (after the first 0x00
// byte) standard error.

#include "Analysis/ClaudeCode.h"
#include "Foundation/Graphemes.h"
#include "Foundation/Trimming.h"
#include "FuzzCheck.h"

#include <cstdint>
#include <variant>

namespace {

using pm::ClaudeCode::Failure;
using pm::ClaudeCode::Result;
using pm::fuzz::check;

constexpr int kExitCodes[] = {0, 1, 3, 126};

bool isTrimmed(const QString& text)
{
    return text.isEmpty() || (!pm::Trimming::isWhiteSpace(text.front()) && !pm::Trimming::isWhiteSpace(text.back()));
}

std::variant<Result, Failure> outcome(const QByteArray& output, const QByteArray& errors, int exitCode)
{
    try {
        return pm::ClaudeCode::parse(output, errors, exitCode);
    } catch (const Failure& failure) {
        return failure;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int exitCode = kExitCodes[data[0] % std::size(kExitCodes)];
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype split = rest.indexOf('\0');
    const QByteArray output = split < 0 ? rest : rest.left(split);
    const QByteArray errors = split < 0 ? QByteArray() : rest.mid(split + 1);

    const std::variant<Result, Failure> first = outcome(output, errors, exitCode);
    const std::variant<Result, Failure> again = outcome(output, errors, exitCode);
    check(first.index() == again.index(), "reading twice gives the same kind of outcome");
    if (const Result* result = std::get_if<Result>(&first)) {
        check(*result == std::get<Result>(again), "reading twice gives the same answer");
        check(isTrimmed(result->text), "an answer is trimmed");
        return 0;
    }
    const Failure& failure = std::get<Failure>(first);
    check(failure == std::get<Failure>(again), "reading twice gives the same failure");
    check(isTrimmed(failure.text()), "a failure's text is trimmed");
    check(failure.kind() == Failure::Kind::failed || failure.kind() == Failure::Kind::unreadableOutput,
          "reading fails only as failed or unreadable");
    if (failure.kind() == Failure::Kind::unreadableOutput) {
        check(exitCode == 0, "only a run that exited with 0 is unreadable");
        check(pm::Graphemes::count(failure.text()) <= 300, "at most 300 characters of the output are shown");
        check(QString::fromUtf8(output).contains(failure.text()), "what is shown comes from the output");
    }
    return 0;
}
