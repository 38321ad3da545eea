// Scalar table code, and on x86-64 processors with AVX2 a vector path for the
// long middle of a text, 32 characters (24 bytes) per step; both accept and
// reject exactly the same texts and give the same bytes.
#include "platform/core/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LONGSHOT_BASE64_AVX2 1
#endif

namespace eng {
namespace {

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
  for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<uint32_t>(i) << shift;
  return t;
}
constexpr auto kDecode0 = MakeDecodeTable(18);
constexpr auto kDecode1 = MakeDecodeTable(12);
constexpr auto kDecode2 = MakeDecodeTable(6);
constexpr auto kDecode3 = MakeDecodeTable(0);

#ifdef LONGSHOT_BASE64_AVX2

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// Encodes whole 24-byte steps while 28 bytes can be read; returns the bytes consumed.
[[gnu::target("avx2")]] std::size_t EncodeAvx2(const unsigned char* in, std::size_t n, char* out) {
  // Per 3-byte group s0 s1 s2 the 32-bit lane holds s1 s0 s2 s1, so that two
  // multiplies move each 6-bit index into its own byte.
  const __m256i spread = _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,  //
                                          1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10);
  // Index -> offset to its character, looked up by a class: 0..25, 26..51, 52..61, 62, 63.
  const __m256i offsets = _mm256_setr_epi8('a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0,
                                           'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
                                           '0' - 52, '0' - 52, '0' - 52, '0' - 52, '+' - 62, '/' - 63, 'A', 0, 0);
  std::size_t i = 0;
  for (; i + 28 <= n; i += 24, out += 32) {
    __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i + 12)), 1);
    v = _mm256_shuffle_epi8(v, spread);
    __m256i t0 = _mm256_and_si256(v, _mm256_set1_epi32(0x0fc0fc00));
    __m256i t1 = _mm256_mulhi_epu16(t0, _mm256_set1_epi32(0x04000040));
    __m256i t2 = _mm256_and_si256(v, _mm256_set1_epi32(0x003f03f0));
    __m256i t3 = _mm256_mullo_epi16(t2, _mm256_set1_epi32(0x01000010));
    __m256i indices = _mm256_or_si256(t1, t3);
    __m256i cls = _mm256_subs_epu8(indices, _mm256_set1_epi8(51));
    __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), indices);
    cls = _mm256_or_si256(cls, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    __m256i chars = _mm256_add_epi8(_mm256_shuffle_epi8(offsets, cls), indices);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), chars);
  }
  return i;
}

// Decodes whole 32-character steps of `in` (no padding in them); returns the
// characters consumed, stopping early at a step that holds a character outside
// the alphabet (the scalar code then finds it).
[[gnu::target("avx2")]] std::size_t DecodeAvx2(const unsigned char* in, std::size_t n, char* out) {
  // A character is outside the alphabet when the bit classes of its low and of
  // its high nibble meet.
  const __m256i lowClass = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                            0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                            0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
  const __m256i highClass = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                             0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
  // Character -> six bits, by its high nibble ('/' moved to its own entry).
  const __m256i shift = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                         0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i slash = _mm256_set1_epi8('/');
  const __m256i gather = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1,  //
                                          2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  std::size_t i = 0;
  for (; i + 32 <= n; i += 32, out += 24) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
    __m256i hi = _mm256_and_si256(_mm256_srli_epi32(v, 4), nibble);
    __m256i lo = _mm256_and_si256(v, nibble);
    if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowClass, lo), _mm256_shuffle_epi8(highClass, hi))) break;
    __m256i six = _mm256_add_epi8(v, _mm256_shuffle_epi8(shift, _mm256_add_epi8(_mm256_cmpeq_epi8(v, slash), hi)));
    __m256i pairs = _mm256_maddubs_epi16(six, _mm256_set1_epi32(0x01400140));
    __m256i groups = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
    __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(groups, gather),
                                                _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm256_castsi256_si128(bytes));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 16), _mm256_extracti128_si256(bytes, 1));
  }
  return i;
}

#endif  // LONGSHOT_BASE64_AVX2

}  // namespace

std::size_t Base64EncodedSize(std::size_t bytes) { return (bytes + 2) / 3 * 4; }

void AppendBase64(std::string& out, std::string_view bytes) {
  std::size_t at = out.size();
  out.resize(at + Base64EncodedSize(bytes.size()));
  char* o = out.data() + at;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t n = bytes.size(), i = 0;
#ifdef LONGSHOT_BASE64_AVX2
  if (n >= 28 && HasAvx2()) {
    i = EncodeAvx2(p, n, o);
    o += i / 3 * 4;
  }
#endif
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
  std::size_t i = 0;
#ifdef LONGSHOT_BASE64_AVX2
  if (full >= 32 && HasAvx2()) {
    i = DecodeAvx2(p, full, o);
    o += i / 4 * 3;
  }
#endif
  uint32_t bad = 0;
  for (; i < full; i += 4, o += 3) {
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

std::optional<std::string> Base64DecodeSkippingBlanks(std::string_view text) {
  if (text.find_first_of(" \t\r\n") == std::string_view::npos) return Base64Decode(text);
  std::string clean;
  clean.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
  return Base64Decode(clean);
}

}  // namespace eng
