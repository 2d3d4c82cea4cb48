// Known answers: the examples of FIPS 180-4 (NIST's "Example Algorithms" for SHA-256 and SHA-512:
// "abc", the 448-bit and 896-bit messages, one million 'a') and the digest of the empty message.

#include "install/crypto/sha2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "install/crypto/hex.h"
#include "install/crypto/sha256_compress.h"

namespace lw {
namespace {

// At 56 bytes, the 0x80 marker and the 8-byte length no longer fit the 64-byte block, so SHA-256
// pads into a second one. The 112 bytes of msg_896 do the same to SHA-512, with its 16-byte length
// and 128-byte block.
const std::string msg_448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
const std::string msg_896 =
    "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu";

// Digests are lower-case hex, compared as text with what to_hex returns.
struct KnownAnswer {
    std::string message;
    const char* sha256;
    const char* sha512;
};

// The table is built on the first call and shared afterwards, so the million-byte message is made
// once. Row order matters: the chunked test below takes the last row by its index, 4.
const std::vector<KnownAnswer>& known_answers() {
    static const std::vector<KnownAnswer> table = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
         "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
        {msg_448, "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1",
         "204a8fc6dda82f0a0ced7beb8e08a41657c16ef468b228a8279be331a703c335"
         "96fd15c13b1b07f9aa1d3bea57789ca031ad85c7a71dd70354ec631238ca3445"},
        {msg_896, "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1",
         "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
         "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0",
         "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
         "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
    };
    return table;
}

TEST(CryptoSha2, KnownAnswers) {
    for (const KnownAnswer& row : known_answers()) {
        // The trace gives the length, not the text, which for the last row would be a million
        // characters.
        SCOPED_TRACE("message of " + std::to_string(row.message.size()) + " bytes");
        EXPECT_EQ(to_hex(sha256_of(row.message)), row.sha256);
        EXPECT_EQ(to_hex(sha512_of(byte_span(row.message))), row.sha512);
    }
}

TEST(CryptoSha2, MillionAsFedInUnevenChunks) {
    // Chunks of 1 to 200 bytes cross every position of the block buffer of both hashes.
    const std::string a(1000000, 'a');
    Sha256Context c256;
    Sha512Context c512;
    std::size_t at = 0;
    // Chunk sizes run 1, 2, ... 200 and start again at 1, so one round feeds 20100 bytes. After 49
    // rounds and the chunks 1 to 173, 49 bytes are left, and the min below trims the chunk of 174
    // to them.
    for (std::size_t chunk = 1; at < a.size(); chunk = chunk % 200 + 1) {
        const std::size_t n = std::min(chunk, a.size() - at);
        sha256_update(c256, byte_span(a).data() + at, n);
        sha512_update(c512, byte_span(a).data() + at, n);
        at += n;
    }
    EXPECT_EQ(to_hex(sha256_final(c256)), known_answers()[4].sha256);
    EXPECT_EQ(to_hex(sha512_final(c512)), known_answers()[4].sha512);
}

// Splits at 0 and 1024 also pass an empty piece, before or after the data, which must not change
// the digest. The i >> 3 term in the fill keeps bytes 256 apart from being equal, so the blocks
// differ from one another.
TEST(CryptoSha2, EverySplitOfOneKibibyteMatchesOneShot) {
    std::vector<std::uint8_t> input(1024);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<std::uint8_t>(i * 131 + (i >> 3));
    const Sha256Digest whole256 = sha256_of(input);
    const Sha512Digest whole512 = sha512_of(input);
    for (std::size_t split = 0; split <= input.size(); ++split) {
        Sha256Context c256;
        sha256_update(c256, input.data(), split);
        sha256_update(c256, input.data() + split, input.size() - split);
        Sha512Context c512;
        sha512_update(c512, input.data(), split);
        sha512_update(c512, input.data() + split, input.size() - split);
        ASSERT_EQ(sha256_final(c256), whole256) << "split at " << split;
        ASSERT_EQ(sha512_final(c512), whole512) << "split at " << split;
    }
}

TEST(CryptoSha2, PaddingBoundaries) {
    // Lengths around the point where the length field no longer fits the last block (55/56 and
    // 111/112 bytes) and around whole blocks; each is checked against the same message fed one byte
    // at a time, which takes a different road through the block buffer.
    for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 111u, 112u, 113u, 127u, 128u, 129u}) {
        // For SHA-256, 55 + 1 + 8 = 64 fills one block exactly and 56 spills into a second; for
        // SHA-512 the same happens at 111 + 1 + 16 = 128 and at 112.
        const std::string message(length, 'x');
        Sha256Context c256;
        Sha512Context c512;
        for (std::uint8_t byte : byte_span(message)) {
            sha256_update(c256, &byte, 1);
            sha512_update(c512, &byte, 1);
        }
        EXPECT_EQ(sha256_final(c256), sha256_of(message)) << length;
        EXPECT_EQ(sha512_final(c512), sha512_of(byte_span(message))) << length;
    }
}

