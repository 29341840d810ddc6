#pragma once
// The API key the Gemini checks give the client and have the fake expect.
// Test thread.

#include <QString>

namespace pm::test {

inline const QString kGeminiKey = QStringLiteral("lark-brim-quo-7d2x");

} // namespace pm::test
