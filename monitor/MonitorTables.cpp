#include "monitor/MonitorTables.h"

#include "comm/DMTran.h"
#include "defdb/DMInterface.h"
#include "defdb/DefSchema.h"
#include "defdb/ParamDefReader.h"

#include <algorithm>

TMonitorTables::TMonitorTables()
{
    TDefSchema::AddAmpParaLookups(cdsAmp_Para, cdsParameter, nullptr, nullptr);
}

TMonitorTables::~TMonitorTables()
{
    Close();
}

bool TMonitorTables::Open(TDMInterface &intf, bool japanese)
{
    Close();
    for (TDataSet *t : {&cdsParameter, &cdsAmp_Para, &cdsTable_Data})
        t->SetJapanese(japanese);
    bool ok = intf.LoadTable(cdsParameter, QStringLiteral("2_PARAMETER.cds"));
    ok = intf.LoadTable(cdsTable_Data, QStringLiteral("2_TABLE_DATA.cds")) && ok;
    ok = intf.LoadTable(cdsAmp_Para, QStringLiteral("2_AMP_PARA.cds")) && ok;
    cdsAmp_Para.RefreshLookups();
    cdsAmp_Para.SetIndexName(QStringLiteral("INDEX_ID_PAGE_NO"));
    const TParamDefReader reader(cdsAmp_Para);
    definitions.reserve(size_t(cdsAmp_Para.AllRowCount()));
    for (int r = 0; r < cdsAmp_Para.AllRowCount(); ++r)
        definitions.push_back(reader.Read(r));
    tableData = TParamDefReader::TableDataRows(cdsTable_Data);
    return ok;
}

void TMonitorTables::Close()
{
    for (TDataSet *t : {&cdsParameter, &cdsAmp_Para, &cdsTable_Data})
        t->Close();
    definitions.clear();
    tableData.clear();
}

std::vector<int> TMonitorTables::DisplayedRows(int key)
{
    std::vector<int> rows;
    if (!cdsAmp_Para.Active())
        return rows;
    cdsAmp_Para.SetIndexName(QStringLiteral("INDEX_ID_PAGE_NO"));
    cdsAmp_Para.SetFilter(QStringLiteral("(AMPLIFIER_ID=%1) and (PAGE_NO IS NOT NULL)").arg(key));
    rows.reserve(size_t(cdsAmp_Para.RecordCount()));
    for (int i = 0; i < cdsAmp_Para.RecordCount(); ++i)
        rows.push_back(cdsAmp_Para.RowIdAt(i));
    return rows;
}

int TMonitorTables::RowOfPage(int key, int page)
{
    if (!cdsAmp_Para.Active())
        return -1;
    cdsAmp_Para.SetFilter(
        QStringLiteral("(AMPLIFIER_ID=%1) and (PAGE_NO=%2) and (PAGE_NO IS NOT NULL)").arg(key).arg(page));
    return cdsAmp_Para.IsEmpty() ? -1 : cdsAmp_Para.RowIdAt(0);
}

void TMonitorTables::ModelArea(int key, qint64 &first, qint64 &end) const
{
    first = end = 0;
    bool any = false;
    for (const TParamDef &d : definitions) {
        if (d.ampId != key)
            continue;
        const qint64 a = d.address, e = qint64(d.address) + std::max(d.length, 1);
        first = any ? std::min(first, a) : a;
        end = any ? std::max(end, e) : e;
        any = true;
    }
    // An odd start or length would leave a byte outside the words.
    first &= ~qint64(1);
    end = (end + 1) & ~qint64(1);
}
