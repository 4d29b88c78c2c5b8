#include "testrun/FMTuningRun.h"

#include "testrun/DMJog.h"
#include "testrun/DMTuning.h"
#include "testrun/FMAdjustRun.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFMTuningRun::TFMTuningRun(TAppContext &context, TDMJog &module, int type, int axis, const QString &modelName,
                           bool cancel, QWidget *owner)
    : TFMRunBase(context, module, type, axis, modelName, owner),
      tuning(std::make_unique<TDMTuning>(context, module)), cancellable(cancel)
{
    setProperty("kind", type);
    progress = new TFMAdjustRun(this);
    progress->ShowElapsed(cancel);
    execResult = [](TFMANFTuningResult &w) { return w.exec(); };
}

TFMTuningRun::~TFMTuningRun() = default;

void TFMTuningRun::AddTorqueRow(QGridLayout *grid, int row, const QString &label)
{
    QWidget *parent = grid->parentWidget();
    edtTorque = new QLineEdit(parent);
    edtTorque->setObjectName(QStringLiteral("edtTorque"));
    edtTorque->setAlignment(Qt::AlignRight);
    lblTorqueRange = new QLabel(parent);
    grid->addWidget(new QLabel(label, parent), row, 0);
    grid->addWidget(edtTorque, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("[%]"), parent), row, 2);
    grid->addWidget(lblTorqueRange, row, 3);
    AddSetting(edtTorque, [this](const QString &text) { return CheckTorque(text); });
}

void TFMTuningRun::AddEditRow(QGridLayout *grid, int row)
{
    MakeEditButtons(grid->parentWidget());
    auto *line = new QHBoxLayout;
    line->addStretch();
    line->addWidget(btnEdit);
    line->addWidget(btnWrite);
    grid->addLayout(line, row, 0, 1, 4);
}

bool TFMTuningRun::CheckTorque(const QString &text)
{
    qint64 v = 0;
    return dm.CheckTuningTorque(text, v, Title());
}

void TFMTuningRun::FillTorque(int torque)
{
    const int lo = dm.TcmdMin(), hi = dm.TcmdMax();
    edtTorque->setValidator(new QIntValidator(std::min(lo, 0), std::max(hi, 0), edtTorque));
    edtTorque->setMaxLength(RangeLength(lo, hi));
    SetSettingText(edtTorque, QString::number(torque));
    lblTorqueRange->setText(RangeText(lo, hi));
}

QGroupBox *TFMTuningRun::MakeRunGroup()
{
    auto *group = new QGroupBox(tr("チューニング実行"), this);
    auto *row = new QHBoxLayout(group);
    btnRun = new QPushButton(tr("実行"), group);
    btnRun->setObjectName(QStringLiteral("btnRun"));
    btnRun->setMinimumHeight(32);
    row->addWidget(btnRun);
    connect(btnRun, &QPushButton::clicked, this, &TFMTuningRun::ClickRun);
    return group;
}

void TFMTuningRun::ClickRun()
{
    if (ServoOn() && !EditMode() && Running())
        requested = true;
    UpdateRunButtons();
}

void TFMTuningRun::MovementStop()
{
    // A servo switch drops a start that has not gone out yet; a running
    // tuning ends only through its own replies.
    if (!polling && requested) {
        requested = false;
        // "実行" comes back at once (a start dropped by a loss of focus).
        UpdateRunButtons();
    }
}

void TFMTuningRun::UpdateRunButtons()
{
    if (btnRun)
        btnRun->setEnabled(ServoOn() && !EditMode() && !requested);
}

void TFMTuningRun::RunTick()
{
    const int type = Type();
    int result = 0;
    polling = true;
    const TDMTuning::TEnd end = tuning->Run(control, Title(), progress, cancellable, ServoOn(),
                                            [this] { return LetMessagesRun(); }, result);
    polling = false;
    requested = false;
    switch (end) {
    case TDMTuning::TEnd::Finished: {
        Rearm();
        TFMANFTuningResult window({Title(), TDMTuning::SuccessText(type), tuning->ResultName(type),
                                   tuning->ResultUnit(type), result, type == TDMJog::tyFrequencyTuning},
                                  this);
        execResult(window);
        SetServo(false);
        return;
    }
    case TDMTuning::TEnd::Failed:
        Rearm();
        Warn(TDMTuning::FailureText(type));
        SetServo(false);
        return;
    case TDMTuning::TEnd::NotReady:
        NotReadyClose();
        return;
    case TDMTuning::TEnd::Alarm:
    case TDMTuning::TEnd::Refused:
        SetServo(false);
        Rearm();
        Warn(end == TDMTuning::TEnd::Alarm ? TDMJog::AlarmText() : TDMJog::ServoRefusedText());
        return;
    case TDMTuning::TEnd::Cancelled:
        // The idle poll that told the amplifier has been sent; the window
        // stays open and polls again.
        Rearm();
        UpdateRunButtons();
        return;
    case TDMTuning::TEnd::Stopped:
        return; // closing: the close sends the end
    case TDMTuning::TEnd::CommFault:
    case TDMTuning::TEnd::CommandFailed:
        AbortRun();
        return;
    }
}
