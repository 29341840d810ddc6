#pragma once
// Captures the lines the self-check runner and its suites print while it lives, and puts back
// the output it replaced when it goes. Made and read on the test's thread.

#include "SelfTests/Frame/SelfTestOutput.h"

#include <QStringList>

namespace pm::test {

class CapturedSelfTestOutput {
public:
    CapturedSelfTestOutput()
    {
        m_previous = SelfTest::setOutput([this](const QString& line) { m_lines.append(line); });
    }
    ~CapturedSelfTestOutput() { SelfTest::setOutput(m_previous); }
    CapturedSelfTestOutput(const CapturedSelfTestOutput&) = delete;
    CapturedSelfTestOutput& operator=(const CapturedSelfTestOutput&) = delete;

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
    SelfTest::Output m_previous;
};

} // namespace pm::test
