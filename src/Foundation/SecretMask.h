#pragma once
// The keys and tokens the program holds, and texts with every piece of one masked, so that what
// a service repeats of a secret never reaches a message, a log or a file. Holds the secrets for
// the life of the process, under a lock; any thread.

#include <QString>
#include <QStringView>

namespace pm::SecretMask {

// Shorter values are no key a service issues; masking them would garble ordinary words.
inline constexpr qsizetype kShortestSecret = 8;
// No run of a held secret this long is left in a masked text.
inline constexpr qsizetype kLongestPiece = 12;

// Remembers a key or token for every later masking; shorter than kShortestSecret, ignored.
void hold(const QString& secret);

// The text with every run that is a piece of a held secret, kLongestPiece characters or more
// (or a whole shorter secret), replaced by its mask; runs that touch or overlap are one run.
QString masked(const QString& text);

// The mask of one run: its first 4 and last 4 characters around "…", or "…" alone for a run
// shorter than kLongestPiece.
QString maskOf(QStringView run);

} // namespace pm::SecretMask
