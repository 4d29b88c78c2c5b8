// tuvanta-cli line backup|verify|restore|report DIR: the whole line at once
// through the line set's data module, as the window "回線一括管理" does it.
// Exit 0 only when every axis of the set did what was asked; each kind of
// problem has a status of its own (see LineStatus).
#include "app/cli/Cli.h"
#include "ZnLibs/HexText.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSession.h"
#include "app/cli/CliSupport.h"
#include "params/DMLineSet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using TState = TDMLineSet::TState;

constexpr int ExitDiffers = 1;
constexpr int ExitCommError = 4; // 1 would read as "differences found"
constexpr int ExitIncomplete = 5;
constexpr int ExitMissing = 6;
constexpr int ExitAnotherModel = 7;
constexpr int ExitAltered = 8;

TCliLineReportWriter &Writer()
{
    static TCliLineReportWriter writer;
    return writer;
}

QString Axis(int axis)
{
    return QStringLiteral("#%1").arg(HexText::Of(axis));
}

QString Code(int code)
{
    return code < 0 ? QStringLiteral("-") : HexText::Of(code, 6);
}

// The most serious problem among the axes decides: an altered file, then
// another model, then a missing axis, then differences.
// silentMissing: a silent axis was asked for (a backup of named axes).
int LineStatus(const QList<TDMLineSet::TAxisResult> &results, bool silentMissing = false)
{
    int status = TCli::ExitOk;
    auto raise = [&](int s, int rank) {
        static const int order[] = {TCli::ExitOk, ExitIncomplete, ExitDiffers, ExitMissing, ExitAnotherModel, ExitAltered};
        int current = 0;
        for (int i = 0; i < 6; ++i)
            if (order[i] == status)
                current = i;
        if (rank > current)
            status = s;
    };
    for (const TDMLineSet::TAxisResult &r : results) {
        switch (r.state) {
        case TState::Altered: raise(ExitAltered, 5); break;
        case TState::AnotherModel:
        case TState::UnknownModel: raise(ExitAnotherModel, 4); break;
        case TState::Silent:
            if (silentMissing)
                raise(ExitMissing, 3);
            break;
        case TState::Missing:
        case TState::NotInSet: raise(ExitMissing, 3); break;
        case TState::Differs: raise(ExitDiffers, 2); break;
        case TState::Incomplete: raise(ExitIncomplete, 1); break;
        default: break;
        }
    }
    return status;
}

// One line per axis: axis, result, code, model, file; differences below.
void PrintResults(TCliRun &run, const TDMLineSet &dm)
{
    for (const TDMLineSet::TAxisResult &r : dm.Results()) {
        QString result = TDMLineSet::StateKey(r.state);
        if (r.state == TState::Differs)
            result += QStringLiteral(" %1").arg(r.differences);
        run.out << Axis(r.axis) << '\t' << result << '\t' << Code(r.code) << '\t' << (r.model.isEmpty() ? "-" : r.model)
                << '\t' << (r.file.isEmpty() ? "-" : r.file) << '\n';
        for (const TDMLineSet::TDifference &d : r.list) {
            QString name = d.name;
            if (d.fileName != d.name)
                name += QStringLiteral(" / ") + d.fileName;
            run.out << "  " << d.address << '\t' << name << '\t' << d.amplifier << '\t' << d.file << '\n';
        }
        if (r.notCompared > 0)
            run.err << "tuvanta-cli: " << Axis(r.axis) << ": " << r.notCompared
                    << (r.notCompared == 1 ? " parameter" : " parameters") << " of the model not in " << r.file
                    << ", not compared\n";
        if (r.state == TState::AnotherModel)
            run.err << "tuvanta-cli: " << Axis(r.axis) << " holds another model (" << Code(r.code)
                    << ") than the set's\n";
        else if (r.state == TState::Missing)
            run.err << "tuvanta-cli: " << Axis(r.axis) << " of the set does not answer on the line\n";
        else if (r.state == TState::NotInSet)
            run.err << "tuvanta-cli: " << Axis(r.axis) << " answers on the line but the set has no file for it\n";
        else if (r.state == TState::Altered)
            run.err << "tuvanta-cli: " << r.file << " of " << Axis(r.axis)
                    << " was changed after the backup (SHA-256 differs from the manifest)\n";
    }
}

