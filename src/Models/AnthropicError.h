#pragma once
// What the user is told when Anthropic fails: out of credits, key rejected, refused,
// interrupted, another status, or an answer that can't be read; each a whole sentence.
// A plain value; thrown and caught on any thread.

#include "Foundation/AppErrorWithCases.h"

#include <QString>
#include <optional>

namespace pm {

class AnthropicError : public AppErrorWithCases {
public:
    enum class Kind { outOfCredits, refused, interrupted, api, invalidResponse, keyRejected };

    static AnthropicError outOfCredits(const QString& message);
    static AnthropicError refused(const std::optional<QString>& category, const std::optional<QString>& explanation);
    static AnthropicError interrupted(const QString& reason);
    static AnthropicError api(int status, const QString& message);
    static AnthropicError invalidResponse(const QString& what);
    static AnthropicError keyRejected();

    Kind kind() const { return m_kind; }
    int status() const { return m_status; }
    // Anthropic's message, the reason or what was wrong, by case.
    const QString& text() const { return m_text; }
    const std::optional<QString>& category() const { return m_category; }
    const std::optional<QString>& explanation() const { return m_explanation; }

    QString localizedDescription() const override;
    // Anthropic's own words, for out of credits and overloaded; not localized.
    std::optional<QString> failureReason() const override;

    bool operator==(const AnthropicError& other) const
    {
        return m_kind == other.m_kind && m_status == other.m_status && m_text == other.m_text
            && m_category == other.m_category && m_explanation == other.m_explanation;
    }

private:
    explicit AnthropicError(Kind kind, QString text = {}, int status = 0);

    const char* caseName() const override;
    QString refusedDescription() const;

    Kind m_kind;
    QString m_text;
    int m_status = 0;
    std::optional<QString> m_category;
    std::optional<QString> m_explanation;
};

} // namespace pm
