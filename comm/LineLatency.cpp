#include "comm/LineLatency.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// A latency timer of this or less holds nothing a protocol turn notices.
constexpr int LowTimerMs = 1;

// Sets the driver's low-latency flag (the FTDI driver then lowers its
// latency timer to 1 ms). A driver without the request refuses it.
void AskDriver(int fd)
{
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) < 0 || (serial.flags & ASYNC_LOW_LATENCY))
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(fd, TIOCSSERIAL, &serial);
}

int ReadTimer(const QString &file)
{
    if (file.isEmpty())
        return -1;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const int ms = f.read(32).trimmed().toInt(&ok);
    return ok && ms >= 0 ? ms : -1;
}

} // namespace

QString TLineLatency::TimerFile(int fd, const QString &sysRoot)
{
    struct stat st{};
    if (::fstat(fd, &st) < 0 || !S_ISCHR(st.st_mode))
        return QString();
    // The character device's own folder, whatever name (a stable by-id
    // link, the simulator's link) the port was opened by.
    const QString file = QDir::cleanPath(sysRoot + QStringLiteral("/sys/dev/char/%1:%2/device/latency_timer")
                                                       .arg(major(st.st_rdev))
                                                       .arg(minor(st.st_rdev)));
    return QFile::exists(file) ? file : QString();
}

TLineLatency TLineLatency::Request(int fd, const QString &sysRoot)
{
    TLineLatency got;
    AskDriver(fd);
    // Only the timer read back tells what the line got: a built-in port
    // takes the flag as well, but has no timer it would lower.
    got.timerFile = TimerFile(fd, sysRoot);
    got.timerMs = ReadTimer(got.timerFile);
    if (got.timerMs >= 0)
        got.state = got.timerMs <= LowTimerMs ? TState::On : TState::TimerHigh;
    else
        got.state = TState::NotSupported;
    return got;
}

QString TLineLatency::Text() const
{
    switch (state) {
    case TState::On: return QStringLiteral("low latency: on");
    case TState::NotSupported: return QStringLiteral("not supported by this device");
    case TState::TimerHigh: return QStringLiteral("latency timer %1 ms: could not be lowered").arg(timerMs);
    case TState::Unknown: break;
    }
    return QStringLiteral("not opened yet");
}

QString TLineLatency::DisplayText() const
{
    switch (state) {
    case TState::On: return QCoreApplication::translate("TLineLatency", "低遅延: オン");
    case TState::NotSupported: return QCoreApplication::translate("TLineLatency", "このデバイスでは使用できません");
    case TState::TimerHigh:
        return QCoreApplication::translate("TLineLatency", "レイテンシタイマ %1 ms: 下げられませんでした").arg(timerMs);
    case TState::Unknown: break;
    }
    return QCoreApplication::translate("TLineLatency", "まだ開いていません");
}

QString TLineLatency::DisplayRemedy() const
{
    if (state != TState::TimerHigh)
        return QString();
    return QCoreApplication::translate("TLineLatency",
                                       "udev の規則で latency_timer を 1 にするか、root で %1 に 1 を書き込んでください。")
        .arg(timerFile);
}
