#include "Foundation/Countdowns.h"

#include <QPointer>
#include <QTimer>
#include <cmath>

namespace pm::Countdowns {

Start timers(QObject* owner)
{
    return [owner](double seconds, std::function<void()> work) -> Cancel {
        QPointer<QTimer> timer = new QTimer(owner);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, owner, [timer, work = std::move(work)] {
            timer->deleteLater();
            work();
        });
        timer->start(int(std::ceil(seconds * 1000)));
        return [timer] {
            if (!timer)
                return;
            // A timer only let go still fires when it fell due while the loop was held up, or in
            // a nested loop (which leaves the deletion for later): its work would run into
            // objects already gone.
            timer->stop();
            timer->disconnect();
            timer->deleteLater();
        };
    };
}

} // namespace pm::Countdowns
