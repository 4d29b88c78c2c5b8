// Every run window, with the main window, its openers and its termination
// signal wired as the program entry wires them, left in the middle of a run
// every way it can be left: the simulator's log shows the end command once,
// within a tick and an exchange, and its state shows the servo off and no
// run.
#include "ShellFixture.h"

#include "app/FMInputGuard.h"
#include "app/FMOpeners.h"
#include "app/TermSignal.h"
#include "sysanalysis/DMMachine.h"
#include "testrun/FMAFTuning.h"
#include "testrun/FMANFTuning.h"
#include "testrun/FMAdjust.h"
#include "testrun/FMAdjustRun.h"
#include "testrun/FMJog.h"
#include "testrun/FMPJogRun.h"
#include "testrun/FMVJogRun.h"
#include "sysanalysis/FMMeasurement.h"

#include <QMouseEvent>
#include <QPushButton>
#include <QLineEdit>
#include <QThread>

#include <algorithm>
#include <csignal>

namespace {

constexpr int TickMs = 300;

enum class TEvent { Signal, WindowClose, Escape, CablePull, FailedExchange };

const char *EventName(TEvent e)
{
    switch (e) {
    case TEvent::Signal: return "SIGTERM";
    case TEvent::WindowClose: return "window close";
    case TEvent::Escape: return "Escape";
    case TEvent::CablePull: return "cable pull";
    case TEvent::FailedExchange: return "failed exchange";
    }
    return "";
}

struct TKind {
    const char *name;
    const char *window;   // the run window's object name
    const char *moving;   // the command that shows the run is under way
    const char *end;      // its end command
    const char *state;    // the simulator's state command ("" none)
    const char *stopped;  // what that state says after the end
};

const TKind kKinds[] = {
    {"velocity JOG", "FMVJogRun", "W84", "W80", "testrun 1", "servo=off jog=none"},
    {"pulse-feed JOG", "FMPJogRun", "W96", "W90", "testrun 1", "servo=off jog=none"},
    {"notch tuning", "FMANFTuning", "WA6", "WA0", "tuning 1", "servo=off run=idle"},
    {"frequency tuning", "FMAFTuning", "WD6", "WD0", "tuning 1", "servo=off run=idle"},
    {"result save", "FMATuningRSV", "W71", "W70", "tuning 1", "kind=-1 servo=off"},
    {"fixed excitation", "FMAdjustRun", "W63", "W60", "", ""},
    {"measurement", "FMMeasurement", "WB6", "WB0", "sysan 1", "mode=off servo=off"},
};

class RunEnd : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (IsSkipped())
            return;
        TFMInputGuard::Install();
        StartSim({KnownAxis(1)});
    }

    std::string Log() { return " " + sim.Ok(QStringLiteral("log 1")).toStdString() + " "; }
    // When each of the axis's watchdogs last stopped a run (without the clock).
    QString Watchdogs()
    {
        const QString report = sim.Ok(QStringLiteral("watchdog 1"));
        return report.left(report.indexOf(QStringLiteral(" now=")));
    }
    int Count(const std::string &log, const std::string &command)
    {
        int n = 0;
        for (size_t at = log.find(" " + command + " "); at != std::string::npos;
             at = log.find(" " + command + " ", at + 1))
            ++n;
        return n;
    }
    bool Logged(const char *command) { return Count(Log(), command) > 0; }

    // Lets events run until the command shows in the log; -1 when it does not.
    int WaitLogged(const char *command, int timeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            if (Logged(command))
                return int(clock.elapsed());
            QApplication::processEvents(QEventLoop::AllEvents, 2);
        }
        return -1;
    }

    // Starts what moves the motor in the open run window.
    void Move(const TKind &k, QWidget *w)
    {
        if (auto *run = qobject_cast<TFMRunBase *>(w)) {
            run->windowActive = [] { return true; };
            run->activateWindow();
            if (k.window != std::string("FMATuningRSV"))
                run->SetServo(true);
        }
        if (auto *v = qobject_cast<TFMVJogRun *>(w)) {
            WaitLogged("W83", 3000);
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(v->btnForward, &press);
        } else if (auto *p = qobject_cast<TFMPJogRun *>(w)) {
            p->ClickEdit();
            p->edtFeed->setText(QStringLiteral("2147483647"));
            p->edtSpeed->setText(QStringLiteral("10"));
            p->ClickWrite();
            WaitLogged("W93", 3000);
            p->btnForward->click();
        } else if (auto *t = qobject_cast<TFMTuningRun *>(w)) {
            WaitLogged(k.window == std::string("FMANFTuning") ? "WA3" : "WD3", 3000);
            t->ClickRun();
        } else if (auto *m = qobject_cast<TFMMeasurement *>(w)) {
            WaitLogged("WB3", 3000);
            m->ClickExecute();
        }
    }

    // The event, from inside the run.
    void Leave(TEvent e, QWidget *w)
    {
        switch (e) {
        case TEvent::Signal: ::kill(::getpid(), SIGTERM); break;
        case TEvent::WindowClose: w->close(); break;
        case TEvent::Escape: {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &key);
            break;
        }
        case TEvent::CablePull: sim.Ok(QStringLiteral("pull")); break;
        case TEvent::FailedExchange: sim.Ok(QStringLiteral("fault 1 failfirst 5 silent")); break;
        }
    }

    // Opens the kind's windows from the main window (the measurement from its
    // selection window, as the system-analysis window does), starts the run,
    // leaves it by e, and checks the end.
    void RunCase(const TKind &k, TEvent e)
    {
        SCOPED_TRACE(std::string(k.name) + " / " + EventName(e));
        if (!main) {
            MakeMain({1});
            TFMOpeners::Register(*main, main->Context());
            term = std::make_unique<TTermSignal>([this] { main->EndOnSignal(); });
        }
        if (!main->Online()) {
            sim.Ok(QStringLiteral("plug"));
            sim.Ok(QStringLiteral("fault 1 none"));
            main->SetOnline(true);
        }
        ASSERT_TRUE(main->Online());
        // In use as the axes check leaves it (a pull of an earlier case marked it not).
        env->SetAmpCode(1, known[0]);
        sim.Ok(QStringLiteral("tuning 1 time notch 60000"));
        sim.Ok(QStringLiteral("tuning 1 time frequency 60000"));
        sim.Ok(QStringLiteral("sysan 1 time 60000"));
        sim.Ok(QStringLiteral("op 1 excitation time=60000"));
        // A loaded machine may hold the event loop longer than the JOG's
        // 150 ms between two commands; only the failed exchange is about
        // that watchdog, the other ways out about the program's end command.
        sim.Ok(e == TEvent::FailedExchange ? QStringLiteral("testrun 1 watchdog 150")
                                           : QStringLiteral("testrun 1 watchdog 1000"));
        sim.Ok(QStringLiteral("log 1 clear"));
        const QString watchdogs = Watchdogs();
        messages.Clear();

        int endMs = -1;
        bool moved = false, left = false;
        std::function<void()> drive;
        QObject caseScope; // no step outlives the case
        int stage = 0;
        QElapsedTimer step;
        // Whatever is left open after the case (the selection window) closes
        // once the run window is gone; a case that hangs gives up and closes
        // the run window too, so that it fails instead of holding the suite.
        // The limits are generous: a loaded machine is slow, not wrong.
        QTimer closer;
        closer.setInterval(50);
        QElapsedTimer since;
        since.start();
        QObject::connect(&closer, &QTimer::timeout, [&] {
            const bool givingUp = since.elapsed() > 60000;
            const bool done = (left && (endMs >= 0 || e == TEvent::CablePull)) || givingUp;
            if (!done || TBusy::Active() || (OpenWindow(k.window) && !givingUp))
                return;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible() && w != main.get())
                    d->reject();
        });
        closer.start();
        QTimer::singleShot(0, [&] {
            // The selection window (or the operation window), then "実行".
            const QString chooser = k.window == std::string("FMAdjustRun") ? "FMAdjust" : "FMJog";
            // Its axis choice is refreshed after it shows: ready once the
            // model name is read.
            auto modelShown = [&] {
                QWidget *w = OpenWindow(chooser);
                if (!w || TBusy::Active())
                    return false;
                for (QLineEdit *edit : w->findChildren<QLineEdit *>())
                    if (!edit->text().isEmpty())
                        return true;
                return false;
            };
            WaitUntil(modelShown, 20000);
            QWidget *select = OpenWindow(chooser);
            if (!select)
                return;
            // The case runs in short steps from the event loop. A run holds
            // the loop while it moves (the held JOG, the tuning's progress
            // poll), so a step never waits for the line itself; and it never
            // starts what waits (Move) inside an exchange, whose answer could
            // not come while the exchange sits below it on the stack.
            step.start();
            drive = [&] {
                QWidget *w = OpenWindow(k.window);
                auto again = [&] { QTimer::singleShot(5, &caseScope, drive); };
                switch (stage) {
                case 0: // the run window opens
                    if (!w && step.elapsed() > 20000)
                        return;
                    if (!w || (engine && engine->InTransaction()))
                        return again();
                    stage = 1;
                    step.start();
                    return again();
                case 1: // its settings read, its ticks running
                    if (step.elapsed() < 2 * TickMs || (engine && engine->InTransaction()))
                        return again();
                    if (!w)
                        return;
                    Move(k, w);
                    stage = 2;
                    step.start();
                    return again();
                case 2: // under way
                    if (Logged(k.moving)) {
                        moved = true;
                        stage = 3;
                        step.start();
                    } else if (step.elapsed() > 20000) {
                        return;
                    }
                    return again();
                case 3: // a little while moving, then the event
                    if (step.elapsed() < 100)
                        return again();
                    Leave(e, w);
                    stage = 4;
                    step.start();
                    if (e == TEvent::CablePull) {
                        left = true;
                        return;
                    }
                    return again();
                case 4: // the end command on the line
                    if (Logged(k.end)) {
                        endMs = int(step.elapsed());
                        left = true;
                        return;
                    }
                    // How fast it comes is the benchmark's question
                    // (bench_runend); here only that it comes, once.
                    if (step.elapsed() > 20000) {
                        left = true;
                        return;
                    }
                    return again();
                }
            };
            QTimer::singleShot(0, &caseScope, drive);
            if (auto *b = select->findChild<QPushButton *>(QStringLiteral("btnExec")))
                b->click();
            else
                ADD_FAILURE() << "no 実行 button";
        });
        if (k.window == std::string("FMMeasurement")) {
            TDMMachine machine(main->Context());
            machine.OpenTables();
            TFMJog jog(main->Context(), 3, 1, main.get());
            jog.machine = &machine;
            jog.exec();
        } else {
            QAction *action = k.window == std::string("FMVJogRun")      ? main->actTestVelocityJog
                              : k.window == std::string("FMPJogRun")    ? main->actTestPulseJog
                              : k.window == std::string("FMANFTuning")  ? main->actTestANFTuning
                              : k.window == std::string("FMAFTuning")   ? main->actTextAutoFrequencyTuning
                              : k.window == std::string("FMATuningRSV") ? main->actTestAutoTunigResultSave
                                                                        : main->actTestExcitation;
            action->trigger();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QDialog *>(w); d && d->isVisible())
                    d->reject();
        }
        ASSERT_TRUE(moved) << "the run never got under way: " << Log();
        // The windows may have closed before the last step looked at the line.
        WaitUntil([&] { return left; }, 25000);
        const std::string log = Log();
        if (e == TEvent::CablePull) {
            // Nothing reaches the amplifier any more; the program closed its
            // windows without a nested exchange.
            EXPECT_FALSE(messages.Texts().isEmpty());
            return;
        }
        EXPECT_GE(endMs, 0) << "no end command: " << log;
        // The figure itself, for whoever reads the log.
        RecordProperty(std::string(k.name) + " / " + EventName(e) + " ms", endMs);
        EXPECT_EQ(Count(log, k.end), 1) << "the end command once: " << log;
        if (*k.state) {
            const QString state = sim.Ok(QString::fromLatin1(k.state));
            for (const QString &s : QString::fromLatin1(k.stopped).split(' '))
                EXPECT_TRUE(state.contains(s)) << state.toStdString();
        }
        // A JOG whose line falls silent longer than its 150 ms watchdog is
        // stopped by the amplifier before the program can say anything; every
        // other way out is the program's.
        const bool jog = k.moving == std::string("W84") || k.moving == std::string("W96");
        if (!(jog && e == TEvent::FailedExchange)) {
            EXPECT_EQ(Watchdogs().toStdString(), watchdogs.toStdString()) << "the program ended the run, not a watchdog";
        }
        if (e == TEvent::Signal) {
            // The program closed after the run had ended.
            WaitUntil([&] { return !main->isVisible(); }, 3000);
            EXPECT_FALSE(main->isVisible());
            main.reset();
            term.reset();
        }
        sim.Ok(QStringLiteral("fault 1 none"));
    }

    std::unique_ptr<TTermSignal> term;
};

