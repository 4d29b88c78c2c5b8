#include "trace/FMTracePlot.h"

#include "trace/TraceFile.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QFontMetrics>

#include <cmath>

namespace {
int Round(double v)
{
    return int(std::lround(v)); // halves away from zero
}

// The y of a channel's sample in the picture, or nothing.
bool PointOf(const TTracePlotData &d, int channel, const TTraceSample &s, int &y)
{
    if (!s.HasValue(channel))
        return false;
    if (channel < 4) {
        const double v = double(s.analog[size_t(channel)]);
        y = Round((d.offset[size_t(channel)] - v / double(d.range[size_t(channel)])) * d.divY);
    } else {
        const int lane = channel - 3;
        y = TFMTracePlot::DigitalTop(d) + Round((lane - s.digital[size_t(channel - 4)] * 0.7) * d.lane);
    }
    return true;
}

QFont LabelFont()
{
    QFont f;
    f.setPixelSize(10);
    return f;
}

bool Visible(const TTracePlotData &d, int c)
{
    return d.trace && d.trace->InUse[size_t(c)] && d.shown[size_t(c)];
}

// Width of one channel's amplitude-label column: its widest label or unit.
int LabelColumnWidth(const TTracePlotData &d, int c)
{
    const QFontMetrics fm(LabelFont());
    int w = fm.horizontalAdvance(d.units[size_t(c)]);
    for (const QString &text : TFMTracePlot::AmplitudeLabels(d.range[size_t(c)], d.offset[size_t(c)]))
        w = std::max(w, fm.horizontalAdvance(text));
    return w + 6;
}

int TagAreaWidth(const TTracePlotData &d)
{
    int widest = 0;
    for (int s : TFMTracePlot::TagShifts(d))
        widest = std::max(widest, s);
    return TFMTracePlot::TagWidth + widest;
}
} // namespace

std::array<int, 4> TFMTracePlot::TagShifts(const TTracePlotData &d)
{
    std::array<int, 4> shift{{-1, -1, -1, -1}};
    for (int c = 0; c < 4; ++c) {
        if (!Visible(d, c))
            continue;
        shift[size_t(c)] = 0;
        for (int b = 0; b < c; ++b)
            if (Visible(d, b) && d.offset[size_t(b)] == d.offset[size_t(c)])
                shift[size_t(c)] += TagStep;
    }
    return shift;
}

int TFMTracePlot::Left(const TTracePlotData &d)
{
    int w = TagAreaWidth(d);
    if (!d.blank)
        for (int c = 0; c < 4; ++c)
            if (Visible(d, c))
                w += LabelColumnWidth(d, c);
    return w;
}

void TFMTracePlot::FitTo(TTracePlotData &d, QSize view)
{
    d.divX = std::max(Division, (view.width() - Left(d) - 1) / 10);
    // Lanes keep their proportion to the analog divisions.
    const int fixed = Top + 1 + Gap + 1 + Bottom;
    const double per = 10 + 5.0 * LaneHeight / AnalogDiv;
    d.divY = std::max(AnalogDiv, int((view.height() - fixed) / per));
    d.lane = std::max(LaneHeight, int(d.divY * double(LaneHeight) / AnalogDiv));
}

QString TFMTracePlot::TickText(double v)
{
    static const char *const suffix[] = {"", "k", "M", "G"};
    int k = 0;
    while (std::fabs(v) >= 10000 && k < 3) {
        v /= 1000;
        ++k;
    }
    // Halves away from zero, as the plot rounds.
    return TTraceFile::FormatDecimal(std::round(v * 1000) / 1000) + QLatin1String(suffix[k]);
}

QStringList TFMTracePlot::AmplitudeLabels(int64_t range, int offset)
{
    QStringList labels;
    for (int i = 0; i <= 10; ++i)
        labels << TickText(double(range) * (offset - i));
    return labels;
}

QString TFMTracePlot::TimeUnit(double rangeMs)
{
    return rangeMs >= 1000 ? QStringLiteral("sec") : QStringLiteral("ms");
}

QStringList TFMTracePlot::TimeLabels(double rangeMs, int divisions)
{
    const double per = rangeMs >= 1000 ? rangeMs / 1000 : rangeMs;
    QStringList labels;
    for (int i = 0; i <= std::max(divisions, 10); ++i)
        labels << TickText(per * i);
    return labels;
}

TFMTracePlot::TFMTracePlot(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TracePlot"));
    Redraw();
}

double TFMTracePlot::SamplesPerDivision(const TTracePlotData &d)
{
    if (!d.trace || d.trace->Setting.Mode == TTrace::MonitorMode || d.samplingMs <= 0)
        return 100;
    return d.timeRangeMs / d.samplingMs;
}

