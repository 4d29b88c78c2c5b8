// The trace plot's tick labels, its channel tags and how it grows.
#include "Shots.h"

#include "trace/FMTracePlot.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(TracePlot, TickTexts)
{
    const struct {
        double value;
        const char *text;
    } ticks[] = {{0, "0"},          {-0.0001, "0"},     {0.25, "0.25"},     {12.5, "12.5"},   {9999, "9999"},
                 {10000, "10k"},    {-25000, "-25k"},   {2500000, "2500k"}, {1e7, "10M"},     {-5e9, "-5000M"},
                 {1.5e13, "15000G"}, {0.0004, "0"},     {2.0005, "2.001"}};
    for (const auto &t : ticks)
        EXPECT_EQ(TFMTracePlot::TickText(t.value), t.text) << t.value;
}

TEST(TracePlot, AmplitudeLabelsFollowZeroLineAndRange)
{
    const struct {
        int64_t range;
        int offset;
        const char *top, *zero, *bottom;
        int zeroAt;
    } cases[] = {{1000, 5, "5000", "0", "-5000", 5},
                 {20, 0, "0", "-100", "-200", 0},
                 {10000, 10, "100k", "50k", "0", 10},
                 {500000000, 5, "2500M", "0", "-2500M", 5},
                 {10, 3, "30", "0", "-70", 3}};
    for (const auto &c : cases) {
        const QStringList labels = TFMTracePlot::AmplitudeLabels(c.range, c.offset);
        ASSERT_EQ(labels.size(), 11);
        EXPECT_EQ(labels.first(), c.top) << c.range << " " << c.offset;
        EXPECT_EQ(labels.last(), c.bottom) << c.range << " " << c.offset;
        EXPECT_EQ(labels[c.zeroAt], "0") << c.range << " " << c.offset;
        if (c.offset == 5)
            EXPECT_EQ(labels[5], c.zero);
    }
}

TEST(TracePlot, TimeLabelsInMillisecondsOrSeconds)
{
    const struct {
        double range;
        int divisions;
        const char *unit, *second, *last;
        int count;
    } cases[] = {{10, 7, "ms", "10", "100", 11},          {0.25 * 100, 10, "ms", "25", "250", 11},
                 {1, 64, "ms", "1", "64", 65},            {1000, 10, "sec", "1", "10", 11},
                 {1e7, 12, "sec", "10k", "120k", 13},     {12.5, 10, "ms", "12.5", "125", 11}};
    for (const auto &c : cases) {
        const QStringList labels = TFMTracePlot::TimeLabels(c.range, c.divisions);
        EXPECT_EQ(TFMTracePlot::TimeUnit(c.range), c.unit) << c.range;
        ASSERT_EQ(labels.size(), c.count) << c.range;
        EXPECT_EQ(labels[0], "0");
        EXPECT_EQ(labels[1], c.second) << c.range;
        EXPECT_EQ(labels.last(), c.last) << c.range;
    }
}

TTrace FourChannels()
{
    TTrace t;
    t.Setting.Mode = 1;
    t.Reset();
    t.TriggerNo = -1;
    t.InUse = {true, true, true, true, true, true, false, false};
    for (int j = 0; j < int(t.Samples.size()); ++j) {
        for (int c = 0; c < 4; ++c)
            t.Samples[size_t(j)].analog[size_t(c)] = (j % 50) * 100 * (c + 1);
        t.Samples[size_t(j)].digital[0] = int8_t(j / 16 % 2);
        t.Samples[size_t(j)].digital[1] = int8_t(j / 40 % 2);
    }
    return t;
}

