#pragma once

#include "defdb/DecimalSettings.h"
#include "defdb/ParamDef.h"

#include <QList>

// The longest value text of each DATAFORM at its widest LENGTH, as a grid
// cell or a printed cell must show it whole.
struct TLongestValue {
    const char *what;
    TParamDef def;
    const char *text;
};

inline TParamDef LongestDef(int length, int dataForm, std::optional<int> places = std::nullopt)
{
    TParamDef d;
    d.length = length;
    d.dataForm = dataForm;
    d.perPowerOf10 = places;
    d.tableId = 7;
    return d;
}

inline TTableDataRows LongestTable()
{
    return {{7, 0, QStringLiteral("OFF"), {}, {}}, {7, 1, QStringLiteral("POSITIONING"), {}, {}}};
}

// Decimal places 3 for DATAFORM 9, 10 for DATAFORM 10.
inline TDecimalSettings LongestSettings()
{
    TDecimalSettings s;
    s.places9 = 3;
    s.places10 = 10;
    return s;
}

inline QList<TLongestValue> LongestValues()
{
    return {
        {"1 unsigned, 4 bytes", LongestDef(4, 1), "4294967295"},
        {"1 unsigned, 2 bytes", LongestDef(2, 1), "65535"},
        {"2 signed, 4 bytes", LongestDef(4, 2), "-2147483648"},
        {"2 signed, 1 byte", LongestDef(1, 2), "-128"},
        {"3 hexadecimal, 4 bytes", LongestDef(4, 3), "FFFFFFFF H"},
        {"4 unsigned fixed point", LongestDef(4, 4, 2), "42949672.95"},
        {"5 fraction", LongestDef(4, 5), "65535/65535"},
        {"6 two digits", LongestDef(1, 6), "FF H"},
        {"7 coded value", LongestDef(1, 7), "POSITIONING"},
        {"8 signed fixed point", LongestDef(4, 8, 1), "-214748364.8"},
        {"9 amplifier's places", LongestDef(4, 9), "-2147483.648"},
        {"10 amplifier's places", LongestDef(4, 10), "-0.2147483648"},
    };
}
