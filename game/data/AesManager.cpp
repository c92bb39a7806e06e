// The cipher on nettle; the derived key material and the key schedule are wiped after every call.
#include "data/AesManager.h"

#include <nettle/aes.h>
#include <nettle/base64.h>
#include <nettle/cbc.h>
#include <nettle/pbkdf2.h>

#include <cstring>

#include "common/BuildSettings.h"

namespace CommonLibrary {
namespace {

constexpr std::size_t BLOCK = AES_BLOCK_SIZE;

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// A plain memset of memory about to go out of scope may be dropped by the optimiser; writes through a
// volatile pointer are not.
void Wipe(void* memory, std::size_t size) {
    volatile unsigned char* p = static_cast<volatile unsigned char*>(memory);
    for (std::size_t i = 0; i < size; ++i) p[i] = 0;
}

void EncryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    aes128_encrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}

void DecryptBlocks(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    aes128_decrypt(static_cast<const aes128_ctx*>(ctx), length, dst, src);
}

}  // namespace

std::optional<AesManager::Bytes> AesManager::Transform(const Bytes& input, bool encrypt) {
    constexpr std::size_t keyBytes = KEY_SIZE / 8;
    constexpr std::size_t ivBytes = BLOCK_SIZE / 8;
    static_assert(keyBytes == AES128_KEY_SIZE && ivBytes == BLOCK);
    std::uint8_t derived[keyBytes + ivBytes];
    const char* password = Skirmora::BuildSettings::PrefsPassword;
    const char* salt = Skirmora::BuildSettings::PrefsSalt;
    pbkdf2_hmac_sha1(std::strlen(password), reinterpret_cast<const std::uint8_t*>(password), ITERATIONS,
                     std::strlen(salt), reinterpret_cast<const std::uint8_t*>(salt), sizeof derived, derived);
    // The first 16 derived bytes are the key, the next 16 the IV (CBC moves the IV along as it goes).
    std::uint8_t* const iv = derived + keyBytes;
    aes128_ctx ctx;
    Bytes output;
    if (encrypt) {
        // PKCS#7: one to sixteen bytes, each holding their count, so a whole block of padding when the
        // input already ends on a block.
        const std::size_t padding = BLOCK - input.size() % BLOCK;
        output = input;
        output.insert(output.end(), padding, static_cast<std::uint8_t>(padding));
        aes128_set_encrypt_key(&ctx, derived);
        cbc_encrypt(&ctx, EncryptBlocks, BLOCK, iv, output.size(), output.data(), output.data());
    } else {
        // DecryptBytes has checked that the input is whole blocks, at least one.
        output.resize(input.size());
        aes128_set_decrypt_key(&ctx, derived);
        cbc_decrypt(&ctx, DecryptBlocks, BLOCK, iv, input.size(), output.data(), input.data());
    }
    Wipe(derived, sizeof derived);
    Wipe(&ctx, sizeof ctx);
    if (!encrypt) {
        const std::size_t padding = output.back();
        bool ok = padding >= 1 && padding <= BLOCK;
        for (std::size_t i = 0; ok && i < padding; ++i) ok = output[output.size() - 1 - i] == padding;
        // A value that does not decrypt is just treated as missing by the callers: no line for it.
        if (!ok) return std::nullopt;
        output.resize(output.size() - padding);
    }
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
    std::string text(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(text.data(), bytes.size(), bytes.data());
    return text;
}

std::optional<AesManager::Bytes> AesManager::FromBase64(const std::string& text) {
    // nettle's decoder skips blanks, so the text is checked against the strict form first.
    const std::size_t size = text.size();
    if (size % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (size > 0 && text[size - 1] == '=') padding = (size > 1 && text[size - 2] == '=') ? 2 : 1;
    for (std::size_t i = 0; i < size - padding; ++i) {
        if (!IsBase64Char(text[i])) return std::nullopt;
    }
    Bytes bytes(BASE64_DECODE_LENGTH(size));
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::size_t written = bytes.size();
    // It also refuses a last character whose unused low bits are not zero, which no encoder writes.
    if (!base64_decode_update(&ctx, &written, bytes.data(), size, text.data()) || !base64_decode_final(&ctx))
        return std::nullopt;
    bytes.resize(written);
    return bytes;
}

}  // namespace CommonLibrary
