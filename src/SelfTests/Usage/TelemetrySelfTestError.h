#pragma once
// The usage checks' own error with cases, one with a payload and one without: what the
// reporter's short names make of an error of a type at the top of the namespace. A plain
// value; thrown and caught on any thread.

#include "Foundation/AppErrorWithCases.h"

namespace pm {

class TelemetrySelfTestError : public AppErrorWithCases {
public:
    static TelemetrySelfTestError status(int code, QString text) { return {code, std::move(text)}; }
    static TelemetrySelfTestError boom() { return {}; }

    QString localizedDescription() const override { return m_isStatus ? m_text : QStringLiteral("boom"); }

protected:
    const char* caseName() const override { return m_isStatus ? "status" : "boom"; }

private:
    TelemetrySelfTestError() = default;
    TelemetrySelfTestError(int code, QString text) : m_isStatus(true), m_code(code), m_text(std::move(text)) {}

    bool m_isStatus = false;
    int m_code = 0;
    QString m_text;
};

} // namespace pm
