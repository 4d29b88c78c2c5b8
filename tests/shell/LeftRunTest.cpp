// A test run left behind by a program that lost its line: the axes check
// finds it, the question names it, the line view shows it until it is ended.
#include "ShellFixture.h"

#include "app/FMLineView.h"
#include "support/Shots.h"
#include "testrun/DMLeftRun.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTranslator>

namespace {

class LeftRunShell : public ShellTest
{
protected:
    // What a program that died mid-run leaves: its own line, the mode opened
    // with the servo on, and then nothing more.
    void LeaveRun(int axis, uint8_t statusCode, uint8_t servoOnCode)
    {
        TTranAmp other;
        other.SetDevicePath(sim.Link());
        other.OpenPort(Baud, 1);
        ASSERT_TRUE(other.PortOpen());
        uint32_t v = 99;
        ASSERT_EQ(other.CmdW(axis, statusCode, v), trOk);
        ASSERT_EQ(other.CmdW(axis, servoOnCode, v), trOk);
        ASSERT_EQ(v, 0u);
        other.ClosePort();
    }

    // The axes check as the user runs it: "確認(&C)" once, then close.
    void CheckAxes()
    {
        const bool seen = ProbeModalWindow(main->actCommAxesCheck, QStringLiteral("FMAxesCheck"), [](QWidget *w) {
            if (auto *button = w->findChild<QPushButton *>(QStringLiteral("btnCheck")))
                button->click();
        }, main.get());
        ASSERT_TRUE(seen);
    }

    QString Cell(int row, int column) const
    {
        QTableWidgetItem *item = main->lineView->grdLine->item(row, column);
        return item ? item->text() : QString();
    }

    void Start()
    {
        StartSim({KnownAxis(1), KnownAxis(2)});
        LeaveRun(1, 0x81, 0x83); // velocity JOG
        LeaveRun(2, 0x91, 0x93); // pulse-feed JOG
        MakeMain({1, 2});
        main->SetOnline(true);
        ASSERT_TRUE(main->Online());
    }
};

TEST_F(LeftRunShell, TheAxesCheckFindsTheRunsAndTheLineViewKeepsThemUntilEnded)
{
    Start();
    messages.Script({TMsgAnswer::No});
    CheckAxes();
    // One question naming both axes and what they were left in.
    ASSERT_EQ(messages.Count(TMsgKind::Question), 1);
    const QString question = messages.entries.last().text;
    EXPECT_TRUE(question.contains(QStringLiteral("#1 : 速度JOG運転（サーボオン）"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("#2 : パルス送りJOG運転（サーボオン）"))) << question.toStdString();
    EXPECT_TRUE(sim.Ok("testrun 1").contains("kind=0 servo=on")) << "No sends nothing";

    // Declined: the line view shows both rows until they are ended.
    ASSERT_EQ(main->LeftRuns().size(), 2);
    TFMLineView *view = main->lineView;
    EXPECT_FALSE(view->lblLeft->isHidden());
    EXPECT_FALSE(view->btnEndLeft->isHidden());
    EXPECT_TRUE(Cell(0, 4).contains(QStringLiteral("速度JOG運転"))) << Cell(0, 4).toStdString();
    EXPECT_TRUE(Cell(1, 4).contains(QStringLiteral("パルス送りJOG運転")));
    EXPECT_TRUE(Cell(0, 4).contains(QStringLiteral("サーボオン")));
    main->resize(760, 420);
    Shot(main.get(), QStringLiteral("LeftRunLineView"));

    // Another check finds them again and asks again.
    messages.Script({TMsgAnswer::No});
    CheckAxes();
    EXPECT_EQ(messages.Count(TMsgKind::Question), 2);
    EXPECT_EQ(main->LeftRuns().size(), 2);

    // The button ends both: servo off, end of the test run, nothing left.
    sim.Ok("log 1 clear");
    view->btnEndLeft->click();
    EXPECT_TRUE(main->LeftRuns().isEmpty());
    EXPECT_TRUE(view->lblLeft->isHidden());
    EXPECT_TRUE(view->btnEndLeft->isHidden());
    EXPECT_EQ(Cell(0, 4), QString());
    EXPECT_TRUE(sim.Ok("log 1").contains("W81 W80")) << sim.Ok("log 1").toStdString();
    EXPECT_TRUE(sim.Ok("testrun 1").contains("kind=-1 servo=off"));
    EXPECT_TRUE(sim.Ok("testrun 2").contains("kind=-1 servo=off"));
    // Ended by the program, not by a watchdog.
    for (const char *axis : {"1", "2"})
        EXPECT_TRUE(sim.Ok(QStringLiteral("watchdog %1").arg(axis)).startsWith("jog=never tuning=never measurement=never"));
    EXPECT_EQ(messages.Count(TMsgKind::Warning), 0);
}

TEST_F(LeftRunShell, YesEndsTheRunsAtOnceAndAnEndedAxisIsNotShown)
{
    Start();
    messages.Script({TMsgAnswer::Yes});
    CheckAxes();
    EXPECT_EQ(messages.Count(TMsgKind::Question), 1);
    EXPECT_TRUE(main->LeftRuns().isEmpty());
    EXPECT_TRUE(main->lineView->lblLeft->isHidden());
    EXPECT_TRUE(sim.Ok("testrun 1").contains("kind=-1 servo=off"));
    EXPECT_TRUE(sim.Ok("testrun 2").contains("kind=-1 servo=off"));
    // Nothing left: the next check asks nothing.
    CheckAxes();
    EXPECT_EQ(messages.Count(TMsgKind::Question), 1);
}

TEST_F(LeftRunShell, TheLineViewInEnglish)
{
    QTranslator english;
    if (!english.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")))
        GTEST_SKIP() << "no Tuvanta.ENU in the build";
    QCoreApplication::installTranslator(&english);
    Start();
    env->Japanese = false;
    messages.Script({TMsgAnswer::No});
    CheckAxes();
    ASSERT_EQ(main->LeftRuns().size(), 2);
    const QString question = messages.entries.last().text;
    EXPECT_TRUE(question.contains(QStringLiteral("Velocity JOG"))) << question.toStdString();
    EXPECT_FALSE(main->lineView->btnEndLeft->text().contains(QStringLiteral("試運転")));
    main->resize(760, 420);
    Shot(main.get(), QStringLiteral("LeftRunLineViewEnglish"));
    QCoreApplication::removeTranslator(&english);
}

} // namespace
