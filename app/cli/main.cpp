#include "app/cli/Cli.h"
#include <QBuffer>
#include "ZnLibs/SafeWrite.h"
#include "app/cli/CliCommand.h"
#include "app/cli/CliSupport.h"
#include "params/RPLineSet.h"
#include "params/RPUserParameter.h"
#include "sysanalysis/FMBodePlot.h"
#include "trace/FMTracePlot.h"

#include <QImage>
#include <QPainter>

#include <QApplication>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

namespace {

QtMessageHandler qtHandler = nullptr;

// Drawing without a display makes Qt warn about the platform (no runtime
// folder in a cron job or a container, no window raising on the offscreen
// plug-in); scripts capture the error output, and only the program's own
// lines belong there.
void QuietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtCriticalMsg && type != QtFatalMsg
        && (text.startsWith(QLatin1String("QStandardPaths: ")) || text.startsWith(QLatin1String("This plugin does not support "))))
        return;
    qtHandler(type, context, text);
}

} // namespace

int main(int argc, char **argv)
{
    qtHandler = qInstallMessageHandler(QuietPlatform);
    // The engine waits in the event loop, so an application object is
    // needed; drawing a report needs the widgets' one, on any display.
    bool drawing = false;
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "report") == 0 || qstrcmp(argv[i], "--bode") == 0 || qstrcmp(argv[i], "--png") == 0)
            drawing = true;
    std::unique_ptr<QCoreApplication> app;
    if (drawing) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
        SetCliReportWriter([](const TParameterReport &content, const QString &path, QString *error) {
            TRPUserParameter report;
            report.SetContent(content);
            return report.SavePdf(path, error);
        });
        SetCliLineReportWriter([](const TLineReport &content, const QString &path, QString *error) {
            TRPLineSet report;
            report.SetLineContent(content);
            return report.SavePdf(path, error);
        });
        SetCliBodeWriter(&TFMBodePlot::SavePng);
        SetCliTracePngWriter([](const TTrace &trace, double samplingMs, const QString &path, QString *error) {
            // The whole recording over the ten divisions, each analog
            // channel scaled to its largest value.
            TTracePlotData d;
            d.trace = &trace;
            d.blank = false;
            d.samplingMs = samplingMs;
            const int n = int(trace.Samples.size());
            d.timeRangeMs = n > 1 && samplingMs > 0 ? samplingMs * (n - 1) / 10 : 10;
            const QColor colors[8] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta,
                                      Qt::darkRed, Qt::darkBlue, Qt::darkCyan, Qt::darkMagenta};
            for (int c = 0; c < 8; ++c) {
                d.styles[size_t(c)].color = colors[c];
                d.shown[size_t(c)] = trace.InUse[size_t(c)];
                if (c < 4)
                    d.range[size_t(c)] = std::max<int64_t>(1, (trace.MaxAbs(c) + 4) / 5);
            }
            QImage image(TFMTracePlot::Width(d), TFMTracePlot::Height(d), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter p(&image);
                TFMTracePlot::Paint(p, d);
            }
            QBuffer png;
            png.open(QIODevice::WriteOnly);
            return image.save(&png, "PNG") && SafeWrite::Save(path, png.data(), error);
        });
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // The command line speaks English: the modules' Japanese texts come
    // through the English language file beside the program.
    CliLanguage::InstallEnglish();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return TCli(out, err).Run(app->arguments().mid(1));
}
