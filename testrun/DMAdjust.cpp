#include "testrun/DMAdjust.h"
#include "ZnLibs/HexText.h"
#include "testrun/RunControl.h"

#include "app/AppContext.h"
#include "app/Busy.h"
#include "app/DMEnvironment.h"
#include "app/Messenger.h"
#include "app/Progress.h"
#include "comm/DMTran.h"

#include <QCoreApplication>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TDMAdjust", text);
}

// Wn3 answers.
constexpr uint32_t Running = 4;
constexpr uint32_t Finished = 5;
constexpr uint32_t FinishedFailed = 6;

const char *const Names[TDMAdjust::TypeCount] = {
    QT_TRANSLATE_NOOP("TDMAdjust", "アナログ速度指令／トルク指令オートオフセット調整"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アナログトルク加算指令オートオフセット調整"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アラームリセット"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アラームトレースクリア"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アブソリュートエンコーダクリア"),
    QT_TRANSLATE_NOOP("TDMAdjust", "固定励磁操作"),
};

const char *const Confirmations[TDMAdjust::TypeCount] = {
    QT_TRANSLATE_NOOP("TDMAdjust", "アナログ速度指令／トルク指令オートオフセット調整を実行しますか?\r\n"
                                   "V-REF端子に0Vを入力してください。\r\n"
                                   "（この調整を実施後は現在の入力電圧を0Vとして入力信号を取り込みます。）"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アナログトルク加算指令オートオフセット調整を実行しますか?\r\n"
                                   "T-COMP端子に0Vを入力してください。\r\n"
                                   "（この調整を実施後は現在の入力電圧を0Vとして入力信号を取り込みます。）"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アラームリセットを実行しますか?\r\n"
                                   "アラームリセットは、発生原因を取り除き安全を確認してから実施してください。"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アラームトレースクリアを実行しますか?\r\n過去に発生したアラームデータをクリアします。"),
    QT_TRANSLATE_NOOP("TDMAdjust", "アブソリュートエンコーダクリアを実行しますか?\r\n"
                                   "アブソリュートエンコーダの多回転データおよびアブソリュートエンコーダ内のアラームをリセットします。"),
    QT_TRANSLATE_NOOP("TDMAdjust", "固定励磁操作を実行しますか?\r\n"
                                   "リニアモータに対する固定励磁操作を実施します。\r\n"
                                   "\"OK\"をクリックすると、モータが動作します。"
                                   "（約5秒間。動作範囲はリニアモータの種類によって異なります。）\r\n"
                                   "周囲の安全を十分に確保した上で実施してください。"),
};

QString WithName(const char *pattern, int type)
{
    return TDMAdjust::ValidType(type) ? Tr(pattern).arg(TDMAdjust::Name(type)) : QString();
}

} // namespace

TDMAdjust::TDMAdjust(TAppContext &context) : ctx(context) {}

bool TDMAdjust::ReadModelName(int axis, QString &name)
{
    return TRunControl::ReadModelName(ctx, axis, name);
}

QString TDMAdjust::Name(int type)
{
    return ValidType(type) ? Tr(Names[type]) : QString();
}

QString TDMAdjust::Confirmation(int type)
{
    return ValidType(type) ? Tr(Confirmations[type]) : QString();
}

QString TDMAdjust::Title(int type, int axis, const QString &modelName)
{
    if (!ValidType(type))
        return QString();
    return TRunControl::Title(Name(type), axis, modelName);
}

QString TDMAdjust::ProgressText(int type) { return WithName(QT_TRANSLATE_NOOP("TDMAdjust", "%1を実行中です。"), type); }
QString TDMAdjust::NotReadyText(int type)
{
    return ValidType(type) ? TRunControl::NotReadyText(Name(type)) : QString();
}
QString TDMAdjust::NotUsableText(int type)
{
    return ValidType(type) ? TRunControl::NotUsableText(Name(type)) : QString();
}
QString TDMAdjust::SuccessText(int type) { return WithName(QT_TRANSLATE_NOOP("TDMAdjust", "%1を正常終了しました。"), type); }
QString TDMAdjust::FailureText(int type) { return WithName(QT_TRANSLATE_NOOP("TDMAdjust", "%1を実行できませんでした。"), type); }

TDMAdjust::TOutcome TDMAdjust::Execute(int type, int axis, const QString &modelName)
{
    if (!ValidType(type) || axis < 1 || axis > 15)
        return TOutcome::CommFailure;
    TMessenger &messenger = TMessenger::Instance();
    const QString title = Title(type, axis, modelName);
    if (!messenger.AskOkCancel(Confirmation(type), title))
        return TOutcome::Declined;

    // From the query to the end no click may start anything else.
    TBusy::TScope busy;
    uint32_t v = 0;
    if (!ctx.tran.AdjustQuery(axis, type, v))
        return TOutcome::CommFailure;
    if (v == 2) {
        messenger.Warning(NotUsableText(type), title);
        return TOutcome::NotUsable;
    }
    if (v == 1) {
        messenger.Warning(NotReadyText(type), title);
        return TOutcome::NotReady;
    }
    if (v != 0)
        return TOutcome::Quiet;
    if (!ctx.tran.AdjustStart(axis, type, v))
        return TOutcome::CommFailure;
    if (v == 1) {
        messenger.Warning(NotReadyText(type), title);
        return TOutcome::NotReady;
    }
    if (v != 0)
        return TOutcome::Quiet;

    // Fixed excitation moves the motor: from here its end command goes out
    // on every way out (the run's destructor sends it when nothing else did).
    TRunControl excitation(ctx.tran, TRunControl::rkExcitation, axis);
    if (type == atExcitation)
        excitation.SetOpen();
    auto endRun = [&](uint32_t &reply) {
        if (type != atExcitation)
            return ctx.tran.AdjustEnd(axis, type, reply);
        const bool ok = excitation.End() == TRunControl::TEnd::Sent;
        reply = excitation.EndReply();
        return ok;
    };
    if (progress) {
        progress->ClearRequest();
        progress->ShowButtons(Cancellable(type), false);
        progress->Start(title, ProgressText(type), 0);
    }
    auto finish = [this] {
        if (progress)
            progress->Finish();
    };
    for (;;) {
        QCoreApplication::processEvents();
        if (Cancellable(type) && progress && (progress->Request() & TProgress::rqCancel)) {
            progress->ClearRequest();
            finish();
            // The amplifier leaves the function before the user hears of it.
            uint32_t end = 0;
            if (!endRun(end))
                return TOutcome::CommFailure;
            messenger.Warning(FailureText(type), title);
            if (end == 1)
                messenger.Warning(NotReadyText(type), title);
            return TOutcome::Cancelled;
        }
        if (!ctx.tran.AdjustProgress(axis, type, v)) {
            finish();
            return TOutcome::CommFailure;
        }
        if (v == Running)
            continue; // no pause: the exchange itself paces the polls
        finish();
        if (v == Finished || v == FinishedFailed) {
            if (v == Finished)
                messenger.Information(SuccessText(type), title);
            else
                messenger.Warning(FailureText(type), title);
            uint32_t end = 0;
            if (!endRun(end))
                return TOutcome::CommFailure;
            if (end == 1)
                messenger.Warning(NotReadyText(type), title);
            return v == Finished ? TOutcome::Succeeded : TOutcome::Failed;
        }
        messenger.Warning(TRunControl::CommFaultText(axis), title);
        ctx.env.SetAmpCode(axis, -1);
        return TOutcome::CommFailure;
    }
}
