#include "params/LineProgress.h"

#include <algorithm>

void TLineProgress::Begin(const QString &title, const QString &text, int axes)
{
    axisIndex = 0;
    inner = innerMax = 0;
    reached = 0;
    if (!outer)
        return;
    outer->ShowButtons(true, false);
    outer->ClearRequest();
    outer->Start(title, text, std::max(1, axes) * AxisSteps);
}

void TLineProgress::BeginAxis(int index, const QString &prefix)
{
    axisIndex = index;
    axisPrefix = prefix;
    inner = innerMax = 0;
    Place();
    if (outer)
        outer->SetText(prefix);
}

void TLineProgress::End()
{
    if (outer)
        outer->Finish();
}

void TLineProgress::Start(const QString &title, const QString &text, int max)
{
    inner = 0;
    innerMax = std::max(0, max);
    if (outer)
        outer->SetText(axisPrefix + QLatin1Char(' ') + text);
    Place();
}

void TLineProgress::Step()
{
    if (inner < innerMax)
        ++inner;
    Place();
}

void TLineProgress::SetText(const QString &text)
{
    if (outer)
        outer->SetText(axisPrefix + QLatin1Char(' ') + text);
}

void TLineProgress::SetMax(int max)
{
    innerMax = std::max(0, max);
    inner = std::min(inner, innerMax);
    Place();
}

void TLineProgress::SetPosition(int position)
{
    inner = std::clamp(position, 0, innerMax);
    Place();
}

void TLineProgress::Place()
{
    if (!outer)
        return;
    const int share = innerMax > 0 ? int(qint64(inner) * AxisSteps / innerMax) : 0;
    // An axis may run several series (read, then compare): the bar only
    // moves forward.
    reached = std::max(reached, axisIndex * AxisSteps + share);
    outer->SetPosition(reached);
}
