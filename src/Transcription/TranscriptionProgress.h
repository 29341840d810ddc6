#pragma once
// Where a running transcription stands, with the text and bar fraction the views show.
// A plain value; made on a worker thread, shown on the main thread.

#include <QString>
#include <optional>

namespace pm {

struct TranscriptionProgress {
    enum class Kind { preparing, uploading, transcribing, transcribingParts, rateLimited, finishing };

    Kind kind = Kind::preparing;
    int part = 0;  // the part's number; for transcribingParts, the parts done
    int of = 0;    // how many parts
    QString provider;  // rateLimited only

    static TranscriptionProgress preparing() { return {Kind::preparing, 0, 0, {}}; }
    static TranscriptionProgress uploading(int part, int of) { return {Kind::uploading, part, of, {}}; }
    static TranscriptionProgress transcribing(int part, int of) { return {Kind::transcribing, part, of, {}}; }
    static TranscriptionProgress transcribingParts(int done, int of) { return {Kind::transcribingParts, done, of, {}}; }
    static TranscriptionProgress rateLimited(int part, int of, const QString& provider)
    {
        return {Kind::rateLimited, part, of, provider};
    }
    static TranscriptionProgress finishing() { return {Kind::finishing, 0, 0, {}}; }

    QString label() const;  // localized
    // From 0 to 1; none when the bar is indeterminate.
    std::optional<double> fraction() const;

    bool operator==(const TranscriptionProgress&) const = default;
};

} // namespace pm
