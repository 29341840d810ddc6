/*
 * Keeps the tally of one suite, with every check going through count(). section() prints a title
 * and leaves the body to guarded(), which turns an escaped error into a failed check(). In the
 * listed form, failures gather in m_listed until finish() prints them ahead of the summary and
 * returns the status. The counts have no lock, so checks must not be counted from several threads
 * at once.
 */
#include "SelfTests/Frame/SuiteRun.h"

#include "Foundation/AppError.h"
#include "SelfTests/Frame/SelfTestLines.h"
#include "SelfTests/Frame/SelfTestOutput.h"

namespace pm::SelfTest {

SuiteRun::SuiteRun(DetailForm form)
    : m_form(form)
{
}

SuiteRun SuiteRun::listing(QString failureName)
{
    SuiteRun run(DetailForm::listed);
    run.m_failureName = std::move(failureName);
    return run;
}

void SuiteRun::count(bool holds)
{
    ++(holds ? m_passed : m_failed);
}

void SuiteRun::check(bool holds, const QString& label, const std::function<QString()>& detail)
{
    // Counted before the line is printed, and before the detail is worked out.
    count(holds);
    switch (m_form) {
    case DetailForm::afterDash:
        printCheck(holds, label, detail);
        break;
    case DetailForm::inParentheses:
        printCheckInParentheses(holds, label, detail);
        break;
    case DetailForm::listed:
        if (!holds) {
            const QString text = detail ? detail() : QString();
            // With the failure name "Edits", label "undo" and detail "got 3" the line is "FAIL
            // Edits: undo: got 3".
            m_listed.append(QStringLiteral("FAIL ") + m_failureName + QStringLiteral(": ") + label
                            + (text.isEmpty() ? QString() : QStringLiteral(": ") + text));
        }
        break;
    }
}

void SuiteRun::title(const QString& text)
{
    print(QLatin1Char('\n') + text);
}

bool SuiteRun::section(const QString& title, const std::function<void()>& body, const Describe& describe)
{
    // Qualified because the parameter hides the static method of the same name.
    SuiteRun::title(title);
    return guarded(QStringLiteral("runs without error"), body, describe);
}

void SuiteRun::sectionWithVerdict(const QString& title, const std::function<void()>& body)
{
    // Only failures added by this body count against it: with 2 failed before and 2 after, the
    // verdict is "passed". An error the body throws isn't caught here, so it skips the verdict
    // line.
    const qint64 before = m_failed;
    body();
    print(title + (m_failed == before ? QStringLiteral(": passed") : QStringLiteral(": FAILED")));
}

bool SuiteRun::guarded(const QString& label, const std::function<void()>& body, const Describe& describe)
{
    std::exception_ptr error;
    try {
        body();
        // A body that ends normally adds no check of its own; only an escaped error is counted.
        return true;
    } catch (...) {
        error = std::current_exception();
    }
    const QString described = describe(error);
    if (label.isEmpty())
        check(false, described);
    else
        check(false, label, [&described] { return described; });
    return false;
}

int SuiteRun::finish(const Summary& summary) const
{
    // Empty in the other two forms, whose failures were printed as they happened.
    for (const QString& failure : m_listed)
        print(failure);
    print(summary.text(m_passed, m_failed));
    return status();
}

QString SuiteRun::description(const std::exception_ptr& error)
{
    // Rethrowing is how the type behind the pointer is found again; the pointer must not be null.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return AppError::description(escaped);
    } catch (...) {
        return {};
    }
}

} // namespace pm::SelfTest
