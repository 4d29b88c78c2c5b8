// tuvanta-cli as a script runs it, in a process of its own, interrupted in
// the middle of a run that moves the motor: every way out leaves the
// amplifier with its end command, servo off and no run, and the program
// says what happened and never ends with 0.
#include "SimFixture.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>
#include <gtest/gtest.h>

namespace {

constexpr int TickMs = 300;
// One exchange with all its tries on a silent line, at most: what the end
// may take beyond the tick.
constexpr int ExchangeBudgetMs = 5 * 1000;
constexpr int TuningWatchdogMs = 5000;

class RunEndCli : public TSimFixture
{
protected:
    void SetUp() override
    {
        TSimFixture::SetUp();
        if (HasFatalFailure())
            return;
        engine.ClosePort();
        // Long enough that nothing ends by itself while a case runs.
        Control("tuning 1 time notch 60000");
        Control("tuning 1 time frequency 60000");
        Control("sysan 1 time 60000");
        Control("log 1 clear");
    }

    void Start(const QString &line)
    {
        QStringList args = {"--device", dir.filePath("tty"), "--baud", "57600", "--db", SampleDatabasePath()};
        args << line.split(u' ', Qt::SkipEmptyParts) << "--yes";
        cli.setProgram(QStringLiteral(TUVANTA_BIN_DIR "/tuvanta-cli"));
        cli.setArguments(args);
        cli.setProcessChannelMode(QProcess::SeparateChannels);
        cli.start();
        ASSERT_TRUE(cli.waitForStarted(5000));
    }

    std::string Log() { return " " + Control("log 1") + " "; }
    // When each of the axis's watchdogs last stopped a run (without the clock).
    std::string Watchdogs()
    {
        const std::string report = Control("watchdog 1");
        return report.substr(0, report.find(" now="));
    }
    bool Logged(const std::string &command) { return Log().find(" " + command + " ") != std::string::npos; }

    // Waits (polling the simulator) until the command shows in the log; the
    // milliseconds it took, or -1.
    int WaitLogged(const std::string &command, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (Logged(command))
                return int(clock.elapsed());
            QThread::msleep(2);
        }
        return -1;
    }

    // The child's status and its error output once it has ended.
    int Finish(QString &err)
    {
        EXPECT_TRUE(cli.waitForFinished(20000));
        err = QString::fromUtf8(cli.readAllStandardError());
        return cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : 128 + SIGKILL;
    }

    QProcess cli;
};

struct TKind {
    const char *name;
    const char *line;      // the command, without --yes
    const char *poll;      // the command that shows the run is under way
    const char *end;       // its end command
    const char *state;     // the simulator command that shows its state
    const char *stopped[2]; // what that state says after the end
};

const TKind kKinds[] = {
    {"notch", "tune notch 1 --torque 100", "WA6", "WA0", "tuning 1", {"servo=off", "run=idle"}},
    {"frequency", "tune frequency 1 --torque 50", "WD6", "WD0", "tuning 1", {"servo=off", "run=idle"}},
    {"measurement", "analyse 1 --torque 50 --frequency 1 -o out.csv", "WB6", "WB0", "sysan 1",
     {"mode=off", "servo=off"}},
};

// A real signal in the middle of the progress poll: the first one starts the
// orderly end and says so, later ones do not cut it short, the exit status is
// 128 + the signal.
TEST_F(RunEndCli, SignalsEndTheRunInOrder)
{
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    for (const TKind &k : kKinds)
        for (int sig : stopSignals) {
            SCOPED_TRACE(std::string(k.name) + " signal " + std::to_string(sig));
            Control("log 1 clear");
            const std::string watchdogs = Watchdogs();
            Start(QString::fromLatin1(k.line));
            ASSERT_GE(WaitLogged(k.poll, 20000), 0) << "the run never got under way";
            ::kill(pid_t(cli.processId()), sig);
            // A second signal at once: the end goes on.
            ::kill(pid_t(cli.processId()), sig);
            const int ms = WaitLogged(k.end, TickMs + ExchangeBudgetMs);
            RecordProperty(std::string(k.name) + " signal " + std::to_string(sig) + " ms", ms);
            EXPECT_GE(ms, 0) << "no end command";
            // Not the simulator's watchdog: the end came well before it could.
            EXPECT_LT(ms, TuningWatchdogMs);
            QString err;
            EXPECT_EQ(Finish(err), 128 + sig) << err.toStdString();
            EXPECT_TRUE(err.contains(": ending the run")) << err.toStdString();
            EXPECT_EQ(err.count(": ending the run"), 1) << "only the first signal speaks";
            const std::string state = Control(k.state);
            for (const char *s : k.stopped)
                EXPECT_NE(state.find(s), std::string::npos) << state;
            EXPECT_EQ(Watchdogs(), watchdogs) << "the program ended the run, not a watchdog";
            // Nothing of the run after its end.
            const std::string log = Log();
            EXPECT_EQ(log.find(std::string(" ") + k.poll + " ", log.rfind(std::string(" ") + k.end + " ")),
                      std::string::npos)
                << log;
        }
}

