#pragma once
// The elements of a list inside a JSON object, as the text that was sent: how a client joins
// the pages of a long list without writing every element out again.
// Stateless; any thread.

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <optional>

namespace pm::JSONListText {

struct Elements {
    QByteArrayView text; // into the object's bytes: the elements and the commas between them
    qsizetype count = 0;
};

// The list under the key among the object's own members (the last one when the key comes
// twice); none when the text isn't an object with such a list, or writes a key with escapes.
// Text that isn't JSON gives none or text of no use, never a fault: check the count against
// what a JSON reader read.
std::optional<Elements> of(const QByteArray& object, QLatin1String key);

} // namespace pm::JSONListText
