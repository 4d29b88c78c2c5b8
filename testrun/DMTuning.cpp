#include "testrun/DMTuning.h"
#include "ZnLibs/HexText.h"

#include "app/AppContext.h"
#include "app/Busy.h"
#include "app/DMEnvironment.h"
#include "app/Messenger.h"
#include "app/Progress.h"
#include "comm/DMTran.h"
#include "testrun/DMJog.h"
#include "testrun/RunControl.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {
// "0x07": two upper-case hexadecimal digits.
QString HexByte(int value)
{
    return QStringLiteral("0x") + HexText::Of(value & 0xFF, 2);
}

QString ClickOkText()
{
    return QStringLiteral("\r\n\"OK\"") + QCoreApplication::translate("TDMTuning", "をクリックするとサーボオフします。");
}
} // namespace

TDMTuning::TDMTuning(TAppContext &context, TDMJog &module) : ctx(context), jog(module) {}

QString TDMTuning::RunningText(int type)
{
    return type == TDMJog::tyNotchTuning ? QCoreApplication::translate("TDMTuning", "オートノッチフィルタチューニングを実行中です。")
                                         : QCoreApplication::translate("TDMTuning", "オート制振周波数チューニングを実行中です。");
}

QString TDMTuning::SuccessText(int type)
{
    if (type == TDMJog::tyNotchTuning)
        return QCoreApplication::translate("TDMTuning", "オートノッチフィルタチューニングを正常終了しました。") + ClickOkText();
    return QCoreApplication::translate("TDMTuning", "オート制振周波数チューニングを正常終了しました。");
}

QString TDMTuning::FailureText(int type)
{
    if (type == TDMJog::tyNotchTuning)
        return QCoreApplication::translate("TDMTuning", "オートノッチフィルタチューニングを実行できませんでした。（異常終了）")
               + ClickOkText();
    return QCoreApplication::translate("TDMTuning", "オート制振周波数チューニングを実行できませんでした。（異常終了）");
}

QString TDMTuning::ResultName(int type) const
{
    return type == TDMJog::tyNotchTuning ? jog.AnfTuningName() : QCoreApplication::translate("TDMTuning", "制振周波数");
}

QString TDMTuning::ResultUnit(int type) const
{
    return type == TDMJog::tyNotchTuning ? jog.AnfTuningUnit() : QStringLiteral("Hz");
}

TDMTuning::TEnd TDMTuning::Run(TRunControl &run, const QString &title, TProgress *progress, bool cancellable,
                               bool servoOn, const std::function<bool()> &keepGoing, int &result)
{
    const int axis = run.Axis(), type = run.Kind();
    uint32_t reply = 0;
    if (run.Stopping())
        return TEnd::Stopped;
    if (!run.Send(TDMTran::opTuningStart, reply))
        return TEnd::CommandFailed;
    if (reply == 1)
        return TEnd::NotReady;
    if (reply != 0)
        return reply == 7 ? TEnd::Alarm : TEnd::Refused;

    // The whole poll is one series: the progress window (shown after the
    // series began) is the only window that takes input meanwhile.
    TBusy::TScope busy;
    if (progress) {
        progress->ClearRequest();
        progress->ShowButtons(cancellable, false);
        progress->Start(title, RunningText(type), 0);
    }
    auto finish = [progress](TEnd end) {
        if (progress)
            progress->Finish();
        return end;
    };
    for (;;) {
        if ((keepGoing && !keepGoing()) || run.Stopping())
            return finish(TEnd::Stopped);
        if (cancellable && progress && (progress->Request() & TProgress::rqCancel)) {
            progress->ClearRequest();
            finish(TEnd::Cancelled);
            // Leaving the progress poll is the cancel; one idle poll tells the amplifier.
            if (!run.Send(servoOn ? TDMTran::opServoOnPoll : TDMTran::opStatus, reply) && !run.Stopping())
                return TEnd::CommandFailed;
            return TEnd::Cancelled;
        }
        if (!run.Send(TDMTran::opTuningProgress, reply))
            return finish(run.Stopping() ? TEnd::Stopped : TEnd::CommandFailed);
        switch (reply) {
        case 4:
            continue; // no pause: the exchange itself paces the polls
        case 1:
            return finish(TEnd::NotReady);
        case 5:
            finish(TEnd::Finished);
            return jog.ReadTuningResult(axis, result) ? TEnd::Finished : TEnd::CommandFailed;
        case 6:
            return finish(TEnd::Failed);
        default:
            finish(TEnd::CommFault);
            TMessenger::Instance().Warning(TRunControl::CommFaultText(axis), title);
            ctx.env.SetAmpCode(axis, -1);
            return TEnd::CommFault;
        }
    }
}

QString TDMTuning::StoppedText()
{
    return QCoreApplication::translate("TDMTuning", "中止しました。");
}

QStringList TDMTuning::ChoiceTexts()
{
    return {QStringLiteral("KP1,KVP1,TVI1,TCFIL1,JRAT1"), QStringLiteral("---,KVP1,TVI1,TCFIL1,JRAT1"),
            QStringLiteral("---,----,----,------,JRAT1"), QStringLiteral("KP1,KVP1,TVI1,TCFIL1,-----"),
            QStringLiteral("---,KVP1,TVI1,TCFIL1,-----")};
}

