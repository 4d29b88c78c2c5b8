#pragma once

#include "app/Colors.h"

#include <QColor>

// The windows' side of the settings file's colours.
inline QColor ToQColor(TColor c)
{
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

inline TColor FromQColor(const QColor &c)
{
    return ColorFromRgb(c.red(), c.green(), c.blue());
}
