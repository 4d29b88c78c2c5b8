// The whole line at once: a backup and a verification of fifteen axes (the
// sample's three models in turn) against the simulator with line-time
// emulation at 57600 bit/s. Each iteration runs the series twice: through
// the line set's module, and as the same exchanges made axis by axis
// straight through the transfer and the verification. line_vs_axes is the
// ratio of the two times (the series' own cost), overhead_pct the series'
// time over the line's own time for its characters.
#include "params/DMLineSet.h"
#include "params/DMLoadSave.h"
#include "params/DMVerify.h"
#include "bench/support/SimRig.h"

#include <QDir>

namespace {

constexpr int Axes = 15;

double Ms(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The same exchanges without the line module: identify, model text, area.
bool BackupByAxis(TBench &b, const QString &folder)
{
    TDMLoadSave dm(b.intf, b.dmMain, *b.env, *b.tran);
    dm.OpenTables();
    QDir().mkpath(folder);
    for (int axis = 1; axis <= Axes; ++axis) {
        int32_t code = 0;
        if (b.amp.CmdH0(axis, code) != trOk)
            return false;
        b.env->SetAmpCode(axis, code);
        QString model;
        if (!dm.ReadAmpModelText(axis, model)
            || !dm.TransferAmpToFile(axis, QDir(folder).filePath(TLineManifest::AxisFileName(axis)), model))
            return false;
    }
    return true;
}

bool VerifyByAxis(TBench &b, const QString &folder)
{
    for (int axis = 1; axis <= Axes; ++axis) {
        int32_t code = 0;
        if (b.amp.CmdH0(axis, code) != trOk)
            return false;
        TDMVerify dm(b.intf, b.dmMain, *b.env, *b.tran);
        if (!dm.Compare(axis, QDir(folder).filePath(TLineManifest::AxisFileName(axis))) || dm.DifferenceCount() != 0)
            return false;
    }
    return true;
}

void Run(benchmark::State &state, bool verify)
{
    TBench b(Axes);
    if (!b.ready) {
        state.SkipWithError("no simulator or database");
        return;
    }
    TDMLineSet dm(b.intf, b.dmMain, *b.env, *b.tran);
    const QString set = b.dir.filePath(QStringLiteral("set"));
    const QString byAxis = b.dir.filePath(QStringLiteral("axes"));
    if (verify && (!dm.Backup(set) || !BackupByAxis(b, byAxis))) {
        state.SkipWithError("backup failed");
        return;
    }
    double lineWall = 0, axesWall = 0;
    qint64 characters = 0, transactions = 0;
    double inside = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (!(verify ? VerifyByAxis(b, byAxis) : BackupByAxis(b, byAxis)))
            state.SkipWithError("series by axis failed");
        axesWall += Ms(t0);

        b.amp.characters = b.amp.transactions = 0;
        b.amp.insideMs = 0;
        t0 = std::chrono::steady_clock::now();
        if (!(verify ? dm.Verify(set) : dm.Backup(set)))
            state.SkipWithError("line series failed");
        lineWall += Ms(t0);
        characters += b.amp.characters;
        transactions += b.amp.transactions;
        inside += b.amp.insideMs;
    }
    b.amp.characters = characters;
    b.amp.transactions = transactions;
    b.amp.insideMs = inside;
    Report(state, b.amp, lineWall);
    state.counters["axes_wall_ms"] = axesWall / double(state.iterations());
    state.counters["line_vs_axes"] = axesWall > 0 ? lineWall / axesWall : 0;
}

void BM_LineBackup15(benchmark::State &state)
{
    Run(state, false);
}

void BM_LineVerify15(benchmark::State &state)
{
    Run(state, true);
}

} // namespace

BENCHMARK(BM_LineBackup15)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LineVerify15)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);
