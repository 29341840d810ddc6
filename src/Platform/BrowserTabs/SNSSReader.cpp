#include "Platform/BrowserTabs/SNSSReader.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <map>

namespace pm::SNSSReader {

namespace {

constexpr QByteArrayView kMagic("SNSS");
constexpr qsizetype kHeaderSize = 8;  // the magic and an int32 version

enum Command : quint8 {
    kSetTabWindow = 0,
    kSetTabIndexInWindow = 2,
    kUpdateTabNavigation = 6,
    kSetSelectedNavigationIndex = 7,
    kTabClosed = 16,
    kWindowClosed = 17,
};

// A span of the input: the bytes of one address, decoded only if its tab shows it.
struct Span {
    qsizetype offset = 0;
    qsizetype length = 0;
};

struct Tab {
    std::optional<qint32> window;
    qint32 indexInWindow = 0;
    std::optional<qint32> selectedNavigation;
    std::map<qint32, Span> navigations;  // by navigation index
    qint64 firstSeen = 0;
};

// Reads little-endian integers from a bounded piece of the input; every read says whether
// the bytes were there.
class Cursor {
public:
    Cursor(QByteArrayView bytes, qsizetype begin, qsizetype end) : m_bytes(bytes), m_position(begin), m_end(end) {}

    template <typename Integer>
    bool read(Integer& value)
    {
        if (m_end - m_position < qsizetype(sizeof(Integer)))
            return false;
        value = qFromLittleEndian<Integer>(m_bytes.data() + m_position);
        m_position += qsizetype(sizeof(Integer));
        return true;
    }
    bool skip(qsizetype count)
    {
        if (count < 0 || m_end - m_position < count)
            return false;
        m_position += count;
        return true;
    }
    qsizetype position() const { return m_position; }
    qsizetype remaining() const { return m_end - m_position; }

private:
    QByteArrayView m_bytes;
    qsizetype m_position;
    qsizetype m_end;
};

class Session {
public:
    explicit Session(QByteArrayView bytes) : m_bytes(bytes) {}

    void apply(quint8 command, qsizetype begin, qsizetype end);
    QStringList openTabURLs() const;

private:
    Tab& tab(qint32 id)
    {
        auto found = m_tabs.find(id);
        if (found == m_tabs.end()) {
            found = m_tabs.insert(id, Tab{});
            found->firstSeen = m_nextSeen++;
        }
        return *found;
    }
    void setTabWindow(Cursor payload);
    void updateNavigation(Cursor payload);
    void closeWindow(qint32 window);
    std::optional<QString> selectedURL(const Tab& tab) const;

    QByteArrayView m_bytes;
    QHash<qint32, Tab> m_tabs;
    QList<qint32> m_windows;  // in the order they first appear
    qint64 m_nextSeen = 0;
};

void Session::apply(quint8 command, qsizetype begin, qsizetype end)
{
    Cursor payload(m_bytes, begin, end);
    qint32 first = 0;
    qint32 second = 0;
    switch (command) {
    case kSetTabWindow:
        setTabWindow(payload);
        break;
    case kSetTabIndexInWindow:
        if (payload.read(first) && payload.read(second))
            tab(first).indexInWindow = second;
        break;
    case kUpdateTabNavigation:
        updateNavigation(payload);
        break;
    case kSetSelectedNavigationIndex:
        if (payload.read(first) && payload.read(second))
            tab(first).selectedNavigation = second;
        break;
    case kTabClosed:
        if (payload.read(first))
            m_tabs.remove(first);
        break;
    case kWindowClosed:
        if (payload.read(first))
            closeWindow(first);
        break;
    default:
        break;
    }
}

void Session::setTabWindow(Cursor payload)
{
    qint32 window = 0;
    qint32 id = 0;
    if (!payload.read(window) || !payload.read(id))
        return;
    tab(id).window = window;
    if (!m_windows.contains(window))
        m_windows.append(window);
}

// A pickle: its payload size, then the tab, the navigation's index and the address as a
// length and that many bytes (padded to 4, which nothing after it here needs).
void Session::updateNavigation(Cursor record)
{
    quint32 pickleSize = 0;
    if (!record.read(pickleSize) || qint64(pickleSize) > qint64(record.remaining()))
        return;
    Cursor pickle(m_bytes, record.position(), record.position() + qsizetype(pickleSize));
    qint32 id = 0;
    qint32 index = 0;
    qint32 length = 0;
    if (!pickle.read(id) || !pickle.read(index) || !pickle.read(length))
        return;
    const qsizetype offset = pickle.position();
    if (!pickle.skip(length))
        return;
    tab(id).navigations[index] = Span{offset, length};
}

void Session::closeWindow(qint32 window)
{
    m_windows.removeAll(window);
    m_tabs.removeIf([window](const auto& entry) { return entry.value().window == window; });
}

// The selected navigation, else the latest one.
std::optional<QString> Session::selectedURL(const Tab& tab) const
{
    if (tab.navigations.empty())
        return std::nullopt;
    auto chosen = std::prev(tab.navigations.end());
    if (tab.selectedNavigation) {
        if (const auto selected = tab.navigations.find(*tab.selectedNavigation); selected != tab.navigations.end())
            chosen = selected;
    }
    const Span span = chosen->second;
    return QString::fromUtf8(m_bytes.sliced(span.offset, span.length));
}

QStringList Session::openTabURLs() const
{
    QStringList urls;
    for (const qint32 window : m_windows) {
        QList<const Tab*> tabs;
        for (const Tab& tab : m_tabs) {
            if (tab.window == window)
                tabs.append(&tab);
        }
        std::sort(tabs.begin(), tabs.end(), [](const Tab* a, const Tab* b) {
            return std::pair(a->indexInWindow, a->firstSeen) < std::pair(b->indexInWindow, b->firstSeen);
        });
        for (const Tab* tab : tabs) {
            const std::optional<QString> url = selectedURL(*tab);
            if (url && !url->isEmpty())
                urls.append(*url);
        }
    }
    return urls;
}

} // namespace

std::optional<QStringList> openTabURLs(QByteArrayView bytes)
{
    if (bytes.size() < kHeaderSize || !bytes.startsWith(kMagic))
        return std::nullopt;
    Session session(bytes);
    Cursor records(bytes, kHeaderSize, bytes.size());
    quint16 size = 0;
    // The size counts the command byte; a record without one, or cut short, ends the file.
    while (records.read(size) && size > 0 && records.remaining() >= size) {
        const qsizetype begin = records.position();
        const auto command = quint8(bytes[begin]);
        session.apply(command, begin + 1, begin + size);
        records.skip(size);
    }
    return session.openTabURLs();
}

std::optional<QStringList> openTabURLs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    // The browser may be writing it: what is there now, up to the limit.
    QByteArray bytes(qsizetype(std::min(file.size(), kLongestRead)), Qt::Uninitialized);
    const qint64 read = file.read(bytes.data(), bytes.size());
    if (read < 0)
        return std::nullopt;
    bytes.truncate(qsizetype(read));
    return openTabURLs(QByteArrayView(bytes));
}

} // namespace pm::SNSSReader
