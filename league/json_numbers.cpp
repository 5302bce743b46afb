/*
 * Reads integer members of a JSON object and checks their range, refusing a bad value through one
 * throwing helper. The optional readers fall back only when there is no object or no such name;
 * otherwise they hand over to the strict ones, so a member that is present but null still throws.
 */
#include "league/json_numbers.h"

#include <stdexcept>
#include <string>

namespace league {

using nlohmann::json;

namespace {

[[noreturn]] void not_whole(const char* name) {
    throw std::runtime_error(std::string(name) + " is not a whole number in its range");
}

}  // namespace

int64_t signed_field(const json& object, const char* name, int64_t lo, int64_t hi) {
    const json& v = object.at(name);
    int64_t n;
    // Asked first because is_number_integer() also holds for unsigned values: 9223372036854775808
    // read straight as int64_t would turn negative and could pass the range check below.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > uint64_t(INT64_MAX)) not_whole(name);
        n = int64_t(u);
    } else if (v.is_number_integer()) {
        n = v.get<int64_t>();
    } else {
        not_whole(name);
    }
    if (n < lo || n > hi) not_whole(name);
    return n;
}

uint64_t unsigned_field(const json& object, const char* name, uint64_t hi) {
    const json& v = object.at(name);
    if (!v.is_number_unsigned()) {
        // A non-negative integer written with a sign is still stored as signed.
        if (!v.is_number_integer() || v.get<int64_t>() < 0) not_whole(name);
    }
    uint64_t u = v.is_number_unsigned() ? v.get<uint64_t>() : uint64_t(v.get<int64_t>());
    if (u > hi) not_whole(name);
    return u;
}

int64_t optional_signed_field(const json& object, const char* name, int64_t fallback, int64_t lo,
                              int64_t hi) {
    if (!object.is_object() || !object.contains(name)) return fallback;
    return signed_field(object, name, lo, hi);
}

uint64_t optional_unsigned_field(const json& object, const char* name, uint64_t fallback) {
    if (!object.is_object() || !object.contains(name)) return fallback;
    return unsigned_field(object, name);
}

}  // namespace league
