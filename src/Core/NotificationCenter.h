#pragma once
// Named notifications without payload, delivered to observers on the main thread.
// One default centre for the program; checks make their own and inject it.
// Post from any thread; observe on the main thread.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace pm {

class NotificationCenter {
public:
    using Handler = std::function<void()>;

    static NotificationCenter& defaultCenter();

    // The handler runs on the main thread while the context object lives, until removed.
    int addObserver(const QString& name, QObject* context, Handler handler);
    void removeObserver(int token);

    // Observers are called on the main thread: at once when posting there, else queued.
    void post(const QString& name);

    // How many times a name was posted on this centre.
    int postCount(const QString& name) const;

private:
    struct Observer {
        int token;
        QString name;
        QPointer<QObject> context;
        Handler handler;
    };

    void deliver(const QString& name);

    mutable std::mutex m_mutex;
    std::vector<Observer> m_observers;
    std::vector<std::pair<QString, int>> m_counts;
    int m_nextToken = 1;
    // Queued deliveries check it, so that a centre made by a check may go away before them.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};

} // namespace pm
