// The saved profile's cipher: AES-128-CBC with PKCS#7, key and IV from PBKDF2-HMAC-SHA1, values as Base64.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CommonLibrary {

class AesManager {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Each call derives the key and IV afresh from the build's password and salt.
    static Bytes EncryptBytes(const Bytes& srcBytes);
    // The UTF-8 bytes of `srcString`, encrypted, as Base64 text.
    static std::string EncryptString(const std::string& srcString);
    // None when the input is not a whole number of blocks or its padding is wrong.
    static std::optional<Bytes> DecryptBytes(const Bytes& srcBytes);
    // None when `srcString` is not Base64 or does not decrypt.
    static std::optional<std::string> DecryptString(const std::string& srcString);

    // Standard alphabet with "=" padding and no line breaks.
    static std::string ToBase64(const Bytes& bytes);
    // Strict: anything but the standard alphabet with correct padding gives none.
    static std::optional<Bytes> FromBase64(const std::string& text);

private:
    static constexpr int KEY_SIZE = 128;
    static constexpr int BLOCK_SIZE = 128;
    static constexpr int ITERATIONS = 1000;

    static std::optional<Bytes> Transform(const Bytes& input, bool encrypt);
};

}  // namespace CommonLibrary
