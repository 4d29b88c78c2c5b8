#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class TSimMemory;

// The test-run common area of one axis as the amplifier lays it out: each
// test-run kind has words of its own there (settings, results, monitors),
// and entering a kind puts that kind's words into the area, the ones it left
// when it was last open. So what one function wrote or found never shows in
// another's words. One mode at a time: entering a kind of another module
// makes the module that was open leave its mode first.
class TSimCommonArea
{
public:
    static constexpr uint32_t Size = 64; // C .. C + 63; the state block follows

    TSimCommonArea(TSimMemory &memory, std::optional<uint32_t> commonAddress);

    // The module that owns a kind leaves its mode when another module's
    // kind is entered. owner groups the kinds of one module.
    void SetOwner(int kind, int owner, std::function<void(int64_t now)> leave);

    // The area's content now is every kind's start content (after a reset).
    void Reset();
    enum class TEntered {
        Same,         // the kind was open already
        Restored,     // the words it left when it was last open
        AsItIs,       // the first kind after a reset finds the area as it is
        StartContent, // a kind with no words yet: the content after the reset
    };
    // Lays out the kind's words.
    TEntered Enter(int kind, int64_t now);
    int Current() const { return current; }

    // A word of the kind, wherever it lies now (in the area when the kind is
    // open, else in its saved words).
    void SetValue(int kind, uint32_t offset, uint32_t value, int length);

private:
    TSimMemory &memory;
    std::optional<uint32_t> common;
    int current = -1;
    std::vector<uint8_t> initial;
    std::map<int, std::vector<uint8_t>> banks;
    struct TOwner {
        int owner = -1;
        std::function<void(int64_t)> leave;
    };
    std::map<int, TOwner> owners;
};
