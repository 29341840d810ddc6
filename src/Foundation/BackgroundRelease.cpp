#include "Foundation/BackgroundRelease.h"

#include "Foundation/SerialQueue.h"

#include <QCoreApplication>

namespace pm::BackgroundRelease {

namespace {

SerialQueue& releases()
{
    static SerialQueue queue(QStringLiteral("Parleyminder.BackgroundRelease"));
    static const bool stopsWithTheApplication = [] {
        // The thread ends before Qt's own data for it goes.
        qAddPostRoutine([] { releases().stop(); });
        return true;
    }();
    Q_UNUSED(stopsWithTheApplication);
    return queue;
}

} // namespace

void post(std::function<void()> holder)
{
    // Once the queue has stopped it drops the task here, which lets go of the value in place.
    releases().async(std::move(holder));
}

} // namespace pm::BackgroundRelease
