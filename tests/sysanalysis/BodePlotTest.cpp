// The frequency-response graphs: how they grow and where the phase breaks.
#include "Shots.h"

#include "sysanalysis/BodeScale.h"
#include "sysanalysis/FMBodePlot.h"
#include "sysanalysis/MachineResult.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(BodePlot, PhaseWrapsOnlyAcrossTheGraph)
{
    const struct {
        double from, to;
        bool wraps;
    } cases[] = {{-179.98, 180, true}, {179, -179, true}, {-170, -179.9, false},
                 {0, 180, false},      {-90, 90.5, true}, {10, 20, false}};
    for (const auto &c : cases)
        EXPECT_EQ(TBodeScale::PhaseWraps(c.from, c.to), c.wraps) << c.from << " " << c.to;
}

TMachineResult Falling()
{
    // The phase falls to -179.98 degrees and wraps to +180 at 2000 Hz.
    TMachineResult r;
    for (int k = 0; k <= 100; ++k) {
        const double f = std::pow(2000.0, k / 100.0);
        r.DATA2.push_back({f, -20 * std::log10(f), k == 100 ? 180.0 : -179.98 * k / 99});
    }
    return r;
}

TEST(BodePlot, PhaseCurveBreaksWhereItWraps)
{
    const TMachineResult r = Falling();
    TBodePlotData d;
    d.result = &r;
    d.blank = false;
    TBodeScale::PlottedRun(r, d.firstRow, d.count);
    ASSERT_EQ(d.count, 101);
    const QImage image = TFMBodePlot::Render(d);
    const int top = TFMBodePlot::PictureHeight(d, false) + TFMBodePlot::Top;
    const int x = TFMBodePlot::Left + d.width - 1;
    // No red at the right edge between the top and bottom lines.
    int red = 0;
    for (int y = top + 5; y < top + TBodeScale::Height - 5; ++y)
        red += image.pixelColor(x, y) == QColor(Qt::red);
    EXPECT_EQ(red, 0);
    // The curve itself is drawn up to the point before the wrap.
    int drawn = 0;
    for (int y = top; y < top + TBodeScale::Height; ++y)
        drawn += image.pixelColor(x - 8, y) == QColor(Qt::red);
    EXPECT_GT(drawn, 0);
}

TEST(BodePlot, GraphsGrowWithTheWindowAndKeepTheirDivisions)
{
    const TMachineResult r = Falling();
    for (bool phase : {false, true}) {
        TFMBodePlot plot(phase);
        plot.data.result = &r;
        plot.data.blank = false;
        TBodeScale::PlottedRun(r, plot.data.firstRow, plot.data.count);
        EXPECT_EQ(plot.minimumSize(), QSize(TFMBodePlot::PictureWidth(), TFMBodePlot::PictureHeight()));
        plot.resize(1600, 1000);
        plot.show();
        const TBodePlotData &d = plot.data;
        EXPECT_EQ(d.width, 1600 - TFMBodePlot::Left - 12);
        EXPECT_EQ(TFMBodePlot::PictureWidth(d), 1600);
        EXPECT_LE(TFMBodePlot::PictureHeight(d, phase), 1000);
        EXPECT_GT(TFMBodePlot::PictureHeight(d, phase), 1000 - 10);
        EXPECT_EQ(plot.Image().size(), QSize(1600, 1000));
        // 1 Hz at the left edge, 2000 Hz at the right, the decades between.
        const std::vector<int> xs = d.Xs();
        EXPECT_EQ(xs.front(), 0);
        EXPECT_EQ(xs.back(), d.width - 1);
        EXPECT_EQ(TBodeScale::X(10, d.width), int(std::lround(std::log10(10) / std::log10(2000) * (d.width - 1))));
        // The last horizontal line of the grid closes the graph.
        const int division = phase ? d.phaseDivision : d.gainDivision;
        const int lines = phase ? TBodeScale::PhaseDivisions : TBodeScale::GainDivisions;
        EXPECT_EQ(plot.Image().pixelColor(TFMBodePlot::Left + 3, TFMBodePlot::Top + lines * division),
                  QColor(128, 128, 128));
        Shot(&plot, phase ? QStringLiteral("bode-phase-1600x1000") : QStringLiteral("bode-gain-1600x1000"));
    }
}

} // namespace
