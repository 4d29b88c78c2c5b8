#include "app/cli/Cli.h"
#include "ZnLibs/HexText.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSession.h"

#include "app/Busy.h"
#include "sysanalysis/DMMachine.h"
#include "testrun/DMJog.h"
#include "testrun/RunControl.h"
#include "trace/TraceFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

// analyse AXIS --torque N --frequency CODE -o RESULT.csv [--yes]: the whole
// system analysis of the measurement dialog and the system-analysis window
// (servo on, measurement, read-back, the analyser) into a system-analysis
// file.
namespace {

TCliBodeWriter &BodeWriter()
{
    static TCliBodeWriter writer;
    return writer;
}

// The analyser's wait on the error output; Ctrl-C gives up waiting.
class TCliAnalyserWait final : public TAnalyserWait
{
public:
    TCliAnalyserWait(QTextStream &err, TProgress &progress) : err(err), progress(progress) {}
    void Begin() override
    {
        err << "tuvanta-cli: analysing\n";
        err.flush();
    }
    bool Step(int) override { return progress.Request() == TProgress::rqNone; }

private:
    QTextStream &err;
    TProgress &progress;
};

// A system-analysis file is some tens of kilobytes; anything far larger is
// refused at once rather than read.
constexpr qint64 MaxAnalysisFileBytes = 8 * 1024 * 1024;

int Show(TCliRun &run)
{
    if (run.args.size() != 2)
        return run.Usage(QStringLiteral("analyse show takes FILE"));
    for (const QString &o : run.values.keys())
        if (o != QLatin1String("png"))
            return run.Usage(QStringLiteral("analyse show takes only --png"));
    if (run.yes)
        return run.Usage(QStringLiteral("--yes does not belong to analyse show"));
    const QString file = run.args[1];
    if (!run.CheckInput(file))
        return TCli::ExitBadFile;
    const QString png = run.Value(QStringLiteral("png"));
    if (run.Has(QStringLiteral("png")) && png.isEmpty())
        return run.Usage(QStringLiteral("--png needs a file"));
    if (!png.isEmpty() && (!BodeWriter() || !run.CheckOutput(png))) {
        if (!BodeWriter())
            run.err << "tuvanta-cli: this build cannot draw the frequency response\n";
        return TCli::ExitCannotWrite;
    }
    int status = 0;
    std::unique_ptr<TCliSession> s = run.OpenDatabase(status);
    if (!s)
        return status;
    s->messenger.hold = true;
    TDMMachine machine(*s->ctx);
    machine.OpenTables();
    if (QFileInfo(file).size() > MaxAnalysisFileBytes || !machine.LoadAnalysisFile(file)) {
        run.err << "tuvanta-cli: " << file << ": " << TDMMachine::NotAnalysisFileText() << "\n";
        return TCli::ExitBadFile;
    }
    const TMachineResult &r = machine.result;
    QTextStream &o = run.out;
    o << "amplifier code: " << HexText::Of(r.AmpCode, 6) << "\n";
    o << "amplifier type: " << r.AmpType << "\n";
    o << "motor type: " << r.MotType << "\n";
    o << "torque: " << r.TC << " %\n";
    o << "frequency: " << r.FREQUENCY << " " << TMachineResult::FrequencyText(r.FREQUENCY).trimmed() << "\n";
    o << "inertia ratio: " << r.JRAT_MON << " %\n";
    o << "velocity loop gain: " << r.KVP_MON << " Hz\n";
    o << "velocity integral time: " << QString::number(r.TVI_MON / 10.0, 'f', 1) << " ms\n";
    o << "torque filter: " << r.TCFIL_MON << " Hz\n";
    o << "notch filters: " << r.TCNFILA_MON << " Hz, " << r.TCNFILB_MON << " Hz\n";
    o << "torque limit: " << QString::number(r.T_LIM, 'f', 1) << " %\n";
    o << "response rows: " << r.DATA2.size() << "\n";
    o << "trigger number: " << r.TriggerNo << "\n";
    o.flush();
    QString error;
    if (!png.isEmpty() && (!run.CheckOutput(png) || !BodeWriter()(r, png, &error))) {
        if (!error.isEmpty())
            run.err << "tuvanta-cli: cannot write " << png << ": " << error << "\n";
        return TCli::ExitCannotWrite;
    }
    return TCli::ExitOk;
}

int Run(TCliRun &run)
{
    if (!run.args.isEmpty() && run.args[0] == QLatin1String("show"))
        return Show(run);
    int axis = 0;
    if (run.args.size() != 1 || !TCliRun::ParseAxis(run.args[0], axis))
        return run.Usage(QStringLiteral("analyse takes AXIS (or show FILE)"));
    if (run.Has(QStringLiteral("png")))
        return run.Usage(QStringLiteral("--png belongs to analyse show"));
    int64_t torque = -1, frequency = -1;
    if (!TTraceFile::ParseInteger(run.Value(QStringLiteral("torque")), torque) || torque < 0 || torque > 200)
        return run.Usage(QStringLiteral("--torque is 0 to 200 [%]"));
    if (!TTraceFile::ParseInteger(run.Value(QStringLiteral("frequency")), frequency) || frequency < 1 || frequency > 7)
        return run.Usage(QStringLiteral("--frequency is a code 1 to 7"));
    const QString output = run.Value(QStringLiteral("o"));
    if (output.isEmpty())
        return run.Usage(QStringLiteral("analyse needs -o FILE"));
    const QString bode = run.Value(QStringLiteral("bode"));
    if (run.Has(QStringLiteral("bode")) && bode.isEmpty())
        return run.Usage(QStringLiteral("--bode needs FILE.png"));
    // Refused before the motor moves, not after the measurement.
    if (!bode.isEmpty() && !BodeWriter()) {
        run.err << "tuvanta-cli: this build cannot draw the frequency response\n";
        return TCli::ExitCannotWrite;
    }
    for (const QString &out : {output, bode})
        if (!out.isEmpty() && !run.CheckOutput(out))
            return TCli::ExitCannotWrite;

    int status = 0;
    std::unique_ptr<TCliSession> s = run.Open(axis, status);
    if (!s)
        return status;
    TAppContext &ctx = *s->ctx;
    if (run.Has(QStringLiteral("analyser")))
        s->env->AnalyserPath = run.Value(QStringLiteral("analyser"));
    TDMMachine probe(ctx);
    if (!QFileInfo(probe.AnalyserProgram()).isFile()) {
        s->Say(QStringLiteral("no analyser program %1 (give --analyser PATH)").arg(probe.AnalyserProgram()));
        return TCli::ExitRefused;
    }
    TDMJog jog(ctx);
    jog.OpenTables();
    TDMMachine machine(ctx);
    machine.OpenTables();
    QString model;
    if (!jog.ReadModelName(axis, model))
        return s->CommFailure();
    const int type = TDMJog::tySystemAnalysis;
    const QString title = TDMJog::Title(type, axis, model);
    if (!TMessenger::Instance().AskOkCancel(TDMJog::ConfirmText(type), title))
        return TCli::ExitRefused;
    auto refuse = [&](const QString &text) {
        s->Say(text);
        return TCli::ExitRefused;
    };

    TBusy::TScope busy;
    // From the pre-check, the first command that lets the motor move, to the end command.
    TCliStopGuard stopGuard;
    TRunControl control(ctx.tran, type, axis);
    auto going = [] {
        QCoreApplication::processEvents();
        return TCliStopGuard::Caught() == 0;
    };
    const QString name = QStringLiteral("measurement");
    switch (control.PreCheck(going)) {
    case TRunControl::TCheck::CanRun: break;
    case TRunControl::TCheck::NotReady: return refuse(TDMJog::NotReadyText(type));
    case TRunControl::TCheck::NotUsable: return refuse(TDMJog::NotUsableText(type));
    case TRunControl::TCheck::Failed: return s->CommFailure();
    case TRunControl::TCheck::Stopped: return CliRunEnd(run.err, control, name, TCli::ExitRefused);
    }
    // From here on the test run is ended whatever happens.
    control.SetOpen();
    int result = TCli::ExitOk;
    uint32_t reply = 0;
    TDMMachine::TEnd end = TDMMachine::TEnd::Failed;
    uint16_t w[8] = {};
    if (!going() || !control.Send(TDMTran::opServoOnPoll, reply)) {
        result = going() ? s->Failed() : TCli::ExitRefused;
    } else if (reply != 0) {
        result = refuse(reply == 1 ? TDMJog::NotReadyText(type)
                        : reply == 7 ? TDMJog::AlarmText()
                        : reply == 9 ? TDMJog::OvertravelText()
                                     : TDMJog::ServoRefusedText());
    } else if (!jog.ReadMeasurementResults(axis, w) || !going() || !control.Send(TDMTran::opTuningStart, reply)) {
        result = going() ? s->Failed() : TCli::ExitRefused;
    } else if (reply != 0) {
        result = refuse(reply == 1 ? TDMJog::NotReadyText(type)
                        : reply == 7 ? TDMJog::AlarmText()
                                     : TDMJog::ServoRefusedText());
    } else {
        TDMMachine::TConditions c;
        c.torque = int(torque);
        c.frequency = int(frequency);
        c.jrat = w[1];
        c.kvp = w[3];
        c.tvi = w[4];
        c.tcfil = w[5];
        c.tcnfila = w[6];
        c.tcnfilb = w[7];
        end = machine.Measure(jog, control, c, &s->progress, title, going);
        if (end == TDMMachine::TEnd::Failed)
            result = s->Failed();
        else if (end == TDMMachine::TEnd::Cancelled || end == TDMMachine::TEnd::ServoOff)
            result = refuse(QStringLiteral("the measurement was stopped"));
        else if (end != TDMMachine::TEnd::Done)
            result = refuse(TDMMachine::EndText(end));
    }
    // A measurement that did not complete is left with the servo off first.
    control.End(result != TCli::ExitOk);
    if (!control.EndSent() && result == TCli::ExitOk)
        result = s->Failed();
    // A lost line is said before the run's end (which adds that the
    // amplifier may still be in its mode).
    if (result != TCli::ExitOk && s->ExchangeFailed() && TCliStopGuard::Caught() == 0)
        s->CommFailure();
    result = CliRunEnd(run.err, control, name, result);
    if (result != TCli::ExitOk)
        return result;

    if (!machine.ReadModelNames(axis))
        return s->CommFailure();
    TCliAnalyserWait wait(run.err, s->progress);
    if (!machine.RunAnalyser(false, &wait))
        return refuse(QStringLiteral("the analyser gave no result"));
    QString error;
    if (!run.CheckOutput(output))
        return TCli::ExitCannotWrite;
    if (!machine.SaveAnalysisFile(output, &error)) {
        s->Say(QStringLiteral("cannot write %1: %2").arg(output, error));
        return TCli::ExitCannotWrite;
    }
    if (!bode.isEmpty() && !run.CheckOutput(bode))
        return TCli::ExitCannotWrite;
    if (!bode.isEmpty() && !BodeWriter()(machine.result, bode, &error)) {
        s->Say(QStringLiteral("cannot write %1: %2").arg(bode, error));
        return TCli::ExitCannotWrite;
    }
    run.out << "analysed: " << machine.result.DATA2.size() << " rows, torque limit "
            << QString::number(machine.result.T_LIM, 'f', 1) << " %\n";
    return TCli::ExitOk;
}

} // namespace

void SetCliBodeWriter(TCliBodeWriter writer)
{
    BodeWriter() = std::move(writer);
}

TCliCommand CliAnalyseCommand()
{
    return {QStringLiteral("analyse"),
            QStringLiteral("  analyse AXIS --torque N --frequency CODE -o FILE.csv [--bode FILE.png]\n"
                           "        [--analyser PATH] [--yes]\n"
                           "                          system analysis: the measurement (torque 0..200 %, frequency\n"
                           "                          code 1..7), the analyser, and the system-analysis file;\n"
                           "                          --bode also draws gain and phase as the window does;\n"
                           "                          the outputs and the analyser are checked first\n"
                           "  analyse show FILE [--png FILE.png]\n"
                           "                          print a saved system-analysis file's conditions, or draw it\n"),
            {{QStringLiteral("torque"), true},
             {QStringLiteral("frequency"), true},
             {QStringLiteral("o"), true},
             {QStringLiteral("analyser"), true},
             {QStringLiteral("bode"), true},
             {QStringLiteral("png"), true}},
            true,
            Run};
}
