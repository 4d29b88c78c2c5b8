#pragma once

#include "params/LineReport.h"
#include "params/RPUserParameter.h"

// "回線一括管理": a line set on paper. The cover page holds the manifest as
// a table (axis, state, code, model, software version, file and its
// SHA-256); each saved axis's parameter list follows on pages of its own.
class TRPLineSet : public TRPUserParameter
{
    Q_DECLARE_TR_FUNCTIONS(TRPLineSet)
public:
    explicit TRPLineSet(QWidget *owner = nullptr);

    void SetLineContent(const TLineReport &report);

protected:
    void BuildPages(TZnPrinter &p) override;

private:
    void DrawCover(TZnPrinter &p, int &page);

    TLineReport line;
};
