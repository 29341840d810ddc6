#pragma once
// Whether the calendars can be read, as last answered: Allowed when the calendar service
// answers, Unknown until then or when it doesn't. Each read asks the service on a worker.
// Owns that read (dropped when it goes). Main thread.

#include "AudioSystem/Permissions.h"
#include "Foundation/BackgroundWork.h"

#include <QObject>
#include <functional>

namespace pm {

class CalendarStatus : public QObject {
    Q_OBJECT

public:
    // Blocks until the service answers: called on a worker.
    using Reader = std::function<Permissions::Status()>;

    // Asks the calendar service.
    static Permissions::Status read();

    // Starts a read at once; the value is Unknown until it answers.
    explicit CalendarStatus(Reader reader = read, QObject* parent = nullptr);

    Permissions::Status value() const { return m_value; }
    // Reads again; the answer is assigned and told to observers, also when it is the same.
    void refresh();
    // Assigns an answer known otherwise (a request's).
    void setValue(Permissions::Status value);

Q_SIGNALS:
    void valueChanged(Permissions::Status value);

private:
    Reader m_reader;
    Permissions::Status m_value = Permissions::Status::unknown;
    quint64 m_newestRead = 0;
    BackgroundWork m_reads{QStringLiteral("calendar status")};
};

} // namespace pm
