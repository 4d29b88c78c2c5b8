#pragma once

#include "params/LineManifest.h"
#include "params/ParameterReport.h"

#include <QList>
#include <QString>

// What the line set's report prints: a cover page with the manifest as a
// table, then each saved axis's parameter list.
struct TLineReport
{
    QString folder;
    TLineManifest manifest;
    bool japanese = true;
    struct TAxisList {
        int axis = 0;
        TParameterReport list;
    };
    QList<TAxisList> axes;
};
