#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Hexadecimal as the program writes it everywhere (axis digits, amplifier
// and motor codes, addresses, group headings, file fields): upper-case
// digits, zero-filled to at least width.
namespace HexText {

QString Of(uint64_t value, int width = 0);
QByteArray Bytes(uint64_t value, int width = 0);

} // namespace HexText
