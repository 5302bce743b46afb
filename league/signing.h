// Ed25519 keys and signatures (libsodium). A board's secret key lives in a file of mode 0600
// and is never printed or logged; its public key is shown and exchanged as 64 hex digits.
#pragma once

#include <string>
#include <string_view>

namespace league {

constexpr size_t kPublicKeySize = 32;
constexpr size_t kSecretKeySize = 64;

// False when libsodium cannot start (no entropy source).
bool signing_start();

struct KeyPair {
    std::string publicKey;  // 32 bytes
    std::string secretKey;  // 64 bytes
};
KeyPair make_key_pair();

std::string sign(const std::string& message, const std::string& secretKey);
bool verify(std::string_view message, std::string_view signature, std::string_view publicKey);

std::string to_hex(const std::string& bytes);
// False unless `hex` is exactly 2 * size hex digits.
bool from_hex(const std::string& hex, size_t size, std::string& bytes);

}  // namespace league
