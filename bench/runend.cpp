// How long a run that moves the motor goes on after it was asked to end: the
// time from the close of its window, a termination signal (to this program's
// windows or to tuvanta-cli) or the progress window's Cancel to its end
// command arriving at the simulated amplifier, at 57600 and 9600 bit/s with
// the line time emulated. Counter end_ms, per kind of run and way of ending.
#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "app/FMInputGuard.h"
#include "app/Messenger.h"
#include "app/TermSignal.h"
#include "comm/DMTran.h"
#include "comm/TranAmp.h"
#include "defdb/DMInterface.h"
#include "defdb/DMMain.h"
#include "sim/SimDatabase.h"
#include "sim/SimLine.h"
#include "sim/SimServer.h"
#include "sysanalysis/DMMachine.h"
#include "sysanalysis/FMMeasurement.h"
#include "testrun/DMAdjust.h"
#include "testrun/DMJog.h"
#include "testrun/FMAFTuning.h"
#include "testrun/FMANFTuning.h"
#include "testrun/FMATuningRSV.h"
#include "testrun/FMAdjustRun.h"
#include "testrun/FMPJogRun.h"
#include "testrun/FMTuningRun.h"
#include "testrun/FMVJogRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <csignal>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;
constexpr int CodeA = 0x00A101;

// Every question answered OK, every message dropped: the runs go on.
class TYes final : public TMessenger
{
public:
    TYes() { TMessenger::SetInstance(this); }
    ~TYes() override { TMessenger::SetInstance(nullptr); }
    TMsgAnswer Show(TMsgKind, const QString &, TMsgButtons, const QString &) override { return TMsgAnswer::Ok; }
};

// The simulator in a thread of this process at a chosen rate, one axis of
// model A, every command it receives stamped with the time it arrived.
class TRig
{
public:
    explicit TRig(int baud) : baud(baud)
    {
        std::string error;
        if (!simDatabase.Open(TUVANTA_BIN_DIR "/Sample.ad0", &error))
            return;
        line.SetLayoutSource([this](uint32_t code) { return simDatabase.Layout(code); });
        line.SetBaud(baud);
        line.SetLineTime(true);
        // Before the axis is added: each axis takes the hook when it is made.
        line.SetCommandHook([this](int, const std::string &command, const std::string &) {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back({command, TClock::now()});
        });
        const int64_t now = TSimServer::Now();
        line.AddAxis(1, CodeA, now);
        // Nothing ends by itself while it is measured.
        std::string reply;
        TSimAxis &axis = *line.Axis(1);
        axis.Tuning().Control({"time", "notch", "60000"}, now, reply);
        axis.Tuning().Control({"time", "frequency", "60000"}, now, reply);
        axis.Measurement().Control({"time", "60000"}, now, reply);
        axis.Adjustment(6).config.durationUs = 60'000'000;
        TSimServer::TConfig config;
        config.link = dir.filePath(QStringLiteral("tty")).toStdString();
        server = std::make_unique<TSimServer>(line, config);
        if (!server->Start(&error))
            return;
        thread = std::thread([this] { server->Run(); });
        env = std::make_unique<TDMEnvironment>(dir.filePath(QStringLiteral("bench.ini")));
        env->Japanese = true;
        env->SetAmpCode(1, CodeA);
        amp.SetDevicePath(Link());
        tran = std::make_unique<TDMTran>(*env, &amp);
        dmMain.LoadMainTables();
        ctx = std::make_unique<TAppContext>(TAppContext{*env, intf, dmMain, *tran, nullptr, nullptr, nullptr, nullptr});
        ctx->firstAxisInUse = [] { return 1; };
        ctx->online = [] { return true; };
        ready = !intf.DatabaseBroken();
    }
    ~TRig()
    {
        amp.ClosePort();
        if (server) {
            server->Stop();
            if (thread.joinable())
                thread.join();
        }
    }

    QString Link() const { return dir.filePath(QStringLiteral("tty")); }
    bool Open()
    {
        amp.OpenPort(baud, 1);
        amp.SetRts(true);
        return amp.PortOpen();
    }

