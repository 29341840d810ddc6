/*
 * masked() copies the held secrets, marks each character that a piece found by pieceAt() covers,
 * then replaces each marked stretch with maskOf() and copies the others. The set of secrets is
 * shared by the whole process; its lock is held only to add to it or copy it, not while a text is
 * searched.
 */
#include "Foundation/SecretMask.h"

#include <QList>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <vector>

namespace pm::SecretMask {

namespace {

constexpr qsizetype kKeptEnds = 4;
constexpr QChar kEllipsis(0x2026);

struct Held {
    std::mutex mutex;
    QSet<QString> secrets;
};

Held& held()
{
    static Held instance;
    return instance;
}

QList<QString> heldSecrets()
{
    Held& store = held();
    std::lock_guard lock(store.mutex);
    return store.secrets.values();
}

// The longest run starting at `at` that is a piece of one secret and long enough to be masked;
// 0 when there is none.
qsizetype pieceAt(QStringView text, qsizetype at, const QList<QString>& secrets)
{
    qsizetype longest = 0;
    for (const QString& secret : secrets) {
        // A secret of 8 to 11 characters counts only as a whole, a longer one from 12 characters
        // in a row. One of 20 characters is therefore tried from 9 starting points, 0 to 8.
        const qsizetype needed = std::min(kLongestPiece, secret.size());
        for (qsizetype from = 0; from + needed <= secret.size(); ++from) {
            qsizetype length = 0;
            while (from + length < secret.size() && at + length < text.size()
                   && secret[from + length] == text[at + length])
                ++length;
            if (length >= needed)
                longest = std::max(longest, length);
        }
    }
    return longest;
}

} // namespace

void hold(const QString& secret)
{
    if (secret.size() < kShortestSecret)
        return;
    Held& store = held();
    std::lock_guard lock(store.mutex);
    store.secrets.insert(secret);
}

QString maskOf(QStringView run)
{
    // Eight kept characters would give away most of a short run: of 11 only 3 would be hidden.
    // From 12 on, at least 4 are.
    if (run.size() < kLongestPiece)
        return QString(kEllipsis);
    return run.left(kKeptEnds).toString() + kEllipsis + run.right(kKeptEnds).toString();
}

QString masked(const QString& text)
{
    const QList<QString> secrets = heldSecrets();
    if (secrets.isEmpty())
        return text;
    // Every character a qualifying piece covers; a piece may start inside another and reach past it.
    std::vector<bool> covered(size_t(text.size()), false);
    bool any = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const qsizetype length = pieceAt(text, at, secrets);
        std::fill_n(covered.begin() + at, length, true);
        any = any || length > 0;
    }
    if (!any)
        return text;
    QString result;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        // Pieces covering 0 to 13 and 10 to 24 form one stretch here and get one mask.
        while (end < text.size() && covered[size_t(end)] == covered[size_t(at)])
            ++end;
        const QStringView stretch = QStringView(text).mid(at, end - at);
        if (covered[size_t(at)])
            result += maskOf(stretch);
        else
            result += stretch;
        at = end;
    }
    return result;
}

} // namespace pm::SecretMask
