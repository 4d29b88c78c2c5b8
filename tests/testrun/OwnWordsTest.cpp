// Each test function finds in the common area what it left there itself,
// whatever the others wrote or found in between: the settings and results of
// one never open another with its numbers (a feed amount made of a tuning
// result, a JOG speed that is the last measurement's torque).
#include "TestRunSupport.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

class OwnWords : public TTestRunFixture
{
protected:
    void SetUp() override
    {
        TTestRunFixture::SetUp();
        Control("tuning 1 time notch 100");
        Control("tuning 1 time frequency 100");
    }

    void Open(int type)
    {
        uint32_t reply = 99;
        ASSERT_TRUE(tran->TestRunStatus(1, type, reply));
        ASSERT_EQ(reply, 0u);
    }
    void End(int type)
    {
        uint32_t reply = 99;
        ASSERT_TRUE(tran->TestRunEnd(1, type, reply));
    }
    // Servo on, start, progress until it ends; the result word.
    int Tune(int type)
    {
        uint32_t reply = 99;
        EXPECT_TRUE(tran->TestRunServoOnPoll(1, type, reply));
        EXPECT_TRUE(tran->TuningStart(1, type, reply));
        EXPECT_EQ(reply, 0u);
        for (int i = 0; i < 500 && tran->TuningProgress(1, type, reply) && reply == 4; ++i)
            QThread::msleep(5);
        EXPECT_EQ(reply, 5u);
        int result = 0;
        EXPECT_TRUE(dm->ReadTuningResult(1, result));
        return result;
    }

    // What each function showed when it opened.
    struct TSeen {
        int jogSpeed = 0, jogEnd = 0;
        int feedSpeed = 0, feedEnd = 0;
        qint64 feedAmount = 0;
        int notchTorque = 0, notchEnd = 0, notchResult = 0;
        int frequencyTorque = 0, frequencyEnd = 0, friction = 0, frequencyResult = 0;
        uint16_t measureTorque = 0, measureEnd = 0, measureCode = 0;
        uint8_t save[4] = {};
    };

    // Every function in turn: opens it, notes what it shows, leaves its
    // own values (offset makes each round's values differ), ends it.
    TSeen Round(int offset)
    {
        TSeen s;
        Open(TDMJog::tyVelocityJog);
        EXPECT_TRUE(dm->ReadVelocityJog(1, s.jogSpeed, s.jogEnd));
        EXPECT_TRUE(dm->WriteSpeedOrTorque(1, uint16_t(300 + offset)));
        EXPECT_TRUE(dm->WriteEndAction(1, 1));
        End(TDMJog::tyVelocityJog);

        Open(TDMJog::tyPulseJog);
        EXPECT_TRUE(dm->ReadPulseJog(1, s.feedSpeed, s.feedEnd, s.feedAmount));
        EXPECT_TRUE(dm->WriteFeedAmount(1, uint32_t(20000 + offset)));
        EXPECT_TRUE(dm->WriteSpeedOrTorque(1, uint16_t(500 + offset)));
        End(TDMJog::tyPulseJog);

        int word3 = 0;
        Open(TDMJog::tyNotchTuning);
        EXPECT_TRUE(dm->ReadTuningSettings(1, s.notchTorque, s.notchEnd, word3));
        EXPECT_TRUE(dm->ReadTuningResult(1, s.notchResult));
        EXPECT_TRUE(dm->WriteSpeedOrTorque(1, uint16_t(40 + offset)));
        Tune(TDMJog::tyNotchTuning);
        End(TDMJog::tyNotchTuning);

        Open(TDMJog::tyFrequencyTuning);
        EXPECT_TRUE(dm->ReadTuningSettings(1, s.frequencyTorque, s.frequencyEnd, s.friction));
        EXPECT_TRUE(dm->ReadTuningResult(1, s.frequencyResult));
        EXPECT_TRUE(dm->WriteSpeedOrTorque(1, uint16_t(60 + offset)));
        EXPECT_TRUE(dm->WriteFrictionOrFrequency(1, uint16_t(10 + offset)));
        EXPECT_TRUE(dm->WriteEndAction(1, 1));
        Tune(TDMJog::tyFrequencyTuning);
        End(TDMJog::tyFrequencyTuning);

        Open(TDMJog::tyTuningResultSave);
        EXPECT_TRUE(dm->ReadSaveSelection(1, s.save));
        End(TDMJog::tyTuningResultSave);

        Open(TDMJog::tySystemAnalysis);
        EXPECT_TRUE(dm->ReadMeasurementSettings(1, s.measureTorque, s.measureEnd, s.measureCode));
        EXPECT_TRUE(dm->WriteSpeedOrTorque(1, uint16_t(70 + offset)));
        EXPECT_TRUE(dm->WriteFrictionOrFrequency(1, uint16_t(3 + offset)));
        End(TDMJog::tySystemAnalysis);

        // Fixed excitation moves the motor too; it has no words of its own.
        uint32_t reply = 99;
        EXPECT_TRUE(tran->AdjustQuery(1, 5, reply));
        EXPECT_TRUE(tran->AdjustEnd(1, 5, reply));
        return s;
    }
};

