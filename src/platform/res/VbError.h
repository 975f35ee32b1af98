// A run-time error as the screens see it: a number and a description.
// Thrown by the platform layers; the standard error path shows both.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace cad {

struct VbError : std::runtime_error {
    VbError(int32_t number, std::string description)
        : std::runtime_error(description), number(number), description(std::move(description))
    {
    }

    int32_t number;
    std::string description;
};

}  // namespace cad
