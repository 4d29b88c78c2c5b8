#include "app/FMLineView.h"
#include "ZnLibs/HexText.h"

#include "app/DMEnvironment.h"
#include "defdb/DMMain.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFMLineView::TFMLineView(TDMEnvironment &environment, TDMMain &mainTables, QWidget *parent)
    : QWidget(parent), env(environment), dmMain(mainTables)
{
    setObjectName(QStringLiteral("FMLineView"));
    lblLine = new QLabel(this);
    lblLine->setObjectName(QStringLiteral("lblLine"));
    lblLeft = new QLabel(this);
    lblLeft->setObjectName(QStringLiteral("lblLeft"));
    lblLeft->setWordWrap(true);
    lblLeft->setStyleSheet(QStringLiteral("QLabel { color: #A00000; font-weight: bold; }"));
    btnEndLeft = new QPushButton(tr("試運転を終了(&E)"), this);
    btnEndLeft->setObjectName(QStringLiteral("btnEndLeft"));
    connect(btnEndLeft, &QPushButton::clicked, this, &TFMLineView::endLeftRuns);
    grdLine = new QTableWidget(0, 5, this);
    grdLine->setObjectName(QStringLiteral("grdLine"));
    grdLine->setHorizontalHeaderLabels({tr("軸番号"), tr("状態"), tr("機種"), tr("アンプコード"), tr("試運転")});
    grdLine->verticalHeader()->hide();
    grdLine->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLine->setSelectionMode(QAbstractItemView::NoSelection);
    grdLine->setFocusPolicy(Qt::NoFocus);
    grdLine->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdLine->horizontalHeader()->setStretchLastSection(true);
    auto *left = new QHBoxLayout;
    left->addWidget(lblLeft, 1);
    left->addWidget(btnEndLeft, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblLine);
    layout->addLayout(left);
    layout->addWidget(grdLine, 1);
    lblLeft->hide();
    btnEndLeft->hide();
}

QString TFMLineView::ModelName(int code) const
{
    // By rows, not by cursor: the main tables are shared with open windows.
    const TDataSet &amps = dmMain.cdsAmplifier;
    if (code <= 0 || !amps.Active())
        return QString();
    for (int row = 0; row < amps.AllRowCount(); ++row)
        if (amps.RowValue(row, QStringLiteral("CODE")).AsInt64() == code)
            return amps.RowValue(row, QStringLiteral("NAME")).AsString();
    return QString();
}

void TFMLineView::Refresh(bool online)
{
    lblLine->setText(online ? tr("オンライン: 使用する軸の状態 (最後の通信状態の確認による)")
                            : tr("オフライン: 使用する軸は通信設定で選びます"));
    grdLine->setRowCount(0);
    for (int axis = 1; axis <= 15; ++axis) {
        if (!env.UseAxis(axis))
            continue;
        const int row = grdLine->rowCount();
        grdLine->insertRow(row);
        const int code = env.AmpCode(axis);
        const bool inUse = online && code > 0;
        // An axis that answered with a model the database lacks is not in
        // use, but it is there: say so, with the code it answered.
        const int unknown = online && !inUse ? unknownCodes[size_t(axis - 1)] : 0;
        const QString state = !online ? tr("オフライン") : inUse ? tr("接続") : unknown > 0 ? tr("機種不明") : tr("未接続");
        const TDMLeftRun::TState *left = nullptr;
        for (const TDMLeftRun::TState &s : std::as_const(leftRuns))
            if (s.axis == axis && inUse)
                left = &s;
        const QStringList cells = {QStringLiteral("#%1").arg(HexText::Of(axis)), state,
                                   inUse ? ModelName(code) : QString(),
                                   inUse       ? HexText::Of(uint32_t(code), 6)
                                   : unknown > 0 ? HexText::Of(uint32_t(unknown), 6)
                                                 : QString(),
                                   left ? TDMLeftRun::LineText(*left) : QString()};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            if (left) {
                item->setForeground(QColor(0xA0, 0, 0));
                item->setBackground(QColor(0xFF, 0xF0, 0xC0));
            }
            grdLine->setItem(row, c, item);
        }
    }
    QStringList lines;
    for (const TDMLeftRun::TState &s : std::as_const(leftRuns))
        if (online && env.AmpCode(s.axis) > 0)
            lines << TDMLeftRun::Describe(s);
    lblLeft->setText(tr("試運転が終了していないサーボアンプがあります。") + QStringLiteral("\n") + lines.join(QStringLiteral("\n")));
    lblLeft->setVisible(!lines.isEmpty());
    btnEndLeft->setVisible(!lines.isEmpty());
}
