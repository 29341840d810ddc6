#pragma once
// A pasteboard holding at most one item: the general one is the desktop's clipboard, offered to
// other programs in the item's own order of types; a named one lives in this process's memory
// only, for the checks, and never touches the clipboard. Owns the named ones' contents. Main
// thread.

#include "UI/PasteboardItem.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

namespace pm {

class Pasteboard {
public:
    static constexpr QLatin1StringView kRTF{"text/rtf"};
    static constexpr QLatin1StringView kHTML{"text/html"};
    static constexpr QLatin1StringView kPlainText{"text/plain"};

    static Pasteboard& general();
    // The same pasteboard for the same name, made on first use and kept while the process runs.
    static Pasteboard& named(const QString& name);

    Pasteboard(const Pasteboard&) = delete;
    Pasteboard& operator=(const Pasteboard&) = delete;

    void clear();
    // Replaces everything the pasteboard held with the item.
    void write(const PasteboardItem& item);
    // Replaces everything with the text as its only type, plain text.
    void writeString(const QString& text);
    // The types of what it holds now, in the order they are offered.
    QStringList types() const;
    // Empty when it holds no such type.
    QByteArray data(const QString& type) const;

private:
    explicit Pasteboard(bool inMemory) : m_inMemory(inMemory) {}

    const bool m_inMemory;
    PasteboardItem m_item;
};

} // namespace pm
