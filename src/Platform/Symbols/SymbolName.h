#pragma once
// How the sources write the name of a symbol they draw: "<name>"_symbol. The symbol check finds
// every name the program uses by this suffix and proves each has a drawing, so a name written
// any other way goes unchecked. Any thread.

#include <QString>
#include <cstddef>

namespace pm {

inline QString operator""_symbol(const char* name, std::size_t size)
{
    return QString::fromLatin1(name, qsizetype(size));
}

} // namespace pm
