// The trace window against the simulator: a recording read through the
// menu, the cursors and their readouts, the display set-up rules, the
// settings dialog's checks, and the printed trace as PDF.
#include "CloseWhenShown.h"
#include "PageImage.h"
#include "Keys.h"
#include "MessageRecorder.h"
#include "PdfText.h"
#include "Shots.h"
#include "SimFixture.h"

#include "trace/FMDigitSpin.h"
#include "trace/FMTrace.h"
#include "trace/FMTraceSetting.h"
#include "trace/RPTrace.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QLineEdit>
#include <QScrollBar>
#include <QTranslator>
#include <gtest/gtest.h>

#include <functional>

TEST(TraceDisplay, TimeAndAmplitudeRanges)
{
    // Mode 1 at 0.25 ms: T = 63.75 ms gives 1 ms (64 divisions) to 10 ms (7).
    const std::vector<int> ranges = TFMTrace::TimeRangesFor(63.75);
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(TFMTrace::TimeTable()[size_t(ranges.front())].first, "   1ms");
    EXPECT_EQ(TFMTrace::TimeTable()[size_t(ranges.back())].first, "  10ms");
    EXPECT_EQ(TFMTrace::AmplitudeTable().size(), 24u);
    EXPECT_EQ(TFMTrace::AmplitudeTable()[9].first, "  10*10^3");
    EXPECT_EQ(TFMTrace::AmplitudeTable()[23].second, 500000000);
    EXPECT_EQ(TFMTrace::AmplitudeTable()[size_t(TFMTrace::AmplitudeFor(60))].first, "  20");
    EXPECT_EQ(TFMTrace::AmplitudeFor(0), 0);
    EXPECT_EQ(TFMTrace::AmplitudeFor(INT64_MAX / 2), -1);
    const struct {
        double ms;
        const char *text;
    } times[] = {{5000, "5sec"}, {100, "100ms"}, {0.5, "0.5ms"}, {1e7, "10*10^3sec"}, {0, ""}};
    for (const auto &t : times)
        EXPECT_EQ(TFMTrace::FormatTime(t.ms), t.text) << t.ms;

    // Monitor mode with Start = 10: column 995 shows ring sample 5.
    TTrace m;
    m.Setting.Mode = 0;
    m.Reset();
    m.Start = 10;
    m.Samples[5].analog[0] = 55;
    EXPECT_EQ(m.At(995).analog[0], 55);
    TTracePlotData d;
    d.trace = &m;
    EXPECT_EQ(TFMTracePlot::ColumnX(d, 100), 42);
    EXPECT_EQ(TFMTracePlot::ColumnAt(d, 41), 98);
    EXPECT_EQ(TFMTracePlot::ColumnAt(d, -5), 0);
    EXPECT_EQ(TFMTracePlot::ColumnAt(d, 100000), 999);
}

class TraceWindowTest : public TSimFixture
{
protected:
    TMessageRecorder messages;
};

namespace {

// A ramp on CH1 that triggers at level 0, 40 % into the recording.
void ArmRamp(TFMTrace &w)
{
    ASSERT_EQ(w.Source(), 1);
    w.dm.trace.Setting = TTraceSetting{};
    w.dm.trace.Setting.TriggerChannel = 0;
    w.dm.trace.Setting.TriggerLevel = 0;
    w.dm.trace.Setting.TriggerPosition = 40;
    ASSERT_TRUE(w.dm.WriteTraceSetting(1));
    w.SelectSource(1);
}

// Ramps and squares on axis 1, and a recorder setting that triggers on CH1
// 40 % into the recording; the window shows axis 1.
void ArmRecording(TFMTrace &w, const std::function<std::string(const std::string &)> &control)
{
    ASSERT_EQ(control("trace 1 feed 1 ramp -600 5"), "");
    ASSERT_EQ(control("trace 1 feed 2 ramp 400 -3"), "");
    ASSERT_EQ(control("trace 1 feed 5 square 16"), "");
    ASSERT_EQ(control("trace 1 feed 6 square 40"), "");
    ArmRamp(w);
}

} // namespace

