#pragma once

#include "printing/RPCustom.h"

class TFMMachine;

// The printed system-analysis window: one page with the title, print date,
// models, the file, conditions and monitors, legends, cursor readouts with
// the torque-limit rate, and both graphs with their scales.
class TRPMachine : public TRPCustom
{
    Q_DECLARE_TR_FUNCTIONS(TRPMachine)
public:
    explicit TRPMachine(TFMMachine &window);

protected:
    void BuildPages(TZnPrinter &printer) override;

private:
    TFMMachine &window;
};
