#include "params/RPVerify.h"

#include "ZnLibs/ZnPrintSettings.h"
#include "ZnLibs/ZnPrinter.h"
#include "params/DMVerify.h"

#include <QPrinter>

namespace {

constexpr int Left = 150;
constexpr int Right = 2720;
constexpr int HalfWidth = 1285;
constexpr int SideWidth = 643;

const QList<int> SideWidths{60, 80, 500, 300, 160, 185};

} // namespace

TRPVerify::TRPVerify(QWidget *owner) : TRPParameterBase(QStringLiteral("Matching"), tr("パラメータ照合結果一覧"), owner)
{
    // The two sides need the paper's long edge across, until the user
    // chooses otherwise.
    if (!TZnPrintSettings::Exists(ReportKey()))
        Printer().Printer().setPageOrientation(QPageLayout::Landscape);
}

void TRPVerify::SetContent(const TDMVerify &verify, bool isJapanese)
{
    SetJapanese(isJapanese);
    rows.clear();
    for (int i = 0; i < verify.DifferenceCount(); ++i) {
        QStringList texts;
        for (TDMVerify::TSide side : {TDMVerify::sdAmp, TDMVerify::sdDisk})
            for (int c = 0; c < TDMVerify::ColumnCount; ++c)
                texts.append(verify.CellText(i, side, TDMVerify::TColumn(c)));
        rows.append(texts);
    }
    ampMotor.clear();
    ampModel.clear();
    diskMotor.clear();
    diskModel = verify.FileModelText();
    fileName = verify.FileName();
    fileDate = verify.FileDate();
}

void TRPVerify::DrawHeader(TZnPrinter &p, int page)
{
    DrawHead(p, Left, Right, 250, 2270, page);
    const int top = 364;
    p.Rectangle(Left, top, Right + 1, 478 + 1);
    const int middle = Left + HalfWidth;
    p.MoveTo(middle, top);
    p.LineTo(middle, 478);
    auto box = [&](int x, int row, int width) {
        return QRect(x + CellMargin, top + row * RowHeight, width - 2 * CellMargin, RowHeight);
    };
    p.TextBox(box(Left, 0, HalfWidth), tr("アンプ"), TZnPrinter::haCentre, TZnPrinter::vaCentre, false);
    p.TextBox(box(middle, 0, HalfWidth), tr("ディスク"), TZnPrinter::haCentre, TZnPrinter::vaCentre, false);
    // The amplifier's side names no file; the disk's names it below its models.
    DrawHeadModels(p, {ampMotor, ampModel, false, QString(), QDateTime()},
                   {box(Left, 1, SideWidth), box(Left + SideWidth, 1, SideWidth), QRect(), QRect()});
    DrawHeadModels(p, {diskMotor, diskModel, true, fileName, fileDate},
                   {box(middle, 1, SideWidth), box(middle + SideWidth, 1, SideWidth), box(middle, 2, SideWidth),
                    box(middle + SideWidth, 2, SideWidth)});
}

void TRPVerify::BuildPages(TZnPrinter &p)
{
    QList<TColumnSpec> columns;
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < SideWidths.size(); ++c)
            columns.append({SideWidths[c], c < 2});
    QStringList titles;
    for (int side = 0; side < 2; ++side)
        for (int c = 0; c < TDMVerify::ColumnCount; ++c)
            titles.append(TDMVerify::ColumnTitle(TDMVerify::TColumn(c)));
    const int titleLines = RowLines(p, columns, titles, true);
    const int limit = PageLimit(p);

    int page = 1;
    int y = 0;
    auto head = [&] {
        DrawHeader(p, page);
        y = 516;
        y = DrawRow(p, Left, y, {{HalfWidth, true}, {HalfWidth, true}}, {tr("アンプ"), tr("ディスク")}, 1, true);
        y = DrawRow(p, Left, y, columns, titles, titleLines, true);
    };
    head();
    for (const QStringList &row : rows) {
        const int lines = RowLines(p, columns, row);
        if (y + lines * RowHeight > limit) {
            p.NewPage();
            ++page;
            head();
        }
        y = DrawRow(p, Left, y, columns, row, lines);
    }
}