TEST_F(OwnWords, EveryFunctionFindsWhatItLeftAndNothingOfTheOthers)
{
    const TSeen first = Round(0);
    // The start content: the amplifier's own settings of each function.
    EXPECT_EQ(first.jogSpeed, 100);
    EXPECT_EQ(first.feedAmount, 10000);
    EXPECT_EQ(first.feedSpeed, 100) << "not the JOG speed just written";
    EXPECT_EQ(first.notchTorque, 100) << "not the feed speed";
    EXPECT_EQ(first.frequencyTorque, 100) << "not the notch tuning's torque";
    EXPECT_EQ(first.friction, 0);
    EXPECT_EQ(first.frequencyResult, 0) << "not the notch tuning's result";
    EXPECT_EQ(first.measureTorque, 50);
    EXPECT_EQ(first.measureCode, 1) << "not the friction compensation";
    EXPECT_EQ(first.save[2], 10) << "the responsiveness, not a torque's high byte";

    const TSeen second = Round(1);
    EXPECT_EQ(second.jogSpeed, 300);
    EXPECT_EQ(second.jogEnd, 1);
    EXPECT_EQ(second.feedSpeed, 500);
    EXPECT_EQ(second.feedEnd, 0);
    EXPECT_EQ(second.feedAmount, 20000) << "not made of a tuning result and a friction";
    EXPECT_EQ(second.notchTorque, 40);
    EXPECT_EQ(second.notchEnd, 0);
    EXPECT_EQ(second.notchResult, 250) << "axis 1's plant resonance, which the notch tuning found";
    EXPECT_EQ(second.frequencyTorque, 60);
    EXPECT_EQ(second.frequencyEnd, 1);
    EXPECT_EQ(second.friction, 10);
    EXPECT_EQ(second.frequencyResult, 177) << "its own result, the anti-resonance (250 Hz / sqrt 2)";
    EXPECT_EQ(second.measureTorque, 70) << "what the measurement left, not the JOG speed";
    EXPECT_EQ(second.measureCode, 3);
    EXPECT_EQ(second.save[2], 10);

    const TSeen third = Round(0);
    EXPECT_EQ(third.jogSpeed, 301);
    EXPECT_EQ(third.feedAmount, 20001);
    EXPECT_EQ(third.notchTorque, 41);
    EXPECT_EQ(third.frequencyTorque, 61);
    EXPECT_EQ(third.friction, 11);
    EXPECT_EQ(third.measureTorque, 71);
}

TEST_F(OwnWords, OpeningAnotherKindEndsTheModeThatWasOpen)
{
    // A JOG turning, then another program opens the notch tuning: the
    // amplifier has one mode, so the JOG ends with its servo off.
    Control("testrun 1 watchdog 60000");
    uint32_t reply = 99;
    Open(TDMJog::tyVelocityJog);
    ASSERT_TRUE(tran->TestRunServoOnPoll(1, TDMJog::tyVelocityJog, reply));
    ASSERT_TRUE(tran->JogForward(1, TDMJog::tyVelocityJog, reply));
    ASSERT_TRUE(SimHas("jog=fwd"));
    Open(TDMJog::tyNotchTuning);
    EXPECT_TRUE(SimHas("kind=-1 servo=off jog=none"));
    EXPECT_NE(Control("tuning 1").find("kind=2"), std::string::npos);
}

} // namespace
