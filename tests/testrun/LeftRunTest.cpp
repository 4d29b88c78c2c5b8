// Test runs left behind on an axis: the state the simulator reports, how the
// module reads it and how it ends it.
#include "TestRunSupport.h"

#include "support/CliRunner.h"
#include "testrun/DMLeftRun.h"

#include <gtest/gtest.h>

namespace {

class LeftRun : public TTestRunFixture
{
protected:
    void SetUp() override
    {
        TTestRunFixture::SetUp();
        left = std::make_unique<TDMLeftRun>(*ctx);
    }

    // Opens the mode of the type on the axis as a run window would, with the
    // servo on where the mode has one, and then stops talking to it.
    void Leave(int type, int axis = 1)
    {
        uint32_t reply = 99;
        ASSERT_TRUE(tran->TestRunStatus(axis, type, reply));
        ASSERT_EQ(reply, 0u);
        if (type != TDMJog::tyTuningResultSave) {
            ASSERT_TRUE(tran->TestRunServoOnPoll(axis, type, reply));
            ASSERT_EQ(reply, 0u);
        }
    }

    std::unique_ptr<TDMLeftRun> left;
};

struct TKindCase {
    int type;
    const char *status, *end; // role 1 and role 0
    bool servo;
};

TEST_F(LeftRun, EveryModeIsFoundAndEndedWithServoOffAndItsEndCommand)
{
    const TKindCase cases[] = {
        {TDMJog::tyVelocityJog, "W81", "W80", true},       {TDMJog::tyPulseJog, "W91", "W90", true},
        {TDMJog::tyNotchTuning, "WA1", "WA0", true},       {TDMJog::tySystemAnalysis, "WB1", "WB0", true},
        {TDMJog::tyTuningResultSave, "W71", "W70", false}, {TDMJog::tyFrequencyTuning, "WD1", "WD0", true},
    };
    for (const TKindCase &c : cases) {
        SCOPED_TRACE(c.type);
        TDMLeftRun::TState clear;
        ASSERT_TRUE(left->Read(1, clear));
        EXPECT_FALSE(clear.Left());
        Leave(c.type);

        const QList<TDMLeftRun::TState> found = left->FindLeft();
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].axis, 1);
        EXPECT_EQ(found[0].type, c.type);
        EXPECT_EQ(found[0].servoOn, c.servo);
        EXPECT_FALSE(found[0].running);

        Control("log 1 clear");
        TDMLeftRun::TState after;
        EXPECT_TRUE(left->End(found[0], &after));
        EXPECT_FALSE(after.Left());
        // Servo off, then the end, then the state read again; nothing else.
        const std::string log = Control("log 1");
        EXPECT_NE(log.find(std::string(c.status) + " " + c.end), std::string::npos) << log;
        EXPECT_EQ(log.find("W84"), std::string::npos);
        EXPECT_TRUE(left->FindLeft().isEmpty());
    }
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(LeftRun, ARunStillGoingIsReportedAsRunning)
{
    // A JOG whose button is still held, a tuning still exciting the machine.
    Control("testrun 1 watchdog 60000");
    Leave(TDMJog::tyVelocityJog);
    uint32_t reply = 99;
    ASSERT_TRUE(tran->JogForward(1, TDMJog::tyVelocityJog, reply));
    TDMLeftRun::TState s;
    ASSERT_TRUE(left->Read(1, s));
    EXPECT_EQ(s.type, TDMJog::tyVelocityJog);
    EXPECT_TRUE(s.servoOn);
    EXPECT_TRUE(s.running);
    ASSERT_TRUE(left->End(s));
    EXPECT_TRUE(SimHas("kind=-1 servo=off jog=none"));

    Leave(TDMJog::tyNotchTuning, 2);
    ASSERT_TRUE(tran->TuningStart(2, TDMJog::tyNotchTuning, reply));
    ASSERT_EQ(reply, 0u);
    ASSERT_TRUE(left->Read(2, s));
    EXPECT_EQ(s.type, TDMJog::tyNotchTuning);
    EXPECT_TRUE(s.running);
    ASSERT_TRUE(left->End(s));
    EXPECT_NE(Control("tuning 2").find("kind=-1 servo=off run=idle"), std::string::npos);
}

