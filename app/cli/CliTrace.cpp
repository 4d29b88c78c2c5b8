// tuvanta-cli trace AXIS ...: one operation-trace recording into a trace
// file; trace show FILE: a saved trace file's settings, or its export,
// without an amplifier.
#include "app/cli/Cli.h"
#include "ZnLibs/HexText.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSession.h"

#include "app/DMEnvironment.h"
#include "trace/DMTrace.h"
#include "trace/TraceFile.h"
#include "trace/TraceWaitView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

#include <atomic>
#include <csignal>
#include <cmath>

namespace {

// A trace file is a few hundred kilobytes; anything far larger is refused
// at once rather than read.
constexpr qint64 MaxTraceFileBytes = 8 * 1024 * 1024;

std::atomic<bool> g_stopSignal{false};

void OnStopSignal(int)
{
    g_stopSignal = true;
}

// Ctrl-C, SIGTERM and SIGHUP while the recorder waits: taken as the stop
// request, so the recorder is stopped before the program ends.
class TStopSignals
{
public:
    TStopSignals()
    {
        g_stopSignal = false;
        struct sigaction sa {};
        sa.sa_handler = OnStopSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART; // an exchange under way is finished, not cut
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &sa, &previous[i]);
    }
    ~TStopSignals()
    {
        for (int i = 0; i < 3; ++i)
            sigaction(Signals[i], &previous[i], nullptr);
    }
    TStopSignals(const TStopSignals &) = delete;
    TStopSignals &operator=(const TStopSignals &) = delete;

private:
    static constexpr int Signals[3] = {SIGINT, SIGTERM, SIGHUP};
    struct sigaction previous[3] {};
};

// The wait on the error output: one line per state change. A signal or the
// time-out asks for the recorder's stop (L03) once, then gives up.
class TCliWait : public TTraceWaitView
{
public:
    TCliWait(QTextStream &err, qint64 timeoutMs) : err(err), timeoutMs(timeoutMs) { clock.start(); }
    void ShowWaiting() override { Say(QStringLiteral("waiting for the trigger")); }
    void ShowRecording(double s) override
    {
        Say(QStringLiteral("triggered, recording (%1 s left)").arg(s, 0, 'f', 3), QStringLiteral("triggered"));
    }
    void HideWait() override {}
    bool TakeStopRequest() override
    {
        if (stopped)
            return false;
        if (g_stopSignal)
            reason = QStringLiteral("interrupted");
        else if (clock.elapsed() > timeoutMs)
            reason = QStringLiteral("time-out after %1 s").arg(timeoutMs / 1000.0, 0, 'f', 0);
        else
            return false;
        stopped = true;
        return true;
    }
    bool WaitCancelled() const override { return stopped; }

    bool stopped = false;
    QString reason;

private:
    void Say(const QString &text, const QString &key = QString())
    {
        const QString k = key.isEmpty() ? text : key;
        if (k == last)
            return;
        last = k;
        err << "tuvanta-cli: " << text << "\n";
        err.flush();
    }
    QTextStream &err;
    QElapsedTimer clock;
    qint64 timeoutMs;
    QString last;
};

bool ParseInt(const QString &text, int64_t &v)
{
    return TTraceFile::ParseInteger(text, v);
}

TCliTracePngWriter &PngWriter()
{
    static TCliTracePngWriter writer;
    return writer;
}

// Channels a mode records: the settings dialog's table.
bool ChannelOn(int mode, int channel)
{
    switch (mode) {
    case 1: return true;
    case 2: return channel == 0 || channel == 1 || channel == 4 || channel == 5;
    case 3: return channel == 0 || channel == 4;
    default: return false;
    }
}

QString Codes(const std::map<int, TTraceTables::TName> &names, int lo, int hi)
{
    QStringList list;
    for (const auto &[code, name] : names)
        if (code >= lo && code <= hi)
            list << QString::number(code);
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
}

