#include "params/FMLineSet.h"
#include "ZnLibs/HexText.h"

#include "app/DMEnvironment.h"
#include "app/Hourglass.h"
#include "app/Messenger.h"
#include "defdb/DMMain.h"
#include "params/RPLineSet.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString AxisText(int axis)
{
    return QStringLiteral("#%1").arg(HexText::Of(axis));
}

} // namespace

TFMLineSet::TFMLineSet(TAppContext &context, QWidget *owner)
    : QDialog(owner), ctx(context), dm(context.intf, context.dmMain, context.env, context.tran), progress(this)
{
    setObjectName(QStringLiteral("FMLineSet"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("回線一括管理"));
    dm.SetProgress(&progress);

    auto *top = new QVBoxLayout(this);
    auto *folderRow = new QHBoxLayout;
    auto *lblFolder = new QLabel(tr("セットのフォルダ :"), this);
    edtFolder = new QLineEdit(this);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    edtFolder->setMinimumWidth(380);
    btnBrowse = new QPushButton(tr("参照..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    folderRow->addWidget(lblFolder);
    folderRow->addWidget(edtFolder, 1);
    folderRow->addWidget(btnBrowse);
    top->addLayout(folderRow);

    grdAxes = new QTableWidget(15, ColumnCount, this);
    grdAxes->setObjectName(QStringLiteral("grdAxes"));
    grdAxes->setHorizontalHeaderLabels({tr("軸"), tr("状態"), tr("型番"), tr("ファイル"), tr("結果")});
    grdAxes->verticalHeader()->hide();
    grdAxes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAxes->setSelectionMode(QAbstractItemView::NoSelection);
    grdAxes->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grdAxes->horizontalHeader()->setStretchLastSection(true);
    grdAxes->verticalHeader()->setDefaultSectionSize(grdAxes->fontMetrics().height() + 6);
    grdAxes->setMinimumHeight(16 * (grdAxes->fontMetrics().height() + 6) + 8);
    grdAxes->setMinimumWidth(560);
    top->addWidget(grdAxes, 1);

    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    top->addWidget(lblSummary);

    auto *buttons = new QHBoxLayout;
    btnBackup = new QPushButton(tr("バックアップ(&B)"), this);
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnVerify = new QPushButton(tr("照合(&V)"), this);
    btnVerify->setObjectName(QStringLiteral("btnVerify"));
    btnRestore = new QPushButton(tr("復元(&R)"), this);
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnReport = new QPushButton(tr("印刷(&P)"), this);
    btnReport->setObjectName(QStringLiteral("btnReport"));
    btnClose = new QPushButton(tr("閉じる(&C)"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QPushButton *b : {btnBackup, btnVerify, btnRestore, btnReport})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    top->addLayout(buttons);

    connect(btnBrowse, &QPushButton::clicked, this, &TFMLineSet::Browse);
    connect(btnBackup, &QPushButton::clicked, this, &TFMLineSet::BackupLine);
    connect(btnVerify, &QPushButton::clicked, this, &TFMLineSet::VerifyLine);
    connect(btnRestore, &QPushButton::clicked, this, &TFMLineSet::RestoreLine);
    connect(btnReport, &QPushButton::clicked, this, &TFMLineSet::PrintReport);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtFolder, &QLineEdit::textChanged, this, [this] {
        ShowRows();
        UpdateButtons();
    });

    ShowReport = [](TRPLineSet &report) { report.Preview(); };
    ShowRows();
    UpdateButtons();
}

TFMLineSet::~TFMLineSet() = default;

void TFMLineSet::Execute(TAppContext &context, QWidget *owner)
{
    TFMLineSet window(context, owner);
    window.exec();
}

QString TFMLineSet::Folder() const
{
    return edtFolder->text().trimmed();
}

void TFMLineSet::SetFolder(const QString &folder)
{
    edtFolder->setText(folder);
}

void TFMLineSet::Browse()
{
    const QString current = Folder();
    const QString chosen = AskFolder ? AskFolder(current)
                                     : QFileDialog::getExistingDirectory(this, tr("セットのフォルダ"), current);
    if (!chosen.isEmpty())
        SetFolder(chosen);
}

void TFMLineSet::UpdateButtons()
{
    const QString folder = Folder();
    const bool isSet = !folder.isEmpty() && QFileInfo(QDir(folder).filePath(TLineManifest::FileName())).isFile();
    btnBackup->setEnabled(!busy && !folder.isEmpty() && ctx.Online());
    btnVerify->setEnabled(!busy && isSet && ctx.Online());
    btnRestore->setEnabled(!busy && isSet && ctx.Online());
    btnReport->setEnabled(!busy && isSet);
    btnBrowse->setEnabled(!busy);
    edtFolder->setReadOnly(busy);
}

void TFMLineSet::ShowRows()
{
    TLineManifest manifest;
    const bool isSet = !Folder().isEmpty() && TDMLineSet::LoadManifest(Folder(), manifest);
    for (int axis = 1; axis <= 15; ++axis) {
        const int row = axis - 1;
        const TLineManifest::TAxis *a = isSet ? manifest.Find(axis) : nullptr;
        const bool inUse = ctx.env.AxisInUse(axis);
        QString model;
        if (a && a->state == TLineManifest::TState::Saved && !a->model.isEmpty())
            model = a->model;
        else if (a && a->state != TLineManifest::TState::Silent)
            model = HexText::Of(a->code, 6);
        else if (inUse)
            model = HexText::Of(ctx.env.AmpCode(axis), 6);
        const QStringList texts{AxisText(axis), inUse ? tr("接続") : QString(), model,
                                a && a->state == TLineManifest::TState::Saved ? a->file : QString(), QString()};
        for (int c = 0; c < ColumnCount; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            if (c == colAxis)
                item->setTextAlignment(Qt::AlignCenter);
            grdAxes->setItem(row, c, item);
        }
    }
    lblSummary->clear();
}

void TFMLineSet::ShowResults()
{
    ShowRows();
    int good = 0, bad = 0;
    for (const TDMLineSet::TAxisResult &r : dm.Results()) {
        const int row = r.axis - 1;
        const bool answered = r.state != TDMLineSet::TState::Silent && r.state != TDMLineSet::TState::Missing
                              && r.state != TDMLineSet::TState::Failed;
        grdAxes->item(row, colState)->setText(ctx.env.AxisInUse(r.axis) || (answered && r.code > 0)
                                                  ? tr("接続")
                                                  : tr("応答なし"));
        if (!r.model.isEmpty())
            grdAxes->item(row, colModel)->setText(r.model);
        if (!r.file.isEmpty())
            grdAxes->item(row, colFile)->setText(r.file);
        QTableWidgetItem *result = grdAxes->item(row, colResult);
        result->setText(TDMLineSet::StateText(r));
        QStringList tip;
        for (const TDMLineSet::TDifference &d : r.list)
            tip << QStringLiteral("%1  %2  %3 / %4").arg(d.address, d.name, d.amplifier, d.file);
        result->setToolTip(tip.join(u'\n'));
        const bool fine = r.state == TDMLineSet::TState::Saved || r.state == TDMLineSet::TState::Same
                          || r.state == TDMLineSet::TState::Silent || r.state == TDMLineSet::TState::Written;
        if (!fine)
            result->setForeground(Qt::red);
        (fine ? good : bad) += r.state == TDMLineSet::TState::Silent ? 0 : 1;
    }
    QString summary;
    switch (dm.LastOutcome()) {
    case TDMLineSet::TOutcome::Done: summary = tr("すべての軸が終了しました。(%1 軸)").arg(good); break;
    case TDMLineSet::TOutcome::NotWhole: summary = tr("%1 軸に問題があります。").arg(bad); break;
    case TDMLineSet::TOutcome::BadSet: summary = tr("フォルダにセットがありません。"); break;
    case TDMLineSet::TOutcome::CannotWrite: summary = tr("セットを書き込めません。"); break;
    case TDMLineSet::TOutcome::CommFailure:
        summary = tr("%1 で通信が途切れました。").arg(AxisText(dm.FailedAxis()));
        break;
    case TDMLineSet::TOutcome::Stopped: summary = tr("中止しました。"); break;
    case TDMLineSet::TOutcome::Declined: summary = tr("書き込みませんでした。"); break;
    case TDMLineSet::TOutcome::Refused: summary = tr("セットが回線と合わないため、書き込みませんでした。"); break;
    }
    QStringList written;
    for (const TDMLineSet::TAxisResult &r : dm.Results())
        if (r.written)
            written << AxisText(r.axis);
    if (!written.isEmpty() && dm.LastOutcome() != TDMLineSet::TOutcome::Done)
        summary += QLatin1Char(' ') + tr("書き込み済み : %1").arg(written.join(u' '));
    lblSummary->setText(summary);
}

void TFMLineSet::BackupLine()
{
    if (busy || !btnBackup->isEnabled())
        return;
    const QString folder = Folder();
    if (QFileInfo(QDir(folder).filePath(TLineManifest::FileName())).isFile()
        && !TMessenger::Instance().AskOkCancel(tr("%1\r\nのセットを新しいセットで置き換えます。\r\nよろしいですか?").arg(folder)))
        return;
    RunSeries(btnBackup, [this, folder] {
        QList<int> axes;
        for (int axis = 1; axis <= 15; ++axis)
            if (ctx.env.UseAxis(axis))
                axes.append(axis);
        // No axis selected for use: the whole line.
        dm.Backup(folder, axes);
    });
    if (dm.LastOutcome() == TDMLineSet::TOutcome::CannotWrite)
        TMessenger::Instance().Warning(tr("セットを書き込めません。\r\n%1").arg(dm.LastError()));
}

void TFMLineSet::RunSeries(QPushButton *button, const std::function<void()> &series)
{
    if (busy || !button->isEnabled())
        return;
    busy = true;
    UpdateButtons();
    {
        THourglass hourglass;
        series();
    }
    busy = false;
    ShowResults();
    UpdateButtons();
}

void TFMLineSet::VerifyLine()
{
    RunSeries(btnVerify, [this] { dm.Verify(Folder()); });
}

void TFMLineSet::RestoreLine()
{
    // The module asks the one confirmation before it writes.
    RunSeries(btnRestore, [this] { dm.Restore(Folder()); });
}

void TFMLineSet::PrintReport()
{
    if (busy || !btnReport->isEnabled())
        return;
    if (!TRPCustom::PrinterInstalled())
        return;
    TLineReport content;
    bool ok;
    {
        THourglass hourglass;
        ok = dm.PrepareReport(Folder(), content);
    }
    if (!ok) {
        ShowResults();
        return;
    }
    TRPLineSet report(this);
    report.SetLineContent(content);
    if (ShowReport)
        ShowReport(report);
}
