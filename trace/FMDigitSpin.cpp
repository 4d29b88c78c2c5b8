#include "trace/FMDigitSpin.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

TFMDigitSpin::TFMDigitSpin(QWidget *parent) : QAbstractSpinBox(parent)
{
    // Ten digits hold every 32-bit count without overflowing the step.
    lineEdit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    setAccelerated(true);
    connect(lineEdit(), &QLineEdit::textChanged, this, &TFMDigitSpin::Edited);
}

void TFMDigitSpin::SetRange(qint64 lowest, qint64 highest)
{
    low = lowest;
    high = std::max(lowest, highest);
}

qint64 TFMDigitSpin::Value(bool *ok) const
{
    bool read = false;
    const qint64 v = lineEdit()->text().toLongLong(&read);
    if (ok)
        *ok = read;
    return read ? v : 0;
}

void TFMDigitSpin::SetValue(qint64 value)
{
    lineEdit()->setText(QString::number(value));
}

QString TFMDigitSpin::Text() const
{
    return lineEdit()->text();
}

void TFMDigitSpin::SetText(const QString &text)
{
    lineEdit()->setText(text);
}

void TFMDigitSpin::stepBy(int steps)
{
    bool ok = false;
    const qint64 v = Value(&ok);
    SetValue(ok ? std::clamp(v + steps, low, high) : (steps > 0 ? low : high));
    lineEdit()->selectAll();
}

QAbstractSpinBox::StepEnabled TFMDigitSpin::stepEnabled() const
{
    bool ok = false;
    const qint64 v = Value(&ok);
    StepEnabled e = StepNone;
    if (!ok || v < high)
        e |= StepUpEnabled;
    if (!ok || v > low)
        e |= StepDownEnabled;
    return e;
}

void TFMDigitSpin::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    const bool character = !text.isEmpty() && text[0].isPrint();
    if (character && (text[0] < u'0' || text[0] > u'9')) {
        QApplication::beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}
