#include "comm/Comm.h"
#include "comm/LineLatency.h"
#include "support/PtyPeer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A pseudo-terminal stands in for the serial device; a fake sys/ tree gives
// it the latency timer a USB adapter would have (or none).
class LineLatencyOnPty : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fd = ::open(QFile::encodeName(peer.SlavePath()).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override
    {
        if (fd >= 0)
            ::close(fd);
    }
    // The timer file of the pseudo-terminal's character device in the fake tree.
    QString TimerPath() const
    {
        struct stat st{};
        ::fstat(fd, &st);
        return root.filePath(QStringLiteral("sys/dev/char/%1:%2/device/latency_timer")
                                 .arg(major(st.st_rdev))
                                 .arg(minor(st.st_rdev)));
    }
    void WriteTimer(const QByteArray &content) const
    {
        const QString path = TimerPath();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }

    TPtyPeer peer;
    QTemporaryDir root;
    int fd = -1;
};

TEST_F(LineLatencyOnPty, PseudoTerminalWithoutTimerIsNotSupported)
{
    const TLineLatency got = TLineLatency::Request(fd, root.path());
    EXPECT_EQ(got.state, TLineLatency::TState::NotSupported);
    EXPECT_EQ(got.timerMs, -1);
    EXPECT_TRUE(got.timerFile.isEmpty());
    EXPECT_EQ(got.Text(), QStringLiteral("not supported by this device"));
    EXPECT_TRUE(got.DisplayRemedy().isEmpty());
}

// The driver refuses the request on a pseudo-terminal, so what the timer
// file says decides.
TEST_F(LineLatencyOnPty, TimerReadBackDecides)
{
    struct TCase {
        QByteArray file;
        TLineLatency::TState state;
        int timerMs;
        const char *text;
    };
    const TCase cases[] = {
        {"16\n", TLineLatency::TState::TimerHigh, 16, "latency timer 16 ms: could not be lowered"},
        {"2", TLineLatency::TState::TimerHigh, 2, "latency timer 2 ms: could not be lowered"},
        {"1\n", TLineLatency::TState::On, 1, "low latency: on"},
        {"0\n", TLineLatency::TState::On, 0, "low latency: on"},
        // Unreadable contents count as no timer at all.
        {"sixteen\n", TLineLatency::TState::NotSupported, -1, "not supported by this device"},
        {"", TLineLatency::TState::NotSupported, -1, "not supported by this device"},
        {"-4\n", TLineLatency::TState::NotSupported, -1, "not supported by this device"},
    };
    for (const TCase &c : cases) {
        WriteTimer(c.file);
        const TLineLatency got = TLineLatency::Request(fd, root.path());
        EXPECT_EQ(got.state, c.state) << c.file.constData();
        EXPECT_EQ(got.timerMs, c.timerMs) << c.file.constData();
        EXPECT_EQ(got.timerFile, QDir::cleanPath(TimerPath())) << c.file.constData();
        EXPECT_EQ(got.Text(), QLatin1String(c.text)) << c.file.constData();
        EXPECT_EQ(got.DisplayRemedy().contains(got.timerFile), c.state == TLineLatency::TState::TimerHigh);
    }
}

TEST(LineLatency, NoTimerFileForWhatIsNoCharacterDevice)
{
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_TRUE(TLineLatency::TimerFile(f.handle(), QStringLiteral("/")).isEmpty());
    EXPECT_TRUE(TLineLatency::TimerFile(-1, QStringLiteral("/")).isEmpty());
    EXPECT_EQ(TLineLatency().Text(), QStringLiteral("not opened yet"));
}

// The open asks, keeps the answer, and goes on whatever the driver says; a
// failed open forgets what an earlier one found.
TEST_F(LineLatencyOnPty, OpenKeepsWhatTheLineGotAndGoesOn)
{
    WriteTimer("16\n");
    TComm comm;
    EXPECT_EQ(comm.Latency().state, TLineLatency::TState::Unknown);
    comm.SetDevicePath(peer.SlavePath());
    comm.SetSysRoot(root.path());
    comm.SetBaudRate(57600);
    ::close(fd); // the component opens it exclusively
    fd = -1;
    ASSERT_NO_THROW(comm.Open());
    EXPECT_TRUE(comm.IsOpen());
    EXPECT_EQ(comm.Latency().state, TLineLatency::TState::TimerHigh);
    EXPECT_EQ(comm.Latency().timerMs, 16);
    ASSERT_NO_THROW(comm.WriteText("\x05\x91"));
    comm.Close();
    EXPECT_EQ(comm.Latency().state, TLineLatency::TState::TimerHigh); // still what the line had

    comm.SetDevicePath(root.filePath(QStringLiteral("no-such-device")));
    EXPECT_THROW(comm.Open(), ECommOpenError);
    EXPECT_EQ(comm.Latency().state, TLineLatency::TState::Unknown);
}

} // namespace
