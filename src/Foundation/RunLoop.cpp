/*
 * Blocks the caller in a nested loop that handles events until the timer quits it.
 */
#include "Foundation/RunLoop.h"

#include <QEventLoop>
#include <QTimer>

namespace pm::RunLoop {

void turn(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace pm::RunLoop
