#include "params/DMLineSet.h"
#include "ZnLibs/SafeWrite.h"
#include "ZnLibs/HexText.h"

#include "app/DMEnvironment.h"
#include "app/Messenger.h"
#include "comm/DMTran.h"
#include "comm/TranAmp.h"
#include "defdb/DMMain.h"
#include "params/DMLoadSave.h"
#include "params/DMUserParameter.h"
#include "params/DMVerify.h"
#include "params/ParameterFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

namespace {

QString Tr(const char *text)
{
    return QCoreApplication::translate("TDMLineSet", text);
}

QString AxisText(int axis)
{
    return QStringLiteral("#%1").arg(HexText::Of(axis));
}

// A folder a backup may replace: none yet, an empty one, or a line set.
bool Replaceable(const QString &folder, QString &why)
{
    const QFileInfo info(folder);
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isSymLink() || !info.isDir()) {
        why = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    const QDir dir(folder);
    if (dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        return true;
    if (!QFileInfo(dir.filePath(TLineManifest::FileName())).isFile()) {
        why = QStringLiteral("%1 holds files but no %2: not a line set").arg(folder, TLineManifest::FileName());
        return false;
    }
    return true;
}

// Puts the finished set in place of folder. An old set is moved aside
// first and removed only once the new one stands; a failed rename puts it
// back.
bool PlaceSet(const QString &temp, const QString &folder, QString &why)
{
    const QFileInfo target(folder);
    QDir parent = target.absoluteDir();
    if (!target.exists()) {
        if (parent.rename(temp, target.absoluteFilePath()))
            return true;
        why = QStringLiteral("cannot rename the new set to %1").arg(folder);
        return false;
    }
    const QString aside = parent.filePath(QStringLiteral(".%1.old-%2")
                                              .arg(target.fileName(), QUuid::createUuid().toString(QUuid::Id128)));
    if (!parent.rename(target.absoluteFilePath(), aside)) {
        why = QStringLiteral("cannot move the old set %1 aside").arg(folder);
        return false;
    }
    if (!parent.rename(temp, target.absoluteFilePath())) {
        parent.rename(aside, target.absoluteFilePath());
        why = QStringLiteral("cannot rename the new set to %1").arg(folder);
        return false;
    }
    QDir(aside).removeRecursively();
    return true;
}

} // namespace

TDMLineSet::TDMLineSet(TDMInterface &loader, TDMMain &mainTables, TDMEnvironment &environment, TDMTran &tran)
    : intf(loader), dmMain(mainTables), env(environment), dmTran(tran)
{
}

void TDMLineSet::SetLine(const QString &portText, int rate)
{
    port = portText;
    baud = rate;
}

bool TDMLineSet::CableConnected() const
{
    const TTranAmp *amp = dmTran.Engine();
    return amp && amp->PortOpen() && amp->CtsOn();
}

bool TDMLineSet::StopAsked() const
{
    return outer && outer->Request() == TProgress::rqCancel;
}

TDMLineSet::TIdentify TDMLineSet::Identify(int axis, int &code)
{
    code = -1;
    TTranAmp *amp = dmTran.Engine();
    if (!amp || !CableConnected())
        return TIdentify::LineDown;
    int32_t c = 0;
    // As the axes check does: straight to the engine, no warning per
    // silent axis.
    const TTranResult r = amp->CmdH0(axis, c);
    if (r == trOk) {
        code = c;
        return TIdentify::Answered;
    }
    env.SetAmpCode(axis, -1);
    // A pulled cable looks like a silent axis to the engine.
    if (!CableConnected() || r != trTimeout)
        return TIdentify::LineDown;
    return TIdentify::Silent;
}

TDMLineSet::TAxisResult &TDMLineSet::ResultOf(int axis)
{
    for (TAxisResult &r : results)
        if (r.axis == axis)
            return r;
    TAxisResult r;
    r.axis = axis;
    results.append(r);
    return results.last();
}

bool TDMLineSet::LoadManifest(const QString &folder, TLineManifest &m, QString *why)
{
    const QString path = QDir(folder).filePath(TLineManifest::FileName());
    QFile f(path);
    if (!QFileInfo(path).isFile() || !f.open(QIODevice::ReadOnly)) {
        if (why)
            *why = QStringLiteral("%1: no line set (%2 cannot be read)").arg(folder, TLineManifest::FileName());
        return false;
    }
    QString reason;
    if (!m.FromJson(f.read(TLineManifest::MaxBytes + 1), &reason)) {
        if (why)
            *why = QStringLiteral("%1: %2").arg(path, reason);
        return false;
    }
    return true;
}

bool TDMLineSet::Backup(const QString &folder, const QList<int> &axesAsked)
{
    results.clear();
    manifest = TLineManifest();
    error.clear();
    failedAxis = 0;
    outcome = TOutcome::CannotWrite;
    QList<int> axes = axesAsked;
    if (axes.isEmpty())
        for (int a = 1; a <= 15; ++a)
            axes.append(a);

    const QFileInfo target(folder);
    if (!target.absoluteDir().exists()) {
        error = QStringLiteral("the folder %1 does not exist").arg(target.absolutePath());
        return false;
    }
    if (!Replaceable(folder, error))
        return false;
    // A sibling, so that the rename stays on one file system.
    QTemporaryDir temp(target.absoluteDir().filePath(QStringLiteral(".%1.new-XXXXXX").arg(target.fileName())));
    if (!temp.isValid()) {
        error = QStringLiteral("cannot make a folder beside %1: %2").arg(folder, temp.errorString());
        return false;
    }

    manifest.created = QDateTime::currentDateTimeUtc();
    manifest.port = port.isEmpty() ? (env.CommDevice.isEmpty() ? QStringLiteral("COM%1").arg(env.CommPort) : env.CommDevice)
                                   : port;
    manifest.baud = baud > 0 ? baud : env.BaudRate;
    outcome = TOutcome::Done;

    TDMLoadSave transfer(intf, dmMain, env, dmTran);
    transfer.OpenTables();
    TLineProgress progress(outer);
    transfer.SetProgress(&progress);
    progress.Begin(Tr("読み出し中"), Tr("読み出し中です。お待ちください。"), int(axes.size()));
    for (int i = 0; i < axes.size(); ++i) {
        const int axis = axes[i];
        progress.BeginAxis(i, AxisText(axis));
        TAxisResult &r = ResultOf(axis);
        TLineManifest::TAxis entry;
        entry.axis = axis;
        int code = -1;
        const TIdentify id = Identify(axis, code);
        if (id == TIdentify::LineDown) {
            r.state = TState::Failed;
            Fail(axis);
            break;
        }
        r.code = code;
        if (id == TIdentify::Silent) {
            r.state = TState::Silent;
        } else if (!dmMain.IsKnownCode(code)) {
            r.state = TState::UnknownModel;
            entry.state = TLineManifest::TState::UnknownModel;
            entry.code = code;
        } else {
            env.SetAmpCode(axis, code);
            QString model;
            const QString name = TLineManifest::AxisFileName(axis);
            const QString path = QDir(temp.path()).filePath(name);
            // A model without a model-text address has none; only a failed
            // read (the axis out of use) stops the backup.
            const bool modelRead = transfer.ReadAmpModelText(axis, model) || env.AxisInUse(axis);
            if (!modelRead || !transfer.TransferAmpToFile(axis, path, model)) {
                r.state = TState::Failed;
                if (!env.AxisInUse(axis) || !CableConnected()) {
                    Fail(axis);
                } else {
                    outcome = TOutcome::CannotWrite;
                    error = QStringLiteral("cannot write %1").arg(path);
                }
                break;
            }
            TBuffer image;
            TParameterFile::Load(path, image);
            entry.state = TLineManifest::TState::Saved;
            entry.code = code;
            entry.model = model.trimmed();
            entry.version = image.firmwareText;
            entry.file = name;
            entry.sha256 = TLineManifest::Sha256Of(path);
            r.state = TState::Saved;
            r.model = entry.model;
            r.file = name;
        }
        manifest.axes.append(entry);
        if (StopAsked() && i + 1 < axes.size()) {
            outcome = TOutcome::Stopped;
            break;
        }
    }
    progress.End();
    if (outcome != TOutcome::Done)
        return false; // the temporary folder goes with temp

    const QString manifestPath = QDir(temp.path()).filePath(TLineManifest::FileName());
    QString why;
    if (!SafeWrite::Save(manifestPath, manifest.ToJson(), &why)) {
        error = QStringLiteral("cannot write %1: %2").arg(manifestPath, why);
        outcome = TOutcome::CannotWrite;
        return false;
    }
    if (!PlaceSet(temp.path(), folder, error)) {
        outcome = TOutcome::CannotWrite;
        return false;
    }
    temp.setAutoRemove(false);
    // An axis asked for by name that could not be saved is a set with a gap.
    for (const TAxisResult &r : results)
        if (!axesAsked.isEmpty() && r.state != TState::Saved)
            outcome = TOutcome::NotWhole;
    for (const TAxisResult &r : results)
        if (r.state == TState::UnknownModel)
            outcome = TOutcome::NotWhole;
    return outcome == TOutcome::Done;
}

bool TDMLineSet::OpenSet(const QString &folder)
{
    results.clear();
    error.clear();
    failedAxis = 0;
    if (!LoadManifest(folder, manifest, &error)) {
        outcome = TOutcome::BadSet;
        return false;
    }
    outcome = TOutcome::Done;
    return true;
}

bool TDMLineSet::CheckHashes(const QString &folder)
{
    bool whole = true;
    for (const TLineManifest::TAxis &a : manifest.axes) {
        TAxisResult &r = ResultOf(a.axis);
        r.code = a.code;
        r.model = a.model;
        r.file = a.file;
        if (a.state != TLineManifest::TState::Saved)
            continue;
        if (TLineManifest::Sha256Of(QDir(folder).filePath(a.file)) != a.sha256) {
            r.state = TState::Altered;
            whole = false;
        }
    }
    return whole;
}

bool TDMLineSet::VerifyAxis(TAxisResult &r, const QString &path, bool otherVersion)
{
    TDMVerify verify(intf, dmMain, env, dmTran);
    verify.SetProgress(lineProgress);
    verify.SetAcceptOtherVersion(otherVersion);
    const bool ok = verify.Compare(r.axis, path);
    if (!ok || verify.LastOutcome() == TDMVerify::TOutcome::ReadFailed) {
        r.state = TState::Failed;
        return false;
    }
    if (!verify.Compared()) {
        // The file passed its hash but does not read: the set was made so.
        r.state = TState::Altered;
        return true;
    }
    r.differences = verify.DifferenceCount();
    r.notCompared = verify.NotComparedCount();
    r.list.clear();
    for (int i = 0; i < r.differences; ++i) {
        TDifference d;
        d.address = HexText::Of(verify.AddressAt(i), 5);
        d.name = verify.CellText(i, TDMVerify::sdAmp, TDMVerify::colName);
        d.fileName = verify.CellText(i, TDMVerify::sdDisk, TDMVerify::colName);
        d.amplifier = verify.CellText(i, TDMVerify::sdAmp, TDMVerify::colValue);
        d.file = verify.CellText(i, TDMVerify::sdDisk, TDMVerify::colValue);
        r.list.append(d);
    }
    // Rows left out of the comparison are not "same".
    r.state = r.differences > 0 ? TState::Differs : r.notCompared > 0 ? TState::Incomplete : TState::Same;
    return true;
}

bool TDMLineSet::Verify(const QString &folder)
{
    if (!OpenSet(folder))
        return false;
    CheckHashes(folder);

    TLineProgress progress(outer);
    lineProgress = &progress;
    progress.Begin(Tr("照合中"), Tr("照合中です。お待ちください。"), int(manifest.axes.size()));
    for (int i = 0; i < manifest.axes.size(); ++i) {
        const TLineManifest::TAxis &a = manifest.axes[i];
        TAxisResult &r = ResultOf(a.axis);
        if (r.state == TState::Altered)
            continue;
        progress.BeginAxis(i, AxisText(a.axis));
        int code = -1;
        const TIdentify id = Identify(a.axis, code);
        if (id == TIdentify::LineDown) {
            r.state = TState::Failed;
            Fail(a.axis);
            break;
        }
        const bool saved = a.state == TLineManifest::TState::Saved;
        if (!saved) {
            // Examined by the backup and not saved: only an axis that now
            // answers with a known model is news.
            if (id == TIdentify::Answered && dmMain.IsKnownCode(code)) {
                r.state = TState::NotInSet;
                r.code = code;
            } else {
                r.state = id == TIdentify::Silent ? TState::Silent : TState::UnknownModel;
            }
        } else if (id == TIdentify::Silent) {
            r.state = TState::Missing;
        } else if (code != a.code) {
            r.state = TState::AnotherModel;
            r.code = code;
        } else {
            env.SetAmpCode(a.axis, code);
            if (!VerifyAxis(r, QDir(folder).filePath(a.file), false)) {
                Fail(a.axis);
                break;
            }
        }
        if (StopAsked() && i + 1 < manifest.axes.size()) {
            outcome = TOutcome::Stopped;
            break;
        }
    }
    progress.End();
    lineProgress = nullptr;
    if (outcome != TOutcome::Done)
        return false;
    for (const TAxisResult &r : results)
        if (r.state != TState::Same && r.state != TState::Silent && r.state != TState::UnknownModel)
            outcome = TOutcome::NotWhole;
    return outcome == TOutcome::Done;
}

QString TDMLineSet::ConfirmText(const QList<TAxisResult> &toWrite)
{
    QString list;
    for (const TAxisResult &r : toWrite) {
        list += QStringLiteral("%1  %2  (%3)").arg(AxisText(r.axis), r.model, r.file);
        if (r.state == TState::AnotherModel)
            list += Tr("  ソフトウェアバージョンが異なります");
        list += QStringLiteral("\r\n");
    }
    return Tr("次のサーボアンプにパラメータを書き込みます。\r\n%1よろしいですか?").arg(list);
}

bool TDMLineSet::Restore(const QString &folder)
{
    if (!OpenSet(folder))
        return false;
    if (!CheckHashes(folder)) {
        outcome = TOutcome::Refused;
        error = QStringLiteral("a file of the set was changed after the backup; nothing was written");
        return false;
    }
    const QList<int> saved = manifest.SavedAxes();
    if (saved.isEmpty()) {
        outcome = TOutcome::Refused;
        error = QStringLiteral("the set holds no axis");
        return false;
    }

    // Every axis of the set must be there with its model (or another
    // software version of its group) before anything is written.
    QList<TAxisResult> toWrite;
    bool fits = true;
    for (int axis : saved) {
        const TLineManifest::TAxis &a = *manifest.Find(axis);
        TAxisResult &r = ResultOf(axis);
        int code = -1;
        const TIdentify id = Identify(axis, code);
        if (id == TIdentify::LineDown) {
            r.state = TState::Failed;
            Fail(axis);
            return false;
        }
        if (id == TIdentify::Silent) {
            r.state = TState::Missing;
            fits = false;
            continue;
        }
        r.code = code;
        const int group = dmMain.ModelGroup(code);
        if (code != a.code && (group < 0 || group != dmMain.ModelGroup(a.code))) {
            r.state = TState::AnotherModel;
            fits = false;
            continue;
        }
        env.SetAmpCode(axis, code);
        // AnotherModel here only marks the other software version for the
        // question; the state is set by the write.
        TAxisResult q = r;
        q.state = code != a.code ? TState::AnotherModel : TState::NotChecked;
        toWrite.append(q);
        r.state = TState::NotWritten;
    }
    if (!fits) {
        outcome = TOutcome::Refused;
        error = QStringLiteral("the set does not fit the line (an axis is missing or holds another model); nothing was "
                               "written");
        return false;
    }
    if (!TMessenger::Instance().AskOkCancel(ConfirmText(toWrite))) {
        outcome = TOutcome::Declined;
        return false;
    }

    TDMLoadSave transfer(intf, dmMain, env, dmTran);
    transfer.OpenTables();
    transfer.SetAcceptOtherVersion(true);
    TLineProgress progress(outer);
    transfer.SetProgress(&progress);
    lineProgress = &progress;
    const int n = int(toWrite.size());
    progress.Begin(Tr("書き込み中"), Tr("書き込み中です。お待ちください。"), 2 * n);
    for (int i = 0; i < n && outcome == TOutcome::Done; ++i) {
        TAxisResult &r = ResultOf(toWrite[i].axis);
        progress.BeginAxis(i, AxisText(r.axis));
        const bool ok = transfer.TransferFileToAmp(r.axis, QDir(folder).filePath(r.file), TDMLoadSave::kdAll);
        if (!ok || transfer.LastOutcome() != TDMLoadSave::TOutcome::Done) {
            r.state = TState::Failed;
            Fail(r.axis);
            break;
        }
        r.written = true;
        r.state = TState::Written;
        if (StopAsked() && i + 1 < n)
            outcome = TOutcome::Stopped;
    }
    if (outcome == TOutcome::Done) {
        // What went in is read back and compared.
        for (int i = 0; i < n; ++i) {
            TAxisResult &r = ResultOf(toWrite[i].axis);
            progress.BeginAxis(n + i, AxisText(r.axis));
            if (!VerifyAxis(r, QDir(folder).filePath(r.file), toWrite[i].state == TState::AnotherModel)) {
                Fail(r.axis);
                break;
            }
        }
    }
    progress.End();
    lineProgress = nullptr;
    if (outcome != TOutcome::Done)
        return false;
    for (const TAxisResult &w : toWrite)
        if (ResultOf(w.axis).state != TState::Same)
            outcome = TOutcome::NotWhole;
    return outcome == TOutcome::Done;
}

bool TDMLineSet::PrepareReport(const QString &folder, TLineReport &report)
{
    report = TLineReport();
    if (!OpenSet(folder))
        return false;
    if (!CheckHashes(folder)) {
        outcome = TOutcome::NotWhole;
        error = QStringLiteral("a file of the set was changed after the backup");
        return false;
    }
    report.folder = folder;
    report.manifest = manifest;
    report.japanese = env.Japanese;
    TDMUserParameter dm(intf, dmMain, env, dmTran);
    dm.OpenTables();
    for (int axis : manifest.SavedAxes()) {
        const QString path = QDir(folder).filePath(manifest.Find(axis)->file);
        TLineReport::TAxisList entry;
        entry.axis = axis;
        TAxisResult &r = ResultOf(axis);
        if (!dm.LoadFromFile(path) || !dm.PrepareReport(0, path, entry.list)) {
            r.state = TState::Altered;
            outcome = TOutcome::NotWhole;
            error = QStringLiteral("%1 cannot be read").arg(path);
            return false;
        }
        r.state = TState::Saved;
        report.axes.append(entry);
    }
    return true;
}

QString TDMLineSet::StateKey(TState state)
{
    switch (state) {
    case TState::NotChecked: return QStringLiteral("not-checked");
    case TState::Saved: return QStringLiteral("saved");
    case TState::Silent: return QStringLiteral("silent");
    case TState::UnknownModel: return QStringLiteral("unknown-model");
    case TState::Same: return QStringLiteral("same");
    case TState::Differs: return QStringLiteral("differs");
    case TState::Incomplete: return QStringLiteral("incomplete");
    case TState::Missing: return QStringLiteral("missing");
    case TState::AnotherModel: return QStringLiteral("another-model");
    case TState::Altered: return QStringLiteral("altered");
    case TState::NotInSet: return QStringLiteral("not-in-set");
    case TState::Written: return QStringLiteral("written");
    case TState::NotWritten: return QStringLiteral("not-written");
    case TState::Failed: return QStringLiteral("failed");
    }
    return QString();
}

QString TDMLineSet::StateText(const TAxisResult &r)
{
    switch (r.state) {
    case TState::NotChecked: return QString();
    case TState::Saved: return Tr("保存済み");
    case TState::Silent: return Tr("応答なし");
    case TState::UnknownModel: return Tr("未対応の型式");
    case TState::Same: return Tr("一致");
    case TState::Differs: return Tr("相違 %1 件").arg(r.differences);
    case TState::Incomplete: return Tr("一致 (%1 件は未照合)").arg(r.notCompared);
    case TState::Missing: return Tr("見つかりません");
    case TState::AnotherModel: return Tr("別の型式");
    case TState::Altered: return Tr("ファイルが変更されています");
    case TState::NotInSet: return Tr("セットにありません");
    case TState::Written: return Tr("書き込み済み");
    case TState::NotWritten: return Tr("未書き込み");
    case TState::Failed: return Tr("通信エラー");
    }
    return QString();
}
