// How long a run that moves the motor goes on after it was asked to end: the
// time from the close of its window (or a termination signal to tuvanta-cli)
// to its end command arriving at the simulated amplifier, at 57600 and 9600
// bit/s with the line time emulated. Counter end_ms, per kind of run.
#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "app/Messenger.h"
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
#include "testrun/FMVJogRun.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <mutex>
#include <thread>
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
        const int64_t now = TSimServer::Now();
        line.AddAxis(1, CodeA, now);
        // Nothing ends by itself while it is measured.
        std::string reply;
        TSimAxis &axis = *line.Axis(1);
        axis.Tuning().Control({"time", "notch", "60000"}, now, reply);
        axis.Tuning().Control({"time", "frequency", "60000"}, now, reply);
        axis.Measurement().Control({"time", "60000"}, now, reply);
        axis.Adjustment(6).config.durationUs = 60'000'000;
        line.SetCommandHook([this](int, const std::string &command, const std::string &) {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back({command, TClock::now()});
        });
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

void Pause(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

double Ms(TClock::time_point from, TClock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// A run window in the middle of its run, closed as the user closes it.
double WindowClose(TRig &rig, int type, const char *moving, const char *end)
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
    double ms = -1;
    QTimer::singleShot(0, [&] {
        Pause(700);
        if (type != TDMJog::tyTuningResultSave)
            w->SetServo(true);
        Pause(700);
        if (auto *v = dynamic_cast<TFMVJogRun *>(w.get())) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(v->btnForward, &press);
        } else if (auto *p = dynamic_cast<TFMPJogRun *>(w.get())) {
            p->ClickEdit();
            p->edtFeed->setText(QStringLiteral("2147483647"));
            p->edtSpeed->setText(QStringLiteral("10"));
            p->ClickWrite();
            Pause(400);
            p->btnForward->click();
        } else if (auto *t = dynamic_cast<TFMTuningRun *>(w.get())) {
            t->ClickRun();
        } else if (auto *m = dynamic_cast<TFMMeasurement *>(w.get())) {
            m->ClickExecute();
        }
        if (!rig.WaitFor(moving, TClock::now(), 10000))
            return;
        Pause(150);
        const TClock::time_point t0 = TClock::now();
        w->reject();
        if (auto t1 = rig.WaitFor(end, t0, 10000))
            ms = Ms(t0, *t1);
    });
    w->exec();
    return ms;
}

// Fixed excitation in its progress loop; its progress window closed as the
// program closes it (a termination signal, the cable watch).
double ExcitationClose(TRig &rig)
{
    TDMAdjust adjust(*rig.ctx);
    adjust.OpenTables();
    TFMAdjustRun progress;
    adjust.SetProgress(&progress);
    double ms = -1;
    QTimer::singleShot(0, [&] {
        if (!rig.WaitFor("W63", TClock::now(), 10000))
            return;
        Pause(150);
        const TClock::time_point t0 = TClock::now();
        progress.close();
        if (auto t1 = rig.WaitFor("W60", t0, 10000))
            ms = Ms(t0, *t1);
    });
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
        Pause(150);
        const TClock::time_point t0 = TClock::now();
        ::kill(pid_t(cli.processId()), SIGTERM);
        if (auto t1 = rig.WaitFor(end, t0, 10000))
            ms = Ms(t0, *t1);
    }
    cli.waitForFinished(20000);
    return ms;
}

enum TWay { wyWindow, wyExcitation, wyCli };

void BM_RunEnd(benchmark::State &state, TWay way, int type, const char *moving, const char *end, QStringList cli)
{
    TYes yes;
    TRig rig(int(state.range(0)));
    if (!rig.ready || (way != wyCli && !rig.Open())) {
        state.SkipWithError("no simulator");
        return;
    }
    double total = 0, worst = 0;
    int n = 0;
    for (auto _ : state) {
        const double ms = way == wyWindow ? WindowClose(rig, type, moving, end)
                          : way == wyExcitation ? ExcitationClose(rig)
                                                : CliSignal(rig, cli, moving, end);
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

BENCHMARK_CAPTURE(BM_RunEnd, velocity_jog_close, wyWindow, 0, "W84", "W80", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, pulse_jog_close, wyWindow, 1, "W96", "W90", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, notch_tuning_close, wyWindow, 2, "WA6", "WA0", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, frequency_tuning_close, wyWindow, 5, "WD6", "WD0", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, result_save_close, wyWindow, 4, "W71", "W70", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, measurement_close, wyWindow, 3, "WB6", "WB0", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, excitation_close, wyExcitation, 0, "W63", "W60", QStringList())->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_notch_sigterm, wyCli, 0, "WA6", "WA0",
                  QStringList{"tune", "notch", "1", "--torque", "100"})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_frequency_sigterm, wyCli, 0, "WD6", "WD0",
                  QStringList{"tune", "frequency", "1", "--torque", "50"})
    ->Apply(Rates);
BENCHMARK_CAPTURE(BM_RunEnd, cli_measurement_sigterm, wyCli, 0, "WB6", "WB0",
                  QStringList{"analyse", "1", "--torque", "50", "--frequency", "1", "-o", "/dev/null"})
    ->Apply(Rates);

} // namespace
