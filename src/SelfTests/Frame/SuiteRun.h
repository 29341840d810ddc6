#pragma once
// One run of a check suite: the one place its checks are counted and its one ending. Prints each
// check's line in the suite's form (or lists the failures before the summary), turns an error that
// escapes a group into one failure, and ends with the suite's summary. Owns the counts and the
// listed failures; the thread that runs the suite's checks.

#include "SelfTests/Frame/Summary.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

namespace pm::SelfTest {

class SuiteRun {
public:
    // Where a failed check's detail goes: " — <detail>" or " (<detail>)" on its line; or, listed,
    // no line for a check and "FAIL <name>: <label>: <detail>" for a failure before the summary.
    enum class DetailForm { afterDash, inParentheses, listed };
    // What an error that escaped a group is shown as.
    using Describe = std::function<QString(const std::exception_ptr& error)>;

    explicit SuiteRun(DetailForm form = DetailForm::afterDash);
    // A run that lists its failures as "FAIL <failureName>: …" before the summary.
    static SuiteRun listing(QString failureName);

    // Counts a check whose line, if any, the suite prints itself.
    void count(bool holds);
    // Counts the check and prints "  ok    <label>" or "  FAIL  <label>" with its detail (listed:
    // keeps a failure's line for the end; an empty detail adds no colon); the detail is worked out
    // only when the check failed.
    void check(bool holds, const QString& label, const std::function<QString()>& detail = {});
    // An empty line, then the title.
    static void title(const QString& text);
    // Prints the title as title() does, then runs the body; an error it throws is one failure
    // "runs without error", and the checks it counted before stay counted. Whether it didn't throw.
    bool section(const QString& title, const std::function<void()>& body, const Describe& describe = description);
    // Runs the body (which prints its own lines), then "<title>: passed" when it counted no
    // failure, else "<title>: FAILED".
    void sectionWithVerdict(const QString& title, const std::function<void()>& body);
    // Runs the body; an error it throws is one failed check of the label with the error as its
    // detail (without a label, the error's description is the line). Whether it didn't throw.
    bool guarded(const QString& label, const std::function<void()>& body, const Describe& describe = description);

    qint64 passed() const { return m_passed; }
    qint64 failed() const { return m_failed; }
    // 0 when no check failed, else 1.
    int status() const { return m_failed == 0 ? 0 : 1; }
    // Prints the listed failures, then the summary over the counts; the status.
    int finish(const Summary& summary) const;

    // The error's description; empty for what isn't an exception.
    static QString description(const std::exception_ptr& error);

private:
    DetailForm m_form;
    QString m_failureName;
    QStringList m_listed;
    qint64 m_passed = 0;
    qint64 m_failed = 0;
};

} // namespace pm::SelfTest