TEST_F(LeftRun, AxesWithoutACommonAreaOrOutOfUseAreNotRead)
{
    Leave(TDMJog::tyVelocityJog, 2);
    Control("log 4 clear");
    TDMLeftRun::TState s;
    // Model C has no test-run area: nothing left, nothing sent.
    ASSERT_TRUE(left->Read(4, s));
    EXPECT_FALSE(s.Left());
    EXPECT_EQ(Control("log 4"), "");
    env->SetAmpCode(2, -1);
    EXPECT_TRUE(left->FindLeft().isEmpty());
}

TEST_F(LeftRun, TextsNameTheAxisTheFunctionAndTheServo)
{
    TDMLeftRun::TState s;
    s.axis = 10;
    s.type = TDMJog::tyPulseJog;
    s.servoOn = true;
    s.running = true;
    EXPECT_EQ(TDMLeftRun::Describe(s), QStringLiteral("#A : パルス送りJOG運転（サーボオン・動作中）"));
    s.type = -1;
    s.running = false;
    EXPECT_EQ(TDMLeftRun::Describe(s), QStringLiteral("#A : 不明な試運転（サーボオン）"));
    const QString question = TDMLeftRun::QuestionText({s});
    EXPECT_TRUE(question.contains(TDMLeftRun::Describe(s)));
    EXPECT_TRUE(question.contains(QStringLiteral("試運転を終了しますか?")));
    // A mode this tool does not know cannot be ended: nothing is sent.
    Control("log 1 clear");
    s.axis = 1;
    EXPECT_FALSE(left->End(s));
    EXPECT_EQ(Control("log 1"), "");
}

// tuvanta-cli identify reads the state as well and says what it found; it
// ends nothing.
class CliIdentify : public LeftRun
{
protected:
    TCliResult Run(const QString &line) { return RunCli(dir.filePath("tty"), line); }
};

TEST_F(CliIdentify, ARunLeftBehindIsReportedWithStatus75AndNothingIsSentToEndIt)
{
    struct TCase {
        int type;
        const char *says;
    };
    const TCase cases[] = {
        {-1, ""},
        {TDMJog::tyVelocityJog, "left in velocity JOG (test-run kind 0), servo on"},
        {TDMJog::tyPulseJog, "left in pulse-feed JOG (test-run kind 1), servo on"},
        {TDMJog::tyNotchTuning, "left in notch-filter tuning (test-run kind 2), servo on"},
        {TDMJog::tySystemAnalysis, "left in system-analysis measurement (test-run kind 3), servo on"},
        {TDMJog::tyTuningResultSave, "left in tuning-result save (test-run kind 4), servo off"},
        {TDMJog::tyFrequencyTuning, "left in frequency tuning (test-run kind 5), servo on"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.type);
        Control("reset 1");
        if (c.type >= 0)
            Leave(c.type);
        engine.ClosePort();
        Control("log 1 clear");
        const TCliResult r = Run("identify 1");
        EXPECT_EQ(r.out, QStringLiteral("00A101\n"));
        if (c.type < 0) {
            EXPECT_EQ(r.status, TCli::ExitOk);
            EXPECT_EQ(r.err, QString());
        } else {
            EXPECT_EQ(r.status, TCli::ExitLeftRun);
            EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
        }
        // Identification and one read of the state, no motion, no end.
        EXPECT_EQ(Control("log 1"), "H0 MF9840");
        engine.OpenPort(57600, 1);
        engine.SetRts(true);
    }
    // A model without a test-run area, an unknown model: the code alone.
    engine.ClosePort();
    for (const char *axis : {"4", "5"}) {
        const TCliResult r = Run(QStringLiteral("identify %1").arg(axis));
        EXPECT_EQ(r.status, TCli::ExitOk) << r.err.toStdString();
        EXPECT_EQ(r.out.size(), 7);
    }
    EXPECT_TRUE(TCli::HelpText().contains(QStringLiteral("75 identify found a test run left behind")));
}

} // namespace
