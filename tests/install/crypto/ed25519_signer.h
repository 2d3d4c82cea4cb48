/*
 * Derives a key pair from a seed and signs messages with it. Hashing the seed gives 64 bytes: the
 * first half, clamped, multiplies the base point into the public key, and the second half is kept
 * for deriving nonces. Signing hashes that half with the message into a nonce r, encodes [r]B as
 * R, hashes R, public key and message into the challenge h, and finishes with S = h a + r mod L.
 * No random input is used, so a key and a message fix the signature.
 */
#pragma once

// Ed25519 signing (RFC 8032, section 5.1.6) for tests only: tests sign their own fixtures with
// their own keys and craft signatures the program must refuse. The program itself only verifies.

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "install/crypto/edwards25519.h"
#include "install/crypto/sha2.h"

namespace lw::test {

struct Ed25519TestKey {
    Scalar secret{};                            // the clamped scalar a
    std::array<std::uint8_t, 32> prefix{};      // the second half of SHA-512(seed)
    std::array<std::uint8_t, 32> public_key{};  // [a]B encoded
};

using Ed25519Signature = std::array<std::uint8_t, 64>;

inline Ed25519TestKey ed25519_test_key(std::span<const std::uint8_t> seed) {
    const Sha512Digest h = sha512_of(seed);
    Ed25519TestKey key;
    std::memcpy(key.secret.data(), h.data(), 32);
    // Clearing the low three bits makes the scalar a multiple of 8; the next two lines clear bit
    // 255 and set bit 254. The result is not reduced mod L.
    key.secret[0] &= 248;
    key.secret[31] &= 127;
    key.secret[31] |= 64;
    std::memcpy(key.prefix.data(), h.data() + 32, 32);
    key.public_key = point_encode(point_mul(key.secret, curve_constants().base));
    return key;
}

// (a b + c) mod L for any 32-byte a, b and c.
inline Scalar scalar_mul_add(const Scalar& a, const Scalar& b, const Scalar& c) {
    __extension__ typedef unsigned __int128 u128;
    std::uint64_t x[4], y[4], z[4];
    for (int i = 0; i < 4; ++i) {
        x[i] = y[i] = z[i] = 0;
        for (int j = 7; j >= 0; --j) {
            x[i] = x[i] << 8 | a[8 * i + j];
            y[i] = y[i] << 8 | b[8 * i + j];
            z[i] = z[i] << 8 | c[8 * i + j];
        }
    }
    // Starting the accumulator at c folds the addition into the product. The largest total, (2^256
    // - 1)^2 + 2^256 - 1, is below 2^512, so eight words hold it.
    std::uint64_t wide[8] = {z[0], z[1], z[2], z[3], 0, 0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        std::uint64_t carry = 0;
        for (int j = 0; j < 4; ++j) {
            // This cannot overflow: (2^64 - 1)^2 + 2 (2^64 - 1) is exactly 2^128 - 1.
            const u128 t = (u128)x[i] * y[j] + wide[i + j] + carry;
            wide[i + j] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
        for (int k = i + 4; carry != 0 && k < 8; ++k) {
            const u128 t = (u128)wide[k] + carry;
            wide[k] = static_cast<std::uint64_t>(t);
            carry = static_cast<std::uint64_t>(t >> 64);
        }
    }
    std::uint8_t bytes[64];
    for (int i = 0; i < 64; ++i)
        bytes[i] = static_cast<std::uint8_t>(wide[i / 8] >> (8 * (i % 8)));
    return scalar_reduce(bytes);
}

// h = SHA-512(R || key || message) mod L, the challenge both sides compute.
inline Scalar ed25519_challenge(std::span<const std::uint8_t> r, std::span<const std::uint8_t> public_key,
                                std::span<const std::uint8_t> message) {
    Sha512Context context;
    sha512_update(context, r.data(), r.size());
    sha512_update(context, public_key.data(), public_key.size());
    sha512_update(context, message.data(), message.size());
    const Sha512Digest digest = sha512_final(context);
    return scalar_reduce(digest.data());
}

inline Ed25519Signature ed25519_sign(const Ed25519TestKey& key, std::span<const std::uint8_t> message) {
    Sha512Context context;
    sha512_update(context, key.prefix.data(), 32);
    sha512_update(context, message.data(), message.size());
    const Sha512Digest nonce_digest = sha512_final(context);
    const Scalar r = scalar_reduce(nonce_digest.data());
    const std::array<std::uint8_t, 32> r_encoded = point_encode(point_mul(r, curve_constants().base));
    const Scalar h = ed25519_challenge(r_encoded, key.public_key, message);
    // With this S, [S]B - [h]A comes back to [r]B, whose encoding is R.
    const Scalar s = scalar_mul_add(h, key.secret, r);
    Ed25519Signature signature;
    std::memcpy(signature.data(), r_encoded.data(), 32);
    std::memcpy(signature.data() + 32, s.data(), 32);
    return signature;
}

}  // namespace lw::test
