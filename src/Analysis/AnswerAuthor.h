#pragma once
// Who wrote an answer file: the model's display name and id, and the limit that cut
// the answer short, kept in the file's extended attribute "com.northwick.parleyminder.model".
// A plain value; reading and writing the attribute may run on any thread.

#include "Analysis/AnswerLimit.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace pm {

struct AnswerAuthor {
    QString name;
    QString model;
    std::optional<AnswerLimit> cutShort;

    static constexpr char kAttributeName[] = "com.northwick.parleyminder.model";

    // Sets the attribute on the file, following a symbolic link to its
    // target; throws FileError (write) with the file's path and the errno.
    void write(const QString& path) const;
    // The file's author, or none when it has no readable attribute. Follows symbolic links.
    static std::optional<AnswerAuthor> read(const QString& path);

    // {"cutShort"?, "model", "name"}: compact, "/" written as "\/".
    QByteArray encoded() const;
    static std::optional<AnswerAuthor> decode(const QByteArray& data);

    bool operator==(const AnswerAuthor&) const = default;
};

} // namespace pm
