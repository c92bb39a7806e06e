// The cipher's stored format, checked against a key derivation and decryption written independently here.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <cstring>

#include "common/BuildSettings.h"
#include "data/AesManager.h"

using CommonLibrary::AesManager;

namespace {

using Bytes = std::vector<std::uint8_t>;

// PBKDF2-HMAC-SHA1 built from single HMAC calls, block by block, so it shares no code with the game's call.
Bytes Pbkdf2Sha1(const std::string& password, const std::string& salt, int iterations, std::size_t length) {
    // Each pass of the loop adds one 20-byte SHA-1 block, so a request for 32 bytes runs two
    // blocks and cuts the resulting 40 bytes down to 32.
    Bytes out;
    for (std::uint32_t block = 1; out.size() < length; ++block) {
        Bytes message(salt.begin(), salt.end());
        // The block number goes after the salt as four bytes, highest first, and counts from 1:
        // block 1 appends 00 00 00 01. Any other byte order or a start at 0 would derive a
        // different key.
        for (int shift = 24; shift >= 0; shift -= 8)
            message.push_back(static_cast<std::uint8_t>(block >> shift));
        unsigned char u[20];
        unsigned int len = 0;
        HMAC(EVP_sha1(), password.data(), static_cast<int>(password.size()), message.data(), message.size(),
             u, &len);
        Bytes t(u, u + 20);
        // Counts from 1 because the HMAC over salt and block number above is already the first
        // iteration, and its digest is what t starts with.
        for (int i = 1; i < iterations; ++i) {
            // The previous digest is both the message and the output buffer. That works because
            // HMAC reads the whole message before it writes the result.
            HMAC(EVP_sha1(), password.data(), static_cast<int>(password.size()), u, 20, u, &len);
            for (int k = 0; k < 20; ++k) t[k] ^= u[k];
        }
        out.insert(out.end(), t.begin(), t.end());
    }
    out.resize(length);
    return out;
}

std::string Hex(const Bytes& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string s;
    // High half first, two digits per byte, so 0x0f becomes "0f" and keeps its leading zero.
    for (auto b : bytes) s += {digits[b >> 4], digits[b & 15]};
    return s;
}

// Base64 text → AES-128-CBC decryption with key = derived bytes 0-15 and IV = bytes 16-31.
std::string IndependentDecrypt(const std::string& base64) {
    // The iteration count and the total length belong to the stored format: with another count the
    // key and IV would differ and no existing value would decrypt.
    const Bytes derived =
        Pbkdf2Sha1(Skirmora::BuildSettings::PrefsPassword, Skirmora::BuildSettings::PrefsSalt, 1000, 32);
    Bytes cipher(base64.size());
    int n = EVP_DecodeBlock(cipher.data(), reinterpret_cast<const unsigned char*>(base64.data()),
                            static_cast<int>(base64.size()));
    // EVP_DecodeBlock returns three bytes for each four characters and counts padding signs as
    // zero bytes. For 24 characters ending in "==" it returns 18, and taking off 2 leaves the real
    // 16. The text must be at least two characters long for this look at its end.
    n -= static_cast<int>(std::count(base64.end() - 2, base64.end(), '='));
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Leaves one spare block, since EVP_DecryptUpdate may need room for up to a block more than
    // its input.
    Bytes plain(static_cast<std::size_t>(n) + 16);
    int a = 0, b = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_cbc(), nullptr, derived.data(), derived.data() + 16);
    EVP_DecryptUpdate(ctx, plain.data(), &a, cipher.data(), n);
    // The final call checks the padding and fails when it is wrong; on success b is the number of
    // plain bytes it released from the last block.
    const bool ok = EVP_DecryptFinal_ex(ctx, plain.data() + a, &b) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // The marker differs from every text compared here, so a failed decryption shows up as a
    // readable mismatch.
    return ok ? std::string(plain.begin(), plain.begin() + a + b) : "<bad padding>";
}

TEST(AesManagerTest, TestDerivationMatchesThePublishedVector) {
    // RFC 6070's two-iteration PBKDF2-HMAC-SHA1 vector guards the independent route itself.
    EXPECT_EQ(Hex(Pbkdf2Sha1("password", "salt", 2, 20)), "ea600e44311f192490414fa62d3027f05da0c066");
    // Key and IV are both derived from these two strings, so a change to either one makes profiles
    // saved earlier unreadable.
    EXPECT_EQ(std::strlen(Skirmora::BuildSettings::PrefsPassword), 33u);
    EXPECT_EQ(std::strlen(Skirmora::BuildSettings::PrefsSalt), 16u);
}

TEST(AesManagerTest, CiphertextIsWholeBlocksWithAFullPaddingBlockOnExactMultiples) {
    // Padding adds 1 to 16 bytes, so 15 plain bytes fill one block while 16 need a second one, 32
    // in all. Base64 then turns each started group of three bytes into four characters: 16 bytes
    // give 24, 32 give 44 and 48 give 64.
    const struct {
        std::size_t plainLength, cipherLength, base64Length;
    } cases[] = {{0, 16, 24}, {1, 16, 24}, {15, 16, 24}, {16, 32, 44}, {17, 32, 44}, {32, 48, 64}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plainLength);
        const std::string text(c.plainLength, 'a');
        EXPECT_EQ(AesManager::EncryptBytes(Bytes(text.begin(), text.end())).size(), c.cipherLength);
        const std::string stored = AesManager::EncryptString(text);
        EXPECT_EQ(stored.size(), c.base64Length);
        EXPECT_EQ(AesManager::DecryptString(stored), text);
        EXPECT_EQ(IndependentDecrypt(stored), text);
    }
    // A 15-byte and a 16-byte JSON text, as the records are stored.
    EXPECT_EQ(AesManager::EncryptString("{\"charaId\":123}").size(), 24u);
    EXPECT_EQ(AesManager::EncryptString("{\"charaId\":1234}").size(), 44u);
}