    // The first time the command arrived at or after t0.
    std::optional<TClock::time_point> Arrived(const std::string &command, TClock::time_point t0)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto &c : commands)
            if (c.second >= t0 && c.first.rfind(command, 0) == 0)
                return c.second;
        return std::nullopt;
    }
    // Lets events run until the command has arrived since t0 (or the time is up).
    std::optional<TClock::time_point> WaitFor(const std::string &command, TClock::time_point t0, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (auto t = Arrived(command, t0))
                return t;
            if (clock.elapsed() > timeoutMs)
                return std::nullopt;
            QApplication::processEvents(QEventLoop::AllEvents, 2);
        }
    }

    int baud;
    QTemporaryDir dir;
    TSimDatabase simDatabase;
    TSimLine line;
    std::unique_ptr<TSimServer> server;
    std::thread thread;
    std::unique_ptr<TDMEnvironment> env;
    TTranAmp amp;
    std::unique_ptr<TDMTran> tran;
    TDMInterface intf{TUVANTA_BIN_DIR "/Sample.ad0", TStgManager::TAccess::Shared};
    TDMMain dmMain{intf};
    std::unique_ptr<TAppContext> ctx;
    bool ready = false;

private:
    std::mutex mutex;
    std::vector<std::pair<std::string, TClock::time_point>> commands;
};