int TFMTracePlot::ColumnX(const TTracePlotData &d, int column)
{
    return Round(column * double(d.divX) / SamplesPerDivision(d));
}

int TFMTracePlot::ColumnAt(const TTracePlotData &d, int x)
{
    const int n = d.trace ? int(d.trace->Samples.size()) : 1;
    int lo = 0, hi = n - 1;
    if (x < ColumnX(d, 0))
        return 0;
    while (lo < hi) { // columns grow with j: the last x(j) <= x
        const int mid = (lo + hi + 1) / 2;
        if (ColumnX(d, mid) <= x)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

void TFMTracePlot::PaintMark(QPainter &p, QPoint c, int mark, const QColor &color)
{
    if (mark <= 0 || mark > 7)
        return;
    const QRect box(c.x() - 2, c.y() - 2, 5, 5);
    p.setBrush(mark >= 5 ? QBrush(color) : Qt::NoBrush);
    switch (mark) {
    case 1:
        p.drawLine(box.topLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomLeft());
        break;
    case 2:
    case 5: p.drawEllipse(box); break;
    case 3:
    case 6: p.drawRect(box.adjusted(0, 0, -1, -1)); break;
    default: {
        const QPoint tri[3] = {{c.x(), c.y() - 3}, {c.x() - 3, c.y() + 2}, {c.x() + 3, c.y() + 2}};
        p.drawPolygon(tri, 3);
        break;
    }
    }
    p.setBrush(Qt::NoBrush);
}

void TFMTracePlot::Paint(QPainter &p, const TTracePlotData &d)
{
    const int width = PlotWidth(d);
    const int analog = AnalogHeight(d), digitalTop = DigitalTop(d), bottom = digitalTop + 5 * d.lane + 1;
    const int left = Left(d);
    p.save();
    p.fillRect(QRect(0, 0, Width(d), Height(d)), Qt::white);
    const TTrace *t = d.trace;
    QFont font = LabelFont();
    p.setFont(font);
    const QFontMetrics fm(font);

    // Amplitude labels, one column per shown analog channel in its colour,
    // with the unit on top; then the time labels below the plot.
    int x0 = 0;
    if (!d.blank)
        for (int c = 0; c < 4; ++c) {
            if (!Visible(d, c))
                continue;
            const int w = LabelColumnWidth(d, c);
            p.setPen(d.styles[size_t(c)].color);
            p.drawText(QRect(x0, 0, w - 3, Top - 8), Qt::AlignRight | Qt::AlignBottom, d.units[size_t(c)]); // clear of the top label
            const QStringList labels = AmplitudeLabels(d.range[size_t(c)], d.offset[size_t(c)]);
            for (int i = 0; i < labels.size(); ++i)
                p.drawText(QRect(x0, Top + i * d.divY - 7, w - 3, 14), Qt::AlignRight | Qt::AlignVCenter, labels[i]);
            x0 += w;
        }
    p.setPen(Qt::black);
    if (!d.blank && t && !t->Samples.empty()) {
        const QStringList labels = TimeLabels(d.timeRangeMs, d.divisions);
        const int y = Top + bottom + 1;
        for (int i = 0; i < labels.size(); ++i) {
            const int w = fm.horizontalAdvance(labels[i]);
            const int x = std::clamp(left + i * d.divX - w / 2, left, left + width - w);
            p.drawText(QRect(x, y, w + 1, Bottom - 1), Qt::AlignLeft | Qt::AlignTop, labels[i]);
        }
        p.drawText(QRect(0, y, left - 4, Bottom - 1), Qt::AlignRight | Qt::AlignTop,
                   QStringLiteral("[%1]").arg(TimeUnit(d.timeRangeMs)));
    }

    // Channel tags at their zero lines and lanes, side by side where they
    // share a line; the tag nearest the plot is drawn last.
    p.translate(x0, Top);
    const std::array<int, 4> shift = TagShifts(d);
    QFont tagFont = font;
    tagFont.setPixelSize(9);
    p.setFont(tagFont);
    for (int c = 0; c < 8; ++c) {
        if (!Visible(d, c))
            continue;
        const int y = c < 4 ? d.offset[size_t(c)] * d.divY : digitalTop + (c - 3) * d.lane;
        const int x = 1 + (c < 4 ? shift[size_t(c)] : 0);
        QColor body = d.styles[size_t(c)].color;
        const QPoint tag[5] = {{x, y - 8}, {x + 13, y - 8}, {x + 19, y}, {x + 13, y + 8}, {x, y + 8}};
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawPolygon(tag, 5);
        p.setPen(body.lightness() > 140 ? Qt::black : Qt::white);
        p.drawText(QRect(x, y - 8, 14, 17), Qt::AlignCenter, QString::number(c + 1));
    }
    p.setBrush(Qt::NoBrush);

    p.translate(left - x0, 0);
    const QPen solid(QColor(128, 128, 128), 0);
    QPen dotted(QColor(192, 192, 192), 0, Qt::DotLine);
    for (int i = 0, x = 0; x < width; ++i, x += d.divX) {
        p.setPen(i % 5 == 0 ? solid : dotted);
        p.drawLine(x, 0, x, analog - 1);
        p.drawLine(x, digitalTop, x, bottom - 1);
    }
    for (int i = 0; i <= 10; ++i) {
        p.setPen(i % 5 == 0 ? solid : dotted);
        p.drawLine(0, i * d.divY, width - 1, i * d.divY);
    }
    for (int i = 0; i <= 5; ++i) {
        p.setPen(i % 5 == 0 ? solid : dotted);
        p.drawLine(0, digitalTop + i * d.lane, width - 1, digitalTop + i * d.lane);
    }
    if (!t || t->Samples.empty() || d.blank) {
        p.restore();
        return;
    }
    const int n = int(t->Samples.size());
    if (!d.monitoring)
        for (int k = 1; k >= 0; --k) {
            const int x = ColumnX(d, std::clamp(d.cursor[size_t(k)], 0, n - 1));
            p.setPen(QPen(d.cursorStyles[size_t(k)].color, d.cursorStyles[size_t(k)].width));
            p.drawLine(x, 0, x, bottom - 1);
        }
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int c : {3, 2, 1, 0, 4, 5, 6, 7}) {
        if (!Visible(d, c))
            continue;
        const TTracePlotData::TStyle &st = d.styles[size_t(c)];
        p.setPen(QPen(st.color, st.width));
        p.setClipRect(c < 4 ? QRect(0, 0, width, analog) : QRect(0, digitalTop, width, bottom - digitalTop));
        bool have = false;
        QPoint last;
        for (int j = 0; j < n; ++j) {
            int y = 0;
            if (!PointOf(d, c, t->At(j), y)) {
                have = false;
                continue;
            }
            const QPoint pt(ColumnX(d, j), y);
            if (have) {
                if (c < 4) {
                    p.drawLine(last, pt);
                } else {
                    p.drawLine(last, QPoint(pt.x(), last.y()));
                    p.drawLine(QPoint(pt.x(), last.y()), pt);
                }
            }
            PaintMark(p, pt, st.mark, st.color);
            last = pt;
            have = true;
        }
    }
    p.setClipping(false);
    if (!d.monitoring && t->TriggerNo >= 0 && t->TriggerNo < n) {
        const int x = ColumnX(d, t->TriggerNo);
        const QPoint shape[8] = {{x - 4, 2}, {x - 4, 4}, {x - 1, 4}, {x - 1, 12}, {x + 1, 12}, {x + 1, 4}, {x + 4, 4}, {x + 4, 2}};
        p.setPen(QPen(Qt::black, 0));
        p.drawPolygon(shape, 8);
    }
    p.restore();
}

void TFMTracePlot::Redraw()
{
    const QSize size(Width(data), Height(data));
    if (image.size() != size) {
        image = QImage(size, QImage::Format_RGB32);
        setFixedSize(size);
        updateGeometry();
    }
    QPainter p(&image);
    Paint(p, data);
    p.end();
    update();
}

void TFMTracePlot::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, image);
    // The labels and tags stay in view when the plot is scrolled.
    const int shown = visibleRegion().boundingRect().left();
    if (shown > 0)
        p.drawImage(QPoint(shown, 0), image, QRect(0, 0, Left(data), image.height()));
}

