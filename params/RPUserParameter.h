#pragma once

#include "params/ParameterReport.h"
#include "params/RPParameterBase.h"

// "パラメータ一覧": the system items and the visible general parameters of
// one amplifier or parameter file, group by group.
class TRPUserParameter : public TRPParameterBase
{
    Q_DECLARE_TR_FUNCTIONS(TRPUserParameter)
public:
    explicit TRPUserParameter(QWidget *owner = nullptr);

    void SetContent(const TParameterReport &report);

protected:
    // For reports that print parameter lists among other pages.
    TRPUserParameter(const QString &reportKey, const QString &title, QWidget *owner);
    void BuildPages(TZnPrinter &p) override;
    // The list of content on the open page and the pages it needs; page is
    // the number of the open page and ends as that of the last.
    void BuildList(TZnPrinter &p, int &page);
    // The title of the list's pages; empty: the report's.
    QString listTitle;

private:
    void DrawHeader(TZnPrinter &p, int page);

    TParameterReport content;
};