TEST(CryptoSha2, HardwareCompressionAgreesWithPortable) {
    // The known answers above run through whichever compression this processor uses; this holds
    // the other one to the same results block by block.
    if (!sha256_hardware_available()) GTEST_SKIP() << "this processor has no SHA extensions";
    // These are the SHA-256 starting values. Both states begin equal and are carried from block to
    // block, so each round also tests a new chaining state.
    std::uint32_t portable[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::uint32_t hardware[8];
    std::copy(portable, portable + 8, hardware);
    std::uint8_t block[64];
    // The generator below needs a nonzero start, since zero would stay zero under shifts and xors.
    // A fixed one makes each run use the same blocks.
    std::uint64_t x = 0x243f6a8885a308d3;
    for (int round = 0; round < 2000; ++round) {
        for (std::uint8_t& b : block) {
            x ^= x << 13, x ^= x >> 7, x ^= x << 17;
            b = static_cast<std::uint8_t>(x);
        }
        // Every seventh block is uniform instead: rounds 0 and 21 give all zeros, rounds 7 and 14
        // all 0xff. The generator has still advanced, so later blocks are unaffected.
        if (round % 7 == 0) std::fill(block, block + 64, static_cast<std::uint8_t>(round % 3 == 0 ? 0x00 : 0xff));
        sha256_block_portable(portable, block);
        sha256_block_hardware(hardware, block);
        ASSERT_TRUE(std::equal(portable, portable + 8, hardware)) << "block " << round;
    }
}

TEST(CryptoHex, EncodesLowerCaseHighHalfFirst) {
    // 0x0f must keep its leading zero, and 0xa5 shows the order of the halves.
    const std::uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff};
    EXPECT_EQ(to_hex(bytes, 4), "000fa5ff");
    EXPECT_EQ(to_hex(bytes, 0), "");
}

TEST(CryptoHex, Decodes) {
    struct Row {
        const char* text;
        bool ok;
        std::vector<std::uint8_t> bytes;
    };
    // Both letter cases decode. The refusals cover an odd digit count, a bad character in either
    // half of a pair, a leading space and a 0x prefix.
    const std::vector<Row> rows = {
        {"", true, {}},
        {"00ff", true, {0x00, 0xff}},
        {"A5b6", true, {0xa5, 0xb6}},
        {"ABCDEF", true, {0xab, 0xcd, 0xef}},
        {"abc", false, {}},
        {"0g", false, {}},
        {"g0", false, {}},
        {" 00", false, {}},
        {"0x00", false, {}},
        {"zz", false, {}},
    };
    for (const Row& row : rows) {
        // The marker byte serves both outcomes: a refusal must leave it there, and a success must
        // replace it rather than append, so even the empty text has to clear the vector.
        std::vector<std::uint8_t> out = {0x42};
        EXPECT_EQ(from_hex(row.text, out), row.ok) << row.text;
        if (row.ok)
            EXPECT_EQ(out, row.bytes) << row.text;
        else
            EXPECT_EQ(out, std::vector<std::uint8_t>{0x42}) << "a refusal must leave the output alone: " << row.text;
    }
}

// This shows only that the two directions agree; the fixed rows in the tests above pin the actual
// digits.
TEST(CryptoHex, RoundTripsEveryByte) {
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(from_hex(to_hex(all), back));
    EXPECT_EQ(back, all);
}

}  // namespace
}  // namespace lw
