#include "game/data/AESCrypto.h"

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

#ifndef LONGSHOT_SAVE_PASSWORD
#error "LONGSHOT_SAVE_PASSWORD comes from src/game/data/SavePassword.cmake"
#endif

namespace {

static_assert(sizeof(LONGSHOT_SAVE_PASSWORD) - 1 >= 16, "the save password needs at least 16 characters");

// The first 16 characters of the password; the build only accepts ASCII, so they are 16 bytes.
constexpr std::string_view kKey = std::string_view(LONGSHOT_SAVE_PASSWORD).substr(0, 16);

const EVP_CIPHER* Aes128Cbc() {
  // Fetched once: the algorithm object is immutable and shared; contexts are per call.
  static const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "AES-128-CBC", nullptr);
  return cipher;
}

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Two output characters per lookup: 12 input bits -> the two characters, in memory order.
constexpr std::array<uint16_t, 4096> MakePairTable() {
  std::array<uint16_t, 4096> t{};
  for (int i = 0; i < 4096; ++i) {
    auto first = static_cast<uint16_t>(static_cast<unsigned char>(kAlphabet[i >> 6]));
    auto second = static_cast<uint16_t>(static_cast<unsigned char>(kAlphabet[i & 63]));
    t[static_cast<std::size_t>(i)] = static_cast<uint16_t>(first | (second << 8));  // little-endian
  }
  return t;
}
constexpr auto kPairs = MakePairTable();

// Decoding: each character's six bits pre-shifted to its place in the 24-bit group;
// anything outside the alphabet sets bit 31, so one test per group finds it.
constexpr uint32_t kBad = 0x80000000u;
constexpr std::array<uint32_t, 256> MakeDecodeTable(int shift) {
  std::array<uint32_t, 256> t{};
  for (auto& v : t) v = kBad;
  for (int i = 0; i < 64; ++i)
    t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint32_t>(i) << shift;
  return t;
}
constexpr auto kDecode0 = MakeDecodeTable(18);
constexpr auto kDecode1 = MakeDecodeTable(12);
constexpr auto kDecode2 = MakeDecodeTable(6);
constexpr auto kDecode3 = MakeDecodeTable(0);

}  // namespace

namespace game_data {

std::string Aes128CbcEncrypt(std::string_view key16, std::string_view iv16, std::string_view plain) {
  std::string out(plain.size() + 16, '\0');
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  int n1 = 0, n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_EncryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1 ||
      EVP_EncryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), o + n1, &n2) != 1) {
    // Only a broken crypto library gets here; an empty result cannot pass for a save.
    return {};
  }
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

bool Aes128CbcDecryptInPlace(std::string_view key16, std::string_view iv16, std::string& buffer, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (buffer.empty() || buffer.size() % 16 != 0) return fail("the cipher text is not a whole number of 16-byte blocks");
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  const EVP_CIPHER* cipher = Aes128Cbc();
  if (!ctx || !cipher || key16.size() != 16 || iv16.size() != 16 ||
      EVP_DecryptInit_ex2(ctx.get(), cipher, reinterpret_cast<const unsigned char*>(key16.data()),
                          reinterpret_cast<const unsigned char*>(iv16.data()), nullptr) != 1)
    return fail("the cipher cannot be set up");
  // The library decrypts in place when input and output are the same buffer.
  auto* data = reinterpret_cast<unsigned char*>(buffer.data());
  int n1 = 0, n2 = 0;
  if (EVP_DecryptUpdate(ctx.get(), data, &n1, data, static_cast<int>(buffer.size())) != 1)
    return fail("decryption failed");
  if (EVP_DecryptFinal_ex(ctx.get(), data + n1, &n2) != 1)
    return fail("bad padding after decryption (a different password or a damaged file)");
  buffer.resize(static_cast<std::size_t>(n1 + n2));
  return true;
}

std::optional<std::string> Aes128CbcDecrypt(std::string_view key16, std::string_view iv16, std::string_view cipherText,
                                            std::string* error) {
  std::string buffer(cipherText);
  if (!Aes128CbcDecryptInPlace(key16, iv16, buffer, error)) return std::nullopt;
  return buffer;
}

std::size_t Base64EncodedSize(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

void AppendBase64(std::string& out, std::string_view bytes) {
  std::size_t at = out.size();
  out.resize(at + Base64EncodedSize(bytes.size()));
  char* o = out.data() + at;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
  for (; i + 3 <= n; i += 3, o += 4) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8) | p[i + 2];
    uint16_t hi = kPairs[v >> 12], lo = kPairs[v & 0xFFF];
    std::memcpy(o, &hi, 2);
    std::memcpy(o + 2, &lo, 2);
  }
  if (n - i == 1) {
    uint32_t v = uint32_t{p[i]} << 16;
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = '=';
    o[3] = '=';
  } else if (n - i == 2) {
    uint32_t v = (uint32_t{p[i]} << 16) | (uint32_t{p[i + 1]} << 8);
    o[0] = kAlphabet[v >> 18];
    o[1] = kAlphabet[(v >> 12) & 63];
    o[2] = kAlphabet[(v >> 6) & 63];
    o[3] = '=';
  }
}

std::string Base64Encode(std::string_view bytes) {
  std::string out;
  AppendBase64(out, bytes);
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t pad = 0;
  if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
  // One spare byte: each group is stored with a 4-byte write.
  std::string out(text.size() / 4 * 3 + 1, '\0');
  char* o = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t full = text.size() - (pad ? 4 : 0);
  uint32_t bad = 0;
  for (std::size_t i = 0; i < full; i += 4, o += 3) {
    uint32_t v = kDecode0[p[i]] | kDecode1[p[i + 1]] | kDecode2[p[i + 2]] | kDecode3[p[i + 3]];
    bad |= v;
    uint32_t be = __builtin_bswap32(v << 8);
    std::memcpy(o, &be, 4);
  }
  if (bad & kBad) return std::nullopt;
  if (pad) {
    const auto* q = p + full;
    uint32_t v = kDecode0[q[0]] | kDecode1[q[1]] | (pad == 1 ? kDecode2[q[2]] : 0);
    if (v & kBad) return std::nullopt;
    *o++ = static_cast<char>(v >> 16);
    if (pad == 1) *o++ = static_cast<char>(v >> 8);
  }
  out.resize(static_cast<std::size_t>(o - out.data()));
  return out;
}

}  // namespace game_data

std::string AESCrypto::Encrypt(std::string_view plain) {
  std::string out;
  Append_Encrypted(out, plain);
  return out;
}

void AESCrypto::Append_Encrypted(std::string& out, std::string_view plain) {
  game_data::AppendBase64(out, game_data::Aes128CbcEncrypt(kKey, kKey, plain));
}

std::optional<std::string> AESCrypto::Decrypt(std::string_view encrypt, std::string* error) {
  auto buffer = game_data::Base64Decode(encrypt);
  if (!buffer) {
    if (error) *error = "the text is not valid Base64";
    return std::nullopt;
  }
  if (!game_data::Aes128CbcDecryptInPlace(kKey, kKey, *buffer, error)) return std::nullopt;
  return buffer;
}

bool AESCrypto::Is_Default_Password() { return LONGSHOT_SAVE_PASSWORD_IS_DEFAULT != 0; }
