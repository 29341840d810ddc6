#pragma once
// The folded forms (SearchText) of single characters of the Basic Multilingual Plane that fold
// the same wherever they stand in a word: each is a grapheme cluster of its own, and its folded
// form composes with nothing around it. A word made of these folds to their forms side by
// side, without decoding the word or folding it whole. Owns one table for the process, filled
// as characters are first met (a few microseconds each). Any thread.

#include <QtGlobal>
#include <atomic>

namespace pm::SearchCharacters {

// The packed form of a character whose word has to be folded whole.
inline constexpr quint64 kWhole = 0xff;

namespace detail {
// By character; 0 until met. A form is stored whole, so whoever sees it sees all of it.
extern std::atomic<quint64> g_forms[0x10000];
quint64 fill(char16_t character);
} // namespace detail

// The folded form of a character, packed: its UTF-8 length in the low byte, its bytes in the
// next seven; kWhole when the word it stands in has to be folded whole. Inlined: a text asks
// for every one of its characters beyond ASCII.
inline quint64 form(char16_t character)
{
    const quint64 packed = detail::g_forms[character].load(std::memory_order_relaxed);
    return packed != 0 ? packed : detail::fill(character);
}

} // namespace pm::SearchCharacters
