// The run controller against the simulator: the end command goes out once,
// never inside another exchange, and nothing of the run follows it.
#include "TestRunSupport.h"

#include "app/Busy.h"
#include "testrun/DMJog.h"
#include "testrun/FMVJogRun.h"
#include "testrun/RunControl.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

class RunControl : public TTestRunFixture
{
protected:
    int Count(const std::string &command)
    {
        const std::string log = Log();
        int n = 0;
        for (size_t at = log.find(" " + command + " "); at != std::string::npos; at = log.find(" " + command + " ", at + 1))
            ++n;
        return n;
    }
    // An exchange (a memory read) from inside whose wait f runs.
    void InsideAnExchange(const std::function<void()> &f)
    {
        bool ran = false, inside = false;
        QTimer::singleShot(0, [&] {
            inside = engine.InTransaction();
            f();
            ran = true;
        });
        TDMTran::TWords w{};
        ASSERT_TRUE(tran->ReadWords8(1, 0xF9800, 4, w));
        ASSERT_TRUE(ran);
        ASSERT_TRUE(inside) << "the timer did not fire inside the exchange";
    }
};

TEST_F(RunControl, TitlesShowTheAxisAsOneUpperCaseDigit)
{
    const struct {
        int axis;
        const char *title;
    } cases[] = {{1, "速度JOG運転 [#1 : M]"}, {10, "速度JOG運転 [#A : M]"}, {15, "速度JOG運転 [#F : M]"}};
    for (const auto &c : cases)
        EXPECT_EQ(TRunControl::Title(QStringLiteral("速度JOG運転"), c.axis, QStringLiteral("M")), c.title);
}

TEST_F(RunControl, PreCheckRepliesAndTheBusyRepeat)
{
    const struct {
        const char *replies;
        TRunControl::TCheck check;
    } cases[] = {
        {"0", TRunControl::TCheck::CanRun},
        {"1", TRunControl::TCheck::NotReady},
        {"2", TRunControl::TCheck::NotUsable},
        {"10,10,0", TRunControl::TCheck::CanRun},
        {"10,10,1", TRunControl::TCheck::NotReady},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.replies);
        Control(std::string("tuning 1 WA1 ") + c.replies);
        TRunControl run(*tran, TRunControl::rkNotchTuning, 1);
        EXPECT_EQ(run.PreCheck(), c.check);
    }
    // Given up from outside (a signal) while the amplifier says busy.
    Control("tuning 1 WA1 10,10,10,10");
    TRunControl run(*tran, TRunControl::rkNotchTuning, 1);
    EXPECT_EQ(run.PreCheck([] { return false; }), TRunControl::TCheck::Stopped);
}

TEST_F(RunControl, EndGoesOutOnceAndNothingAfterIt)
{
    Control("log 1 clear");
    TRunControl run(*tran, TRunControl::rkVelocityJog, 1);
    uint32_t reply = 0;
    EXPECT_EQ(run.End(), TRunControl::TEnd::NotOpen) << "nothing to end before the mode is open";
    TRunControl open(*tran, TRunControl::rkVelocityJog, 1);
    open.SetOpen();
    EXPECT_EQ(TRunControl::OpenRuns(), 1);
    EXPECT_TRUE(open.Send(TDMTran::opServoOnPoll, reply));
    EXPECT_EQ(open.End(), TRunControl::TEnd::Sent);
    EXPECT_EQ(open.End(), TRunControl::TEnd::NotOpen);
    EXPECT_FALSE(open.Send(TDMTran::opJogForward, reply)) << "nothing of the run after its end";
    EXPECT_EQ(Count("W80"), 1);
    EXPECT_EQ(Count("W84"), 0);
    EXPECT_EQ(TRunControl::OpenRuns(), 0);
    EXPECT_TRUE(SimHas("servo=off"));
}

