#pragma once
// What a second launch hands to the running copy: its addresses to open, or "activate" when
// it was given none; framed for the local socket as a 4-byte big-endian length and the text.
// A plain value; any thread.

#include <QByteArray>
#include <QMetaType>
#include <QStringList>
#include <optional>

namespace pm {

struct InstanceMessage {
    static constexpr qsizetype kHeaderSize = 4;
    static constexpr qsizetype kMaximumSize = 64 * 1024;  // a whole frame, header included

    QStringList urls;  // empty: "activate"

    // The launch's arguments after the program's name; options (a leading "-") are not addresses.
    static InstanceMessage fromArguments(const QStringList& arguments);

    // None when the frame would be longer than kMaximumSize.
    std::optional<QByteArray> frame() const;

    // Whether the bytes received so far hold a whole frame: not yet, yes, or never (too long).
    enum class Framing { incomplete, complete, refused };
    static Framing framing(const QByteArray& bytes);
    // The message of a complete frame; none when its text is not a message.
    static std::optional<InstanceMessage> read(const QByteArray& frame);

    bool operator==(const InstanceMessage&) const = default;
};

} // namespace pm

Q_DECLARE_METATYPE(pm::InstanceMessage)