void TFMTracePlot::MoveCursor(QMouseEvent *e)
{
    if (data.monitoring || data.blank || dragging < 0 || !data.trace)
        return;
    const int column = ColumnAt(data, int(e->position().x()) - Left(data));
    data.cursor[size_t(dragging)] = column;
    if (cursorMoved)
        cursorMoved(dragging, column);
    Redraw();
}

void TFMTracePlot::mousePressEvent(QMouseEvent *e)
{
    if (e->position().x() < visibleRegion().boundingRect().left() + Left(data))
        return; // on the labels, which stand over the scrolled plot
    dragging = e->button() == Qt::LeftButton ? 0 : e->button() == Qt::RightButton ? 1 : -1;
    MoveCursor(e);
}

void TFMTracePlot::mouseMoveEvent(QMouseEvent *e)
{
    if (e->buttons() & Qt::LeftButton)
        dragging = 0;
    else if (e->buttons() & Qt::RightButton)
        dragging = 1;
    else
        return;
    MoveCursor(e);
}

QIcon TFMTracePlot::MarkIcon(int mark)
{
    QPixmap pm(16, 12);
    pm.fill(Qt::white);
    QPainter p(&pm);
    PaintMark(p, QPoint(8, 6), mark, Qt::black);
    return QIcon(pm);
}