TEST(TracePlot, TagsOnOneZeroLineStandSideBySide)
{
    TTrace t = FourChannels();
    TTracePlotData d;
    d.trace = &t;
    struct TCase {
        std::array<int, 4> offset;
        std::array<bool, 8> shown;
        std::array<int, 4> shift;
    };
    const int s = TFMTracePlot::TagStep;
    const TCase cases[] = {
        {{5, 5, 5, 5}, {true, true, true, true, true, true, true, true}, {0, s, 2 * s, 3 * s}},
        {{5, 4, 5, 4}, {true, true, true, true, true, true, true, true}, {0, 0, s, s}},
        {{5, 5, 5, 5}, {false, true, true, true, true, true, true, true}, {-1, 0, s, 2 * s}},
        {{1, 2, 3, 4}, {true, true, true, true, true, true, true, true}, {0, 0, 0, 0}},
    };
    for (const TCase &c : cases) {
        d.offset = c.offset;
        d.shown = c.shown;
        EXPECT_EQ(TFMTracePlot::TagShifts(d), c.shift);
    }
    // Each tag of the four on one line shows its own number: the tag
    // colours all reach the picture.
    d.offset = {5, 5, 5, 5};
    d.shown.fill(true);
    d.blank = false;
    const QColor colours[4] = {QColor(200, 0, 0), QColor(0, 160, 0), QColor(0, 0, 200), QColor(160, 0, 160)};
    for (int c = 0; c < 4; ++c)
        d.styles[size_t(c)].color = colours[c];
    QImage image(TFMTracePlot::Width(d), TFMTracePlot::Height(d), QImage::Format_RGB32);
    QPainter p(&image);
    TFMTracePlot::Paint(p, d);
    p.end();
    const int tagX = TFMTracePlot::Left(d) - (TFMTracePlot::TagWidth + 3 * s);
    const int y = TFMTracePlot::Top + 5 * d.divY - 6; // above the zero line, clear of the curves
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(image.pixelColor(tagX + 1 + c * s + 2, y), colours[c]) << "CH" << c + 1;
}

TEST(TracePlot, GrowsWithItsViewAndKeepsItsDivisions)
{
    TTrace t = FourChannels();
    for (TTraceSample &s : t.Samples)
        s.analog.fill(0); // the curves on the zero line, clear of the grid looked at
    TTracePlotData d;
    d.trace = &t;
    d.blank = false;
    d.cursor = {3, 7};
    d.samplingMs = 0.25;
    d.timeRangeMs = 10;
    d.divisions = 7;
    for (int c = 0; c < 4; ++c)
        d.units[size_t(c)] = QStringLiteral("[r/min]");
    // A small view keeps the least divisions.
    TFMTracePlot::FitTo(d, QSize(300, 200));
    EXPECT_EQ(d.divX, TFMTracePlot::Division);
    EXPECT_EQ(d.divY, TFMTracePlot::AnalogDiv);
    EXPECT_EQ(d.lane, TFMTracePlot::LaneHeight);

    TFMTracePlot plot;
    plot.data = d;
    TFMTracePlot::FitTo(plot.data, QSize(1600, 1000));
    plot.Redraw();
    const TTracePlotData &g = plot.data;
    // Ten divisions across the view, the analog and digital areas down it.
    EXPECT_LE(TFMTracePlot::Width(g), 1600);
    EXPECT_GT(TFMTracePlot::Width(g), 1600 - 10);
    EXPECT_LE(TFMTracePlot::Height(g), 1000);
    EXPECT_GT(TFMTracePlot::Height(g), 1000 - 20);
    EXPECT_EQ(plot.size(), QSize(TFMTracePlot::Width(g), TFMTracePlot::Height(g)));
    EXPECT_GT(g.divY, 2 * TFMTracePlot::AnalogDiv);
    EXPECT_EQ(g.divisions, 7);
    // The columns spread over the grown divisions: 40 samples a division.
    EXPECT_EQ(TFMTracePlot::ColumnX(g, 40), g.divX);
    EXPECT_EQ(TFMTracePlot::ColumnAt(g, g.divX + 1), 40);
    // Solid grey lines at every fifth division, the last one at 10.
    const QImage &image = plot.Image();
    const int left = TFMTracePlot::Left(g), y = TFMTracePlot::Top + 3;
    for (int i : {0, 5, 10})
        EXPECT_EQ(image.pixelColor(left + i * g.divX, y), QColor(128, 128, 128)) << i;
    EXPECT_EQ(image.pixelColor(left, TFMTracePlot::Top + 10 * g.divY), QColor(128, 128, 128));
    Shot(&plot, QStringLiteral("trace-plot-1600x1000"));
}

} // namespace
