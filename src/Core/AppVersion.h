#pragma once
// An application version: the marketing version and the build number as written,
// ordered by their numbers. A plain value; any thread.

#include <QString>
#include <compare>

namespace pm {

struct AppVersion {
    QString version;  // "0.3.0"
    QString build;    // "412"; empty when a feed gives none

    // The running application's version: its installed tree's Info.json, read at the first
    // call, else the compiled one (a build folder); "0" for a part that isn't named.
    static AppVersion current();

    // Compares the numbers in two version texts position by position, a missing one
    // counting 0: "1.0" and "1.0.0" are the same, "0.10.0" comes after "0.9.2".
    static std::strong_ordering compare(const QString& a, const QString& b);

    // "0.3.0 (412)", or the version alone without a build.
    QString description() const;

    // The versions decide; the builds only between the same versions.
    std::strong_ordering operator<=>(const AppVersion& other) const;
    bool operator==(const AppVersion& other) const { return (*this <=> other) == 0; }
};

} // namespace pm
