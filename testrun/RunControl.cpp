#include "testrun/RunControl.h"
#include "ZnLibs/HexText.h"

#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "comm/ModelText.h"
#include "comm/TranAmp.h"
#include "defdb/DMMain.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace {
int g_openRuns = 0;
}

TRunControl::TRunControl(TDMTran &t, int k, int a, QObject *parent) : QObject(parent), tran(t), kind(k), axis(a) {}

TRunControl::~TRunControl()
{
    if (Open() && !InExchange())
        SendEnd(false);
    if (counted)
        --g_openRuns;
}

void TRunControl::SetOpen()
{
    open = true;
    if (!counted && !ended) {
        counted = true;
        ++g_openRuns;
    }
}

int TRunControl::OpenRuns()
{
    return g_openRuns;
}

QString TRunControl::AxisDigit(int axis)
{
    return HexText::Of(axis);
}

QString TRunControl::Title(const QString &name, int axis, const QString &modelName)
{
    return name + QStringLiteral(" [#%1 : %2]").arg(AxisDigit(axis), modelName);
}

bool TRunControl::ReadModelName(TAppContext &ctx, int axis, QString &name)
{
    if (axis < 1 || axis > 15)
        return false;
    const TModelAddresses at = ctx.dmMain.ModelAddresses(ctx.env.AmpCode(axis));
    return at.amplifier && ModelText::ReadModels(ctx.tran, axis, at, &name, nullptr);
}

QString TRunControl::NotReadyText(const QString &name)
{
    return QCoreApplication::translate("TRunControl", "%1を実行することができません。（準備未完了）").arg(name);
}

QString TRunControl::NotUsableText(const QString &name)
{
    return QCoreApplication::translate("TRunControl", "%1を使用することはできません。").arg(name);
}

QString TRunControl::CommFaultText(int axis)
{
    return TDMTran::FailureText(trCommError, axis);
}

bool TRunControl::InExchange() const
{
    return tran.Engine() && tran.Engine()->InTransaction();
}

bool TRunControl::Send(TDMTran::TTestRunOp op, uint32_t &reply)
{
    if (Stopping())
        return false;
    switch (op) {
    case TDMTran::opEnd: return End() == TEnd::Sent;
    case TDMTran::opStatus: return tran.TestRunStatus(axis, kind, reply);
    case TDMTran::opServoOnPoll: return tran.TestRunServoOnPoll(axis, kind, reply);
    case TDMTran::opJogForward: return tran.JogForward(axis, kind, reply);
    case TDMTran::opJogReverse: return tran.JogReverse(axis, kind, reply);
    case TDMTran::opTuningStart: return tran.TuningStart(axis, kind, reply);
    case TDMTran::opTuningProgress: return tran.TuningProgress(axis, kind, reply);
    case TDMTran::opPulseJogForwardRepeat: return tran.PulseJogForwardRepeat(axis, kind, reply);
    case TDMTran::opPulseJogReverseRepeat: return tran.PulseJogReverseRepeat(axis, kind, reply);
    case TDMTran::opPulseJogStop: return tran.PulseJogStop(axis, kind, reply);
    case TDMTran::opTuningSave: return tran.TuningSave(axis, kind, reply);
    }
    return false;
}

int TRunControl::BusyLimitMs(int kind)
{
    // The frequency tuning and the result save are told to give up after a
    // second; the others get longer, but not for ever.
    return kind == rkResultSave || kind == rkFrequencyTuning ? 1000 : 10000;
}

TRunControl::TCheck TRunControl::PreCheck(const std::function<bool()> &between)
{
    QElapsedTimer since;
    since.start();
    for (;;) {
        uint32_t reply = 0;
        if (!tran.TestRunStatus(axis, kind, reply))
            return TCheck::Failed;
        if (reply == 1)
            return TCheck::NotReady;
        if (reply == 2)
            return TCheck::NotUsable;
        if (reply != 10)
            return TCheck::CanRun;
        if (since.elapsed() > BusyLimitMs(kind))
            return TCheck::NotReady;
        if (between && !between())
            return TCheck::Stopped;
    }
}

TRunControl::TEnd TRunControl::End(bool servoOff)
{
    stopping = true;
    if (!open || ended)
        return TEnd::NotOpen;
    if (InExchange()) {
        // Never nested: after the exchange that is waiting has returned.
        if (!deferred) {
            deferred = true;
            QTimer::singleShot(0, this, [this, servoOff] { Retry(servoOff); });
        }
        return TEnd::Deferred;
    }
    const bool ok = SendEnd(servoOff);
    if (onEnded)
        onEnded(ok);
    return ok ? TEnd::Sent : TEnd::Failed;
}

void TRunControl::Retry(bool servoOff)
{
    if (ended)
        return;
    if (InExchange()) {
        QTimer::singleShot(1, this, [this, servoOff] { Retry(servoOff); });
        return;
    }
    deferred = false;
    End(servoOff);
}

bool TRunControl::SendEnd(bool servoOff)
{
    ended = true;
    sent = EndRun(tran, axis, kind, servoOff, &endReply);
    if (counted) {
        counted = false;
        --g_openRuns;
    }
    return sent;
}

bool TRunControl::EndRun(TDMTran &tran, int axis, int kind, bool servoOff, uint32_t *reply)
{
    uint32_t v = 0;
    if (kind == rkExcitation) {
        const bool ok = tran.AdjustEnd(axis, TDMTran::akExcitation, v);
        if (reply)
            *reply = v;
        return ok;
    }
    // Role 1 is the status with the servo off: the amplifier switches it
    // off. When even that fails the line is gone; one more try of the end
    // would only double the wait.
    if (servoOff && !tran.TestRunStatus(axis, kind, v))
        return false;
    const bool ok = tran.TestRunEnd(axis, kind, v);
    if (reply)
        *reply = v;
    return ok;
}
