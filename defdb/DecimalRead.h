#pragma once

#include "defdb/DecimalSettings.h"

class TDMTran;

// Reading the decimal-point settings of an axis: one reader for every window
// that shows parameter or monitor values.
namespace DecimalRead {

// Reads the three bytes with R, stopping at the first failure (the
// transaction layer has reported it and taken the axis out of use: further
// reads would only warn again). A failed read of a decimal count sets both
// counts to 0 and leaves the unit selector as it was. False after any
// failure.
bool Read(TDMTran &tran, int axis, TDecimalSettings &settings);

} // namespace DecimalRead
