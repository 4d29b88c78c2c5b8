#include "sysanalysis/RPMachine.h"

#include "app/AppContext.h"
#include "app/DMEnvironment.h"
#include "ZnLibs/ZnPrintGray.h"
#include "ZnLibs/ZnPrinter.h"
#include "sysanalysis/FMMachine.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

TRPMachine::TRPMachine(TFMMachine &w) : TRPCustom(QStringLiteral("SystemAnalysis"), tr("システムアナリシス"), &w), window(w)
{
    SetJapanese(w.Context().env.Japanese);
}

void TRPMachine::BuildPages(TZnPrinter &p)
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
    auto swatch = [&](const QColor &colour, bool filled) {
        const QColor c = shade(colour);
        p.SetPen(QPen(c, 4));
        p.SetBrush(filled ? QBrush(c) : QBrush(Qt::NoBrush));
        p.Rectangle(left, y + 5, left + 30, y + 35);
        p.SetPen(QPen(Qt::black));
    };

    // A file's head names it and its date.
    const bool file = window.Source() <= 0 && !window.FileName().isEmpty();
    const QDateTime fileDate = file ? QFileInfo(window.FileName()).lastModified() : QDateTime();
    y = DrawPictureHead(p, {window.edtMotor->text(), window.edtAmp->text(), file, window.FileName(), fileDate});
    y += 20;
    line(tr("トルク（推力）指令 : ") + window.edtTorque->text() + QStringLiteral(" [%]"), 0, 700);
    line(tr("測定周波数 : ") + window.edtFrequency->text(), 700, 900);
    y += p.LineHeight();
    const char *names[] = {"JRAT_MON : ", "KVP_MON : ", "TVI_MON : ", "TCNFILA_MON : ", "TCNFILB_MON : ", "TCFIL_MON : "};
    const char *units[] = {" [%]", " [Hz]", " [ms]", " [Hz]", " [Hz]", " [Hz]"};
    for (int i = 0; i < 6; ++i) {
        line(QLatin1String(names[i]) + window.edtMonitor[size_t(i)]->text() + QLatin1String(units[i]), 600 * (i % 3),
             600);
        if (i % 3 == 2)
            y += p.LineHeight();
    }
    y += 20;
    const TBodePlotData &d = window.plotGain->data;
    swatch(d.gain.color, window.chkGain->isChecked());
    line(QStringLiteral("Gain   ") + tr("レンジ : ") + window.cmbGainRange->currentText().trimmed() +
             QStringLiteral(" [dB/Div]"),
         50, 900);
    y += p.LineHeight();
    swatch(d.phase.color, window.chkPhase->isChecked());
    line(QStringLiteral("Phase  ") + tr("レンジ : ") + window.lblPhaseRange->text() + QStringLiteral(" [deg/Div]"), 50,
         900);
    y += p.LineHeight() + 10;
    for (int c = 0; c < 2; ++c) {
        swatch(d.cursorStyles[size_t(c)].color, true);
        line(QStringLiteral("t%1 : ").arg(c + 1) + window.edtCursorHz[size_t(c)]->text() + QStringLiteral(" [Hz]   ") +
                 window.edtCursorGain[size_t(c)]->text() + QStringLiteral(" [dB]   ") +
                 window.edtCursorPhase[size_t(c)]->text() + QStringLiteral(" [deg]"),
             50, 1200);
        y += p.LineHeight();
    }
    line(tr("測定中のトルク（推力）制限状態発生率 : ") + window.edtTorqueLimit->text() + QStringLiteral(" [%]"));
    y += p.LineHeight() + 40;

    // Both graphs, scaled to the page (one picture routine for screen and paper).
    const int pictureHeight = 2 * TFMBodePlot::PictureHeight() + 10;
    const double scale = std::min(double(width) / TFMBodePlot::PictureWidth(), double(area.bottom() - y) / pictureHeight);
    QPainter &canvas = p.Canvas();
    canvas.save();
    canvas.translate(left, y);
    canvas.scale(scale, scale);
    auto shaded = [&](TBodePlotData data) {
        // The page keeps the graphs' least geometry, whatever the window's size.
        const TBodePlotData least;
        data.width = least.width;
        data.gainDivision = least.gainDivision;
        data.phaseDivision = least.phaseDivision;
        for (TBodePlotData::TStyle *style : {&data.gain, &data.phase, &data.cursorStyles[0], &data.cursorStyles[1]})
            style->color = shade(style->color);
        return data;
    };
    TFMBodePlot::Paint(canvas, shaded(window.plotGain->data), false);
    canvas.translate(0, TFMBodePlot::PictureHeight() + 10);
    TFMBodePlot::Paint(canvas, shaded(window.plotPhase->data), true);
    canvas.restore();
}