// What the model's tables allow, checked before anything is written.
QString SettingProblem(const TTraceModel &m, const TTraceTables &t, const TTraceSetting &set, bool triggerGiven,
                       const std::array<bool, 8> &given)
{
    if (set.Mode < m.modeMin || set.Mode > m.modeMax || !t.modes.count(set.Mode))
        return QStringLiteral("--mode %1 is not a trace mode of this model (%2)")
            .arg(set.Mode)
            .arg(Codes(t.modes, std::max(m.modeMin, 1), m.modeMax));
    for (int c = 0; c < 8; ++c) {
        if (!given[size_t(c)])
            continue;
        const int code = c < 4 ? set.Analog[size_t(c)] : set.Digital[size_t(c - 4)];
        if (!(c < 4 ? m.AnalogValid(code) : m.DigitalValid(code)))
            return QStringLiteral("--ch%1 %2 is not a %3 code of this model's recorder")
                .arg(c + 1)
                .arg(code)
                .arg(c < 4 ? QStringLiteral("analog") : QStringLiteral("digital"));
        if (!ChannelOn(set.Mode, c))
            return QStringLiteral("mode %1 does not record CH%2").arg(set.Mode).arg(c + 1);
    }
    if (!triggerGiven)
        return QString();
    const int ch = set.TriggerChannel;
    if (ch < m.trgChMin || ch > m.trgChMax || !t.triggerChannels.count(ch) || !ChannelOn(set.Mode, ch))
        return QStringLiteral("--trigger: CH%1 cannot trigger in mode %2").arg(ch + 1).arg(set.Mode);
    if (set.TriggerEdge < m.edgeMin || set.TriggerEdge > m.edgeMax || !t.edges.count(set.TriggerEdge))
        return QStringLiteral("--trigger: edge %1 is not one of this model's (%2)")
            .arg(set.TriggerEdge)
            .arg(Codes(t.edges, m.edgeMin, m.edgeMax));
    if (ch >= 4) {
        if (set.TriggerLevel != 0)
            return QStringLiteral("--trigger: a digital channel (CH%1) takes level 0").arg(ch + 1);
        return QString();
    }
    const TTraceQuantity *q = m.Analog(set.Analog[size_t(ch)]);
    const int bits = 8 * (q ? q->length : 2);
    const bool unsignedForm = !q || q->dataForm == 1;
    const int64_t lo = unsignedForm ? 0 : -(int64_t(1) << (bits - 1));
    const int64_t hi = unsignedForm ? (int64_t(1) << bits) - 1 : (int64_t(1) << (bits - 1)) - 1;
    if (set.TriggerLevel < lo || set.TriggerLevel > hi)
        return QStringLiteral("--trigger: level %1 is outside CH%2's range %3 to %4")
            .arg(set.TriggerLevel)
            .arg(ch + 1)
            .arg(lo)
            .arg(hi);
    return QString();
}

