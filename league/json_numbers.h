// Whole numbers of the league's own JSON files (settings.json, state.json). nlohmann-json hands
// a number as it was written: 1e300 or 2.5 where a count or a time stands would be converted
// out of range, which is undefined. These readers take only a whole number that the field's
// type holds, and throw std::runtime_error (naming the field) for anything else, so the
// caller reports the file as damaged.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

namespace league {

// object[name], a whole number from lo to hi.
int64_t signed_field(const nlohmann::json& object, const char* name, int64_t lo = INT64_MIN,
                     int64_t hi = INT64_MAX);
// object[name], a whole number from 0 to hi.
uint64_t unsigned_field(const nlohmann::json& object, const char* name, uint64_t hi = UINT64_MAX);
// object[name] when present (a whole number from lo to hi), otherwise fallback.
int64_t optional_signed_field(const nlohmann::json& object, const char* name, int64_t fallback,
                              int64_t lo, int64_t hi);
// object[name] when present (a whole number from 0 to UINT64_MAX), otherwise fallback.
uint64_t optional_unsigned_field(const nlohmann::json& object, const char* name, uint64_t fallback);

}  // namespace league
