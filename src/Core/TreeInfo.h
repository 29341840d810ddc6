#pragma once
// The facts an installed tree states about itself in its Info.json: identifier, version and
// build. Read leniently: a member of another kind reads as absent. A plain value; any thread.

#include <QByteArray>
#include <QString>
#include <optional>

namespace pm {

struct TreeInfo {
    static constexpr char kFileName[] = "Info.json";

    std::optional<QString> identifier;
    std::optional<QString> version;
    std::optional<QString> build;

    // None when the bytes aren't a JSON object.
    static std::optional<TreeInfo> parse(const QByteArray& bytes);
    // The Info.json at the top of the tree; none when it is missing, not a regular file or
    // doesn't read.
    static std::optional<TreeInfo> read(const QString& tree);

    bool operator==(const TreeInfo&) const = default;
};

} // namespace pm