TEST_F(TraceWindowTest, RecordingCursorsReadoutsAndPrint)
{
    TFMTrace w(*ctx);
    EXPECT_EQ(w.objectName(), "FMTrace");
    EXPECT_EQ(w.Source(), 1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("運転トレース"));
    EXPECT_EQ(w.edtAmp->text(), "TVA-S10A  ");

    ArmRecording(w, [this](const std::string &c) { return Control(c); });
    ASSERT_TRUE(w.actStartRead->isEnabled());
    EXPECT_FALSE(w.actMonitorStart->isEnabled());
    w.actStartRead->trigger();
    ASSERT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
    EXPECT_EQ(w.dm.trace.TriggerNo, 102);
    EXPECT_EQ(w.cmbTimeRange->currentText(), "  10ms");
    EXPECT_EQ(w.edtSampling->text(), "0.25");
    EXPECT_EQ(w.edtLevel->text(), "0");

    w.ScrollBarT1->setValue(102);
    w.ScrollBarT2->setValue(142);
    EXPECT_EQ(w.edtLag->text(), "10");
    EXPECT_EQ(w.edtFrequency->text(), "100");
    EXPECT_EQ(w.edtValue[0]->text(), "0");
    w.show();
    Shot(&w, QStringLiteral("trace-window"));

    // A gap in the sample under t1 empties its readout.
    w.dm.trace.Samples[102].analog[0] = TTraceSample::Gap;
    w.SetCursor(0, 102);
    EXPECT_TRUE(w.edtValue[0]->text().isEmpty());

    // The settings dialog on the window's setting, and its checks.
    TFMTraceSetting dialog(w.dm, CodeA, w.dm.trace.Setting, &w);
    EXPECT_EQ(dialog.Result(), w.dm.trace.Setting);
    dialog.show();
    Shot(&dialog, QStringLiteral("trace-settings"));
    dialog.edtLevel->setText(QStringLiteral("40000"));
    dialog.accept();
    EXPECT_EQ(messages.Texts().last(), QStringLiteral("トリガレベルが設定範囲外です。"));
    EXPECT_TRUE(dialog.isVisible());

    QTemporaryDir dir;
    TRPTrace report(w);
    QString error;
    const QString shots = qEnvironmentVariable("TUVANTA_SHOTS");
    const QString pdf = shots.isEmpty() ? dir.filePath("trace.pdf") : QDir(shots).filePath("trace.pdf");
    ASSERT_TRUE(report.SavePdf(pdf, &error)) << error.toStdString();
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    // Its text layer says what was drawn: the head with both models, the
    // labels and the channel names as the window shows them; an axis names
    // no file.
    const QString text = PdfText(pdf);
    EXPECT_FALSE(text.contains(QStringLiteral("ファイル名"))) << text.toStdString();
    for (const QString &s : {QStringLiteral("運転トレース"), QStringLiteral("アンプ型番 : TVA-S10A"),
                             QStringLiteral("モータ型番 : ") + w.edtMotor->text().trimmed(), QStringLiteral("印刷日時 : "),
                             QStringLiteral("ページ : 1"),
                             QStringLiteral("サンプリング周期 : 0.25 [ms]"), QStringLiteral("時間軸レンジ"),
                             QStringLiteral("CH1 : ") + w.lblName[0]->text(), QStringLiteral("CH2 : ") + w.lblName[1]->text()})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

    // Saved and loaded again in file mode: the same samples.
    const QString file = dir.filePath("t.csv");
    ASSERT_TRUE(w.dm.SaveToFile(file));
    const std::vector<TTraceSample> samples = w.dm.trace.Samples;
    ASSERT_TRUE(w.LoadFile(file));
    EXPECT_EQ(w.Source(), 0);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("運転トレース - [%1]").arg(file));
    EXPECT_EQ(w.dm.trace.Samples, samples);
    EXPECT_TRUE(w.actOpen->isEnabled());
    EXPECT_FALSE(w.actStartRead->isEnabled());

    // Printed from the file, the head names the file (without its folder)
    // and its date besides the models the file holds.
    TRPTrace fromFile(w);
    const QString filePdf = dir.filePath("trace-file.pdf");
    ASSERT_TRUE(fromFile.SavePdf(filePdf, &error)) << error.toStdString();
    const QString fileText = PdfText(filePdf);
    for (const QString &s : {QStringLiteral("ファイル名 : t.csv"),
                             TRPCustom::DateText(QFileInfo(file).lastModified(), true, TRPCustom::dlFile),
                             QStringLiteral("アンプ型番 : TVA-S10A")})
        EXPECT_TRUE(fileText.contains(s)) << s.toStdString() << "\n" << fileText.toStdString();
    EXPECT_FALSE(fileText.contains(dir.path())) << fileText.toStdString();
}

