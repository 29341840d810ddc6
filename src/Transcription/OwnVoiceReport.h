#pragma once
// What the assembly did with the user's own voice: how the lines were labelled, the name given
// and how many lines bear it. A plain value; any thread.

#include <QString>

namespace pm {

struct OwnVoiceReport {
    struct Outcome {
        enum class Kind {
            speakers,         // `matched` of the `of` speakers seen were given the name
            noSpeakerMatched, // none of the `of` speakers qualified; no label changed
            times,            // every word labelled the user's or "Others" by its own time
            noTimes,          // no word had a time
            noActivity,       // the activity has no interval
        };

        Kind kind = Kind::noActivity;
        int matched = 0;
        int of = 0;

        static Outcome speakers(int matched, int of) { return {Kind::speakers, matched, of}; }
        static Outcome noSpeakerMatched(int of) { return {Kind::noSpeakerMatched, 0, of}; }
        static Outcome times() { return {Kind::times, 0, 0}; }
        static Outcome noTimes() { return {Kind::noTimes, 0, 0}; }
        static Outcome noActivity() { return {Kind::noActivity, 0, 0}; }

        bool operator==(const Outcome&) const = default;
    };

    Outcome outcome;
    QString name;
    int lines = 0;

    bool operator==(const OwnVoiceReport&) const = default;
};

} // namespace pm
