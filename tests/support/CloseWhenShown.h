#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Closes the top-level window of that name once it has been visible for a
// while (its opening work done), as a user would after a look at it: for
// windows that an action under test opens modally.
inline void CloseWhenShown(const QString &objectName, int ticks = 5)
{
    // Owned by the application, so that a test ending before the window
    // showed leaves nothing behind.
    auto *timer = new QTimer(qApp);
    timer->setInterval(100);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, ticks]() mutable {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == objectName && w->isVisible() && --ticks < 0) {
                timer->stop();
                timer->deleteLater();
                w->close();
                return;
            }
    });
    timer->start();
}