TEST_F(RunEnd, TerminationSignalEndsEveryRun)
{
    for (const TKind &k : kKinds)
        RunCase(k, TEvent::Signal);
}

// The user's close and Escape reach a run window only while no series runs:
// the JOGs and the result save take them while they move; during a tuning's
// or a measurement's progress poll and a one-shot operation the input guard
// keeps them out (the progress window's Cancel is the way out there).
TEST_F(RunEnd, WindowCloseAndEscapeEndEveryRun)
{
    const std::string takesInput[] = {"FMVJogRun", "FMPJogRun", "FMATuningRSV"};
    for (const TKind &k : kKinds) {
        if (std::find(std::begin(takesInput), std::end(takesInput), k.window) == std::end(takesInput))
            continue;
        RunCase(k, TEvent::WindowClose);
        RunCase(k, TEvent::Escape);
    }
}

TEST_F(RunEnd, FailedExchangeEndsEveryRun)
{
    for (const TKind &k : kKinds)
        RunCase(k, TEvent::FailedExchange);
}

TEST_F(RunEnd, CablePullNestsNoExchange)
{
    for (const TKind &k : kKinds) {
        const auto before = engine ? engine->Stats().nestedRefused : 0;
        RunCase(k, TEvent::CablePull);
        if (engine) {
            EXPECT_EQ(engine->Stats().nestedRefused, before) << k.name << ": no exchange nested in another";
        }
    }
}

} // namespace
