#pragma once
// Reads back what this process wrote to the systemd journal through SystemLog: the entries of
// one subsystem since a moment, with their category, priority and message. Stateless; any
// thread (a read blocks while it waits for entries to arrive).

#include "Foundation/AppError.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace pm::SystemJournal {

struct Entry {
    QString category;
    int priority = 0;
    QString message;
    bool operator==(const Entry&) const = default;
};

// Opening or reading the journal failed; the system's reason.
class ReadError : public AppError {
public:
    explicit ReadError(QString reason) : m_reason(std::move(reason)) {}
    QString localizedDescription() const override { return m_reason; }

private:
    QString m_reason;
};

// The entry that a journal entry's fields ("NAME=value" each, values any bytes) make: the
// category, the priority (0 when absent or not a number) and the message, as UTF-8.
Entry entryOf(const QByteArrayList& fields);

// Whether a journal runs on this machine to write to (its socket exists).
bool isRunning();

// This process's entries of the subsystem from the moment on, in journal order. Waits up to
// the given seconds for entries to arrive until one satisfies `enough`. Throws ReadError.
QList<Entry> read(const QString& subsystem, const QDateTime& since, double waitSeconds,
                  const std::function<bool(const QList<Entry>&)>& enough);

} // namespace pm::SystemJournal
