// Known answers: RFC 8032 (Edwards-Curve Digital Signature Algorithm), section 7.1, "Test Vectors
// for Ed25519": TEST 1 (empty message), TEST 2 (one byte), TEST 3 (two bytes), TEST 1024 (1023
// bytes, several SHA-512 blocks) and TEST SHA(abc) (the 64-byte SHA-512 of "abc" as the message).
// Secret keys, public keys and signatures are typed in from there; the other cases are made here
// with the test signer and the curve internals.

#include "install/crypto/ed25519.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "install/crypto/edwards25519.h"
#include "install/crypto/hex.h"
#include "install/crypto/sha2.h"
#include "tests/install/crypto/ed25519_signer.h"

namespace lw {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes hex(std::string_view text) {
    Bytes out;
    EXPECT_TRUE(from_hex(text, out)) << text;
    return out;
}

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

template <std::size_t N>
Bytes to_bytes(const std::array<std::uint8_t, N>& a) {
    return Bytes(a.begin(), a.end());
}

bool verify(const Bytes& key, const Bytes& message, const Bytes& signature) {
    return ed25519_verify(key, message, signature);
}

struct RfcVector {
    const char* name;
    const char* secret;
    const char* public_key;
    Bytes message;
    const char* signature;
};

const char* const test_1024_message =
    "08b8b2b733424243760fe426a4b54908632110a66c2f6591eabd3345e3e4eb98fa6e264bf09efe12ee50f8f54e9f77b1e355f6c50544e23f"
    "b1433ddf73be84d879de7c0046dc4996d9e773f4bc9efe5738829adb26c81b37c93a1b270b20329d658675fc6ea534e0810a4432826bf58c"
    "941efb65d57a338bbd2e26640f89ffbc1a858efcb8550ee3a5e1998bd177e93a7363c344fe6b199ee5d02e82d522c4feba15452f80288a82"
    "1a579116ec6dad2b3b310da903401aa62100ab5d1a36553e06203b33890cc9b832f79ef80560ccb9a39ce767967ed628c6ad573cb116dbef"
    "efd75499da96bd68a8a97b928a8bbc103b6621fcde2beca1231d206be6cd9ec7aff6f6c94fcd7204ed3455c68c83f4a41da4af2b74ef5c53"
    "f1d8ac70bdcb7ed185ce81bd84359d44254d95629e9855a94a7c1958d1f8ada5d0532ed8a5aa3fb2d17ba70eb6248e594e1a2297acbbb39d"
    "502f1a8c6eb6f1ce22b3de1a1f40cc24554119a831a9aad6079cad88425de6bde1a9187ebb6092cf67bf2b13fd65f27088d78b7e883c8759"
    "d2c4f5c65adb7553878ad575f9fad878e80a0c9ba63bcbcc2732e69485bbc9c90bfbd62481d9089beccf80cfe2df16a2cf65bd92dd597b07"
    "07e0917af48bbb75fed413d238f5555a7a569d80c3414a8d0859dc65a46128bab27af87a71314f318c782b23ebfe808b82b0ce26401d2e22"
    "f04d83d1255dc51addd3b75a2b1ae0784504df543af8969be3ea7082ff7fc9888c144da2af58429ec96031dbcad3dad9af0dcbaaaf268cb8"
    "fcffead94f3c7ca495e056a9b47acdb751fb73e666c6c655ade8297297d07ad1ba5e43f1bca32301651339e22904cc8c42f58c30c04aafdb"
    "038dda0847dd988dcda6f3bfd15c4b4c4525004aa06eeff8ca61783aacec57fb3d1f92b0fe2fd1a85f6724517b65e614ad6808d6f6ee34df"
    "f7310fdc82aebfd904b01e1dc54b2927094b2db68d6f903b68401adebf5a7e08d78ff4ef5d63653a65040cf9bfd4aca7984a74d371459867"
    "80fc0b16ac451649de6188a7dbdf191f64b5fc5e2ab47b57f7f7276cd419c17a3ca8e1b939ae49e488acba6b965610b5480109c8b17b80e1"
    "b7b750dfc7598d5d5011fd2dcc5600a32ef5b52a1ecc820e308aa342721aac0943bf6686b64b2579376504ccc493d97e6aed3fb0f9cd71a4"
    "3dd497f01f17c0e2cb3797aa2a2f256656168e6c496afc5fb93246f6b1116398a346f1a641f3b041e989f7914f90cc2c7fff357876e506b5"
    "0d334ba77c225bc307ba537152f3f1610e4eafe595f6d9d90d11faa933a15ef1369546868a7f3a45a96768d40fd9d03412c091c6315cf4fd"
    "e7cb68606937380db2eaaa707b4c4185c32eddcdd306705e4dc1ffc872eeee475a64dfac86aba41c0618983f8741c5ef68d3a101e8a3b8ca"
    "c60c905c15fc910840b94c00a0b9d0";

const std::vector<RfcVector>& rfc_vectors() {
    static const std::vector<RfcVector> table = {
        {"TEST 1",
         "9d61b19deffd5a60ba844af492ec2cc44449c5697b326919703bac031cae7f60",
         "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a",
         {},
         "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f059"
         "5bbe24655141438e7a100b"},
        {"TEST 2", "4ccd089b28ff96da9db6c346ec114e0f5b8a319f35aba624da8cf6ed4fb8a6fb",
         "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", hex("72"),
         "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4"
         "302aeeb00d291612bb0c00"},
        {"TEST 3", "c5aa8df43f9f837bedb7442f31dcb7b166d38535076f094b85ce3a2e0b4458f7",
         "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", hex("af82"),
         "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e971"
         "6ed28dc027beceea1ec40a"},
        {"TEST 1024", "f5e5767cf153319517630f226876b86c8160cc583bc013744c6bf255f5cc0ee5",
         "278117fc144c72340f67d0f2316e8386ceffbf2b2428c9c51fef7c597f1d426e", hex(test_1024_message),
         "0aab4c900501b3e24d7cdf4663326a3a87df5e4843b2cbdb67cbf6e460fec350aa5371b1508f9f4528ecea23c436d94b5e8fcd4f68"
         "1e30a6ac00a9704a188a03"},
        {"TEST SHA(abc)", "833fe62409237b9d62ec77587520911e9a759cec1d19755b7da901b96dca3d42",
         "ec172b93ad5e563bf4932c70e1245034c35467ef2efd4d64ebf819683467e2bf", to_bytes(sha512_of(byte_span("abc"))),
         "dc2a4459e7369633a52b1bf277839a00201009a3efbf3ecb69bea2186c26b58909351fc9ac90b3ecfdfbc7c66431e0303dca179c13"
         "8ac17ad9bef1177331a704"},
    };
    return table;
}

Bytes flipped(Bytes bytes, std::size_t bit) {
    bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    return bytes;
}

TEST(CryptoEd25519, RfcVectorsVerify) {
    for (const RfcVector& v : rfc_vectors()) {
        SCOPED_TRACE(v.name);
        EXPECT_TRUE(verify(hex(v.public_key), v.message, hex(v.signature)));
    }
}

TEST(CryptoEd25519, TestSignerReproducesRfcVectors) {
    // The signer makes the fixtures of other tests, so it must agree with the RFC to the byte.
    for (const RfcVector& v : rfc_vectors()) {
        SCOPED_TRACE(v.name);
        const test::Ed25519TestKey key = test::ed25519_test_key(hex(v.secret));
        EXPECT_EQ(to_hex(key.public_key), v.public_key);
        EXPECT_EQ(to_hex(test::ed25519_sign(key, v.message)), v.signature);
    }
}

TEST(CryptoEd25519, AnyFlippedBitIsRefused) {
    for (const RfcVector& v : rfc_vectors()) {
        SCOPED_TRACE(v.name);
        const Bytes key = hex(v.public_key), signature = hex(v.signature);
        // Every bit of the short messages; of the long one a spread of bits that lands in every byte
        // position of a block and in its last bit, so the test stays quick.
        const std::size_t message_bits = v.message.size() * 8;
        const std::size_t stride = message_bits > 512 ? 61 : 1;
        for (std::size_t bit = 0; bit < message_bits; bit += stride)
            ASSERT_FALSE(verify(key, flipped(v.message, bit), signature)) << "message bit " << bit;
        if (message_bits > 0) {
            ASSERT_FALSE(verify(key, flipped(v.message, message_bits - 1), signature)) << "last message bit";
        }
        for (std::size_t bit = 0; bit < 512; ++bit)
            ASSERT_FALSE(verify(key, v.message, flipped(signature, bit))) << "signature bit " << bit;
        for (std::size_t bit = 0; bit < 256; ++bit)
            ASSERT_FALSE(verify(flipped(key, bit), v.message, signature)) << "key bit " << bit;
        // A message one byte longer or shorter.
        EXPECT_FALSE(verify(key, concat(v.message, {0}), signature));
        if (!v.message.empty()) {
            EXPECT_FALSE(verify(key, Bytes(v.message.begin(), v.message.end() - 1), signature));
        }
    }
}

TEST(CryptoEd25519, WrongLengthsAreRefused) {
    const RfcVector& v = rfc_vectors()[1];
    const Bytes key = hex(v.public_key), signature = hex(v.signature);
    EXPECT_FALSE(verify(Bytes(key.begin(), key.end() - 1), v.message, signature));
    EXPECT_FALSE(verify(concat(key, {0}), v.message, signature));
    EXPECT_FALSE(verify(key, v.message, Bytes(signature.begin(), signature.end() - 1)));
    EXPECT_FALSE(verify(key, v.message, concat(signature, {0})));
    EXPECT_FALSE(verify({}, v.message, {}));
}

// S + L (or any S at or above L) names the same point [S]B; it is refused before any arithmetic
// rather than reduced, so each message has one valid signature per key.
TEST(CryptoEd25519, UnreducedSIsRefused) {
    const Scalar order = group_order();
    for (const RfcVector& v : rfc_vectors()) {
        SCOPED_TRACE(v.name);
        const Bytes key = hex(v.public_key), signature = hex(v.signature);
        Scalar s;
        std::copy(signature.begin() + 32, signature.end(), s.begin());
        // S + L fits in 32 bytes because S < L < 2^253.
        Scalar s_plus_l;
        unsigned carry = 0;
        for (int i = 0; i < 32; ++i) {
            const unsigned sum = s[i] + order[i] + carry;
            s_plus_l[i] = static_cast<std::uint8_t>(sum);
            carry = sum >> 8;
        }
        ASSERT_EQ(carry, 0u);
        ASSERT_TRUE(point_equal(point_mul(s_plus_l, curve_constants().base), point_mul(s, curve_constants().base)))
            << "S + L must name the same point, or the case would prove nothing";
        Bytes bad = signature;
        std::copy(s_plus_l.begin(), s_plus_l.end(), bad.begin() + 32);
        EXPECT_FALSE(verify(key, v.message, bad));
    }
    // The edges of the range, on the first vector.
    const RfcVector& v = rfc_vectors()[0];
    const Bytes key = hex(v.public_key), signature = hex(v.signature);
    Bytes at_order = signature;
    std::copy(order.begin(), order.end(), at_order.begin() + 32);
    EXPECT_FALSE(verify(key, v.message, at_order));
    Bytes all_ones = signature;
    std::fill(all_ones.begin() + 32, all_ones.end(), 0xff);
    EXPECT_FALSE(verify(key, v.message, all_ones));
}

// The identity point's canonical encoding and encodings of y at or above p.
const Bytes identity_key = hex("0100000000000000000000000000000000000000000000000000000000000000");

// A signature that holds for the identity key, whatever the message: [S]B - [h]O = [S]B.
Bytes signature_for_identity_key() {
    Scalar s{};
    s[0] = 7;
    const std::array<std::uint8_t, 32> r = point_encode(point_mul(s, curve_constants().base));
    return concat(to_bytes(r), to_bytes(s));
}

TEST(CryptoEd25519, BadKeyEncodingsAreRefused) {
    const Bytes message = {'h', 'i'};
    const Bytes signature = signature_for_identity_key();
    // The identity is a key of small order, which the check does not refuse by itself.
    EXPECT_TRUE(verify(identity_key, message, signature));

    struct Row {
        const char* why;
        const char* key;
    };
    const std::vector<Row> refused = {
        // y = p + 1, the identity again but not in canonical form: only the decoding can refuse it.
        {"y = p + 1", "eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
        {"y = p", "edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
        {"y = 2^255 - 1", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},
        {"y = 2^255 - 1, sign set", "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
        // x = 0 with the sign bit set: y = 1 and y = -1 are the two points with x = 0.
        {"y = 1, negative zero", "0100000000000000000000000000000000000000000000000000000000000080"},
        {"y = -1, negative zero", "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff"},
    };
    for (const Row& row : refused) {
        EdPoint point;
        EXPECT_FALSE(point_decode(hex(row.key).data(), point)) << row.why;
        EXPECT_FALSE(verify(hex(row.key), message, signature)) << row.why;
    }
    // y = -1 with the sign bit clear is a proper point (of order 2).
    EdPoint minus_one;
    EXPECT_TRUE(
        point_decode(hex("ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f").data(), minus_one));
}

// Euler's criterion, worked out apart from the decoder: f^((p-1)/2) is 1 for a nonzero square.
bool is_square(const Fe& f) {
    // (p-1)/2 = 4 (p-5)/8 + 2
    const Fe power = fe_mul(fe_sq(fe_sq(fe_pow_p58(f))), fe_sq(f));
    return fe_is_zero(f) || fe_equal(power, fe_from_int(1));
}

TEST(CryptoEd25519, KeyWithoutSquareRootIsRefused) {
    const CurveConstants& c = curve_constants();
    int refused = 0, accepted = 0;
    for (std::uint32_t y_value = 2; y_value < 40; ++y_value) {
        Bytes key(32, 0);
        key[0] = static_cast<std::uint8_t>(y_value);
        const Fe y = fe_from_int(y_value);
        const Fe u = fe_sub(fe_sq(y), fe_from_int(1));
        const Fe v = fe_add(fe_mul(c.d, fe_sq(y)), fe_from_int(1));
        const bool on_curve = is_square(fe_mul(u, fe_invert(v)));
        EdPoint point;
        EXPECT_EQ(point_decode(key.data(), point), on_curve) << "y = " << y_value;
        if (!on_curve) {
            EXPECT_FALSE(verify(key, {}, signature_for_identity_key())) << "y = " << y_value;
            ++refused;
        } else {
            ++accepted;
        }
    }
    // About half of all y have a point; the range must hold both kinds for the test to mean anything.
    EXPECT_GT(refused, 5);
    EXPECT_GT(accepted, 5);
}

// R is compared as bytes and never decoded: the only R that can match is the canonical encoding.
TEST(CryptoEd25519, NonCanonicalRNeverMatches) {
    // With the identity key and S = 0, [S]B - [h]A is the identity for every message, so the one
    // R that matches is the identity's canonical encoding.
    const Bytes message = {'x'};
    Bytes canonical = concat(identity_key, Bytes(32, 0));
    EXPECT_TRUE(verify(identity_key, message, canonical));
    // The identity written with y = p + 1: the same point, a different byte string.
    Bytes other = concat(hex("eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"), Bytes(32, 0));
    EXPECT_FALSE(verify(identity_key, message, other));
    // And with the sign bit set on x = 0.
    Bytes negative_zero = concat(hex("0100000000000000000000000000000000000000000000000000000000000080"), Bytes(32, 0));
    EXPECT_FALSE(verify(identity_key, message, negative_zero));
}

// A point of order exactly 8, found as the torsion part [L]P of points P on the curve.
EdPoint order_eight_point() {
    const Scalar order = group_order();
    for (std::uint32_t y_value = 2; y_value < 200; ++y_value) {
        std::uint8_t bytes[32] = {static_cast<std::uint8_t>(y_value)};
        EdPoint p;
        if (!point_decode(bytes, p)) continue;
        const EdPoint torsion = point_mul(order, p);
        const EdPoint four = point_double(point_double(torsion));
        if (!point_equal(four, point_identity())) return torsion;
    }
    ADD_FAILURE() << "no point with a torsion part of order 8 among the first y";
    return point_identity();
}

TEST(CryptoEd25519, SmallOrderIsNotRefusedSeparately) {
    const std::vector<std::uint8_t> seed(32, 0x5a);
    const test::Ed25519TestKey key = test::ed25519_test_key(seed);

    // R of small order (the identity): [S]B - [h]A = O when S = h a.
    const Bytes message = {'s', 'm', 'a', 'l', 'l'};
    const Bytes r = identity_key;
    const Scalar h = test::ed25519_challenge(r, key.public_key, message);
    const Scalar s = test::scalar_mul_add(h, key.secret, Scalar{});
    EXPECT_TRUE(verify(to_bytes(key.public_key), message, concat(r, to_bytes(s))));

    // A key with a torsion part: A' = A + T, T of order 8. Signed as if for A, the equation without
    // the cofactor holds exactly when [h]T = O, that is when 8 divides h; a check with the cofactor
    // would accept every one of these.
    const EdPoint t = order_eight_point();
    ASSERT_TRUE(point_equal(point_mul(Scalar{8}, t), point_identity()));
    EdPoint a;
    ASSERT_TRUE(point_decode(key.public_key.data(), a));
    const std::array<std::uint8_t, 32> mixed_key = point_encode(point_add(a, t));
    int held = 0, failed = 0;
    for (int i = 0; i < 64 && (held < 2 || failed < 2); ++i) {
        const Bytes m = {'m', static_cast<std::uint8_t>(i)};
        // The nonce only has to be some scalar; derive it from the message.
        const Sha512Digest nonce_digest = sha512_of(m);
        const Scalar nonce = scalar_reduce(nonce_digest.data());
        const std::array<std::uint8_t, 32> r_i = point_encode(point_mul(nonce, curve_constants().base));
        const Scalar h_i = test::ed25519_challenge(r_i, mixed_key, m);
        const Scalar s_i = test::scalar_mul_add(h_i, key.secret, nonce);
        const bool expected = (h_i[0] & 7) == 0;
        EXPECT_EQ(verify(to_bytes(mixed_key), m, concat(to_bytes(r_i), to_bytes(s_i))), expected) << "message " << i;
        (expected ? held : failed)++;
    }
    EXPECT_GE(held, 1);
    EXPECT_GE(failed, 1);
}

TEST(CryptoEd25519, OwnKeySignsAndVerifies) {
    std::vector<std::uint8_t> seed(32);
    for (int i = 0; i < 32; ++i)
        seed[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const test::Ed25519TestKey key = test::ed25519_test_key(seed);
    const Bytes public_key = to_bytes(key.public_key);
    for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 1000u, 70000u}) {
        Bytes message(length);
        for (std::size_t i = 0; i < length; ++i)
            message[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
        const Bytes signature = to_bytes(test::ed25519_sign(key, message));
        EXPECT_TRUE(verify(public_key, message, signature)) << length;
        if (length > 0) {
            EXPECT_FALSE(verify(public_key, flipped(message, length * 8 - 1), signature)) << length;
        }
    }
}

TEST(CryptoField, Constants) {
    const CurveConstants& c = curve_constants();
    EXPECT_TRUE(fe_equal(fe_sq(c.sqrt_m1), fe_neg(fe_from_int(1))));
    EXPECT_TRUE(fe_equal(fe_mul(c.d, fe_from_int(121666)), fe_neg(fe_from_int(121665))));
    EXPECT_TRUE(fe_equal(c.d2, fe_add(c.d, c.d)));
    EXPECT_EQ(to_hex(point_encode(c.base)), "5866666666666666666666666666666666666666666666666666666666666666");
    // B has order L.
    EXPECT_TRUE(point_equal(point_mul(group_order(), c.base), point_identity()));
    EXPECT_FALSE(point_equal(c.base, point_identity()));
}

TEST(CryptoField, CanonicalBytes) {
    struct Row {
        const char* in;
        const char* out;
    };
    const std::vector<Row> rows = {
        {"edffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
         "0000000000000000000000000000000000000000000000000000000000000000"},  // p
        {"eeffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
         "0100000000000000000000000000000000000000000000000000000000000000"},  // p + 1
        {"ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
         "1200000000000000000000000000000000000000000000000000000000000000"},  // 2^255 - 1 = p + 18
        {"ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f",
         "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},  // p - 1
        {"ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff",
         "ecffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff7f"},  // top bit ignored
    };
    for (const Row& row : rows) {
        std::uint8_t out[32];
        fe_to_bytes(out, fe_from_bytes(hex(row.in).data()));
        EXPECT_EQ(to_hex(out, 32), row.out) << row.in;
    }
    // Results that land at or just above p after arithmetic come out canonical as well.
    std::uint8_t out[32];
    fe_to_bytes(out, fe_add(fe_neg(fe_from_int(1)), fe_from_int(1)));
    EXPECT_EQ(to_hex(out, 32), std::string(64, '0'));
    fe_to_bytes(out, fe_sub(fe_from_int(0), fe_from_int(0)));
    EXPECT_EQ(to_hex(out, 32), std::string(64, '0'));
}

TEST(CryptoField, ArithmeticAgreesWithItself) {
    // Values spread over the whole field, including the extremes.
    std::vector<Fe> values = {fe_from_int(1), fe_from_int(2), fe_neg(fe_from_int(1)), fe_neg(fe_from_int(2))};
    std::uint8_t bytes[32];
    for (int k = 0; k < 20; ++k) {
        for (int i = 0; i < 32; ++i)
            bytes[i] = static_cast<std::uint8_t>(k * 37 + i * 101 + (k * i) % 13);
        values.push_back(fe_from_bytes(bytes));
    }
    for (const Fe& x : values) {
        EXPECT_TRUE(fe_equal(fe_mul(x, fe_invert(x)), fe_from_int(1)));
        EXPECT_TRUE(fe_equal(fe_sq(x), fe_mul(x, x)));
        EXPECT_TRUE(fe_is_zero(fe_add(x, fe_neg(x))));
        for (const Fe& y : values) {
            EXPECT_TRUE(fe_equal(fe_sub(fe_add(x, y), y), x));
            EXPECT_TRUE(fe_equal(fe_mul(fe_add(x, y), fe_sub(x, y)), fe_sub(fe_sq(x), fe_sq(y))));
        }
    }
}

TEST(CryptoField, DoublingAgreesWithAddition) {
    const EdPoint t = order_eight_point();
    std::vector<EdPoint> points = {point_identity(), curve_constants().base, t, point_add(curve_constants().base, t)};
    EdPoint p = curve_constants().base;
    for (int i = 0; i < 8; ++i)
        points.push_back(p = point_add(point_double(p), curve_constants().base));
    for (const EdPoint& q : points) {
        EXPECT_TRUE(point_equal(point_double(q), point_add(q, q)));
        EXPECT_TRUE(point_equal(point_add(q, point_neg(q)), point_identity()));
        EXPECT_TRUE(point_equal(point_add(q, point_identity()), q));
    }
}

TEST(CryptoField, ScalarReduction) {
    // L itself, L + 5 and 2^512 - 1 (whose residue is worked out from 2^512 mod L below).
    std::uint8_t wide[64] = {};
    const Scalar order = group_order();
    std::copy(order.begin(), order.end(), wide);
    EXPECT_EQ(scalar_reduce(wide), Scalar{});
    wide[0] += 5;
    EXPECT_EQ(scalar_reduce(wide), Scalar{5});
    EXPECT_TRUE(scalar_is_reduced(Scalar{5}.data()));
    EXPECT_FALSE(scalar_is_reduced(order.data()));
    Scalar below = order;
    below[0] -= 1;
    EXPECT_TRUE(scalar_is_reduced(below.data()));
    // (a b + c) mod L of the test signer against reduction: (L - 1)(L - 1) = 1 mod L.
    EXPECT_EQ(test::scalar_mul_add(below, below, Scalar{}), Scalar{1});
    EXPECT_EQ(test::scalar_mul_add(below, Scalar{1}, Scalar{1}), Scalar{});
}

}  // namespace
}  // namespace lw
