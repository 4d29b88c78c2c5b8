#pragma once

#include <QAbstractSpinBox>

// A number field with spin buttons: the buttons step within a range and stop
// at its ends, but the field keeps whatever digits were typed or put in, so
// a value outside the range stays visible for the range check to report.
// Only digits and editing keys are taken; other keys beep.
class TFMDigitSpin : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit TFMDigitSpin(QWidget *parent = nullptr);

    // The range the spin buttons step in.
    void SetRange(qint64 low, qint64 high);
    qint64 Minimum() const { return low; }
    qint64 Maximum() const { return high; }

    // The field as a number; ok false while it is empty.
    qint64 Value(bool *ok = nullptr) const;
    void SetValue(qint64 value);
    QString Text() const;
    void SetText(const QString &text);

    void stepBy(int steps) override;

signals:
    void Edited();

protected:
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    qint64 low = 0, high = 99;
};
