#pragma once

#include <QList>
#include <QString>

#include <memory>

struct TAppContext;
class TDMJog;

// Finds and ends test runs that were left behind on the line: after a pulled
// cable or a program that died, an amplifier can still be in a test-run,
// tuning or measurement mode with its servo on. Reads each axis's test-run
// state from its common area and ends a mode with servo off (role 1) and the
// end of the test run (role 0) of its kind. Talks through the transaction
// layer, which reports a failed exchange; says nothing else itself.
class TDMLeftRun
{
public:
    struct TState {
        int axis = 0;
        int type = -1; // the test function (TDMJog::TType), -1 outside every mode
        bool servoOn = false;
        bool running = false;
        bool Left() const { return type >= 0 || servoOn; }
    };

    explicit TDMLeftRun(TAppContext &context);
    ~TDMLeftRun();
    TDMLeftRun(const TDMLeftRun &) = delete;
    TDMLeftRun &operator=(const TDMLeftRun &) = delete;

    // The axis's state; false when the read failed. A model without a
    // common area reports nothing left (true, outside every mode).
    bool Read(int axis, TState &state);
    // Every axis in use whose state says a run was left; axes whose read
    // failed are not listed (the transaction layer has taken them out).
    QList<TState> FindLeft();
    // Servo off and the end of the test run of the state's kind, then the
    // state again: true when the axis is then outside every mode with the
    // servo off. A state without a known kind cannot be ended.
    bool End(const TState &state, TState *after = nullptr);

    // "#1 : 速度JOG運転（サーボオン・動作中）"
    static QString Describe(const TState &state);
    // The question after a check found runs left behind.
    static QString QuestionText(const QList<TState> &left);
    // Said when ending did not leave the axis clear.
    static QString NotEndedText(const QList<TState> &left);
    // What the line view shows for the axis.
    static QString LineText(const TState &state);

private:
    TAppContext &ctx;
    std::unique_ptr<TDMJog> jog;
};