// The verify command's JSON, one object per axis under the manifest's fields.
QJsonObject ResultsJson(const TDMLineSet &dm)
{
    const TLineManifest &m = dm.Manifest();
    QJsonObject root = QJsonDocument::fromJson(m.ToJson()).object();
    QJsonArray axes;
    for (const TDMLineSet::TAxisResult &r : dm.Results()) {
        QJsonObject o;
        if (const TLineManifest::TAxis *a = m.Find(r.axis)) {
            TLineManifest one;
            one.axes = {*a};
            o = QJsonDocument::fromJson(one.ToJson()).object().value(QStringLiteral("axes")).toArray().first().toObject();
        }
        o.insert(QStringLiteral("axis"), r.axis);
        o.insert(QStringLiteral("result"), TDMLineSet::StateKey(r.state));
        if (r.code >= 0)
            o.insert(QStringLiteral("line_code"), Code(r.code));
        QJsonArray list;
        for (const TDMLineSet::TDifference &d : r.list) {
            QJsonObject e;
            e.insert(QStringLiteral("address"), d.address);
            e.insert(QStringLiteral("name"), d.name);
            e.insert(QStringLiteral("amplifier"), d.amplifier);
            e.insert(QStringLiteral("file"), d.file);
            if (d.fileName != d.name)
                e.insert(QStringLiteral("file_name"), d.fileName);
            list.append(e);
        }
        o.insert(QStringLiteral("differences"), list);
        if (r.notCompared > 0)
            o.insert(QStringLiteral("not_compared"), r.notCompared);
        axes.append(o);
    }
    root.insert(QStringLiteral("axes"), axes);
    return root;
}

bool ParseAxes(const QString &text, QList<int> &axes)
{
    for (const QString &word : text.split(u',')) {
        int axis = 0;
        if (!TCliRun::ParseAxis(word.trimmed(), axis) || axes.contains(axis))
            return false;
        axes.append(axis);
    }
    std::sort(axes.begin(), axes.end());
    return !axes.isEmpty();
}

int RunLine(TCliRun &run)
{
    if (run.args.size() != 2)
        return run.Usage(QStringLiteral("line takes backup|verify|restore|report and DIR"));
    const QString what = run.args[0], folder = run.args[1];
    const bool backup = what == QLatin1String("backup"), verify = what == QLatin1String("verify"),
               restore = what == QLatin1String("restore"), report = what == QLatin1String("report");
    if (!backup && !verify && !restore && !report)
        return run.Usage(QStringLiteral("line takes backup, verify, restore or report, not \"%1\"").arg(what));
    if (run.Has(QStringLiteral("axes")) && !backup)
        return run.Usage(QStringLiteral("--axes belongs to line backup"));
    if (run.Has(QStringLiteral("json")) && !verify)
        return run.Usage(QStringLiteral("--json belongs to line verify"));
    if (run.yes && !restore)
        return run.Usage(QStringLiteral("--yes belongs to line restore"));
    if (run.Has(QStringLiteral("o")) != report)
        return run.Usage(report ? QStringLiteral("line report needs -o FILE.pdf")
                                : QStringLiteral("-o belongs to line report"));
    QList<int> axes;
    if (run.Has(QStringLiteral("axes")) && !ParseAxes(run.Value(QStringLiteral("axes")), axes))
        return run.Usage(QStringLiteral("--axes takes axes 1 to F, comma-separated, each once"));

    TLineManifest manifest;
    QString why;
    if (!backup && !TDMLineSet::LoadManifest(folder, manifest, &why)) {
        run.err << "tuvanta-cli: " << why << "\n";
        return TCli::ExitBadFile;
    }

    int status = 0;
    if (report) {
        const QString output = run.Value(QStringLiteral("o"));
        if (!Writer()) {
            run.err << "tuvanta-cli: this build cannot write reports\n";
            return TCli::ExitCannotWrite;
        }
        if (!run.CheckOutput(output))
            return TCli::ExitCannotWrite;
        std::unique_ptr<TCliSession> s = run.OpenDatabase(status);
        if (!s)
            return status;
        s->env->DisplayLevel = dlAdvanced;
        TDMLineSet dm(*s->intf, *s->dmMain, *s->env, *s->tran);
        TLineReport content;
        const CliLanguage::TJapaneseScope language(run.japanese);
        if (!dm.PrepareReport(folder, content)) {
            PrintResults(run, dm);
            run.err << "tuvanta-cli: " << dm.LastError() << "\n";
            return dm.LastOutcome() == TDMLineSet::TOutcome::BadSet ? TCli::ExitBadFile : LineStatus(dm.Results());
        }
        QString error;
        if (!Writer()(content, output, &error)) {
            run.err << "tuvanta-cli: " << output << ": " << error << "\n";
            return TCli::ExitCannotWrite;
        }
        run.err << "wrote the line report (" << content.axes.size() << " axes) to " << output << "\n";
        return TCli::ExitOk;
    }

    if (backup) {
        const QFileInfo target(folder);
        if (!target.absoluteDir().exists()) {
            run.err << "tuvanta-cli: cannot write " << folder << ": the folder " << target.absolutePath()
                    << " does not exist\n";
            return TCli::ExitCannotWrite;
        }
    }
    std::unique_ptr<TCliSession> s = run.OpenLine(status);
    if (!s)
        return status;
    s->messenger.progress = &s->progress;
    s->progress.titles.insert(QCoreApplication::translate("TDMLineSet", "読み出し中"), QStringLiteral("reading"));
    s->progress.titles.insert(QCoreApplication::translate("TDMLineSet", "照合中"), QStringLiteral("verifying"));
    s->progress.titles.insert(QCoreApplication::translate("TDMLineSet", "書き込み中"), QStringLiteral("writing"));
    TDMLineSet dm(*s->intf, *s->dmMain, *s->env, *s->tran);
    dm.SetProgress(&s->progress);
    dm.SetLine(run.device.isEmpty() ? QStringLiteral("COM%1").arg(run.port) : run.device, run.baud);

    bool ok = false;
    if (backup)
        ok = dm.Backup(folder, axes);
    else if (verify)
        ok = dm.Verify(folder);
    else
        ok = dm.Restore(folder);

    if (verify && run.Has(QStringLiteral("json")))
        run.out << QString::fromUtf8(QJsonDocument(ResultsJson(dm)).toJson(QJsonDocument::Indented));
    else
        PrintResults(run, dm);
    switch (dm.LastOutcome()) {
    case TDMLineSet::TOutcome::Done:
        break;
    case TDMLineSet::TOutcome::NotWhole:
        if (backup)
            run.err << "saved " << dm.Manifest().SavedAxes().size() << " axes into " << folder << "\n";
        return LineStatus(dm.Results(), backup);
    case TDMLineSet::TOutcome::BadSet:
        s->Say(dm.LastError());
        return TCli::ExitBadFile;
    case TDMLineSet::TOutcome::CannotWrite:
        s->Say(dm.LastError());
        return TCli::ExitCannotWrite;
    case TDMLineSet::TOutcome::CommFailure: {
        s->axis = dm.FailedAxis();
        QString addendum;
        if (backup)
            addendum = QStringLiteral("no set was written");
        else if (restore) {
            QStringList written;
            for (const TDMLineSet::TAxisResult &r : dm.Results())
                if (r.written)
                    written << Axis(r.axis);
            addendum = written.isEmpty() ? QStringLiteral("nothing was written")
                                         : QStringLiteral("written before: %1").arg(written.join(u' '));
        }
        const int failed = s->CommFailure(addendum);
        return failed == 1 ? ExitCommError : failed;
    }
    case TDMLineSet::TOutcome::Stopped:
        s->Say(backup ? QStringLiteral("stopped; no set was written") : QStringLiteral("stopped"));
        return TCli::ExitRefused;
    case TDMLineSet::TOutcome::Declined:
        s->Say(QStringLiteral("nothing written (give --yes to write the set into the amplifiers)"));
        return TCli::ExitRefused;
    case TDMLineSet::TOutcome::Refused: {
        s->Say(dm.LastError());
        const int line = LineStatus(dm.Results());
        return line != TCli::ExitOk ? line : TCli::ExitRefused;
    }
    }
    if (backup)
        run.err << "saved " << dm.Manifest().SavedAxes().size() << " axes into " << folder << "\n";
    return ok ? TCli::ExitOk : LineStatus(dm.Results());
}

} // namespace

