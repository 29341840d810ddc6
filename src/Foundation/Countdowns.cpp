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
            if (timer)
                timer->deleteLater();
        };
    };
}

} // namespace pm::Countdowns