// One press of "start and read" asks the amplifier once whether the trace
// can be used.
TEST_F(TraceWindowTest, StartAndReadAsksForTheFunctionOnce)
{
    ASSERT_EQ(Control("trace 1 feed 1 ramp -600 5"), "");
    TFMTrace w(*ctx);
    ArmRamp(w);
    // Nothing recorded: no read-back fills the simulator's short log.
    ASSERT_EQ(Control("op 1 L00 0x04000000"), "");
    Control("log 1 clear");
    w.actStartRead->trigger();
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("トレースデータがありません。")});
    ASSERT_EQ(Control("op 1 L00 default"), "");
    const QStringList log = QString::fromStdString(Control("log 1")).split(u' ', Qt::SkipEmptyParts);
    EXPECT_EQ(log.count(QStringLiteral("W01")), 1) << log.join(u' ').toStdString();
    EXPECT_EQ(log.count(QStringLiteral("L01")), 1) << log.join(u' ').toStdString();
}

// The general parameter window leaves the captured trace as it was, and
// saving stays possible whenever the window is not monitoring.
TEST_F(TraceWindowTest, GeneralParametersKeepTheCapture)
{
    TFMTrace w(*ctx);
    // Blank after choosing the axis, and yet it may be saved.
    EXPECT_TRUE(w.actSaveAs->isEnabled());
    ASSERT_EQ(Control("trace 1 feed 1 ramp -600 5"), "");
    ArmRamp(w);
    w.actStartRead->trigger();
    ASSERT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
    const std::vector<TTraceSample> captured = w.dm.trace.Samples;
    w.ScrollBarT1->setValue(10);
    const QString readout = w.edtValue[0]->text();
    ASSERT_FALSE(readout.isEmpty());

    CloseWhenShown(QStringLiteral("FMUserParameter"));
    w.actGeneral->trigger();
    EXPECT_EQ(w.Source(), 1);
    EXPECT_EQ(w.dm.trace.Samples, captured);
    EXPECT_EQ(w.edtValue[0]->text(), readout);
    EXPECT_TRUE(w.actSaveAs->isEnabled());
    EXPECT_TRUE(w.actPrint->isEnabled());
    EXPECT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
}

// Without a file the window shows nothing (source -1), at start-up and
// after the file is closed.
TEST_F(TraceWindowTest, NoFileMeansNoSource)
{
    ctx->online = [] { return false; };
    TFMTrace w(*ctx);
    EXPECT_EQ(w.Source(), -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("運転トレース - [無題]"));
    EXPECT_FALSE(w.actPrint->isEnabled());
    TTrace t;
    t.Setting.Mode = 1;
    t.Reset();
    t.AmpCode = CodeA;
    QTemporaryDir files;
    const QString file = files.filePath("t.csv");
    w.dm.trace = t;
    ASSERT_TRUE(w.dm.SaveToFile(file));
    ASSERT_TRUE(w.LoadFile(file));
    EXPECT_EQ(w.Source(), 0);
    w.actClose->trigger();
    EXPECT_EQ(w.Source(), -1);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("運転トレース - [無題]"));
    EXPECT_TRUE(w.actOpen->isEnabled());
}

// What the amplifier holds shows as it is; the range check on OK reports
// what is out of range instead of the fields mending it silently.
TEST_F(TraceWindowTest, SettingsShowOutOfRangeValuesAndOkNamesThem)
{
    TFMTrace w(*ctx);
    struct TCase {
        int mode, sampling, position;
        QString warning;
    };
    const QString sampling = QStringLiteral("サンプリング周期が設定範囲外です。");
    const QString position = QStringLiteral("トリガ位置が設定範囲外です。");
    const TCase cases[] = {
        {0, 50, 0, sampling},                                   // below the monitor mode's 200
        {0, 199, 150, sampling},                                // no trigger in monitor mode: the position is not checked
        {1, 0, 150, sampling + QStringLiteral("\r\n") + position},
        {1, 1, 101, position},
        {1, 65535, 100, QString()},
        {0, 200, 0, QString()},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.mode * 1000000 + c.sampling);
        TTraceSetting s;
        s.Mode = c.mode;
        s.TriggerChannel = -1;
        s.Sampling = c.sampling;
        s.TriggerPosition = c.position;
        TFMTraceSetting d(w.dm, CodeA, s, &w);
        EXPECT_EQ(d.edtSampling->Text(), QString::number(c.sampling));
        EXPECT_EQ(d.edtPosition->Text(), QString::number(c.position));
        EXPECT_EQ(d.Result().Sampling, c.sampling);
        EXPECT_EQ(d.Result().TriggerPosition, c.position);
        messages.Clear();
        d.show();
        d.accept();
        if (c.warning.isEmpty()) {
            EXPECT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
            EXPECT_EQ(d.result(), QDialog::Accepted);
        } else {
            EXPECT_EQ(messages.Texts(), QStringList{c.warning});
            EXPECT_TRUE(d.isVisible());
        }
    }

    // The spin buttons step within the mode's range and stop at its ends;
    // an empty field blanks the period fields and fails the check.
    TTraceSetting s;
    s.Mode = 0;
    s.Sampling = 50;
    TFMTraceSetting d(w.dm, CodeA, s, &w);
    d.edtSampling->stepBy(1);
    EXPECT_EQ(d.edtSampling->Text(), "200");
    d.edtSampling->stepBy(-5);
    EXPECT_EQ(d.edtSampling->Text(), "200");
    d.edtSampling->SetValue(65535);
    d.edtSampling->stepBy(3);
    EXPECT_EQ(d.edtSampling->Text(), "65535");
    EXPECT_FALSE(d.edtPeriod->text().isEmpty());
    d.edtSampling->SetText(QString());
    EXPECT_TRUE(d.edtPeriod->text().isEmpty());
    EXPECT_TRUE(d.edtTime->text().isEmpty());
    messages.Clear();
    d.show();
    d.accept();
    EXPECT_EQ(messages.Texts(), QStringList{sampling});
    // Letters do not go in.
    TypeText(d.edtSampling, QStringLiteral("2a0x0"));
    EXPECT_EQ(d.edtSampling->Text(), "200");
    d.edtSampling->SetValue(50);
    Shot(&d, QStringLiteral("trace-settings-out-of-range"));

    // The same dialog in English, for the eye.
    QTranslator english;
    if (english.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU"))) {
        QCoreApplication::installTranslator(&english);
        TTraceSetting one;
        one.Mode = 1;
        one.TriggerChannel = -1;
        one.Sampling = 0;
        one.TriggerPosition = 150;
        TFMTraceSetting e(w.dm, CodeA, one, &w);
        e.show();
        Shot(&e, QStringLiteral("trace-settings-out-of-range_en"));
        QCoreApplication::removeTranslator(&english);
    }
}

