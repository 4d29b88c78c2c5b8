#include "params/RPLineSet.h"
#include "ZnLibs/HexText.h"

#include "ZnLibs/ZnPrinter.h"

#include <QDir>

namespace {

constexpr int Left = 250;
constexpr int Right = 1950;

QString StateText(TLineManifest::TState state)
{
    switch (state) {
    case TLineManifest::TState::Saved: return TRPLineSet::tr("保存済み");
    case TLineManifest::TState::Silent: return TRPLineSet::tr("応答なし");
    case TLineManifest::TState::UnknownModel: return TRPLineSet::tr("未対応の型式");
    }
    return QString();
}

} // namespace

TRPLineSet::TRPLineSet(QWidget *owner) : TRPUserParameter(QStringLiteral("LineSet"), tr("回線一括管理"), owner) {}

void TRPLineSet::SetLineContent(const TLineReport &report)
{
    line = report;
    SetJapanese(report.japanese);
}

void TRPLineSet::DrawCover(TZnPrinter &p, int &page)
{
    DrawHead(p, Left, Right, 100, 1500, page);
    int y = 214;
    const int middle = 1100;
    p.Rectangle(Left, y, Right + 1, y + 2 * RowHeight + 1);
    auto item = [&](int from, int to, const QString &text) {
        p.TextBox(QRect(from + CellMargin, y, to - from - 2 * CellMargin, RowHeight), text, TZnPrinter::haLeft,
                  TZnPrinter::vaCentre, false);
    };
    const TLineManifest &m = line.manifest;
    item(Left, middle, tr("作成日時 : %1").arg(DateText(m.created.toLocalTime(), Japanese())));
    item(middle, Right, tr("通信ポート : %1   通信速度 : %2 bps").arg(m.port).arg(m.baud));
    y += RowHeight;
    item(Left, Right, tr("フォルダ : %1").arg(QDir::toNativeSeparators(line.folder)));
    y += RowHeight + RowHeight;

    const QList<TColumnSpec> columns{{90, true}, {180, false}, {190, true}, {240, false}, {400, false}, {600, false}};
    const QStringList titles{tr("軸"), tr("状態"), tr("アンプコード"), tr("アンプ型番"),
                             tr("ソフトウェアバージョン"), tr("ファイル名 / SHA-256")};
    const int limit = PageLimit(p);
    auto head = [&] { y = DrawRow(p, Left, y, columns, titles, RowLines(p, columns, titles), true); };
    head();
    for (const TLineManifest::TAxis &a : m.axes) {
        QString file;
        if (a.state == TLineManifest::TState::Saved)
            // The hash in two halves: a 64-digit word does not wrap.
            file = a.file + QLatin1Char('\n') + a.sha256.left(32) + QLatin1Char('\n') + a.sha256.mid(32);
        const QStringList row{QStringLiteral("#%1").arg(HexText::Of(a.axis)), StateText(a.state),
                              a.state == TLineManifest::TState::Silent
                                  ? QString()
                                  : HexText::Of(a.code, 6),
                              a.model, a.version, file};
        const int lines = RowLines(p, columns, row);
        if (y + lines * RowHeight > limit) {
            p.NewPage();
            ++page;
            DrawHead(p, Left, Right, 100, 1500, page);
            y = 214;
            head();
        }
        y = DrawRow(p, Left, y, columns, row, lines);
    }
}

void TRPLineSet::BuildPages(TZnPrinter &p)
{
    int page = 1;
    DrawCover(p, page);
    for (const TLineReport::TAxisList &axis : line.axes) {
        p.NewPage();
        ++page;
        SetContent(axis.list);
        SetJapanese(line.japanese);
        listTitle = tr("パラメータ一覧 [#%1]").arg(HexText::Of(axis.axis));
        BuildList(p, page);
    }
}
