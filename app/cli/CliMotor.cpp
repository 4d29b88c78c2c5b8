// tuvanta-cli motor AXIS FILE.mp0 [--yes]: a motor file's parameter set into
// an amplifier, through the motor parameter window's data module.
#include "app/cli/Cli.h"
#include "ZnLibs/HexText.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSession.h"
#include "params/DMMotorParameter.h"
#include "params/MotorFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

int RunMotor(TCliRun &run)
{
    if (run.args.size() != 2)
        return run.Usage(QStringLiteral("motor takes AXIS FILE.mp0"));
    int axis = 0;
    if (!TCliRun::ParseAxis(run.args[0], axis))
        return run.Usage(QStringLiteral("the axis is one hex digit 1 to F"));
    const QString file = run.args[1];
    if (!run.CheckInput(file))
        return TCli::ExitBadFile;
    const QString corrupt = QCoreApplication::translate("TDMMotorParameter", "モータパラメータファイルが壊れています。");
    TMotorFile motor;
    if (!TMotorFile::Load(file, motor)) {
        run.err << "tuvanta-cli: " << file << ": " << corrupt << "\n";
        return TCli::ExitBadFile;
    }
    int status = 0;
    std::unique_ptr<TCliSession> s = run.Open(axis, status);
    if (!s)
        return status;

    TDMMotorParameter dm(*s->intf, *s->dmMain, *s->env, *s->tran);
    dm.SetProgress(&s->progress);
    dm.OpenTables();
    // A failed read anywhere (also of the decimal-point settings, which the
    // module goes on after) stops here: nothing is written.
    if (!dm.ReadFromAmplifier(axis) || s->ExchangeFailed())
        return s->CommFailure();
    if (!dm.HasSystemRow()) {
        s->Say(QStringLiteral("the definition database has no system items for this model"));
        return TCli::ExitRefused;
    }
    s->messenger.hold = true;
    const bool taken = dm.LoadMotorFile(file);
    s->messenger.hold = false;
    if (!taken) {
        if (dm.LastMotorLoad() == TDMMotorParameter::TMotorLoad::OtherKind) {
            s->Say(QStringLiteral("%1: %2 (it holds %3 values, the model has %4 motor parameters)")
                       .arg(file,
                            QCoreApplication::translate("TDMMotorParameter",
                                                        "選択されたモータパラメータファイルは種類が異なります。"))
                       .arg(motor.values.size())
                       .arg(dm.MotorParameterCount()));
            return TCli::ExitRefused;
        }
        s->Say(QStringLiteral("%1: %2 (a value does not fit its parameter)").arg(file, corrupt));
        return TCli::ExitBadFile;
    }
    if (!s->messenger.AskOkCancel(
            QCoreApplication::translate("TFMParameterWindow", "パラメータをサーボアンプに書き込みます。\r\nよろしいですか?")))
        return TCli::ExitRefused;
    const int count = dm.MotorParameterCount();
    if (!dm.WriteToAmplifier(axis) || s->ExchangeFailed())
        return s->CommFailure();
    run.out << "wrote " << count << " motor parameters of " << (motor.motorType.isEmpty() ? QFileInfo(file).fileName() : motor.motorType)
            << " to axis " << HexText::Of(axis) << "\n";
    return TCli::ExitOk;
}

} // namespace

TCliCommand CliMotorCommand()
{
    return {QStringLiteral("motor"),
            QStringLiteral("  motor AXIS FILE.mp0 [--yes]    write the motor file's parameter set into the axis\n"),
            {},
            true,
            RunMotor};
}