int Show(TCliRun &run)
{
    if (run.args.size() != 2)
        return run.Usage(QStringLiteral("trace show takes FILE"));
    for (const QString &o : run.values.keys())
        if (o != QLatin1String("csv") && o != QLatin1String("png"))
            return run.Usage(QStringLiteral("trace show takes only --csv and --png"));
    if (run.yes)
        return run.Usage(QStringLiteral("--yes does not belong to trace show"));
    const QString file = run.args[1];
    if (!run.CheckInput(file))
        return TCli::ExitBadFile;
    const QString csv = run.Value(QStringLiteral("csv")), png = run.Value(QStringLiteral("png"));
    if ((run.Has(QStringLiteral("csv")) && csv.isEmpty()) || (run.Has(QStringLiteral("png")) && png.isEmpty()))
        return run.Usage(QStringLiteral("--csv and --png need a file"));
    if (!png.isEmpty() && !PngWriter()) {
        run.err << "tuvanta-cli: this build cannot draw a trace\n";
        return TCli::ExitCannotWrite;
    }
    for (const QString &out : {csv, png})
        if (!out.isEmpty() && !run.CheckOutput(out))
            return TCli::ExitCannotWrite;

    int status = 0;
    std::unique_ptr<TCliSession> s = run.OpenDatabase(status);
    if (!s)
        return status;
    s->messenger.hold = true;
    TDMTrace dm(*s->ctx);
    dm.OpenTables();
    const QString notTrace = QCoreApplication::translate("TDMTrace", "運転トレースファイルではありません。");
    if (QFileInfo(file).size() > MaxTraceFileBytes || !dm.LoadFromFile(file)) {
        run.err << "tuvanta-cli: " << file << ": " << notTrace << "\n";
        return TCli::ExitBadFile;
    }
    const TTrace &t = dm.trace;
    const TTraceSetting &set = t.Setting;
    auto hex = [](int64_t v, int w) { return QStringLiteral("0x") + HexText::Of(uint64_t(v), w); };
    QTextStream &o = run.out;
    o << "amplifier code: " << HexText::Of(t.AmpCode, 6) << "\n";
    o << "amplifier type: " << t.AmpType << "\n";
    o << "motor type: " << t.MotType << "\n";
    o << "mode: " << set.Mode << " " << dm.ModeName(set.Mode) << "\n";
    if (set.TriggerChannel < 0)
        o << "trigger: none\n";
    else
        o << "trigger: CH" << set.TriggerChannel + 1 << " edge " << set.TriggerEdge << " " << dm.EdgeName(set.TriggerEdge)
          << ", level " << set.TriggerLevel << ", position " << set.TriggerPosition << " %\n";
    o << "sampling: " << set.Sampling << " (" << TTraceFile::FormatDecimal(dm.SamplingTime()) << " ms)\n";
    for (int c = 0; c < 8; ++c) {
        const int code = c < 4 ? set.Analog[size_t(c)] : set.Digital[size_t(c - 4)];
        o << "CH" << c + 1 << ": ";
        if (!t.Possible[size_t(c)]) {
            o << "-\n";
            continue;
        }
        o << hex(code, 2) << " "
          << (c < 4 ? dm.AnalogName(code) + TTraceTables::UnitText(dm.AnalogUnit(code)) : dm.DigitalName(code)) << "\n";
    }
    o << "trigger number: " << t.TriggerNo << "\n";
    o << "samples: " << t.Samples.size() << "\n";
    o.flush();
    QString error;
    if (!csv.isEmpty() && (!run.CheckOutput(csv) || !dm.SaveCsv(csv, &error))) {
        if (!error.isEmpty())
            run.err << "tuvanta-cli: cannot write " << csv << ": " << error << "\n";
        return TCli::ExitCannotWrite;
    }
    if (!png.isEmpty() && (!run.CheckOutput(png) || !PngWriter()(t, dm.SamplingTime(), png, &error))) {
        if (!error.isEmpty())
            run.err << "tuvanta-cli: cannot write " << png << ": " << error << "\n";
        return TCli::ExitCannotWrite;
    }
    return TCli::ExitOk;
}

