#pragma once
// The placeholders of a Qt text ("%1", "%L2", "%n", "%Ln") and the first way a translation's
// placeholders disagree with the English text's. Stateless; any thread.

#include <QList>
#include <QString>
#include <optional>

namespace pm::FormatSpecifiers {

struct Specifier {
    int position = 0;  // 1 to 99; 0 for the count of a plural text (%n, %Ln)
    QString type;      // "" or "L" for an argument; "n" or "Ln" for the count

    bool isCount() const { return position == 0; }
    // As written in the text: "%L1", "%n".
    QString written() const;
    bool operator==(const Specifier&) const = default;
};

// A run of plain text, or one placeholder.
struct Piece {
    QString text;
    std::optional<Specifier> specifier;
    bool operator==(const Piece&) const = default;
};

// The pieces in order; any "%" that starts no placeholder ("100% done", "%0") is text.
QList<Piece> pieces(const QString& text);
QList<Specifier> parse(const QString& text);
// The pieces joined with each placeholder as U+0000: texts that differ only in their
// placeholders have the same shape.
QString shape(const QString& text);

// The first disagreement of the translation's arguments with English's, as a sentence
// fragment ("has %1 where English has %L1 (argument 1)"); none when they agree. Arguments are
// matched by number, so translations may reorder them; plural counts aren't arguments.
std::optional<QString> mismatch(const QString& english, const QString& translation);

} // namespace pm::FormatSpecifiers
