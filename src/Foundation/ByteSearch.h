#pragma once
// Whether a byte string occurs in a longer one, for long texts searched again and again:
// places where the needle's first and last bytes both fit are found sixteen at a time, and
// only those are compared whole, so short needles cost no more than long ones.
// Stateless; any thread.

#include <QByteArrayView>

namespace pm::ByteSearch {

// True for an empty needle.
bool contains(QByteArrayView haystack, QByteArrayView needle);

} // namespace pm::ByteSearch
