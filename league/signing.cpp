/*
 * Wraps libsodium's detached signatures, carrying keys, signatures and messages as raw bytes in
 * strings and turning to hex only for text. signing_start must succeed before the rest is used. A
 * secret key of the wrong length aborts the program, while verify and from_hex just answer false.
 */
#include "league/signing.h"

#include <sodium.h>

#include <cstdlib>

namespace league {

bool signing_start() {
    // sodium_init gives 0 at the first start, 1 when already started and -1 on failure, so calling
    // this twice does no harm.
    return sodium_init() >= 0;
}

KeyPair make_key_pair() {
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    static_assert(crypto_sign_PUBLICKEYBYTES == kPublicKeySize, "Ed25519 public key");
    static_assert(crypto_sign_SECRETKEYBYTES == kSecretKeySize, "Ed25519 secret key");
    crypto_sign_keypair(pk, sk);
    KeyPair pair{std::string(reinterpret_cast<char*>(pk), sizeof pk),
                 std::string(reinterpret_cast<char*>(sk), sizeof sk)};
    // Wipes the stack copy; the returned pair still holds the key.
    sodium_memzero(sk, sizeof sk);
    return pair;
}

std::string sign(const std::string& message, const std::string& secretKey) {
    if (secretKey.size() != kSecretKeySize) std::abort();
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), reinterpret_cast<const unsigned char*>(secretKey.data()));
    return std::string(reinterpret_cast<char*>(sig), sizeof sig);
}

bool verify(std::string_view message, std::string_view signature, std::string_view publicKey) {
    // libsodium gets bare pointers and reads fixed lengths from them, so a short string must be
    // turned away here.
    if (signature.size() != crypto_sign_BYTES || publicKey.size() != kPublicKeySize) return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.data()),
               reinterpret_cast<const unsigned char*>(message.data()), message.size(),
               reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::string to_hex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

bool from_hex(const std::string& hex, size_t size, std::string& bytes) {
    // An even length is certain from here on, so hex[i + 1] below stays in range.
    if (hex.size() != 2 * size) return false;
    auto digit = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        // "4f" gives 4 << 4 | 15, which is 79.
        bytes += char(hi << 4 | lo);
    }
    return true;
}

}  // namespace league
