#pragma once
// What a speech engine is doing with one slice: waiting out a provider's rate limit,
// uploading, transcribing, or done waiting. A plain value; any thread.

#include <QString>

namespace pm {

struct SpeechStatus {
    enum class Kind { rateLimited, uploading, transcribing, rateLimitOver };

    Kind kind = Kind::transcribing;
    QString provider;  // the provider's short name; rateLimited only

    static SpeechStatus rateLimited(const QString& provider) { return {Kind::rateLimited, provider}; }
    static SpeechStatus uploading() { return {Kind::uploading, {}}; }
    static SpeechStatus transcribing() { return {Kind::transcribing, {}}; }
    static SpeechStatus rateLimitOver() { return {Kind::rateLimitOver, {}}; }

    bool operator==(const SpeechStatus&) const = default;
};

} // namespace pm