void SetCliLineReportWriter(TCliLineReportWriter writer)
{
    Writer() = std::move(writer);
}

TCliCommand CliLineCommand()
{
    return {QStringLiteral("line"),
            QStringLiteral(
                "  line backup DIR [--axes LIST] read every axis that answers (or those of LIST, e.g.\n"
                "                                1,2,A) into the line set DIR: one parameter file per\n"
                "                                axis and the manifest line.json; written beside DIR\n"
                "                                and renamed into place only when complete\n"
                "  line verify DIR [--json]      compare each axis with its file of the set; --json:\n"
                "                                the manifest's fields, per axis its result and\n"
                "                                differences\n"
                "  line restore DIR [--yes]      write every file of the set into its axis (general,\n"
                "                                system and motor parameters), then verify the line;\n"
                "                                nothing is written without --yes\n"
                "  line report DIR -o FILE.pdf   the manifest and each axis's parameter list as PDF\n"
                "                                line: exit 0 when every axis of the set did what was\n"
                "                                asked, 1 differences, 4 communication error (2 NAK,\n"
                "                                3 time-out), 5 no differences but a file left\n"
                "                                parameters out, 6 an axis of the set is missing on\n"
                "                                the line or one on the line is not in the set (backup:\n"
                "                                an axis of --axes is silent), 7 another model in an\n"
                "                                axis's place (backup: a model the database lacks),\n"
                "                                8 a file of the set was changed after the backup;\n"
                "                                the most serious one counts (8, 7, 6, 1, 5)\n"),
            {{QStringLiteral("axes"), true}, {QStringLiteral("json"), false}, {QStringLiteral("o"), true}},
            true,
            RunLine};
}
