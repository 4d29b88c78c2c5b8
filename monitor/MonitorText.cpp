#include "monitor/MonitorText.h"
#include "ZnLibs/HexText.h"

#include "defdb/ValueCodec.h"

namespace {

const QString Unshowable = QString::fromUtf16(ValueCodec::kUnshowable);

// The range check of the numeric forms.
std::optional<QString> OutOfRange(qint64 v, qint64 min, qint64 max)
{
    if (v < min)
        return MonitorText::UnderMinimum();
    if (v > max)
        return MonitorText::OverMaximum();
    return std::nullopt;
}

} // namespace

namespace MonitorText {

QString UnderMinimum()
{
    return QStringLiteral("Under minimum");
}

QString OverMaximum()
{
    return QStringLiteral("Over maximum");
}

QString ValueText(std::optional<qint32> now, const TParamDef &def, const TDecimalSettings &settings,
                  const TTableDataRows &tableData)
{
    if (!now || def.length == 0)
        return QString();
    const int form = def.dataForm;
    const bool isSigned = form == 2 || form == 8 || form == 9 || form == 10;
    auto widen = [&](qint32 raw) {
        return isSigned ? ValueCodec::WidenSigned(raw, def.length) : ValueCodec::WidenUnsigned(raw, def.length);
    };
    const qint64 v = widen(*now), min = widen(def.minValue), max = widen(def.maxValue);
    const int power = def.perPowerOf10.value_or(0);
    switch (form) {
    case 1:
    case 2:
        return OutOfRange(v, min, max).value_or(QString::number(v));
    case 3:
        return OutOfRange(v, min, max).value_or(
            QStringLiteral("%1 H").arg(HexText::Of(v, 2 * def.length)));
    case 4:
        if (power <= 0)
            return Unshowable;
        return OutOfRange(v, min, max).value_or(ValueCodec::FixedText(v, power));
    case 5:
        return Unshowable;
    case 6:
        return QStringLiteral("%1 H").arg(HexText::Of(quint32(*now), 2));
    case 7:
        for (const TTableDataRow &row : tableData)
            if (def.tableId && row.tableId == *def.tableId && row.value == *now)
                return row.name;
        return Unshowable;
    case 8:
        if (power < 0)
            return Unshowable;
        return OutOfRange(v, min, max).value_or(ValueCodec::FixedText(v, power));
    case 9:
        return OutOfRange(v, min, max).value_or(ValueCodec::FixedText(v, settings.places9));
    case 10:
        return OutOfRange(v, min, max).value_or(ValueCodec::FixedText(v, settings.places10));
    default:
        return QString();
    }
}

QString PageText(std::optional<qint32> pageNo)
{
    return ValueCodec::PageText(pageNo);
}

} // namespace MonitorText