// The printed trace names what the window shows, and grey-scale printing
// turns every colour of the page grey, in the PDF as in the preview.
TEST_F(TraceWindowTest, PrintedTraceInColourOrGrey)
{
    TFMTrace w(*ctx);
    ASSERT_EQ(Control("trace 1 feed 1 ramp -600 5"), "");
    ASSERT_EQ(Control("trace 1 feed 5 square 16"), "");
    ArmRamp(w);
    w.actStartRead->trigger();
    ASSERT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
    QTemporaryDir files;

    env->GrayScale = false;
    {
        TRPTrace report(w);
        EXPECT_GT(ColouredPixels(PageImage(report)), 200);
    }
    env->GrayScale = true;
    TRPTrace report(w);
    const QImage grey = PageImage(report);
    EXPECT_EQ(ColouredPixels(grey), 0);
    const QString pdf = files.filePath("grey.pdf");
    ASSERT_TRUE(report.SavePdf(pdf));
    const QString text = PdfPageText(pdf);
    if (text.isNull())
        GTEST_SKIP() << "pdftotext (poppler-utils) is missing";
    for (const QString &s : {QStringLiteral("運転トレース"), QStringLiteral("ページ : 1"),
                             QStringLiteral("サンプリング周期 : ") + w.edtSampling->text() + QStringLiteral(" [ms]"),
                             QStringLiteral("トリガ位置 : 40 [%]"), QStringLiteral("トリガレベル : 0"),
                             QStringLiteral("レンジ : ")})
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(w.edtSampling->text(), "0.25");
    env->GrayScale = false;
}

namespace {

// A recording read as the first test reads it, the cursors 40 samples apart.
void Record(TFMTrace &w, const std::function<std::string(const std::string &)> &control)
{
    ArmRecording(w, control);
    w.actStartRead->trigger();
    w.ScrollBarT1->setValue(102);
    w.ScrollBarT2->setValue(142);
}

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST_F(TraceWindowTest, PlotGrowsWithTheWindowInBothLanguages)
{
    for (const bool english : {false, true}) {
        QTranslator translator;
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")));
            QCoreApplication::installTranslator(&translator);
        }
        const QString suffix = english ? QStringLiteral("_en") : QString();
        TFMTrace w(*ctx);
        Record(w, [this](const std::string &c) { return Control(c); });
        ASSERT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
        w.show();
        Settle();
        Shot(&w, QStringLiteral("trace-window") + suffix);
        // The time range box shows its whole text.
        EXPECT_GE(w.cmbTimeRange->width(), w.cmbTimeRange->fontMetrics().horizontalAdvance(w.cmbTimeRange->currentText()));
        const int divisions = w.plot->data.divisions;
        w.resize(1600, 1000);
        Settle();
        const TTracePlotData &d = w.plot->data;
        EXPECT_EQ(d.divisions, divisions);
        EXPECT_GT(d.divX, TFMTracePlot::Division);
        EXPECT_GT(d.divY, TFMTracePlot::AnalogDiv);
        EXPECT_GT(w.plot->width(), w.scroll->viewport()->width() - 12);
        EXPECT_LE(w.plot->width(), w.scroll->viewport()->width());
        EXPECT_LE(w.plot->height(), w.scroll->viewport()->height());
        // Ten divisions in view, the cursors on the same samples.
        EXPECT_EQ(TFMTracePlot::ColumnX(d, 142) - TFMTracePlot::ColumnX(d, 102), d.divX);
        EXPECT_EQ(w.edtLag->text(), "10");
        Shot(&w, QStringLiteral("trace-window-1600x1000") + suffix);
        if (english)
            QCoreApplication::removeTranslator(&translator);
    }
}