TEST(AesManagerTest, KnownAnswerAgainstTheIndependentRoute) {
    // The name is one character of three UTF-8 bytes, so a cipher that counted characters instead
    // of bytes would cut the text short.
    const std::string json = "{\"playerName\":\"\xE3\x81\x82\",\"coin\":5}";
    const std::string stored = AesManager::EncryptString(json);
    EXPECT_EQ(IndependentDecrypt(stored), json);
    EXPECT_EQ(AesManager::EncryptString(json), stored)
        << "fixed key and IV: the same text gives the same value";
}

TEST(AesManagerTest, ValuesWrittenByTheEarlierBuildReadBackAndAreWrittenTheSame) {
    // The three records of a preferences.json that the build before the move to nettle wrote after one
    // match: they must still load, and the same records must be stored as the same text.
    const struct {
        const char* stored;
        const char* json;
    } records[] = {
        {"Zq/XOoDi9z21UlX8Lko3JE+6AHGlJiMLsMpGhtlArW0=", R"({"target":[{"charaId":1}]})"},
        {"5i5r90u3V9Jt3l50uWHpNKGgF6sWeFxX6kRlt5gSmReZj0MtR/"
         "2Gnavx0UzZeIwEPwooEGZ0G6Y0iURBiPiDrmc9vz5S5quTsiRK"
         "1QFVDcCdePzL6m9hUbGwI/Jq2FZzUcRxHHWpEpPUlbrskLZ/XQpiBkuHaGrglLnfOPcT4hE=",
         R"({"currentCharaId":1,"playerName":"","playCount":1,"winCount":1,"coin":50,)"
         R"("isReviewRequestShown":false,"isAdsRemoved":false})"},
        {"fKCMrYRGKsMDi2nVPkNjnRXQLQYPQ4vjuMcuV8kLW9e/Y8brtPOvS3ic6tpHwtId34rvps4zf+eQfoQWdoz33Q==",
         R"({"bgmVolume":0.5,"seVolume":0.5,"voiceVolume":0.0})"},
    };
    // Both directions matter. Decrypting shows that old profiles still load, and encrypting shows
    // that key, IV, padding and Base64 form have all stayed the same down to the last character.
    for (const auto& r : records) {
        SCOPED_TRACE(r.json);
        EXPECT_EQ(AesManager::DecryptString(r.stored), r.json);
        EXPECT_EQ(AesManager::EncryptString(r.json), r.stored);
    }
}

TEST(AesManagerTest, Base64IsStandardAndStrict) {
    const struct {
        const char* plain;
        const char* base64;
    } vectors[] = {{"", ""},
                   {"f", "Zg=="},
                   {"fo", "Zm8="},
                   {"foo", "Zm9v"},
                   {"foob", "Zm9vYg=="},
                   {"fooba", "Zm9vYmE="},
                   {"foobar", "Zm9vYmFy"},
                   {"\xfb\xff", "+/8="}};
    // The plain lengths 0 to 6 pass through each padding case twice, and the bytes fb ff produce
    // the two characters, + and /, in which the standard alphabet differs from the URL one. Empty
    // text must decode to an empty value, not to none.
    for (const auto& v : vectors) {
        const std::string plain = v.plain;
        EXPECT_EQ(AesManager::ToBase64(Bytes(plain.begin(), plain.end())), v.base64);
        EXPECT_EQ(AesManager::FromBase64(v.base64), Bytes(plain.begin(), plain.end()));
    }
    // "Zh==" ends in bits no encoder leaves set.
    for (const char* bad : {"abc", "Zm9v\n", "Zm 9v", "Zm9=v", "====", "Zg=", "Zm-_", "Z===", "Zh=="}) {
        // The list covers a length that is no multiple of four, white space, padding in the wrong
        // place or amount, the URL alphabet and leftover bits. In "Zh==" the h stands for 100001,
        // whose low four bits belong to no byte and must be zero.
        EXPECT_FALSE(AesManager::FromBase64(bad).has_value()) << bad;
    }
}

TEST(AesManagerTest, ValuesThatAreNotOurCiphertextDecryptToNone) {
    const std::string good = AesManager::EncryptString("{\"a\":1}");
    std::string truncated = good.substr(0, 20) + "====";  // 15 bytes: not whole blocks
    std::string tampered = good;
    // The seven plain bytes give one block, thus 24 characters ending in "==", and position 21 is
    // the last one that carries data. Key and IV are fixed, so the outcome is the same on each
    // run.
    tampered[21] = tampered[21] == 'A' ? 'B' : 'A';  // last block changed: the padding no longer checks out
    // The empty string belongs here because even empty text encrypts to a full padding block; an
    // empty stored value therefore cannot be a ciphertext.
    for (const std::string& bad : {std::string("abc"), std::string(), truncated, tampered}) {
        EXPECT_FALSE(AesManager::DecryptString(bad).has_value()) << bad;
    }
}

}  // namespace
