#pragma once

#include "app/Progress.h"

// One progress window for a series over many axes: the modules that work on
// one axis start and finish their own series through it, and it turns them
// into one bar for the whole line (each axis an equal share) under one
// title, with the axis named in the text. The buttons and their request
// are the outer window's.
class TLineProgress final : public TProgress
{
public:
    explicit TLineProgress(TProgress *outer) : outer(outer) {}

    // The whole series: title, text and the number of axes.
    void Begin(const QString &title, const QString &text, int axes);
    // The next axis's share begins; prefix goes before the modules' texts.
    void BeginAxis(int index, const QString &prefix);
    void End();

    void Start(const QString &title, const QString &text, int max) override;
    void Step() override;
    void Finish() override {}
    void SetText(const QString &text) override;
    void SetMax(int max) override;
    void SetPosition(int position) override;
    int Position() const override { return inner; }
    void ShowButtons(bool cancel, bool servoOff) override {}
    int Request() const override { return outer ? outer->Request() : rqNone; }
    void ClearRequest() override
    {
        if (outer)
            outer->ClearRequest();
    }
    void Hide() override
    {
        if (outer)
            outer->Hide();
    }
    void Show() override
    {
        if (outer)
            outer->Show();
    }

    // Steps of one axis's share on the outer bar.
    static constexpr int AxisSteps = 100;

private:
    void Place();

    TProgress *outer;
    QString axisPrefix;
    int axisIndex = 0;
    int inner = 0, innerMax = 0;
    int reached = 0; // the outer bar's position
};
