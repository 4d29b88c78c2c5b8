#include "testrun/DMLeftRun.h"
#include "ZnLibs/HexText.h"

#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "comm/DMTran.h"
#include "testrun/DMJog.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
QString Translated(const char *text)
{
    return QCoreApplication::translate("TDMLeftRun", text);
}
} // namespace

TDMLeftRun::TDMLeftRun(TAppContext &context) : ctx(context), jog(std::make_unique<TDMJog>(context))
{
    jog->OpenTables();
}

TDMLeftRun::~TDMLeftRun() = default;

bool TDMLeftRun::Read(int axis, TState &state)
{
    state = TState{};
    state.axis = axis;
    if (!jog->LocateRow(axis) || !jog->HasCommonArea())
        return true;
    uint16_t w[4] = {};
    if (!jog->ReadRunState(axis, w))
        return false;
    // A mode number this tool does not know is no mode it could end.
    state.type = w[0] >= 1 && w[0] <= 6 ? w[0] - 1 : -1;
    state.servoOn = w[1] == 1;
    state.running = w[2] != 0;
    return true;
}

QList<TDMLeftRun::TState> TDMLeftRun::FindLeft()
{
    QList<TState> left;
    for (int axis = 1; axis <= 15; ++axis) {
        if (ctx.env.AmpCode(axis) <= 0)
            continue;
        TState s;
        if (Read(axis, s) && s.Left())
            left.append(s);
    }
    return left;
}

bool TDMLeftRun::End(const TState &state, TState *after)
{
    TState now = state;
    if (state.type >= 0) {
        uint32_t reply = 0;
        // Servo off first, so the motor stands before the mode is left.
        if (!ctx.tran.TestRunStatus(state.axis, state.type, reply) || !ctx.tran.TestRunEnd(state.axis, state.type, reply))
            return false;
        if (!Read(state.axis, now))
            return false;
    }
    if (after)
        *after = now;
    return !now.Left();
}

QString TDMLeftRun::Describe(const TState &s)
{
    QStringList what;
    what << (s.servoOn ? Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "サーボオン"))
                       : Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "サーボオフ")));
    if (s.running)
        what << Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "動作中"));
    const QString name = s.type >= 0 ? TDMJog::FunctionName(s.type)
                                     : Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "不明な試運転"));
    return Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "#%1 : %2（%3）"))
        .arg(HexText::Of(s.axis), name, what.join(Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "・"))));
}

QString TDMLeftRun::QuestionText(const QList<TState> &left)
{
    QStringList lines;
    for (const TState &s : left)
        lines << Describe(s);
    return Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "試運転が終了していないサーボアンプがあります。"))
           + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\n")
           + Translated(QT_TRANSLATE_NOOP("TDMLeftRun",
                                          "試運転を終了しますか?\r\n（サーボオフして、試運転終了のコマンドを送ります。）"));
}

QString TDMLeftRun::NotEndedText(const QList<TState> &left)
{
    QStringList lines;
    for (const TState &s : left)
        lines << Describe(s);
    return Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "試運転を終了できませんでした。"))
           + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
}

QString TDMLeftRun::LineText(const TState &s)
{
    QString text = Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "試運転が残っています: "));
    text += s.type >= 0 ? TDMJog::FunctionName(s.type) : Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "不明な試運転"));
    if (s.servoOn)
        text += Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "・")) + Translated(QT_TRANSLATE_NOOP("TDMLeftRun", "サーボオン"));
    return text;
}
