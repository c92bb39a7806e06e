// The cipher on OpenSSL EVP; the derived key material is wiped after every call.
#include "data/AesManager.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

#include "common/BuildSettings.h"
#include "engine/core/base/Log.h"

namespace CommonLibrary {
namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

std::optional<AesManager::Bytes> AesManager::Transform(const Bytes& input, bool encrypt) {
    constexpr int keyBytes = KEY_SIZE / 8;
    constexpr int ivBytes = BLOCK_SIZE / 8;
    unsigned char derived[keyBytes + ivBytes];
    const char* password = Skirmora::BuildSettings::PrefsPassword;
    const char* salt = Skirmora::BuildSettings::PrefsSalt;
    if (PKCS5_PBKDF2_HMAC(password, static_cast<int>(std::strlen(password)),
                          reinterpret_cast<const unsigned char*>(salt), static_cast<int>(std::strlen(salt)),
                          ITERATIONS, EVP_sha1(), sizeof derived, derived) != 1) {
        eng::Log::Error("AesManager: key derivation failed");
        return std::nullopt;
    }

    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    // The first 16 derived bytes are the key, the next 16 the IV; padding is PKCS#7, EVP's default.
    bool ok = ctx != nullptr && EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, derived,
                                                  derived + keyBytes, encrypt ? 1 : 0) == 1;
    OPENSSL_cleanse(derived, sizeof derived);

    Bytes output(input.size() + ivBytes);
    int written = 0;
    int finalWritten = 0;
    ok = ok &&
         EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) ==
             1 &&
         EVP_CipherFinal_ex(ctx.get(), output.data() + written, &finalWritten) == 1;
    if (!ok) {
        // Only encryption failing is worth a line: a value that does not decrypt is just treated as missing.
        if (encrypt) eng::Log::Error("AesManager: encryption failed");
        return std::nullopt;
    }
    output.resize(static_cast<std::size_t>(written + finalWritten));
    return output;
}

AesManager::Bytes AesManager::EncryptBytes(const Bytes& srcBytes) {
    return Transform(srcBytes, true).value_or(Bytes{});
}

std::string AesManager::EncryptString(const std::string& srcString) {
    return ToBase64(EncryptBytes(Bytes(srcString.begin(), srcString.end())));
}

std::optional<AesManager::Bytes> AesManager::DecryptBytes(const Bytes& srcBytes) {
    // A whole number of blocks, at least one: anything else cannot be our ciphertext.
    if (srcBytes.empty() || srcBytes.size() % (BLOCK_SIZE / 8) != 0) return std::nullopt;
    return Transform(srcBytes, false);
}

std::optional<std::string> AesManager::DecryptString(const std::string& srcString) {
    auto cipherBytes = FromBase64(srcString);
    if (!cipherBytes) return std::nullopt;
    auto plain = DecryptBytes(*cipherBytes);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::string AesManager::ToBase64(const Bytes& bytes) {
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<AesManager::Bytes> AesManager::FromBase64(const std::string& text) {
    // EVP_DecodeBlock skips blanks and ignores misplaced padding, so the text is checked first.
    const std::size_t size = text.size();
    if (size % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (size > 0 && text[size - 1] == '=') padding = (size > 1 && text[size - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < size - padding; ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    Bytes bytes(size / 4 * 3);
    int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(size));
    if (n < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding as decoded zero bytes.
    bytes.resize(static_cast<std::size_t>(n) - padding);
    return bytes;
}

}  // namespace CommonLibrary
