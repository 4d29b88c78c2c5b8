#include "ZnLibs/HexText.h"

QString HexText::Of(uint64_t value, int width)
{
    return QString::number(value, 16).toUpper().rightJustified(width, u'0');
}

QByteArray HexText::Bytes(uint64_t value, int width)
{
    return QByteArray::number(qulonglong(value), 16).toUpper().rightJustified(width, '0');
}
