// The line set's manifest reader on arbitrary bytes: it never crashes or
// hangs; an accepted manifest names only axes 1 to F, once each, with file
// names that stay inside the set's folder, and writes back into a text that
// is accepted again with the same axes.
#include "params/LineManifest.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TLineManifest m;
    if (!m.FromJson(bytes))
        return 0;
    QList<int> seen;
    for (const TLineManifest::TAxis &a : m.axes) {
        if (a.axis < 1 || a.axis > 15 || seen.contains(a.axis))
            std::abort();
        seen.append(a.axis);
        if (a.file.contains(u'/') || a.file.contains(u'\\') || a.file == QLatin1String("..") ||
            a.file == QLatin1String("."))
            std::abort();
    }
    TLineManifest again;
    if (!again.FromJson(m.ToJson()) || again.axes.size() != m.axes.size())
        std::abort();
    for (qsizetype i = 0; i < m.axes.size(); ++i) {
        const TLineManifest::TAxis &x = m.axes[i], &y = again.axes[i];
        if (x.axis != y.axis || x.state != y.state || x.file != y.file || x.sha256 != y.sha256 || x.code != y.code)
            std::abort();
    }
    return 0;
}