double Ms(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A case runs as short steps from the event loop. A run holds the loop while
// it moves (the held JOG's tick, the tuning's and the measurement's progress
// poll, the one-shot operation's loop), so no step ever waits: a step that
// spun the loop itself would sit on top of an exchange whose answer could not
// come, or keep the run's loop from going on. Each step returns true to be
// called again 5 ms later; the chain dies with the scope.
class TSteps
{
public:
    explicit TSteps(std::function<bool()> step) : step(std::move(step)) {}
    void Start() { QTimer::singleShot(0, &scope, [this] { Next(); }); }

private:
    void Next()
    {
        if (step())
            QTimer::singleShot(5, &scope, [this] { Next(); });
    }
    std::function<bool()> step;
    QObject scope;
};

// How the run is asked to end.
enum class TLeave {
    UserClose, // the window's close, as the user's (the input guard sees it)
    Signal,    // SIGTERM to this process, ended as the main window ends on it
};

// Ends on a termination signal in the main window's order: once the line is
// free, the amplifier windows close as the program's own close.
void CloseOnSignal(TRig &rig, QPointer<QWidget> w, QObject *scope)
{
    if (!w)
        return;
    if (rig.amp.InTransaction()) {
        QTimer::singleShot(5, scope, [&rig, w, scope] { CloseOnSignal(rig, w, scope); });
        return;
    }
    TFMInputGuard::TProgramClose closing;
    w->close();
}

// A run window in the middle of its run, asked to end by leave.
double WindowClose(TRig &rig, int type, const char *servoPoll, const char *moving, const char *end, TLeave leave)
{
    TAppContext &ctx = *rig.ctx;
    TDMJog jog(ctx);
    jog.OpenTables();
    QString model;
    uint32_t r = 0;
    if (!jog.ReadModelName(1, model) || !ctx.tran.TestRunStatus(1, type, r))
        return -1;
    TDMMachine machine(ctx);
    machine.OpenTables();
    std::unique_ptr<TFMRunBase> w;
    switch (type) {
    case TDMJog::tyVelocityJog: w = std::make_unique<TFMVJogRun>(ctx, jog, 1, model); break;
    case TDMJog::tyPulseJog: w = std::make_unique<TFMPJogRun>(ctx, jog, 1, model); break;
    case TDMJog::tyNotchTuning: w = std::make_unique<TFMANFTuning>(ctx, jog, 1, model); break;
    case TDMJog::tyTuningResultSave: w = std::make_unique<TFMATuningRSV>(ctx, jog, 1, model); break;
    case TDMJog::tyFrequencyTuning: w = std::make_unique<TFMAFTuning>(ctx, jog, 1, model); break;
    case TDMJog::tySystemAnalysis: w = std::make_unique<TFMMeasurement>(ctx, jog, machine, 1, model); break;
    }
    w->windowActive = [] { return true; };

    QObject signalScope; // the signal's retries die with the case
    std::unique_ptr<TTermSignal> term;
    if (leave == TLeave::Signal) {
        QPointer<QWidget> target = w.get();
        term = std::make_unique<TTermSignal>([&rig, target, &signalScope] { CloseOnSignal(rig, target, &signalScope); });
    }

    double ms = -1;
    int stage = 0;
    TClock::time_point mark = TClock::now(), t0;
    QElapsedTimer step, overall;
    step.start();
    overall.start();
    auto next = [&](int s) {
        stage = s;
        step.start();
        mark = TClock::now();
        return true;
    };
    TSteps steps([&]() -> bool {
        // A case that stalls gives up rather than hang the benchmark.
        if (overall.elapsed() > 60000) {
            std::fprintf(stderr, "runend: gave up at step %d\n", stage);
            w->reject();
            return false;
        }
        switch (stage) {
        case 0: // the window up, its settings read, its ticks running
            if (!w->isVisible() || step.elapsed() < 2 * TFMRunBase::TickMs || rig.amp.InTransaction())
                return true;
            if (type != TDMJog::tyTuningResultSave)
                w->SetServo(true);
            return next(1);
        case 1: // the servo on (its poll on the line), then the movement
            if (rig.amp.InTransaction())
                return true;
            if (*servoPoll && !rig.Arrived(servoPoll, mark))
                return true;
            if (auto *v = dynamic_cast<TFMVJogRun *>(w.get())) {
                QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                  Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(v->btnForward, &press);
                return next(3);
            }
            if (auto *p = dynamic_cast<TFMPJogRun *>(w.get())) {
                p->ClickEdit();
                p->edtFeed->setText(QStringLiteral("2147483647"));
                p->edtSpeed->setText(QStringLiteral("10"));
                p->ClickWrite();
                return next(2);
            }
            if (auto *t = dynamic_cast<TFMTuningRun *>(w.get()))
                t->ClickRun();
            else if (auto *m = dynamic_cast<TFMMeasurement *>(w.get()))
                m->ClickExecute();
            return next(3);
        case 2: // the pulse feed's settings written, then forward
            if (rig.amp.InTransaction() || !rig.Arrived("W93", mark))
                return true;
            static_cast<TFMPJogRun *>(w.get())->btnForward->click();
            return next(3);
        case 3: // under way
            if (!rig.Arrived(moving, mark)) {
                if (step.elapsed() > 10000) {
                    std::fprintf(stderr, "runend: gave up at step %d\n", stage);
                    w->reject();
                    return false;
                }
                return true;
            }
            return next(4);
        case 4: // a little while moving, then asked to end
            if (step.elapsed() < 150)
                return true;
            next(5);
            t0 = TClock::now();
            if (leave == TLeave::Signal)
                ::kill(::getpid(), SIGTERM);
            else
                w->close();
            return true;
        case 5: // the end command on the line
            if (auto t1 = rig.Arrived(end, t0)) {
                ms = Ms(t0, *t1);
                return false;
            }
            if (step.elapsed() > 10000) {
                std::fprintf(stderr, "runend: gave up at step %d\n", stage);
                w->reject();
                return false;
            }
            return true;
        }
        return false;
    });
    steps.Start();
    w->exec();
    return ms;
}

// Fixed excitation in its progress loop, ended by its progress window's Cancel.
double ExcitationCancel(TRig &rig)
{
    TDMAdjust adjust(*rig.ctx);
    TFMAdjustRun progress;
    adjust.SetProgress(&progress);
    double ms = -1;
    int stage = 0;
    const TClock::time_point start = TClock::now();
    TClock::time_point t0;
    QElapsedTimer step;
    step.start();
    TSteps steps([&]() -> bool {
        switch (stage) {
        case 0: // polling its progress
            if (!rig.Arrived("W63", start))
                return step.elapsed() < 10000;
            stage = 1;
            step.start();
            return true;
        case 1:
            if (step.elapsed() < 150)
                return true;
            stage = 2;
            step.start();
            t0 = TClock::now();
            progress.btnCancel->click();
            return true;
        case 2:
            if (auto t1 = rig.Arrived("W60", t0)) {
                ms = Ms(t0, *t1);
                return false;
            }
            return step.elapsed() < 10000;
        }
        return false;
    });
    steps.Start();
    adjust.Execute(TDMAdjust::atExcitation, 1, QStringLiteral("M"));
    return ms;
}

// tuvanta-cli in a process of its own, sent SIGTERM in the middle of its run.
double CliSignal(TRig &rig, const QStringList &command, const char *moving, const char *end)
{
    rig.amp.ClosePort();
    QProcess cli;
    QStringList args = {"--device", rig.Link(), "--baud", QString::number(rig.baud), "--db",
                        QStringLiteral(TUVANTA_BIN_DIR "/Sample.ad0")};
    cli.start(QStringLiteral(TUVANTA_BIN_DIR "/tuvanta-cli"), args + command + QStringList{"--yes"});
    double ms = -1;
    if (cli.waitForStarted(5000) && rig.WaitFor(moving, TClock::now(), 20000)) {
        // Nothing in this process has to run meanwhile: the run is the other process's.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const TClock::time_point t0 = TClock::now();
        ::kill(pid_t(cli.processId()), SIGTERM);
        if (auto t1 = rig.WaitFor(end, t0, 10000))
            ms = Ms(t0, *t1);
    }
    cli.waitForFinished(20000);
    return ms;
}

enum TWay { wyWindow, wyExcitation, wyCli };

struct TCase {
    TWay way;
    int type;
    const char *servoPoll; // the idle poll with the servo on ("" none)
    const char *moving;    // the command that shows the run is under way
    const char *end;       // its end command
    TLeave leave;
    QStringList cli;
};

void BM_RunEnd(benchmark::State &state, const TCase &c)
{
    TYes yes;
    // The user's input reaches the windows as in the program.
    TFMInputGuard::Install();
    TRig rig(int(state.range(0)));
    if (!rig.ready || (c.way != wyCli && !rig.Open())) {
        state.SkipWithError("no simulator");
        return;
    }
    double total = 0, worst = 0;
    int n = 0;
    for (auto _ : state) {
        const double ms = c.way == wyWindow       ? WindowClose(rig, c.type, c.servoPoll, c.moving, c.end, c.leave)
                          : c.way == wyExcitation ? ExcitationCancel(rig)
                                                  : CliSignal(rig, c.cli, c.moving, c.end);
        if (ms < 0) {
            state.SkipWithError("no end command");
            return;
        }
        total += ms;
        worst = std::max(worst, ms);
        ++n;
    }
    state.counters["end_ms"] = n ? total / n : 0;
    state.counters["worst_ms"] = worst;
}

void Rates(benchmark::internal::Benchmark *b)
{
    b->Arg(57600)->Arg(9600)->Iterations(3)->Unit(benchmark::kMillisecond);
}

// The JOGs and the result save take the user's close while they move; a
// tuning's or a measurement's progress poll keeps the user out (the input
// guard), so those end on the termination signal; fixed excitation on its
// progress window's Cancel.
BENCHMARK_CAPTURE(BM_RunEnd, velocity_jog_close,
                  TCase{wyWindow, TDMJog::tyVelocityJog, "W83", "W84", "W80", TLeave::UserClose, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, pulse_jog_close,
                  TCase{wyWindow, TDMJog::tyPulseJog, "W93", "W96", "W90", TLeave::UserClose, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, result_save_close,
                  TCase{wyWindow, TDMJog::tyTuningResultSave, "", "W71", "W70", TLeave::UserClose, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, velocity_jog_sigterm,
                  TCase{wyWindow, TDMJog::tyVelocityJog, "W83", "W84", "W80", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, pulse_jog_sigterm,
                  TCase{wyWindow, TDMJog::tyPulseJog, "W93", "W96", "W90", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, result_save_sigterm,
                  TCase{wyWindow, TDMJog::tyTuningResultSave, "", "W71", "W70", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, notch_tuning_sigterm,
                  TCase{wyWindow, TDMJog::tyNotchTuning, "WA3", "WA6", "WA0", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, frequency_tuning_sigterm,
                  TCase{wyWindow, TDMJog::tyFrequencyTuning, "WD3", "WD6", "WD0", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, measurement_sigterm,
                  TCase{wyWindow, TDMJog::tySystemAnalysis, "WB3", "WB6", "WB0", TLeave::Signal, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, excitation_cancel, TCase{wyExcitation, 0, "", "W63", "W60", TLeave::UserClose, {}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_notch_sigterm,
                  TCase{wyCli, 0, "", "WA6", "WA0", TLeave::Signal, {"tune", "notch", "1", "--torque", "100"}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_frequency_sigterm,
                  TCase{wyCli, 0, "", "WD6", "WD0", TLeave::Signal, {"tune", "frequency", "1", "--torque", "50"}})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_measurement_sigterm,
                  TCase{wyCli, 0, "", "WB6", "WB0", TLeave::Signal,
                        {"analyse", "1", "--torque", "50", "--frequency", "1", "-o", "/dev/null"}})
    ->Apply(Rates);

} // namespace
