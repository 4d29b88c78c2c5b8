// The simulator's watchdogs and what it reports about them: each stops only
// the run it watches, "watchdog N" says which fired and when, and the
// test-run state block follows the modes.
#include "TestLayout.h"

#include "sim/SimControl.h"
#include "sim/SimLine.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <sstream>

namespace {

constexpr uint32_t C = 0xF9800;
constexpr int64_t Ms = 1000;
constexpr int64_t T0 = 1'000'000 * Ms; // the simulator's clock is not zero-based

class SimWatchdog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        line.SetLayoutSource([](uint32_t) {
            TSimLayout l = TestLayout();
            l.commonAddress = C;
            return l;
        });
        line.AddAxis(1, 0x12A, T0);
        axis = line.Axis(1);
    }
    // A command to axis 1 at ms after T0; its W reply as a number.
    uint32_t Send(const std::string &command, int64_t ms)
    {
        const std::optional<std::string> answer = axis->Execute(command, T0 + ms * Ms);
        return answer ? uint32_t(std::stoul(*answer, nullptr, 16)) : 0xFFFFFFFFu;
    }
    std::string Do(const std::string &command, int64_t ms) { return control.Execute(command, T0 + ms * Ms); }
    // "jog=never tuning=1000005000 ..." as a map from kind to ms after T0 (-1: never).
    std::map<std::string, int64_t> Fired(int64_t ms)
    {
        std::map<std::string, int64_t> out;
        std::istringstream in(Do("watchdog 1", ms).substr(3));
        std::string word;
        while (in >> word) {
            const size_t eq = word.find('=');
            const std::string v = word.substr(eq + 1);
            out[word.substr(0, eq)] = v == "never" ? -1 : std::stoll(v) - T0 / Ms;
        }
        return out;
    }
    std::array<uint16_t, 4> State(int64_t ms)
    {
        axis->Refresh(T0 + ms * Ms);
        std::array<uint16_t, 4> w{};
        for (int i = 0; i < 4; ++i)
            w[size_t(i)] = uint16_t(axis->Memory().Value(C + 64 + uint32_t(2 * i), 2));
        return w;
    }

    TSimLine line;
    TSimAxis *axis = nullptr;
    TSimControl control{line, TSimControl::THooks{}};
};

struct TWatchdogCase {
    const char *name;
    std::vector<const char *> start; // commands at 0 ms that start the run
    const char *kind;                // the watchdog= word
    int64_t boundMs;
};

TEST_F(SimWatchdog, EachWatchdogFiresOnlyForItsOwnRunAndSaysWhen)
{
    const TWatchdogCase cases[] = {
        {"jog", {"W83", "W84"}, "jog", 150},
        {"tuning", {"WA3", "WA4"}, "tuning", 5000},
        {"measurement", {"WB3", "WB4", "WB6"}, "measurement", 10000},
    };
    for (const TWatchdogCase &c : cases) {
        SCOPED_TRACE(c.name);
        axis->ResetMemory(T0);
        int64_t t = 0;
        for (const char *command : c.start)
            ASSERT_EQ(Send(command, t), c.kind == std::string("measurement") && command == std::string("WB6") ? 11u : 0u);
        std::map<std::string, int64_t> f = Fired(c.boundMs - 10);
        for (const auto &[kind, when] : f)
            if (kind != "now") {
                EXPECT_EQ(when, -1) << kind;
            }
        f = Fired(c.boundMs + 10);
        EXPECT_EQ(f[c.kind], c.boundMs + 10);
        for (const char *other : {"jog", "tuning", "measurement"})
            if (other != std::string(c.kind)) {
                EXPECT_EQ(f[other], -1) << other;
            }
        EXPECT_EQ(f["now"], c.boundMs + 10);
    }
}

TEST_F(SimWatchdog, AStopByTheProgramIsNoWatchdogStop)
{
    Send("W83", 0);
    Send("W84", 10);
    Send("W83", 50); // the idle poll: released
    Send("W80", 60);
    Send("WB3", 100);
    Send("WB1", 200);
    Send("WB0", 300);
    const std::map<std::string, int64_t> f = Fired(60000);
    EXPECT_EQ(f.at("jog"), -1);
    EXPECT_EQ(f.at("measurement"), -1);
}

TEST_F(SimWatchdog, MeasurementIsKeptAliveByAnyCommandAndEndsWithTheServoOff)
{
    EXPECT_EQ(Send("WB3", 0), 0u);
    EXPECT_EQ(State(0), (std::array<uint16_t, 4>{4, 1, 0, 0}));
    // The read-back of the recording: reads only, no WB command.
    for (int64_t t = 2000; t <= 18000; t += 2000)
        Send("MF8000", t);
    EXPECT_TRUE(axis->Measurement().ServoOn());
    EXPECT_EQ(Fired(18000 + 9000).at("measurement"), -1);
    EXPECT_EQ(Fired(18000 + 10001).at("measurement"), 18000 + 10001);
    EXPECT_FALSE(axis->Measurement().ServoOn());
    // The mode stays, so that a program coming back finds it.
    EXPECT_EQ(State(28001), (std::array<uint16_t, 4>{4, 0, 0, 0}));

    EXPECT_EQ(Do("sysan 1 watchdog 500", 30000), "ok");
    Send("WB3", 30000);
    EXPECT_EQ(Fired(30600).at("measurement"), 30600);
    EXPECT_EQ(Do("sysan 1 watchdog 0", 31000).substr(0, 5), "error");
}

TEST_F(SimWatchdog, StateBlockFollowsTheModes)
{
    struct TStep {
        const char *command;
        std::array<uint16_t, 4> state;
    };
    const TStep steps[] = {
        {"W81", {1, 0, 0, 0}}, {"W83", {1, 1, 0, 0}}, {"W84", {1, 1, 1, 0}}, {"W80", {0, 0, 0, 0}},
        {"W91", {2, 0, 0, 0}}, {"W90", {0, 0, 0, 0}}, {"WA3", {3, 1, 0, 0}}, {"WA4", {3, 1, 1, 0}},
        {"WA0", {0, 0, 0, 0}}, {"W71", {5, 0, 0, 0}}, {"W70", {0, 0, 0, 0}}, {"WD3", {6, 1, 0, 0}},
        {"WD0", {0, 0, 0, 0}}, {"WB1", {4, 0, 0, 0}}, {"WB0", {0, 0, 0, 0}},
    };
    for (const TStep &s : steps) {
        SCOPED_TRACE(s.command);
        Send(s.command, 0);
        EXPECT_EQ(State(0), s.state);
    }
}

} // namespace