// A signal before the progress poll (during the pre-check and the settings)
// ends the run as well: the mode is left, the status is not 0.
TEST_F(RunEndCli, SignalDuringTheStartEndsToo)
{
    Control("log 1 clear");
    // The pre-check answers busy for a while, so the signal lands there: it
    // polls without a pause, so the while is counted in answers, and a
    // quick engine goes through twenty before a loaded test sees the first.
    std::string busy = "10";
    for (int i = 1; i < 400; ++i)
        busy += ",10";
    Control("tuning 1 WA1 " + busy);
    Start("tune notch 1 --torque 100");
    ASSERT_GE(WaitLogged("WA1", 20000), 0);
    ::kill(pid_t(cli.processId()), SIGTERM);
    QString err;
    EXPECT_EQ(Finish(err), 128 + SIGTERM) << err.toStdString();
    EXPECT_FALSE(Logged("WA4")) << "nothing starts after the signal";
    EXPECT_NE(Control("tuning 1").find("run=idle"), std::string::npos);
}

// A failed exchange in the middle of the poll (the axis silent for one
// exchange's tries): the program reports the failure, and the end command
// goes out once the axis answers again.
TEST_F(RunEndCli, FailedExchangeEndsTheRun)
{
    for (const TKind &k : kKinds) {
        SCOPED_TRACE(k.name);
        Control("log 1 clear");
        Start(QString::fromLatin1(k.line));
        ASSERT_GE(WaitLogged(k.poll, 20000), 0);
        Control("fault 1 failfirst 5 silent");
        EXPECT_GE(WaitLogged(k.end, TickMs + 2 * ExchangeBudgetMs), 0) << "no end command";
        QString err;
        const int status = Finish(err);
        EXPECT_NE(status, 0) << err.toStdString();
        const std::string state = Control(k.state);
        for (const char *s : k.stopped)
            EXPECT_NE(state.find(s), std::string::npos) << state;
        Control("fault 1 none");
    }
}

// The cable pulled during a tuning: nothing can reach the amplifier, and the
// program says plainly that it may still be running. The simulator's own
// watchdog is what stops it then; that is the only case where it may.
TEST_F(RunEndCli, LostLineSaysTheAmplifierMayStillRun)
{
    Start("tune notch 1 --torque 100");
    ASSERT_GE(WaitLogged("WA6", 20000), 0);
    Control("pull");
    QString err;
    const int status = Finish(err);
    EXPECT_NE(status, 0);
    EXPECT_TRUE(err.contains("may still be running")) << err.toStdString();
    EXPECT_TRUE(err.contains("servo on")) << err.toStdString();
    Control("plug");
}

// kill -9 cannot be caught: the end command never goes out, and only the
// simulator's tuning watchdog stops the run.
TEST_F(RunEndCli, KilledProgramLeavesTheStopToTheWatchdog)
{
    Start("tune frequency 1 --torque 50");
    ASSERT_GE(WaitLogged("WD6", 20000), 0);
    ::kill(pid_t(cli.processId()), SIGKILL);
    QString err;
    Finish(err);
    EXPECT_FALSE(Logged("WD0"));
    EXPECT_NE(Control("tuning 1").find("run=running"), std::string::npos) << "still running right after the kill";
    QElapsedTimer clock;
    clock.start();
    while (Control("tuning 1").find("run=running") != std::string::npos && clock.elapsed() < TuningWatchdogMs + 3000)
        QThread::msleep(50);
    EXPECT_EQ(Control("tuning 1").find("run=running"), std::string::npos) << "the watchdog stopped it";
    EXPECT_GE(clock.elapsed(), TuningWatchdogMs - 1000) << "it was the watchdog, after its time";
    EXPECT_EQ(Control("watchdog 1").find("tuning=never"), std::string::npos) << "and the simulator says so";
}

} // namespace
