#pragma once

#include "comm/DMTran.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

struct TAppContext;

// One motor-moving run on one axis, from the moment its mode is open to its
// end command: velocity and pulse-feed JOG, notch and frequency tuning,
// tuning-result save, the measurement of the system analysis (the test-run
// kinds 0 to 5, ended with role 0) and fixed excitation (ended with W60).
//
// The run windows and tuvanta-cli send every command of a run through it
// and end the run only through End, so that:
//  - the end command goes out exactly once, whichever way the run is left
//    (its end, a failure, a cancel, a close, the cable watch, a lost line, a
//    signal, an exception unwinding the owner);
//  - it never goes out inside another exchange: asked from inside an
//    exchange's wait (a timer, a signal, the cable watch), End stops the run
//    at once (Stopping() turns true, no further command is sent) and sends
//    the end command as soon as that exchange has returned.
// User-interface thread only.
class TRunControl : public QObject
{
    Q_OBJECT
public:
    // Test-run kinds as TDMTran numbers them, and fixed excitation.
    enum TKind { rkVelocityJog = 0, rkPulseJog = 1, rkNotchTuning = 2, rkMeasurement = 3, rkResultSave = 4,
                 rkFrequencyTuning = 5, rkExcitation = 6 };
    static constexpr int KindCount = 7;

    TRunControl(TDMTran &tran, int kind, int axis, QObject *parent = nullptr);
    // An open run that was never ended is ended here (an exception, an early
    // return): the last chance, so not deferred.
    ~TRunControl() override;
    TRunControl(const TRunControl &) = delete;
    TRunControl &operator=(const TRunControl &) = delete;

    int Kind() const { return kind; }
    int Axis() const { return axis; }

    // "N [#A : model]": the title of every run window, its dialogs and its
    // progress; the axis as one upper-case hexadecimal digit.
    static QString Title(const QString &name, int axis, const QString &modelName);
    // The 10-character amplifier model name the titles carry. False for an
    // axis below 1, a model without a MODEL row or AMPLIFIER_ADDRESS, and
    // after a failed read (reported, the axis taken out of use).
    static bool ReadModelName(TAppContext &ctx, int axis, QString &name);
    // The warnings every run family shows, for the function's name N:
    // "N を実行することができません。（準備未完了）", "N を使用することは
    // できません。", and the communication fault of the axis (the
    // transaction layer's own text).
    static QString NotReadyText(const QString &name);
    static QString NotUsableText(const QString &name);
    static QString CommFaultText(int axis);
    static QString AxisDigit(int axis);

    // The amplifier is in the run's mode from here on (its pre-check let it
    // in, or the window opened after one): End has something to end.
    void SetOpen();
    bool Open() const { return open && !ended; }
    // An end was asked for (or has been sent): loops stop at their next check.
    bool Stopping() const { return stopping || ended; }
    bool Ended() const { return ended; }
    // A stop from outside (a close, a signal): the run's loops end, and the
    // owner calls End when they have.
    void RequestStop() { stopping = true; }

    // One command of the run; false without sending when the run is
    // stopping, or when the command failed in the transaction layer.
    bool Send(TDMTran::TTestRunOp op, uint32_t &reply);

    // The pre-check: role 1 again while the amplifier answers busy (10), for
    // at most BusyLimitMs (then not ready); between runs before each repeat
    // (false: give up, Stopped). Test-run kinds only. The caller opens the
    // run (SetOpen) when it goes on after CanRun.
    enum class TCheck { CanRun, NotReady, NotUsable, Failed, Stopped };
    TCheck PreCheck(const std::function<bool()> &between = {});
    static int BusyLimitMs(int kind);

    // The end step. servoOff: switch the servo off first (role 1; nothing
    // for fixed excitation). Sends only once; outside an exchange it sends
    // at once and returns Sent or Failed; inside one it returns Deferred and
    // sends right after that exchange, then calls onEnded.
    enum class TEnd { NotOpen, Sent, Failed, Deferred };
    TEnd End(bool servoOff = false);
    // The reply to the end command (1: the amplifier was not ready to leave).
    uint32_t EndReply() const { return endReply; }
    // When the end command has gone out (or failed): true when it went out.
    std::function<void(bool)> onEnded;

    // Ends a run of the kind on the axis now, whether or not this program
    // started it (one found left behind): servo off when asked, then the end
    // command. Not inside an exchange (see InExchange).
    static bool EndRun(TDMTran &tran, int axis, int kind, bool servoOff, uint32_t *reply = nullptr);

    // Whether an exchange with an amplifier is waiting further up the stack
    // (series or not).
    bool InExchange() const;
    // Runs of this program that are open and not yet ended: the program
    // does not close its line before they are.
    static int OpenRuns();
    // Whether the end command went out (false before End, and when it failed).
    bool EndSent() const { return sent; }

private:
    bool SendEnd(bool servoOff);
    void Retry(bool servoOff);

    TDMTran &tran;
    int kind;
    int axis;
    bool open = false;
    bool stopping = false;
    bool ended = false;
    bool deferred = false;
    bool sent = false;
    bool counted = false;
    uint32_t endReply = 0;
};
