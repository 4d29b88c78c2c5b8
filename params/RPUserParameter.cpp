#include "params/RPUserParameter.h"
#include "ZnLibs/HexText.h"

#include "ZnLibs/ZnPrinter.h"


namespace {

constexpr int Left = 250;
constexpr int Right = 1950;
constexpr int BodyTop = 366;

} // namespace

TRPUserParameter::TRPUserParameter(QWidget *owner)
    : TRPParameterBase(QStringLiteral("Parameter"), tr("パラメータ一覧"), owner)
{
}

TRPUserParameter::TRPUserParameter(const QString &reportKey, const QString &title, QWidget *owner)
    : TRPParameterBase(reportKey, title, owner)
{
}

void TRPUserParameter::SetContent(const TParameterReport &report)
{
    content = report;
    SetJapanese(report.japanese);
}

void TRPUserParameter::DrawHeader(TZnPrinter &p, int page)
{
    DrawHead(p, Left, Right, 100, 1500, page, listTitle);
    int y = 214;
    const int middle = 1100;
    p.Rectangle(Left, y, Right + 1, 328 + 1);
    auto box = [&](int from, int to, int row) {
        return QRect(from + CellMargin, y + row * RowHeight, to - from - 2 * CellMargin, RowHeight);
    };
    DrawHeadModels(p, {content.motorModel, content.ampModel, content.fileLine, content.fileName, content.fileDate},
                   {box(Left, middle, 0), box(middle, Right, 0), box(Left, middle, 1), box(middle, Right, 1)});
    p.TextBox(box(Left, Right, 2), tr("表示レベル : %1").arg(content.levelName), TZnPrinter::haLeft,
              TZnPrinter::vaCentre, false);
}

void TRPUserParameter::BuildPages(TZnPrinter &p)
{
    int page = 1;
    BuildList(p, page);
}

void TRPUserParameter::BuildList(TZnPrinter &p, int &page)
{
    DrawHeader(p, page);
    const int limit = PageLimit(p);
    int y = BodyTop;
    auto newPage = [&] {
        p.NewPage();
        DrawHeader(p, ++page);
        y = BodyTop;
    };
    auto heading = [&](const QString &text) {
        p.TextBox(QRect(Left, y, Right - Left, RowHeight), text, TZnPrinter::haLeft, TZnPrinter::vaCentre, false);
        y += RowHeight;
    };

    // System section.
    const QList<TColumnSpec> systemColumns{{80, true}, {650, false}, {460, false}};
    heading(tr("システムパラメータ"));
    y = DrawRow(p, Left, y, systemColumns, content.systemTitles, RowLines(p, systemColumns, content.systemTitles, true), true);
    for (const QStringList &row : content.systemRows) {
        const int lines = RowLines(p, systemColumns, row);
        if (y + lines * RowHeight > limit) {
            newPage();
            heading(tr("システムパラメータ"));
            y = DrawRow(p, Left, y, systemColumns, content.systemTitles,
                        RowLines(p, systemColumns, content.systemTitles, true), true);
        }
        y = DrawRow(p, Left, y, systemColumns, row, lines);
    }

    // General sections, one per group.
    const QList<TColumnSpec> columns{{80, true},   {150, false}, {500, false}, {300, false},
                                     {160, false}, {105, false}, {105, false}, {300, false}};
    const int titleLines = RowLines(p, columns, content.generalTitles, true);
    for (const TParameterReport::TGroup &group : content.groups) {
        const QString caption = tr("一般パラメータ [Group %1]").arg(HexText::Of(quint32(group.modeNo)));
        auto groupHead = [&] {
            heading(caption);
            y = DrawRow(p, Left, y, columns, content.generalTitles, titleLines, true);
        };
        const int first = group.rows.isEmpty() ? 1 : RowLines(p, columns, group.rows.first());
        if (y + (first + titleLines + 2) * RowHeight > limit)
            newPage();
        else if (y > BodyTop)
            y += RowHeight;
        groupHead();
        for (const QStringList &row : group.rows) {
            const int lines = RowLines(p, columns, row);
            if (y + lines * RowHeight > limit) {
                newPage();
                groupHead();
            }
            y = DrawRow(p, Left, y, columns, row, lines);
        }
    }
}
