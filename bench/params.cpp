// Reading a model's parameters from the simulator with line-time emulation
// at 57600 bit/s, against the time the line itself needs for the bytes
// exchanged (12 bit times per character, 8E2). The simulator answers without
// turnaround, so what is left over is the program's own cost.
#include "params/DMLoadSave.h"
#include "params/DMUserParameter.h"
#include "params/DMVerify.h"
#include "bench/support/SimRig.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The general parameter window's read at the service level: every listed
// parameter in 8-byte steps and the three decimal-point settings.
void BM_ReadGeneralParameters(benchmark::State &state)
{
    TBench b(1, int(state.range(0)));
    if (!b.ready) {
        state.SkipWithError("no simulator or database");
        return;
    }
    TDMUserParameter dm(b.intf, b.dmMain, *b.env, *b.tran);
    dm.OpenTables();
    double wall = 0;
    for (auto _ : state) {
        b.amp.characters = b.amp.transactions = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (!dm.ReadFromAmplifier(1))
            state.SkipWithError("read failed");
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    // Counters are per iteration: the last iteration's characters times n.
    b.amp.characters *= state.iterations();
    b.amp.transactions *= state.iterations();
    Report(state, b.amp, wall);
}

// The whole parameter area into a file, as the transfer does it.
void BM_ReadWholeAreaToFile(benchmark::State &state)
{
    TBench b(1, int(state.range(0)));
    if (!b.ready) {
        state.SkipWithError("no simulator or database");
        return;
    }
    TDMLoadSave dm(b.intf, b.dmMain, *b.env, *b.tran);
    dm.OpenTables();
    const QString file = b.dir.filePath(QStringLiteral("area.ap0"));
    double wall = 0;
    for (auto _ : state) {
        b.amp.characters = b.amp.transactions = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (!dm.TransferAmpToFile(1, file, QStringLiteral("TVA-S10A")))
            state.SkipWithError("transfer failed");
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    b.amp.characters *= state.iterations();
    b.amp.transactions *= state.iterations();
    Report(state, b.amp, wall);
}

// A verification against a file saved from the same axis: the whole area
// read, the walk over both models and the (empty) difference list.
void BM_VerifyWholeArea(benchmark::State &state)
{
    TBench b(1, int(state.range(0)));
    if (!b.ready) {
        state.SkipWithError("no simulator or database");
        return;
    }
    const QString file = b.dir.filePath(QStringLiteral("verify.ap0"));
    {
        TDMLoadSave save(b.intf, b.dmMain, *b.env, *b.tran);
        save.OpenTables();
        if (!save.TransferAmpToFile(1, file, QStringLiteral("TVA-S10A"))) {
            state.SkipWithError("no file");
            return;
        }
    }
    // The file's read is not the verification's.
    b.amp.insideMs = 0;
    double wall = 0;
    for (auto _ : state) {
        TDMVerify dm(b.intf, b.dmMain, *b.env, *b.tran);
        b.amp.characters = b.amp.transactions = 0;
        const auto t0 = std::chrono::steady_clock::now();
        if (!dm.Compare(1, file) || !dm.Compared() || dm.DifferenceCount() != 0)
            state.SkipWithError("verification failed");
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    b.amp.characters *= state.iterations();
    b.amp.transactions *= state.iterations();
    Report(state, b.amp, wall);
}

// The floor under every figure above: a bare client without Qt, threads or
// checks (blocking reads on the raw line) makes 150 four-byte reads over the
// same simulator. What it loses to the line's own time is this machine's cost
// of waking the two sides at each turn, which no engine can go below.
void BM_BareClientFloor(benchmark::State &state)
{
    TBench b(1, 0);
    if (!b.ready) {
        state.SkipWithError("no simulator or database");
        return;
    }
    const std::string link = b.amp.DevicePath().toStdString();
    b.amp.ClosePort();
    const int fd = ::open(link.c_str(), O_RDWR | O_NOCTTY);
    if (fd < 0) {
        state.SkipWithError("cannot open the line");
        return;
    }
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    tcsetattr(fd, TCSANOW, &tio);
    auto readUntil = [fd](QByteArray &got, auto done) {
        char c;
        while (!done(got)) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0 || ::read(fd, &c, 1) != 1)
                return false;
            got.append(c);
        }
        return true;
    };
    const int reads = 150;
    qint64 characters = 0;
    double wall = 0;
    for (auto _ : state) {
        characters = 0;
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < reads; ++i) {
            const QByteArray text = "R" + QByteArray::number(0xF8000 + 4 * i, 16).toUpper().rightJustified(5, '0');
            uint8_t x = 0x03;
            for (char c : text)
                x ^= uint8_t(c);
            const QByteArray frame = "\x02" + text + "\x03" + QByteArray::number(x, 16).toUpper().rightJustified(2, '0');
            QByteArray got;
            bool ok = ::write(fd, "\x05\x91", 2) == 2 && readUntil(got, [](const QByteArray &g) { return g.endsWith('\x04'); });
            got.clear();
            ok = ok && ::write(fd, frame.constData(), size_t(frame.size())) == frame.size() &&
                 readUntil(got, [](const QByteArray &g) {
                     const qsizetype e = g.indexOf('\x03');
                     return e >= 0 && g.size() >= e + 3;
                 });
            const qsizetype answer = got.size() - 4;
            got.clear();
            ok = ok && ::write(fd, "\x04", 1) == 1 && readUntil(got, [](const QByteArray &g) { return g.endsWith('\x06'); });
            if (!ok) {
                state.SkipWithError("exchange failed");
                break;
            }
            characters += 2 + (text.size() + 4) + 1 + (answer + 4) + 1 + 1;
        }
        wall += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    ::close(fd);
    const double n = double(state.iterations());
    const double lineMs = double(characters) * 12.0 * 1000.0 / Baud;
    state.counters["wall_ms"] = wall / n;
    state.counters["line_ms"] = lineMs;
    state.counters["transactions"] = reads;
    state.counters["overhead_pct"] = 100.0 * (wall / n - lineMs) / lineMs;
}

} // namespace

// Argument: a USB adapter's latency timer in ms (0: a port without one).
BENCHMARK(BM_VerifyWholeArea)->ArgName("adapter_ms")->Arg(0)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGeneralParameters)->ArgName("adapter_ms")->Arg(0)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeAreaToFile)->ArgName("adapter_ms")->Arg(0)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareClientFloor)->UseRealTime()->Iterations(5)->Unit(benchmark::kMillisecond);
// The same behind a USB adapter at its default timer and in low-latency mode.
BENCHMARK(BM_VerifyWholeArea)->Apply(AdapterArgs)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadGeneralParameters)->Apply(AdapterArgs)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWholeAreaToFile)->Apply(AdapterArgs)->UseRealTime()->Iterations(1)->Unit(benchmark::kMillisecond);
