#include "app/PauseWithEvents.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

void PauseWithEvents(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(qMin<qint64>(5, qMax<qint64>(0, ms - t.elapsed())));
    }
}
