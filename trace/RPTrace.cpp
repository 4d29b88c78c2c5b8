#include "trace/RPTrace.h"

#include "ZnLibs/ZnPrintGray.h"
#include "ZnLibs/ZnPrinter.h"
#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "trace/FMTrace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPen>

TRPTrace::TRPTrace(TFMTrace &w) : TRPCustom(QStringLiteral("TraceOperation"), tr("運転トレース"), &w), window(w)
{
    SetJapanese(w.Context().env.Japanese);
}

void TRPTrace::BuildPages(TZnPrinter &p)
{
    const QRect area = p.PrintableRect();
    int y = area.top();
    const int left = area.left(), width = area.width();
    auto line = [&](const QString &text, int x = 0, int w = 0, TZnPrinter::THAlign a = TZnPrinter::haLeft) {
        p.TextBox(QRect(left + x, y, w > 0 ? w : width - x, p.LineHeight()), text, a, false);
    };
    // Grey-scale printing turns every colour of the page into its grey.
    const bool grey = window.Context().env.GrayScale;
    auto shade = [grey](const QColor &c) { return grey ? ZnPrintGray::GrayColor(c) : c; };

    // The same head as the frequency response's; a file's names it and its date.
    const bool file = window.Source() == 0 && !window.FileName().isEmpty();
    const QDateTime fileDate = file ? QFileInfo(window.FileName()).lastModified() : QDateTime();
    y = DrawPictureHead(p, {window.edtMotor->text(), window.edtAmp->text(), file, window.FileName(), fileDate});
    y += 20;
    // Sampling and trigger fields.
    line(tr("サンプリング周期 : ") + window.edtSampling->text() + QStringLiteral(" [ms]"), 0, 600);
    line(tr("トリガ : ") + window.edtTrigger->text(), 600, 600);
    line(tr("トリガエッジ : ") + window.edtEdge->text(), 1200, 600);
    y += p.LineHeight();
    line(tr("トリガレベル : ") + window.edtLevel->text(), 600, 600);
    line(tr("トリガ位置 : ") + window.edtPosition->text() + QStringLiteral(" [%]"), 1200, 600);
    y += p.LineHeight() + 20;
    // Channels in their colours.
    for (int c = 0; c < 8; ++c) {
        if (!window.chkChannel[size_t(c)]->isEnabled())
            continue;
        const QColor colour = shade(window.plot->data.styles[size_t(c)].color);
        p.SetPen(QPen(colour, 4));
        p.SetBrush(window.chkChannel[size_t(c)]->isChecked() ? QBrush(colour) : QBrush(Qt::NoBrush));
        p.Rectangle(left, y + 5, left + 30, y + 35);
        p.SetPen(QPen(Qt::black));
        line(QStringLiteral("CH%1 : ").arg(c + 1) + window.lblName[size_t(c)]->text() +
                 (c < 4 ? QStringLiteral(" ") + window.lblUnit[size_t(c)]->text() : QString()),
             50, 850);
        if (c < 4)
            line(tr("レンジ : ") + window.cmbRange[size_t(c)]->currentText().trimmed() + QStringLiteral(" /Div"), 900, 500);
        line(window.edtValue[size_t(c)]->text(), 1400, 300, TZnPrinter::haRight);
        y += p.LineHeight();
    }
    y += 20;
    line(tr("時間軸レンジ : ") + window.cmbTimeRange->currentText().trimmed() + QStringLiteral(" /Div"), 0, 600);
    line(tr("t1 - t2 : ") + window.edtLag->text() + QStringLiteral(" [ms]"), 600, 600);
    line(tr("1 / (t1 - t2) : ") + window.edtFrequency->text() + QStringLiteral(" [Hz]"), 1200, 600);
    y += p.LineHeight() + 40;

    // The plot, scaled into a framed box 5 mm inside the printable width
    // (one pixel = one unit, then scaled).
    TTracePlotData d = window.plot->data;
    // The page keeps the plot's least geometry, whatever the window's size.
    const TTracePlotData least;
    d.divX = least.divX;
    d.divY = least.divY;
    d.lane = least.lane;
    for (auto &style : d.styles)
        style.color = shade(style.color);
    for (auto &style : d.cursorStyles)
        style.color = shade(style.color);
    const int inset = 50, pad = 15;
    const double scale = std::min(double(width - 2 * inset - 2 * pad) / TFMTracePlot::Width(d),
                                  double(area.bottom() - y - 2 * pad) / TFMTracePlot::Height(d));
    const int boxLeft = left + inset;
    p.SetPen(QPen(Qt::black, 2));
    p.SetBrush(Qt::NoBrush);
    p.Rectangle(boxLeft, y, boxLeft + int(TFMTracePlot::Width(d) * scale) + 2 * pad,
                y + int(TFMTracePlot::Height(d) * scale) + 2 * pad);
    QPainter &canvas = p.Canvas();
    canvas.save();
    canvas.translate(boxLeft + pad, y + pad);
    canvas.scale(scale, scale);
    TFMTracePlot::Paint(canvas, d);
    canvas.restore();
}
