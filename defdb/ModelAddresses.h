#pragma once

#include <cstdint>
#include <optional>

// Where a model keeps its model texts in amplifier memory: its MODEL row.
struct TModelAddresses {
    bool found = false;                // the database has a MODEL row for the model
    std::optional<uint32_t> amplifier; // AMPLIFIER_ADDRESS: the amplifier model text
    std::optional<uint32_t> motor;     // MOTOR_ADDRESS: two code words, then the motor model text
};
