#pragma once
// The folded forms (SearchText) of single characters of the Basic Multilingual Plane that fold
// the same wherever they stand in a word: each is a grapheme cluster of its own, and its folded
// form composes with nothing around it. A word made of these and of ASCII folds to their forms
// side by side, without decoding the word or folding it whole. Owns one table for the process,
// filled as characters are first met (a few microseconds each). Any thread.

#include <QtGlobal>
#include <atomic>

namespace pm::SearchCharacters {

enum class Kind : quint8 {
    unknown,   // not met yet
    same,      // folds to itself
    mapped,    // folds on its own to form()
    whole,     // its word has to be folded whole
};

namespace detail {
// By character. A kind is stored after its form, so whoever sees `mapped` sees the form.
extern std::atomic<Kind> g_kinds[0x10000];
extern std::atomic<quint64> g_forms[0x10000];
Kind fill(char16_t character);
} // namespace detail

// Inlined: a text beyond ASCII asks for every one of its characters.
inline Kind kindOf(char16_t character)
{
    const Kind kind = detail::g_kinds[character].load(std::memory_order_acquire);
    return kind != Kind::unknown ? kind : detail::fill(character);
}

// The folded form of a `mapped` character, packed: its UTF-8 length in the low byte, its bytes
// in the next seven.
inline quint64 form(char16_t character)
{
    return detail::g_forms[character].load(std::memory_order_relaxed);
}

} // namespace pm::SearchCharacters