// The printed head follows the display language: the print date with the
// month's abbreviation and the labels as the translation has them.
TEST_F(TraceWindowTest, PrintedHeadInBothLanguages)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        QTranslator translator;
        if (english) {
            ASSERT_TRUE(translator.load(QStringLiteral(TUVANTA_BIN_DIR "/Tuvanta.ENU")));
            QCoreApplication::installTranslator(&translator);
        }
        env->Japanese = !english;
        TFMTrace w(*ctx);
        Record(w, [this](const std::string &c) { return Control(c); });
        ASSERT_TRUE(messages.entries.isEmpty()) << messages.Texts().join('|').toStdString();
        TRPTrace report(w);
        const QDateTime when(QDate(2026, 6, 7), QTime(8, 9));
        report.SetPrintDate(when);
        QTemporaryDir files;
        const QString shots = qEnvironmentVariable("TUVANTA_SHOTS");
        const QString name = english ? QStringLiteral("trace_report_en.pdf") : QStringLiteral("trace_report_ja.pdf");
        const QString pdf = shots.isEmpty() ? files.filePath(name) : QDir(shots).filePath(name);
        QFile::remove(pdf);
        ASSERT_TRUE(report.SavePdf(pdf));
        if (english)
            QCoreApplication::removeTranslator(&translator);
        env->Japanese = true;
        const QString text = PdfText(pdf);
        const QStringList present =
            english ? QStringList{QStringLiteral("Print Date : Jun./07/2026 08:09"), QStringLiteral("Page : 1"),
                                  QStringLiteral("Amplifier model : TVA-S10A"), QStringLiteral("Motor model : ")}
                    : QStringList{QStringLiteral("印刷日時 : 2026/06/07 08:09"), QStringLiteral("ページ : 1"),
                                  QStringLiteral("アンプ型番 : TVA-S10A"), QStringLiteral("モータ型番 : ")};
        for (const QString &s : present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(TraceWindowTest, SettingsDialogKeepsItsSizeAndItsTriggerLevel)
{
    TFMTrace w(*ctx);
    TTraceSetting monitor{};
    monitor.Mode = 0;
    monitor.TriggerChannel = 0;
    TTraceSetting recorder{};
    recorder.TriggerChannel = 1;
    recorder.TriggerLevel = -30000;
    QSize first;
    for (const TTraceSetting &s : {recorder, monitor, recorder}) {
        TFMTraceSetting dialog(w.dm, CodeA, s, &w);
        dialog.show();
        Settle();
        if (first.isEmpty())
            first = dialog.size();
        EXPECT_EQ(dialog.size(), first) << "mode " << s.Mode;
        // The sampling field shows its largest value beside its buttons.
        EXPECT_GT(dialog.edtSampling->width(),
                  dialog.edtSampling->fontMetrics().horizontalAdvance(QStringLiteral("65535")) + 16);
    }
    // From monitor mode to a recorder mode: CH1 stays the trigger and its
    // level can be typed at once.
    TFMTraceSetting dialog(w.dm, CodeA, monitor, &w);
    EXPECT_FALSE(dialog.edtLevel->isEnabled());
    const int mode1 = dialog.cmbMode->findData(1);
    ASSERT_GE(mode1, 0);
    dialog.cmbMode->setCurrentIndex(mode1);
    EXPECT_TRUE(dialog.edtLevel->isEnabled());
    EXPECT_EQ(dialog.Result().TriggerChannel, 0);
    // The recordable time carries its unit.
    bool unit = false;
    for (QLabel *l : dialog.findChildren<QLabel *>())
        unit = unit || l->text() == QStringLiteral("[ms]");
    EXPECT_TRUE(unit);
    dialog.show();
    Shot(&dialog, QStringLiteral("trace-settings-after-mode-change"));
}
