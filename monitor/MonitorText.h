#pragma once

#include "defdb/DecimalSettings.h"
#include "defdb/ParamDef.h"

#include <QString>
#include <optional>

// How the monitor windows show a monitor item. Unlike the parameter grids
// they check every numeric value against the item's range ("Under minimum",
// "Over maximum") and show a fraction as unshowable.
namespace MonitorText {

QString UnderMinimum();
QString OverMaximum();

// The value cell; empty while no value was read and for LENGTH 0.
QString ValueText(std::optional<qint32> now, const TParamDef &def, const TDecimalSettings &settings,
                  const TTableDataRows &tableData);
// PAGE_NO as at least two upper-case hexadecimal digits; nothing for null.
QString PageText(std::optional<qint32> pageNo);

} // namespace MonitorText
