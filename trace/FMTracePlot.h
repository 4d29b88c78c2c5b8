#pragma once

#include <QIcon>

#include "trace/Trace.h"

#include <QColor>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

class QPainter;

// What one picture of a trace shows: the samples and how to draw them.
struct TTracePlotData {
    struct TStyle {
        QColor color = Qt::black;
        int width = 1;
        int mark = 0; // 0 none .. 7 filled triangle
    };
    const TTrace *trace = nullptr;
    double samplingMs = 1;
    double timeRangeMs = 10;  // per horizontal division
    int divisions = 10;       // plot width in divisions (at least 10)
    std::array<int64_t, 4> range{{1000, 1000, 1000, 1000}}; // raw units per division
    std::array<int, 4> offset{{5, 5, 5, 5}};                 // zero line, divisions from the top
    std::array<TStyle, 8> styles{};
    std::array<bool, 8> shown{{true, true, true, true, true, true, true, true}};
    std::array<TStyle, 2> cursorStyles{{{Qt::green, 1, 0}, {Qt::blue, 1, 0}}};
    std::array<int, 2> cursor{{0, 0}}; // columns of t1 and t2
    bool blank = true;
    bool monitoring = false;
    // Pixels per division: time, analog and digital lane. The window grows
    // them with its size; the number of divisions stays.
    int divX = 42, divY = 25, lane = 19;
    std::array<QString, 4> units{}; // shown over each channel's amplitude labels
};

// The trace plot: four analog channels on a grid of 10 divisions with a
// zero line each, four digital channels in lanes below, two cursors and the
// trigger mark. Paint is the one routine that draws it for the screen, the
// printer and PDF; the widget keeps an off-screen bitmap and moves the
// cursors with the mouse (left t1, right t2).
class TFMTracePlot : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Division = 42;     // pixels per time division, at the least
    static constexpr int AnalogDiv = 25;    // pixels per analog division, at the least
    static constexpr int LaneHeight = 19;   // pixels per digital lane, at the least
    static constexpr int Gap = 8;           // between the analog and the digital area
    static constexpr int TagWidth = 22;     // one channel tag left of the plot
    static constexpr int TagStep = 14;      // tags on one zero line stand side by side
    static constexpr int Top = 24;          // room for the units over the top labels
    static constexpr int Bottom = 16;       // room for the time labels

    explicit TFMTracePlot(QWidget *parent = nullptr);

    // Samples per division (100 in monitor mode) and a column's x.
    static double SamplesPerDivision(const TTracePlotData &d);
    static int ColumnX(const TTracePlotData &d, int column);
    // The column under x: the last one whose x is not beyond it.
    static int ColumnAt(const TTracePlotData &d, int x);
    // The picture: amplitude labels and tags left of the plot, time labels
    // below it. Left is where the plot's x = 0 lies.
    static int Left(const TTracePlotData &d);
    static int PlotWidth(const TTracePlotData &d) { return std::max(d.divisions, 10) * d.divX + 1; }
    static int AnalogHeight(const TTracePlotData &d) { return 10 * d.divY + 1; }
    static int DigitalTop(const TTracePlotData &d) { return AnalogHeight(d) + Gap; }
    static int Width(const TTracePlotData &d) { return Left(d) + PlotWidth(d); }
    static int Height(const TTracePlotData &d) { return Top + DigitalTop(d) + 5 * d.lane + 1 + Bottom; }
    // The smallest picture height, at the least divisions.
    static int DefaultHeight() { return Height(TTracePlotData{}); }
    // Divisions grown to fill a view of this size (never below the least).
    static void FitTo(TTracePlotData &d, QSize view);

    // Tick labels: a channel's amplitude at the 11 analog lines from the
    // top (zero line offset, units per division range), and the time at
    // every vertical line from the first column, in "ms" below 1 s per
    // division and in "sec" from there.
    static QStringList AmplitudeLabels(int64_t range, int offset);
    static QStringList TimeLabels(double rangeMs, int divisions);
    static QString TimeUnit(double rangeMs);
    // A tick value short enough for a division: 0.###, and k, M or G from
    // 10 000 on.
    static QString TickText(double value);
    // How far right each analog tag stands so that tags on one zero line
    // are all seen; -1 for a tag not shown.
    static std::array<int, 4> TagShifts(const TTracePlotData &d);
    // Draws the whole picture (tags and plot) with its top left at (0, 0).
    static void Paint(QPainter &p, const TTracePlotData &d);
    static void PaintMark(QPainter &p, QPoint at, int mark, const QColor &color);
    // The mark in black on white, as the colour dialogs list the marks.
    static QIcon MarkIcon(int mark);

    TTracePlotData data;
    // Redraws the bitmap from data and shows it.
    void Redraw();
    const QImage &Image() const { return image; }
    // A cursor moved by the mouse: index 0 t1, 1 t2.
    std::function<void(int cursor, int column)> cursorMoved;

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    QSize sizeHint() const override { return image.size(); }

private:
    void MoveCursor(QMouseEvent *e);
    QImage image;
    int dragging = -1;
};
