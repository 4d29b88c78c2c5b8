#include "defdb/DecimalRead.h"

#include "comm/DMTran.h"

#include <optional>

bool DecimalRead::Read(TDMTran &tran, int axis, TDecimalSettings &settings)
{
    auto readByte = [&](int address) -> std::optional<int> {
        TDMTran::TWords w{};
        if (!tran.ReadWords4(axis, uint32_t(address), 1, w))
            return std::nullopt;
        return w[0] & 0xFF;
    };
    const std::optional<int> p9 = readByte(TDecimalSettings::kPlaces9Address);
    const std::optional<int> p10 = p9 ? readByte(TDecimalSettings::kPlaces10Address) : std::nullopt;
    if (!p9 || !p10) {
        settings.places9 = settings.places10 = 0;
        return false;
    }
    const std::optional<int> unit = readByte(TDecimalSettings::kUnitAddress);
    const TDecimalSettings read = TDecimalSettings::FromAmplifier(p9, p10, unit);
    settings.places9 = read.places9;
    settings.places10 = read.places10;
    if (unit)
        settings.unitSelector = read.unitSelector;
    return unit.has_value();
}
