#include "printing/RPCustom.h"

#include "ZnLibs/FMZnPreview.h"
#include "ZnLibs/FMZnPrintOffset.h"
#include "ZnLibs/ZnPrintSettings.h"
#include "ZnLibs/ZnPrinter.h"
#include "app/Hourglass.h"
#include "app/Messenger.h"

#include <QFileInfo>
#include <algorithm>

TRPCustom::TRPCustom(const QString &reportKey, const QString &title, QWidget *owner)
    : reportKey(reportKey), title(title), owner(owner), printer(std::make_unique<TZnPrinter>(title))
{
    THourglass hourglass;
    int x = 0;
    int y = 0;
    TZnPrintSettings::Load(reportKey, printer->Printer(), x, y);
    printer->SetPrintOffsets(x, y);
    printer->SetSettingsChanged(false);
    printer->SetPageBuilder([this](TZnPrinter &p) {
        // Every page of one build carries the same print date.
        built = printDate.isValid() ? printDate : QDateTime::currentDateTime();
        BuildPages(p);
    });
}

TRPCustom::~TRPCustom()
{
    if (printer->SettingsChanged())
        TZnPrintSettings::Save(reportKey, printer->Printer(), printer->PrintOffsetX(), printer->PrintOffsetY());
}

QString TRPCustom::RegistryBase()
{
    return TZnPrintSettings::RegistryBase();
}

void TRPCustom::Prepare()
{
    printer->Prepare();
}

void TRPCustom::Preview()
{
    Prepare();
    TFMZnPreview preview(*printer, owner);
    preview.exec();
}

bool TRPCustom::Print()
{
    Prepare();
    return printer->PrintPages(1, printer->PageCount(), owner);
}

bool TRPCustom::PrintPage(int page)
{
    Prepare();
    if (page < 1 || page > printer->PageCount())
        return false;
    return printer->PrintPages(page, page, owner);
}

bool TRPCustom::PrinterSetup()
{
    Prepare();
    TFMZnPreview preview(*printer, owner);
    return preview.PrinterSetup();
}

bool TRPCustom::PrintOffsets()
{
    int x = printer->PrintOffsetX();
    int y = printer->PrintOffsetY();
    if (!TFMZnPrintOffset::Execute(owner, x, y))
        return false;
    printer->SetPrintOffsets(x, y);
    printer->SetSettingsChanged(true);
    return true;
}

bool TRPCustom::SavePdf(const QString &path, QString *error)
{
    Prepare();
    return printer->SavePdf(path, 1, -1, error);
}

bool TRPCustom::PrinterInstalled(TUse use)
{
    // The preview needs no printer (its own print offers the PDF); printing
    // without one says that OK goes on to a PDF file.
    if (use == ForPreview || TZnPrinter::HasPrinter())
        return true;
    return TMessenger::Instance().AskOkCancel(
        tr("印刷する前に、プリンタをインストールする必要があります。") + QStringLiteral("\r\n") +
        tr("OKを押すと、印刷の代わりにPDFファイルの保存先を選べます。"));
}

QString TRPCustom::DateText(const QDateTime &when, bool japanese, TDateLabel label)
{
    QString text;
    if (label == dlPrint)
        text = japanese ? QStringLiteral("印刷日時 : ") : QStringLiteral("Print Date : ");
    else if (label == dlFile)
        text = japanese ? QStringLiteral("ファイル日時 : ") : QStringLiteral("File Date : ");
    // A file whose date could not be read has none; its month must not
    // index the names below.
    if (!when.isValid())
        return text;
    if (japanese)
        return text + when.toString(QStringLiteral("yyyy/MM/dd hh:mm"));
    static const char *const months[] = {"Jan.", "Feb.", "Mar.", "Apr.", "May.", "Jun.",
                                         "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};
    // Month names by hand: the locale's would follow the system, not the report.
    return text + QLatin1String(months[std::clamp(when.date().month(), 1, 12) - 1]) +
           when.toString(QStringLiteral("/dd/yyyy hh:mm"));
}

void TRPCustom::GothicFont(TZnPrinter &p)
{
    // Where the Windows gothic is missing, the IPA gothic of the same widths
    // stands in (then the system's CJK gothic) rather than the page font's
    // mincho.
    p.SetFontName(QStringLiteral("Noto Sans CJK JP"));
    p.SetFontName(QStringLiteral("IPAGothic"));
    p.SetFontName(QStringLiteral("MS Gothic"));
    p.SetFontName(QStringLiteral("ＭＳ ゴシック"));
}

int TRPCustom::DrawPageHead(TZnPrinter &p, const THeadLayout &layout, int page, const QString &text)
{
    // A box is never lower than its line: the text would be clipped.
    auto lineBox = [&p](const QRect &box) {
        return QRect(box.left(), box.top(), box.width(), std::max(box.height(), p.LineHeight()));
    };
    GothicFont(p);
    p.SetFontHeight(layout.titlePoints);
    p.SetFontStyle(layout.titleBold, false, true);
    const QRect title = lineBox(layout.title);
    p.TextBox(title, text.isEmpty() ? Title() : text, layout.titleAlign, false);
    p.SetFontHeight(layout.points);
    p.SetFontStyle(false);
    const QRect date = lineBox(layout.date);
    const QRect number = lineBox(layout.page);
    p.TextBox(date, DateText(built, japanese, dlPrint), layout.dateAlign, false);
    p.TextBox(number, tr("ページ : %1").arg(page), layout.dateAlign, false);
    return std::max({title.bottom(), date.bottom(), number.bottom()}) + 1;
}

void TRPCustom::DrawHeadModels(TZnPrinter &p, const THeadModels &models, const THeadBoxes &boxes)
{
    auto field = [&p](const QRect &box, const QString &text) {
        if (!box.isNull())
            p.TextBox(box, text, TZnPrinter::haLeft, TZnPrinter::vaCentre, false);
    };
    // Model texts come from the amplifier padded with blanks.
    field(boxes.motorModel, tr("モータ型番 : %1").arg(models.motorModel.trimmed()));
    field(boxes.ampModel, tr("アンプ型番 : %1").arg(models.ampModel.trimmed()));
    if (!models.file)
        return;
    field(boxes.fileName, tr("ファイル名 : %1").arg(QFileInfo(models.fileName).fileName()));
    field(boxes.fileDate, DateText(models.fileDate, japanese, dlFile));
}

int TRPCustom::DrawPictureHead(TZnPrinter &p, const THeadModels &models, int page)
{
    const QRect area = p.PrintableRect();
    THeadLayout head;
    head.title = QRect(area.left(), area.top(), area.width(), 0);
    head.titleAlign = TZnPrinter::haLeft;
    head.titlePoints = 14;
    head.titleBold = true;
    // The date ends short of the right edge, where the page number stands.
    head.date = QRect(area.left(), area.top(), area.width() / 2 + 400, 0);
    head.page = QRect(area.left(), area.top(), area.width(), 0);
    head.dateAlign = TZnPrinter::haRight;
    head.points = 9;
    const int y = DrawPageHead(p, head, page) + 20;
    const int half = 900;
    auto box = [&](int column, int row) {
        return QRect(area.left() + column * half, y + row * p.LineHeight(), half, p.LineHeight());
    };
    DrawHeadModels(p, models, {box(0, 0), box(1, 0), box(0, 1), box(1, 1)});
    return y + (models.file ? 2 : 1) * p.LineHeight();
}
