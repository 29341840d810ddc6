// Entry point: the application, or (later) the self-check mode.

#include "Foundation/MainQueue.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pm::MainQueue::markMainThread();
    std::fputs("Parleyminder: the application shell is not built yet.\n", stderr);
    return 0;
}