int Record(TCliRun &run)
{
    int axis = 0;
    if (run.args.size() != 1 || !TCliRun::ParseAxis(run.args[0], axis))
        return run.Usage(QStringLiteral("trace takes AXIS (or show FILE)"));
    if (run.Has(QStringLiteral("png")))
        return run.Usage(QStringLiteral("--png belongs to trace show"));
    const QString output = run.Value(QStringLiteral("o"));
    if (output.isEmpty())
        return run.Usage(QStringLiteral("trace needs -o FILE"));
    int64_t mode = 1, sampling = 1, timeout = -1;
    if (run.Has(QStringLiteral("mode")) && (!ParseInt(run.Value(QStringLiteral("mode")), mode) || mode < 1 || mode > 3))
        return run.Usage(QStringLiteral("--mode is 1, 2 or 3"));
    if (run.Has(QStringLiteral("sampling")) &&
        (!ParseInt(run.Value(QStringLiteral("sampling")), sampling) || sampling < 1 || sampling > 65535))
        return run.Usage(QStringLiteral("--sampling is 1 to 65535"));
    if (run.Has(QStringLiteral("timeout")) &&
        (!ParseInt(run.Value(QStringLiteral("timeout")), timeout) || timeout < 1 || timeout > 86400))
        return run.Usage(QStringLiteral("--timeout is 1 to 86400 seconds"));
    std::array<int64_t, 8> codes;
    codes.fill(-1);
    std::array<bool, 8> given{};
    for (int c = 0; c < 8; ++c) {
        const QString key = QStringLiteral("ch%1").arg(c + 1);
        given[size_t(c)] = run.Has(key);
        if (run.Has(key) && (!ParseInt(run.Value(key), codes[size_t(c)]) || codes[size_t(c)] < 0 || codes[size_t(c)] > 255))
            return run.Usage(QStringLiteral("--%1 is a code 0 to 255").arg(key));
    }
    const bool triggerGiven = run.Has(QStringLiteral("trigger"));
    int64_t trigger[4] = {0, 0, 0, 0};
    if (triggerGiven) {
        const QStringList parts = run.Value(QStringLiteral("trigger")).split(u',');
        bool ok = parts.size() == 4;
        for (int i = 0; ok && i < 4; ++i)
            ok = ParseInt(parts[i], trigger[i]);
        if (!ok || trigger[0] < 1 || trigger[0] > 8 || trigger[1] < 0 || trigger[1] > 255 || trigger[3] < 0 ||
            trigger[3] > 100 || trigger[2] < INT32_MIN || trigger[2] > UINT32_MAX)
            return run.Usage(QStringLiteral("--trigger is CH,EDGE,LEVEL,POS (CH 1..8, POS 0..100)"));
    }
    // Both outputs are checked before the recorder is touched.
    const QString csv = run.Value(QStringLiteral("csv"));
    if (run.Has(QStringLiteral("csv")) && csv.isEmpty())
        return run.Usage(QStringLiteral("--csv needs a file"));
    for (const QString &out : {output, csv})
        if (!out.isEmpty() && !run.CheckOutput(out))
            return TCli::ExitCannotWrite;

    int status = 0;
    std::unique_ptr<TCliSession> s = run.Open(axis, status);
    if (!s)
        return status;
    TDMTrace dm(*s->ctx);
    dm.OpenTables();
    dm.SetProgress(&s->progress);
    const TTraceModel *model = dm.tables.ModelOfCode(s->env->AmpCode(axis));
    if (!model) {
        s->Say(QStringLiteral("axis #%1 has no operation trace").arg(HexText::Of(axis)));
        return TCli::ExitRefused;
    }
    bool usable = false;
    if (!dm.CheckTraceUsable(axis, usable))
        return s->CommFailure();
    if (!usable) {
        s->Say(QStringLiteral("the operation trace cannot be used on axis #%1").arg(HexText::Of(axis)));
        return TCli::ExitRefused;
    }
    if (!dm.ReadModelNames(axis) || !dm.ReadTraceSetting(axis))
        return s->CommFailure();
    // Channels left out take the model's first codes.
    TTraceSetting &set = dm.trace.Setting;
    set.Mode = int(mode);
    set.Sampling = int(sampling);
    auto first = [](const auto &map, int n) {
        auto it = map.begin();
        for (int i = 0; i < n && it != map.end(); ++i)
            ++it;
        return it == map.end() ? (map.empty() ? 0 : map.begin()->first) : it->first;
    };
    for (int c = 0; c < 8; ++c) {
        const int code = codes[size_t(c)] >= 0 ? int(codes[size_t(c)])
                                               : c < 4 ? first(model->analog, c) : first(model->digital, c - 4);
        if (c < 4)
            set.Analog[size_t(c)] = code;
        else
            set.Digital[size_t(c - 4)] = code;
    }
    // Without --trigger the recorder has no trigger channel (-1, 0xFF in
    // its memory) and records at once.
    set.TriggerChannel = triggerGiven ? int(trigger[0]) - 1 : -1;
    set.TriggerEdge = triggerGiven ? int(trigger[1]) : model->edgeMin;
    set.TriggerLevel = trigger[2];
    set.TriggerPosition = int(trigger[3]);
    const QString problem = SettingProblem(*model, dm.tables, set, triggerGiven, given);
    if (!problem.isEmpty())
        return run.Usage(problem);
    // The recording's own time and a minute for the trigger to come.
    const double recordMs = (TTrace::SampleCount(set.Mode) - 1) * model->samplingBase * set.Sampling;
    const qint64 timeoutMs = timeout > 0 ? timeout * 1000 : qint64(std::ceil(recordMs)) + 60000;

    if (!dm.WriteTraceSetting(axis) || !dm.ClearTrace(axis) || !dm.StartTrace(axis))
        return s->CommFailure();
    TCliWait wait(run.err, timeoutMs);
    dm.SetWaitView(&wait);
    bool read = false;
    bool waited;
    {
        const TStopSignals stopSignals;
        waited = dm.WaitAndReadTrace(axis, read);
    }
    if (!waited)
        return s->CommFailure(wait.stopped ? QStringLiteral("the recorder may still be armed") : QString());
    if (wait.stopped) {
        s->Say(QStringLiteral("%1: the recorder was stopped; nothing written").arg(wait.reason));
        return TCli::ExitRefused;
    }
    if (!read) {
        s->Say(QStringLiteral("no recording was read"));
        return TCli::ExitRefused;
    }
    QString error;
    if (!run.CheckOutput(output))
        return TCli::ExitCannotWrite;
    if (!dm.SaveToFile(output, &error)) {
        s->Say(QStringLiteral("cannot write %1: %2").arg(output, error));
        return TCli::ExitCannotWrite;
    }
    if (!csv.isEmpty() && (!run.CheckOutput(csv) || !dm.SaveCsv(csv, &error))) {
        if (!error.isEmpty())
            s->Say(QStringLiteral("cannot write %1: %2").arg(csv, error));
        return TCli::ExitCannotWrite;
    }
    run.out << "trace of axis #" << HexText::Of(axis) << " mode " << set.Mode << ": "
            << dm.trace.Samples.size() << " samples, trigger at " << dm.trace.TriggerNo << ", written to " << output
            << "\n";
    return TCli::ExitOk;
}

