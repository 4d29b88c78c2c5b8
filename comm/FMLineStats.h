#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;
class QTableWidget;
class TTranAmp;

// "回線統計": what the protocol engine counted per axis (transactions,
// failures, tries, NAKs, time-outs, check errors), for an engineer chasing a
// noisy line, and how long the serial driver holds received bytes. Reads the
// engine's counters once a second; sends nothing.
class TFMLineStats : public QDialog
{
    Q_OBJECT
public:
    TFMLineStats(TTranAmp &engine, QWidget *owner = nullptr);

    void Refresh();

    // What the line got when it was opened: low latency, not supported, or
    // an adapter's latency timer that could not be lowered.
    QLabel *lblLatency;
    QTableWidget *grdStats;
    QPushButton *btnReset;
    QPushButton *btnClose;

private:
    TTranAmp &amp;
    QTimer tmrRefresh;
};
