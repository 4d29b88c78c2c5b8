#pragma once

#include "defdb/ModelAddresses.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TDMTran;

// The texts an amplifier keeps in its memory. Model texts (amplifier model,
// motor model) are ten single-byte characters, eight read at one address
// and the first two of the eight read at a second one.
namespace ModelText {

// Control bytes (padding) read as blanks.
QString FromBytes(QByteArray bytes);

// Two memory reads M through the transaction layer; false after a failed
// one (reported, the axis taken out of use).
bool Read(TDMTran &tran, int axis, uint32_t first, uint32_t second, QString &text);

// The model texts of the axis where its MODEL row places them, untrimmed:
// the motor's (after the block's two code words) first, then the
// amplifier's. A text the caller does not ask for (nullptr), or whose
// address the row lacks, is not read and keeps its value. False after a
// failed read, which skips the rest.
bool ReadModels(TDMTran &tran, int axis, const TModelAddresses &at, QString *amplifier, QString *motor);

// The software-version text from the version block: s0..s3 (an M read of
// 8 bytes) and u0, u1 (an R read of 4 bytes after it), in this order:
// "A1.23.4 - 0001 - 0002 - 0003 - 0004" for u0 = 0x1234, 'A' in u1's low byte.
QString VersionText(const uint16_t (&block)[6]);

} // namespace ModelText
