#include "sim/SimCommonArea.h"

#include "sim/SimMemory.h"

TSimCommonArea::TSimCommonArea(TSimMemory &m, std::optional<uint32_t> c) : memory(m), common(c) {}

void TSimCommonArea::SetOwner(int kind, int owner, std::function<void(int64_t)> leave)
{
    owners[kind] = {owner, std::move(leave)};
}

void TSimCommonArea::Reset()
{
    current = -1;
    banks.clear();
    initial = common ? memory.Read(*common, int(Size)) : std::vector<uint8_t>{};
}

TSimCommonArea::TEntered TSimCommonArea::Enter(int kind, int64_t now)
{
    if (!common || kind == current)
        return TEntered::Same;
    if (current >= 0) {
        const auto was = owners.find(current);
        const auto will = owners.find(kind);
        const int wasOwner = was == owners.end() ? -1 : was->second.owner;
        const int willOwner = will == owners.end() ? -2 : will->second.owner;
        // The old mode ends while its words are still in the area.
        if (wasOwner != willOwner && was != owners.end() && was->second.leave)
            was->second.leave(now);
        banks[current] = memory.Read(*common, int(Size));
    }
    const auto bank = banks.find(kind);
    TEntered entered = TEntered::AsItIs;
    if (bank != banks.end()) {
        memory.Write(*common, bank->second);
        entered = TEntered::Restored;
    } else if (current >= 0) {
        memory.Write(*common, initial);
        entered = TEntered::StartContent;
    }
    current = kind;
    return entered;
}

void TSimCommonArea::SetValue(int kind, uint32_t offset, uint32_t value, int length)
{
    if (!common || offset + uint32_t(length) > Size)
        return;
    if (kind == current) {
        memory.SetValue(*common + offset, value, length);
        return;
    }
    auto bank = banks.find(kind);
    if (bank == banks.end())
        bank = banks.emplace(kind, initial).first;
    for (int i = 0; i < length; ++i)
        bank->second[offset + uint32_t(i)] = uint8_t(value >> (8 * i));
}
