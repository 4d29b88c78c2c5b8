// tuvanta-cli verify FILE.ap0 AXIS [--json]: the differences between an
// amplifier and a parameter file, through the verification's data module.
// Exit 0 without differences and 1 with some, so a script can check a line;
// 5 when none were found among the parameters compared but the file (shorter
// than its model's area) left some out.
#include "app/cli/Cli.h"
#include "ZnLibs/HexText.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSession.h"
#include "app/cli/CliSupport.h"
#include "params/DMVerify.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A failed exchange: the engine's code, but a plain communication error
// (1 elsewhere) would read as "differences found".
constexpr int ExitVerifyCommError = 4;
constexpr int ExitVerifyIncomplete = 5;

int CommStatus(int status)
{
    return status == 1 ? ExitVerifyCommError : status;
}

int RunVerify(TCliRun &run)
{
    if (run.args.size() != 2)
        return run.Usage(QStringLiteral("verify takes FILE.ap0 AXIS"));
    const QString file = run.args[0];
    int axis = 0;
    if (!TCliRun::ParseAxis(run.args[1], axis))
        return run.Usage(QStringLiteral("the axis is one hex digit 1 to F"));
    if (!run.CheckInput(file) || !CliFiles::ParameterFileReadable(run.err, file))
        return TCli::ExitBadFile;
    int status = 0;
    std::unique_ptr<TCliSession> s = run.Open(axis, status);
    if (!s)
        return status >= 1 && status <= 3 ? CommStatus(status) : status;

    TDMVerify dm(*s->intf, *s->dmMain, *s->env, *s->tran);
    dm.SetProgress(&s->progress);
    const bool ok = dm.Compare(axis, file);
    switch (dm.LastOutcome()) {
    case TDMVerify::TOutcome::Unreadable: return TCli::ExitBadFile;
    case TDMVerify::TOutcome::Refused:
    case TDMVerify::TOutcome::Declined: return TCli::ExitRefused;
    default: break;
    }
    if (!ok || !dm.Compared() || s->ExchangeFailed())
        return CommStatus(s->CommFailure());

    const int count = dm.DifferenceCount();
    auto address = [&](int i) { return HexText::Of(dm.AddressAt(i), 5); };
    auto text = [&](int i, TDMVerify::TSide side, TDMVerify::TColumn column) {
        return dm.CellText(i, side, column);
    };
    if (run.Has(QStringLiteral("json"))) {
        QJsonArray list;
        for (int i = 0; i < count; ++i) {
            QJsonObject o;
            o.insert(QStringLiteral("address"), address(i));
            o.insert(QStringLiteral("name"), text(i, TDMVerify::sdAmp, TDMVerify::colName));
            o.insert(QStringLiteral("amplifier"), text(i, TDMVerify::sdAmp, TDMVerify::colValue));
            o.insert(QStringLiteral("file"), text(i, TDMVerify::sdDisk, TDMVerify::colValue));
            const QString fileName = text(i, TDMVerify::sdDisk, TDMVerify::colName);
            if (fileName != o.value(QStringLiteral("name")).toString())
                o.insert(QStringLiteral("file_name"), fileName);
            list.append(o);
        }
        run.out << QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented));
    } else {
        for (int i = 0; i < count; ++i) {
            QString name = text(i, TDMVerify::sdAmp, TDMVerify::colName);
            const QString fileName = text(i, TDMVerify::sdDisk, TDMVerify::colName);
            if (fileName != name)
                name += QStringLiteral(" / ") + fileName;
            run.out << address(i) << '\t' << name << '\t' << text(i, TDMVerify::sdAmp, TDMVerify::colValue) << '\t'
                    << text(i, TDMVerify::sdDisk, TDMVerify::colValue) << '\n';
        }
        run.err << count << (count == 1 ? " difference" : " differences") << " between axis "
                << HexText::Of(axis) << " and " << QFileInfo(file).fileName() << "\n";
    }
    const int left = dm.NotComparedCount();
    if (left > 0)
        run.err << "tuvanta-cli: " << left << (left == 1 ? " parameter" : " parameters")
                << " of the model not in " << QFileInfo(file).fileName() << ", not compared\n";
    if (count > 0)
        return 1;
    return left > 0 ? ExitVerifyIncomplete : TCli::ExitOk;
}

} // namespace

TCliCommand CliVerifyCommand()
{
    return {QStringLiteral("verify"),
            QStringLiteral("  verify FILE.ap0 AXIS [--json]  list where the axis differs from the file (address,\n"
                           "                                 name, amplifier value, file value); exit 0 when\n"
                           "                                 none, 1 when some, 4 on a communication error\n"
                           "                                 (2 NAK, 3 time-out), 5 when the file holds fewer\n"
                           "                                 parameters than the model and the rest agree\n"),
            {{QStringLiteral("json"), false}},
            true,
            RunVerify};
}
