#pragma once

#include <QString>

// How long the serial driver holds received bytes before the program sees
// them. USB adapters gather bytes for their latency timer (16 ms by default
// on the FTDI family), and every turn of the protocol waits for an answer,
// so a default adapter makes each transaction several times slower than the
// line. Opening a port asks the driver for its low-latency mode and reads
// back what the line got; a refusal changes nothing else.
class TLineLatency
{
public:
    enum class TState {
        Unknown,      // the port was not opened yet
        On,           // the adapter's latency timer reads 1 ms (or less)
        NotSupported, // no latency timer here: a pseudo-terminal, a built-in port
        TimerHigh,    // the adapter's latency timer stayed above 1 ms
    };

    TState state = TState::Unknown;
    int timerMs = -1;  // the adapter's latency timer as read back; -1: none
    QString timerFile; // where it was read, empty for none

    // Asks the driver of the open serial device fd for low-latency mode
    // (TIOCSSERIAL with ASYNC_LOW_LATENCY, which the FTDI driver turns into
    // a 1 ms timer) and reads back the adapter's latency_timer from sysfs.
    // sysRoot: the folder that holds sys/ ("/"; tests give a fake tree).
    static TLineLatency Request(int fd, const QString &sysRoot = QStringLiteral("/"));
    // The latency_timer file of the device behind fd (under sysRoot), empty
    // when the device has none.
    static QString TimerFile(int fd, const QString &sysRoot = QStringLiteral("/"));

    // English, for tuvanta-cli: "low latency: on", "not supported by this
    // device", "latency timer 16 ms: could not be lowered", "not opened yet".
    QString Text() const;
    // For the windows (translated).
    QString DisplayText() const;
    // What lowers a timer that stayed high (a udev rule, or writing 1 to the
    // timer file as root); empty for every other state.
    QString DisplayRemedy() const;

    bool operator==(const TLineLatency &) const = default;
};
