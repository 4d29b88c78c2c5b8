#pragma once

#include "ZnLibs/ZnPrinter.h"
#include "printing/RPCustom.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

// A report page as the preview plays it: the pages are built anew and page
// n is drawn at pixelsPerMm onto white.
inline QImage PageImage(TRPCustom &report, int page = 1, double pixelsPerMm = 4)
{
    report.Prepare();
    const QSize paper = report.Printer().PaperSize();
    QImage image(qRound(paper.width() / 10.0 * pixelsPerMm), qRound(paper.height() / 10.0 * pixelsPerMm),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report.Printer().DrawPage(painter, page, QRectF(image.rect()));
    return image;
}

// Pixels whose three components are not all equal.
inline int ColouredPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p);
        }
    return n;
}

// The text of a PDF (poppler's pdftotext), or a null string without it.
inline QString PdfPageText(const QString &pdf, int page = 0)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return QString();
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    p.waitForFinished(30000);
    // Some CJK fonts map characters to their compatibility forms.
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
