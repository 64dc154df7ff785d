#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/core/Exceptions.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/PasswordHash.h"
#include "platform/crypto/PasswordHashCodeCalculator.h"

using namespace platform::crypto;

namespace {

std::string Hex(const Bytes& AData) {
  static const char* kDigits = "0123456789abcdef";
  std::string result;
  for (uint8_t b : AData) {
    result += kDigits[b >> 4];
    result += kDigits[b & 15];
  }
  return result;
}

Bytes FromHex(const std::string& AText) {
  Bytes result;
  for (size_t i = 0; i + 1 < AText.size(); i += 2)
    result.push_back(static_cast<uint8_t>(std::stoi(AText.substr(i, 2), nullptr, 16)));
  return result;
}

Bytes Ascii(const std::string& AText) { return Bytes(AText.begin(), AText.end()); }

}  // namespace

TEST(PlatformCryptoHash, PublishedDigestsOfAbc) {
  struct Case {
    HashAlgorithm Algorithm;
    const char* Digest;
  };
  const Case cases[] = {
      {HashAlgorithm::MD5, "900150983cd24fb0d6963f7d28e17f72"},
      {HashAlgorithm::SHA1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {HashAlgorithm::SHA256, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {HashAlgorithm::SHA384,
       "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
      {HashAlgorithm::SHA512,
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a2192992a274fc1a836ba3c23a3feebbd454d4"
       "423643ce80e2a9ac94fa54ca49f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Digest);
    EXPECT_EQ(Hex(Hash::Compute(c.Algorithm, Ascii("abc"))), c.Digest);
    // Split updates give the same digest, and Final leaves the object ready for reuse.
    Hash hash(c.Algorithm);
    hash.Update(Ascii("a"));
    hash.Update(Ascii("bc"));
    EXPECT_EQ(Hex(hash.Final()), c.Digest);
    hash.Update(Ascii("abc"));
    EXPECT_EQ(Hex(hash.Final()), c.Digest);
  }
}

TEST(PlatformCryptoAes, PublishedVectorsRoundTrip) {
  const Bytes key = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("00112233445566778899aabbccddeeff");
  const Bytes cipher = AesEcbEncrypt(key, plain);
  EXPECT_EQ(Hex(cipher), "69c4e0d86a7b0430d8cdb78070b4c55a");
  EXPECT_EQ(AesEcbDecrypt(key, cipher), plain);

  const Bytes cbcKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes cbcPlain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes cbcCipher = AesCbcEncrypt(cbcKey, iv, cbcPlain);
  EXPECT_EQ(Hex(cbcCipher), "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2");
  EXPECT_EQ(AesCbcDecrypt(cbcKey, iv, cbcCipher), cbcPlain);
}

TEST(PlatformCryptoAes, BadSizesAreRefused) {
  const Bytes key(16, 1);
  EXPECT_THROW(AesEcbEncrypt(Bytes(15, 1), Bytes(16)), platform::ArgumentException);
  EXPECT_THROW(AesEcbEncrypt(key, Bytes(17)), platform::ArgumentException);
  EXPECT_THROW(AesCbcDecrypt(key, Bytes(8), Bytes(16)), platform::ArgumentException);
  EXPECT_TRUE(AesCbcEncrypt(key, Bytes(16), Bytes()).empty());
}

TEST(PlatformCryptoRc4, PublishedVectorAndStreamContinues) {
  Rc4 rc4(Ascii("Key"));
  EXPECT_EQ(Hex(rc4.Process(Ascii("Plaintext"))), "bbf316e8d940af0ad3");
  Rc4 whole(Ascii("Key")), split(Ascii("Key"));
  const Bytes data = Ascii("Attack at dawn");
  Bytes first = split.Process(Bytes(data.begin(), data.begin() + 5));
  Bytes rest = split.Process(Bytes(data.begin() + 5, data.end()));
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, whole.Process(data));
  EXPECT_THROW(Rc4{Bytes()}, platform::ArgumentException);
}

TEST(PlatformCryptoRandom, BytesDifferAndCountIsChecked) {
  EXPECT_TRUE(RandomBytes(0).empty());
  const Bytes a = RandomBytes(32), b = RandomBytes(32);
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  EXPECT_THROW(RandomBytes(size_t{1} << 30), platform::ArgumentException);
}

TEST(PlatformCryptoPasswordHash, SaltHasNoZeroBytes) {
  const Bytes salt = platform::crypto::GenerateSaltBytes(4096);
  ASSERT_EQ(salt.size(), 4096u);
  std::set<uint8_t> seen(salt.begin(), salt.end());
  EXPECT_EQ(seen.count(0), 0u);
  EXPECT_GT(seen.size(), 200u);  // 4096 draws from 255 values cover nearly all of them
}

TEST(PlatformCryptoPasswordHash, LegacyKeyByHand) {
  // "ab" by hand: start 0; byte 'b': rotate(0) ^ 0x62 = 0x0062; byte 'a': rotate(0x62) = 0xC4,
  // ^ 0x61 = 0xA5; final rotate 0x14A; ^ length 2 = 0x148; ^ 0xCE4B = 0xCF03.
  EXPECT_EQ(LegacyPasswordKey(LegacyPasswordBytes(u"ab")), 0xCF03);
  EXPECT_EQ(LegacyPasswordKey(LegacyPasswordBytes(u"password")), 0x83AF);
  EXPECT_EQ(LegacyPasswordKey(LegacyPasswordBytes(u"")), 0xCE4B);
}

TEST(PlatformCryptoPasswordHash, LegacyBytesTakeFifteenCharactersAndHighBytes) {
  EXPECT_EQ(LegacyPasswordBytes(u"abcdefghijklmnopq").size(), 15u);
  // U+0400 has a zero low byte, so its high byte 0x04 stands for it; U+0441 keeps 0x41.
  EXPECT_EQ(LegacyPasswordBytes(u"\u0400\u0441"), (Bytes{0x04, 0x41}));
}

TEST(PlatformCryptoPasswordHash, IteratedHashMatchesStepByStepComputation) {
  const Bytes salt = {1, 2, 3, 4};
  // The same three iterations spelt out with the plain hash.
  Bytes expected = Hash::Compute(HashAlgorithm::SHA512, Bytes{1, 2, 3, 4, 'p', 0, 'w', 0});
  for (uint8_t i = 0; i < 3; ++i) {
    Bytes block = expected;
    block.insert(block.end(), {i, 0, 0, 0});
    expected = Hash::Compute(HashAlgorithm::SHA512, block);
  }
  const Bytes actual = IteratedPasswordHash(u"pw", salt, HashAlgorithm::SHA512, 3);
  EXPECT_EQ(actual, expected);
  EXPECT_EQ(Hex(actual),
            "7df3069e7f954defc0f4d0e0dab3d15fcc82bf0be530c8d3d06143f0e602d399c00946ce3af3a1b453244c46b4e0d908"
            "da06cec1bf3d451896a8c911cff8e69e");
  EXPECT_NE(IteratedPasswordHash(u"pw", salt, HashAlgorithm::SHA512, 3, true), actual);
}

TEST(TdxPasswordHashCodeCalculator, AlgorithmsByFileNumber) {
  Bytes hash;
  EXPECT_TRUE(TdxPasswordHashCodeCalculator::CalculatePasswordHash(u"pw", {1, 2, 3, 4}, hash, false,
                                                                   TdxHashAlgorithmType::SHA512, 3));
  EXPECT_EQ(hash, IteratedPasswordHash(u"pw", {1, 2, 3, 4}, HashAlgorithm::SHA512, 3));
  EXPECT_FALSE(TdxPasswordHashCodeCalculator::CalculatePasswordHash(u"pw", {}, hash, false,
                                                                    TdxHashAlgorithmType::MAC, 1));
  EXPECT_TRUE(hash.empty());
  EXPECT_EQ(TdxPasswordHashCodeCalculator::CalculateKeyLowWord(
                TdxPasswordHashCodeCalculator::CalculatePasswordBytes(u"password")),
            0x83AF);
}

TEST(PlatformCryptoHash, LegacyDigestsAndHmacMatchPublishedVectors) {
  EXPECT_EQ(Hex(Hash::Compute(HashAlgorithm::MD2, Ascii("abc"))), "da853b0d3f88d99b30283a69e6ded6bb");
  EXPECT_EQ(Hex(Hash::Compute(HashAlgorithm::MD4, Ascii("abc"))), "a448017aaf21d8525fc10ae87aa6729d");
  Hmac sha1(HashAlgorithm::SHA1, Bytes(20, 0x0b));
  sha1.Update("Hi ", 3);
  sha1.Update("There", 5);
  EXPECT_EQ(Hex(sha1.Final()), "b617318655057264e28bc0b6fb378c8ef146be00");
  Hmac sha256(HashAlgorithm::SHA256, Bytes(20, 0x0b));
  sha256.Update("Hi There", 8);
  EXPECT_EQ(Hex(sha256.Final()), "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
  // A key longer than the block is hashed first.
  Hmac longKey(HashAlgorithm::SHA1, Bytes(80, 0xaa));
  const std::string text = "Test Using Larger Than Block-Size Key - Hash Key First";
  longKey.Update(text.data(), text.size());
  EXPECT_EQ(Hex(longKey.Final()), "aa4ae5e15272d00e95705637ce8a3b55ed402112");
}

TEST(PlatformCryptoAes, Cfb8PublishedVectorAndRoundTrip) {
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d");
  const Bytes cipher = AesCfb8Encrypt(key, iv, plain);
  EXPECT_EQ(Hex(cipher), "3b79424c9c0dd436bace9e0ed4586a4f32b9");
  EXPECT_EQ(AesCfb8Decrypt(key, iv, cipher), plain);
}

namespace {

String PasswordHashError(TdxHashAlgorithmType AType) {
  try {
    TdxPasswordHashCodeCalculator::CalculatePasswordHash(u"pw", {1, 2}, AType, 1);
  } catch (const platform::Exception& e) {
    return e.Message();
  }
  return u"no error";
}

}  // namespace

TEST(TdxPasswordHashCodeCalculator, LegacyKeyOfThePublishedExample) {
  EXPECT_EQ(TdxPasswordHashCodeCalculator::CalculateLegacyKey(u"Example"), 0x64CEED7Eu);
  EXPECT_EQ(TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"Example"),
            (Bytes{0x64, 0xCE, 0xED, 0x7E}));
  EXPECT_TRUE(TdxPasswordHashCodeCalculator::CalculateLegacyPasswordHash(u"").empty());
  EXPECT_EQ(TdxPasswordHashCodeCalculator::CalculateLegacyKey(u""), 0u);
}

TEST(TdxPasswordHashCodeCalculator, LegacyKeyTakesFifteenCaseSensitiveBytes) {
  using C = TdxPasswordHashCodeCalculator;
  EXPECT_EQ(C::CalculateLegacyKey(u"abcdefghijklmno"), C::CalculateLegacyKey(u"abcdefghijklmnop"));
  EXPECT_NE(C::CalculateLegacyKey(u"abcdefghijklmn"), C::CalculateLegacyKey(u"abcdefghijklmno"));
  EXPECT_NE(C::CalculateLegacyKey(u"a"), C::CalculateLegacyKey(u"A"));
  // U+0100 has a zero low byte and counts as its high byte 01; U+0141 counts as 41 ("A").
  EXPECT_EQ(C::CalculateLegacyKey(u"\u0100"), C::CalculateLegacyKey(u"\u0001"));
  EXPECT_EQ(C::CalculateLegacyKey(u"\u0141"), C::CalculateLegacyKey(u"A"));
}

TEST(TdxPasswordHashCodeCalculator, IteratedHashesAndTheirAlgorithms) {
  using C = TdxPasswordHashCodeCalculator;
  const Bytes salt = {9, 8, 7, 6};
  // Spin count 0: just the hash of salt and input.
  EXPECT_EQ(C::CalculatePasswordHash(u"pw", salt, TdxHashAlgorithmType::SHA1, 0),
            Hash::Compute(HashAlgorithm::SHA1, Bytes{9, 8, 7, 6, 'p', 0, 'w', 0}));
  EXPECT_EQ(C::CalculatePasswordHash(u"pw", salt, TdxHashAlgorithmType::SHA256, 5),
            IteratedPasswordHash(u"pw", salt, HashAlgorithm::SHA256, 5));
  Hash hash(HashAlgorithm::SHA512);
  EXPECT_EQ(C::CalculatePasswordHash(u"pw", salt, true, hash, 5),
            IteratedPasswordHash(u"pw", salt, HashAlgorithm::SHA512, 5, true));
  EXPECT_EQ(C::CalculatePasswordHash(u"pw", salt, TdxHashAlgorithmType::MD2, 1).size(), 16u);
  EXPECT_EQ(PasswordHashError(TdxHashAlgorithmType::MAC), u"Unsupported hash algorithm (Code: 5).");
  EXPECT_EQ(PasswordHashError(TdxHashAlgorithmType::Ripemd160), u"Unsupported hash algorithm (Code: 7).");
  EXPECT_EQ(PasswordHashError(TdxHashAlgorithmType::None), u"Unsupported hash algorithm (Code: 0).");
  EXPECT_FALSE(C::GetHashAlgorithm(TdxHashAlgorithmType::None).has_value());
  EXPECT_EQ(C::GetHashAlgorithm(TdxHashAlgorithmType::SHA384), HashAlgorithm::SHA384);
  EXPECT_THROW(C::GetHashAlgorithm(TdxHashAlgorithmType::HMAC), platform::ArgumentException);
  EXPECT_EQ(C::CalculateOpenOfficePasswordHash(u"pw"),
            Hash::Compute(HashAlgorithm::SHA1, Bytes{'p', 0, 'w', 0}));
}

TEST(TdxPasswordHashCodeCalculator, RichEditHashRunsOverTheReversedHexOfTheLegacyKey) {
  using C = TdxPasswordHashCodeCalculator;
  const Bytes salt = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // "Example" has the key 64CEED7E, so the hashed text is its bytes from the least significant.
  EXPECT_EQ(C::CalculateRichEditPasswordHash(u"Example", salt, TdxHashAlgorithmType::SHA1, 100),
            IteratedPasswordHash(u"7EEDCE64", salt, HashAlgorithm::SHA1, 100));
  EXPECT_EQ(C::CalculateRichEditPasswordHash(u"", salt, TdxHashAlgorithmType::SHA512, 3),
            IteratedPasswordHash(u"00000000", salt, HashAlgorithm::SHA512, 3));
  EXPECT_EQ(C::CalculateRichEditPasswordHash(u"Example", salt, TdxHashAlgorithmType::None, 100000),
            C::CalculateLegacyPasswordHash(u"Example"));
  EXPECT_THROW(C::CalculateRichEditPasswordHash(u"x", salt, TdxHashAlgorithmType::MAC, 1),
               platform::ArgumentException);
}