TEST_F(RunControl, EachKindEndsWithItsOwnCommand)
{
    const struct {
        int kind;
        bool servoOff;
        std::vector<std::string> sent; // in this order
    } cases[] = {
        {TRunControl::rkVelocityJog, false, {"W80"}},
        {TRunControl::rkPulseJog, true, {"W91", "W90"}},
        {TRunControl::rkNotchTuning, true, {"WA1", "WA0"}},
        {TRunControl::rkMeasurement, false, {"WB0"}},
        {TRunControl::rkResultSave, false, {"W70"}},
        {TRunControl::rkFrequencyTuning, true, {"WD1", "WD0"}},
        {TRunControl::rkExcitation, true, {"W60"}}, // nothing to switch off first
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        Control("log 1 clear");
        EXPECT_TRUE(TRunControl::EndRun(*tran, 1, c.kind, c.servoOff));
        const std::string log = Log();
        size_t at = 0;
        for (const std::string &s : c.sent) {
            at = log.find(" " + s + " ", at);
            EXPECT_NE(at, std::string::npos) << s << " in " << log;
        }
    }
}

// Asked from inside an exchange's wait, with or without a series open: the
// end waits for that exchange and is never refused as a nested one.
TEST_F(RunControl, EndInsideAnExchangeWaitsForIt)
{
    for (bool series : {false, true}) {
        SCOPED_TRACE(series ? "series" : "single transaction");
        Control("log 1 clear");
        const auto refused = engine.Stats().nestedRefused;
        TRunControl run(*tran, TRunControl::rkNotchTuning, 1);
        run.SetOpen();
        bool ended = false;
        run.onEnded = [&](bool ok) { ended = ok; };
        std::optional<TBusy::TScope> busy;
        if (series)
            busy.emplace();
        InsideAnExchange([&] {
            EXPECT_EQ(run.End(), TRunControl::TEnd::Deferred);
            EXPECT_TRUE(run.Stopping());
        });
        busy.reset();
        ASSERT_TRUE(WaitFor([&] { return ended; }));
        EXPECT_EQ(engine.Stats().nestedRefused, refused);
        EXPECT_EQ(Count("WA0"), 1);
    }
}

TEST_F(RunControl, AnOpenRunLeftBehindIsEndedByItsOwner)
{
    Control("log 1 clear");
    {
        TRunControl run(*tran, TRunControl::rkFrequencyTuning, 1);
        run.SetOpen();
        // An exception, an early return: the owner goes away.
    }
    EXPECT_EQ(Count("WD0"), 1);
    EXPECT_EQ(TRunControl::OpenRuns(), 0);
}

TEST_F(RunControl, LostLineEndsWithinOneExchange)
{
    TRunControl run(*tran, TRunControl::rkNotchTuning, 1);
    run.SetOpen();
    Control("fault 1 silent");
    engine.ResetStats();
    EXPECT_EQ(run.End(true), TRunControl::TEnd::Failed);
    EXPECT_FALSE(run.EndSent());
    // The servo-off found the line gone; the end command was not tried too.
    EXPECT_EQ(engine.Stats().axes[1].transactions, 1);
    Control("fault 1 none");
}

// The run window's close from inside an exchange while a series is open (a
// cable watch during a tuning's poll): the end goes out after that exchange.
TEST_F(RunControl, WindowCloseDuringASeriesIsDeferred)
{
    ASSERT_TRUE(dm->LocateRow(1));
    uint32_t r = 0;
    ASSERT_TRUE(tran->TestRunStatus(1, 0, r));
    TFMVJogRun window(*ctx, *dm, 1, "TVA-S10A  ");
    window.show();
    ASSERT_TRUE(WaitFor([&] { return window.Running(); }));
    Control("log 1 clear");
    const auto refused = engine.Stats().nestedRefused;
    {
        TBusy::TScope series;
        InsideAnExchange([&] { window.reject(); });
    }
    ASSERT_TRUE(WaitFor([&] { return !window.isVisible(); }));
    EXPECT_EQ(engine.Stats().nestedRefused, refused) << "no exchange nested in another";
    EXPECT_EQ(Count("W80"), 1);
    EXPECT_EQ(window.result(), QDialog::Rejected);
}

} // namespace
