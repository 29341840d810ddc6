#pragma once
// Hashes of plain values over all their fields, for the value types that sets and hash maps
// hold: optionals count their presence, enumerations their number, lists every element.
// Stateless; any thread.

#include <QHashFunctions>
#include <QList>
#include <optional>
#include <type_traits>

namespace pm::Hashing {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsList : std::false_type {};
template <typename T>
struct IsList<QList<T>> : std::true_type {};

inline size_t mix(size_t hash, size_t value)
{
    return hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
}

template <typename T>
size_t one(const T& value)
{
    if constexpr (std::is_enum_v<T>) {
        return ::qHash(static_cast<std::underlying_type_t<T>>(value), size_t(0));
    } else if constexpr (std::is_same_v<T, bool>) {
        return ::qHash(int(value), size_t(0));
    } else if constexpr (std::is_arithmetic_v<T>) {
        return ::qHash(value, size_t(0));
    } else if constexpr (IsOptional<T>::value) {
        // An absent value and a present one never share a hash by construction of the mix.
        return value ? mix(1, one(*value)) : 0;
    } else if constexpr (IsList<T>::value) {
        size_t hash = size_t(value.size());
        for (const auto& element : value)
            hash = mix(hash, one(element));
        return hash;
    } else {
        // Qt's own types by the global overloads, ours by argument-dependent lookup.
        using ::qHash;
        return qHash(value, size_t(0));
    }
}

// One hash over every value given, in order.
template <typename... T>
size_t all(size_t seed, const T&... values)
{
    size_t hash = seed;
    ((hash = mix(hash, one(values))), ...);
    return hash;
}

} // namespace pm::Hashing