QString TDMTuning::ModeText(int mode)
{
    switch (mode) {
    case 0: return QCoreApplication::translate("TDMTuning", "オートチューニング");
    case 1: return QCoreApplication::translate("TDMTuning", "オートチューニング(JRATマニュアル設定)");
    case 2: return QCoreApplication::translate("TDMTuning", "マニュアルチューニング");
    }
    // A mode this tool does not know: its number, so nothing is hidden.
    return HexByte(mode);
}

QString TDMTuning::CharacteristicText(int characteristic)
{
    switch (characteristic) {
    case 0: return QCoreApplication::translate("TDMTuning", "位置決め制御1");
    case 1: return QCoreApplication::translate("TDMTuning", "位置決め制御2");
    case 2: return QCoreApplication::translate("TDMTuning", "位置決め制御3");
    case 3: return QCoreApplication::translate("TDMTuning", "軌跡制御1");
    case 4: return QCoreApplication::translate("TDMTuning", "軌跡制御2");
    case 255: return {};
    }
    return HexByte(characteristic);
}

QString TDMTuning::GainText(int index, uint16_t word)
{
    if (index == 2)
        return QString::number(word / 10.0, 'f', 1);
    return QString::number(word);
}

bool TDMTuning::RunToEnd(TRunControl &run, const TRunSettings &s, TProgress *progress,
                         const std::function<bool()> &keepGoing, int &result, QString &error)
{
    const int axis = run.Axis(), type = run.Kind();
    if (type != TDMJog::tyNotchTuning && type != TDMJog::tyFrequencyTuning) {
        error = QStringLiteral("not a tuning");
        return false;
    }
    if (!jog.LocateRow(axis) || !jog.HasCommonArea()) {
        error = TDMJog::NotUsableText(type);
        return false;
    }
    if (s.torque < jog.TcmdMin() || s.torque > jog.TcmdMax()) {
        error = TDMJog::OutOfRangeText() + QStringLiteral(" ( %1 - %2 )").arg(jog.TcmdMin()).arg(jog.TcmdMax());
        return false;
    }
    if (type == TDMJog::tyFrequencyTuning && s.friction > 50) {
        error = TDMJog::OutOfRangeText() + QStringLiteral(" ( 0 - 50 )");
        return false;
    }
    const QString commFailed = QCoreApplication::translate("TDMTuning", "通信に失敗しました。");
    auto going = [&] { return (!keepGoing || keepGoing()) && !run.Stopping(); };
    switch (run.PreCheck(going)) {
    case TRunControl::TCheck::CanRun: break;
    case TRunControl::TCheck::NotReady: error = TDMJog::NotReadyText(type); return false;
    case TRunControl::TCheck::NotUsable: error = TDMJog::NotUsableText(type); return false;
    case TRunControl::TCheck::Failed: error = commFailed; return false;
    case TRunControl::TCheck::Stopped: error = StoppedText(); return false;
    }

    // From here on the mode is open: whatever happens, it is ended.
    run.SetOpen();
    bool ok = false;
    [&] {
        const QString refused[] = {TDMJog::NotReadyText(type), TDMJog::AlarmText(), TDMJog::ServoRefusedText()};
        uint32_t reply = 0;
        int torque = 0, endAction = 0, word3 = 0;
        auto step = [&](bool done) {
            if (!done)
                error = run.Stopping() || !going() ? StoppedText() : commFailed;
            return done && going();
        };
        if (!step(jog.ReadTuningSettings(axis, torque, endAction, word3)) || !step(jog.WriteSpeedOrTorque(axis, uint16_t(s.torque)))
            || (type == TDMJog::tyFrequencyTuning && s.friction >= 0 && !step(jog.WriteFrictionOrFrequency(axis, uint16_t(s.friction))))
            || !step(run.Send(TDMTran::opServoOnPoll, reply))) {
            if (error.isEmpty())
                error = StoppedText();
            return;
        }
        if (reply != 0) {
            error = reply == 1 ? refused[0] : reply == 7 ? refused[1] : refused[2];
            return;
        }
        const QString title = TDMJog::FunctionName(type) + QStringLiteral(" [#%1]").arg(TRunControl::AxisDigit(axis));
        switch (Run(run, title, progress, true, false, going, result)) {
        case TEnd::Finished: ok = true; return;
        case TEnd::Failed: error = FailureText(type); return;
        case TEnd::NotReady: error = refused[0]; return;
        case TEnd::Alarm: error = refused[1]; return;
        case TEnd::Refused: error = refused[2]; return;
        case TEnd::Cancelled:
        case TEnd::Stopped: error = StoppedText(); return;
        case TEnd::CommFault: error = TRunControl::CommFaultText(axis); return;
        case TEnd::CommandFailed: error = commFailed; return;
        }
    }();
    // A run that did not finish is left with the servo off first.
    run.End(!ok);
    if (!run.EndSent() && ok) {
        error = commFailed;
        ok = false;
    }
    return ok;
}