int Run(TCliRun &run)
{
    if (!run.args.isEmpty() && run.args[0] == QLatin1String("show"))
        return Show(run);
    return Record(run);
}

} // namespace

void SetCliTracePngWriter(TCliTracePngWriter writer)
{
    PngWriter() = std::move(writer);
}

TCliCommand CliTraceCommand()
{
    QList<TCliOption> options = {{QStringLiteral("mode"), true},    {QStringLiteral("sampling"), true},
                                 {QStringLiteral("trigger"), true}, {QStringLiteral("o"), true},
                                 {QStringLiteral("csv"), true},     {QStringLiteral("timeout"), true},
                                 {QStringLiteral("png"), true}};
    for (int c = 1; c <= 8; ++c)
        options << TCliOption{QStringLiteral("ch%1").arg(c), true};
    return {QStringLiteral("trace"),
            QStringLiteral("  trace AXIS [--mode 1|2|3] [--sampling N] [--ch1 CODE ... --ch8 CODE]\n"
                           "        [--trigger CH,EDGE,LEVEL,POS] [--timeout SECONDS] -o FILE [--csv FILE.csv]\n"
                           "                          capture one operation-trace recording into a trace file\n"
                           "                          (channels left out: the model's first codes; no trigger:\n"
                           "                          at once); codes, edge and level are checked against the\n"
                           "                          model's tables; Ctrl-C or the time-out (the recording\n"
                           "                          time plus a minute) stops the recorder, exit 67\n"
                           "  trace show FILE [--csv FILE.csv] [--png FILE.png]\n"
                           "                          print a saved trace file's settings, or export it\n"),
            options, true, Run};
}
