#pragma once
// Writes Chrome session files (SNSS) for the checks and the benchmarks: the header, then one
// record per call, in the layout the browser writes.
// A value; one thread at a time.

#include <QByteArray>
#include <QString>

namespace pm::test {

class SNSSWriter {
public:
    explicit SNSSWriter(qint32 version = 3);

    SNSSWriter& setTabWindow(qint32 window, qint32 tab);
    SNSSWriter& setTabIndexInWindow(qint32 tab, qint32 index);
    // The pickle holds the tab, the index, the address, a title and `stateBytes` bytes of
    // page state, as the browser's do.
    SNSSWriter& updateTabNavigation(qint32 tab, qint32 index, const QByteArray& url, const QString& title = {},
                                    qsizetype stateBytes = 0);
    SNSSWriter& setSelectedNavigationIndex(qint32 tab, qint32 index);
    SNSSWriter& tabClosed(qint32 tab);
    SNSSWriter& windowClosed(qint32 window);
    // Any record: its size (the command byte counted) is written as given.
    SNSSWriter& record(quint8 command, const QByteArray& payload);

    const QByteArray& bytes() const { return m_bytes; }
    bool writeTo(const QString& path) const;

private:
    QByteArray m_bytes;
};

} // namespace pm::test
