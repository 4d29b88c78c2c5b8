// The system-analysis readers on arbitrary bytes: the saved file and the
// analyser's output. They never crash or hang, a rejected file is marked,
// an accepted one writes back into a text that is accepted again with the
// same values, and a refused output leaves the rows as they were.
#include "sysanalysis/MachineFile.h"
#include "sysanalysis/MachineResult.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    std::vector<TMachineResult::TRow> rows{{1, 2, 3}};
    if (!TMachineFile::ReadResult(bytes, rows) && (rows.size() != 1 || !(rows[0] == TMachineResult::TRow{1, 2, 3})))
        std::abort();

    TMachineResult r;
    if (!TMachineFile::Read(bytes, r)) {
        if (r.AmpCode != -1)
            std::abort();
        return 0;
    }
    // A result that holds a no-data sample is written with "-" cells, which
    // the reader refuses by design.
    for (const TMachineResult::TSample &s : r.DATA1)
        if (s.analog == TMachineResult::NoData || s.bit == TMachineResult::NoDataBit)
            return 0;
    TMachineResult again;
    if (!TMachineFile::Read(TMachineFile::Write(r, 0.25), again))
        std::abort();
    if (again.AmpCode != (r.AmpCode & 0xFFFFFF) || again.TC != r.TC || again.MENP != r.MENP || again.SW != r.SW ||
        again.TriggerNo != r.TriggerNo || again.DATA2.size() != r.DATA2.size() || !(again.DATA1 == r.DATA1))
        std::abort();
    return 0;
}
