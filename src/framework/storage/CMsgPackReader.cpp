/*
 * Decodes MessagePack values from a byte buffer by moving one shared offset forward. The typed
 * readers look at the code byte, accept or reject it, and step over it before taking the payload.
 * Array and map headers yield just a count, and the caller must then read or skip that many
 * elements or pairs to stay aligned. Skip passes over one whole value, nested content included.
 * Unacceptable codes and integers that do not fit throw CMsgPackException.
 */
#include "framework/storage/CMsgPackReader.h"

#include <bit>
#include <limits>

namespace {

// Each range test relies on the ones before it: 0x85 fails the first and matches the second,
// "fixmap". Codes 0xc0 to 0xdf reach the switch, where only 0xc1 falls to the default.
const char* CodeName(std::uint8_t a_nCode) {
  if (a_nCode <= 0x7f) return "positive fixint";
  if (a_nCode <= 0x8f) return "fixmap";
  if (a_nCode <= 0x9f) return "fixarray";
  if (a_nCode <= 0xbf) return "fixstr";
  if (a_nCode >= 0xe0) return "negative fixint";
  switch (a_nCode) {
    case 0xc0: return "nil";
    case 0xc2: return "false";
    case 0xc3: return "true";
    case 0xc4: return "bin 8";
    case 0xc5: return "bin 16";
    case 0xc6: return "bin 32";
    case 0xc7: return "ext 8";
    case 0xc8: return "ext 16";
    case 0xc9: return "ext 32";
    case 0xca: return "float 32";
    case 0xcb: return "float 64";
    case 0xcc: return "uint 8";
    case 0xcd: return "uint 16";
    case 0xce: return "uint 32";
    case 0xcf: return "uint 64";
    case 0xd0: return "int 8";
    case 0xd1: return "int 16";
    case 0xd2: return "int 32";
    case 0xd3: return "int 64";
    case 0xd4: return "fixext 1";
    case 0xd5: return "fixext 2";
    case 0xd6: return "fixext 4";
    case 0xd7: return "fixext 8";
    case 0xd8: return "fixext 16";
    case 0xd9: return "str 8";
    case 0xda: return "str 16";
    case 0xdb: return "str 32";
    case 0xdc: return "array 16";
    case 0xdd: return "array 32";
    case 0xde: return "map 16";
    case 0xdf: return "map 32";
    default: return "never used";
  }
}

}  // namespace

// Must not return: ReadArrayHeader, ReadMapHeader and ReadInt64 end on this call with no return
// value after it.
void CMsgPackReader::ThrowUnexpected(std::uint8_t a_nCode) const {
  throw CMsgPackException("Unexpected msgpack code " + std::to_string(a_nCode) + " (" + CodeName(a_nCode) +
                          ") encountered.");
}

void CMsgPackReader::ThrowTruncated(std::size_t a_nBytes) const {
  throw CMsgPackException("MessagePack data ends at byte " + std::to_string(m_nSize) + " inside a value (" +
                            std::to_string(a_nBytes) + " more bytes expected at offset " +
                            std::to_string(m_nOffset) + ")");
}

std::uint8_t CMsgPackReader::Byte() {
  Need(1);
  return m_pData[m_nOffset++];
}

// Puts the most significant byte first: the bytes 01 2C give 1 * 256 + 44 = 300. More than 8 bytes
// would push the leading ones out of the result.
std::uint64_t CMsgPackReader::BigEndian(std::size_t a_nBytes) {
  Need(a_nBytes);
  std::uint64_t nValue = 0;
  for (std::size_t i = 0; i < a_nBytes; ++i) nValue = (nValue << 8) | m_pData[m_nOffset + i];
  m_nOffset += a_nBytes;
  return nValue;
}

bool CMsgPackReader::ReadBool() {
  std::uint8_t nCode = PeekCode();
  // The offset moves only after the code is accepted, so a mismatch leaves it on the rejected
  // byte.
  if (nCode != 0xc2 && nCode != 0xc3) ThrowUnexpected(nCode);
  ++m_nOffset;
  return nCode == 0xc3;
}

std::int64_t CMsgPackReader::ReadInt64() {
  std::uint8_t nCode = PeekCode();
  if (nCode <= 0x7f) {
    ++m_nOffset;
    return nCode;
  }
  if (nCode >= 0xe0) {
    ++m_nOffset;
    // The code byte is itself the value in two's complement: 0xff gives -1 and 0xe0 gives -32.
    return static_cast<std::int8_t>(nCode);
  }
  switch (nCode) {
    case 0xcc: ++m_nOffset; return static_cast<std::int64_t>(BigEndian(1));
    case 0xcd: ++m_nOffset; return static_cast<std::int64_t>(BigEndian(2));
    case 0xce: ++m_nOffset; return static_cast<std::int64_t>(BigEndian(4));
    case 0xcf: {
      ++m_nOffset;
      std::uint64_t nValue = BigEndian(8);
      // Tested before the cast, since a larger unsigned value would come out negative.
      if (nValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        throw CMsgPackException("integer " + std::to_string(nValue) + " does not fit a 64-bit int");
      return static_cast<std::int64_t>(nValue);
    }
    // BigEndian returns unsigned bits, so casting to the payload's own width restores the sign:
    // the byte 0xFE is 254, and as int8_t it is -2.
    case 0xd0: ++m_nOffset; return static_cast<std::int8_t>(BigEndian(1));
    case 0xd1: ++m_nOffset; return static_cast<std::int16_t>(BigEndian(2));
    case 0xd2: ++m_nOffset; return static_cast<std::int32_t>(BigEndian(4));
    case 0xd3: ++m_nOffset; return static_cast<std::int64_t>(BigEndian(8));
    default: ThrowUnexpected(nCode);
  }
}

// Checks the value, not the encoding: 5 written as a uint 64 is accepted, while 3000000000 throws.
std::int32_t CMsgPackReader::ReadInt32() {
  std::int64_t nValue = ReadInt64();
  if (nValue < std::numeric_limits<std::int32_t>::min() || nValue > std::numeric_limits<std::int32_t>::max())
    throw CMsgPackException("integer " + std::to_string(nValue) + " does not fit a 32-bit int");
  return static_cast<std::int32_t>(nValue);
}

float CMsgPackReader::ReadFloat() {
  std::uint8_t nCode = PeekCode();
  if (nCode == 0xca) {
    ++m_nOffset;
    // The bits are reinterpreted, not converted: 0x3F800000 becomes 1.0f.
    return std::bit_cast<float>(static_cast<std::uint32_t>(BigEndian(4)));
  }
  if (nCode == 0xcb) {
    ++m_nOffset;
    return static_cast<float>(std::bit_cast<double>(BigEndian(8)));
  }
  // Integer codes are accepted too, so a whole number written as an integer still reads as a
  // float; large ones are rounded.
  bool bIsInt = nCode <= 0x7f || nCode >= 0xe0 || (nCode >= 0xcc && nCode <= 0xd3);
  if (!bIsInt) ThrowUnexpected(nCode);
  // uint 64 is handled here because ReadInt64 throws above INT64_MAX, a magnitude a float can
  // still represent approximately.
  if (nCode == 0xcf) {
    ++m_nOffset;
    return static_cast<float>(BigEndian(8));
  }
  return static_cast<float>(ReadInt64());
}

// Returns a view into the buffer without copying, so it is valid only as long as the buffer.
// ReadString makes the owning copy.
std::string_view CMsgPackReader::ReadStringBytes(std::uint8_t a_nCode) {
  std::size_t nLength = 0;
  if (a_nCode >= 0xa0 && a_nCode <= 0xbf) {
    ++m_nOffset;
    // The low five bits are the length: 0xa5 means 5 bytes.
    nLength = a_nCode & 0x1f;
  } else if (a_nCode == 0xd9 || a_nCode == 0xda || a_nCode == 0xdb) {
    ++m_nOffset;
    nLength = static_cast<std::size_t>(BigEndian(a_nCode == 0xd9 ? 1 : a_nCode == 0xda ? 2 : 4));
  } else {
    ThrowUnexpected(a_nCode);
  }
  Need(nLength);
  std::string_view oBytes(reinterpret_cast<const char*>(m_pData + m_nOffset), nLength);
  m_nOffset += nLength;
  return oBytes;
}

std::string CMsgPackReader::ReadString() { return std::string(ReadStringBytes(PeekCode())); }

std::optional<std::string> CMsgPackReader::ReadNullableString() {
  // Nil becomes nullopt, which stays distinct from a stored empty string.
  if (TryReadNil()) return std::nullopt;
  return ReadString();
}

std::uint32_t CMsgPackReader::ReadArrayHeader() {
  std::uint8_t nCode = PeekCode();
  if (nCode >= 0x90 && nCode <= 0x9f) {
    ++m_nOffset;
    return nCode & 0x0f;
  }
  if (nCode == 0xdc || nCode == 0xdd) {
    ++m_nOffset;
    return static_cast<std::uint32_t>(BigEndian(nCode == 0xdc ? 2 : 4));
  }
  ThrowUnexpected(nCode);
}

std::uint32_t CMsgPackReader::ReadMapHeader() {
  std::uint8_t nCode = PeekCode();
  if (nCode >= 0x80 && nCode <= 0x8f) {
    ++m_nOffset;
    // The count is of key and value pairs, so 0x82 is followed by four values.
    return nCode & 0x0f;
  }
  if (nCode == 0xde || nCode == 0xdf) {
    ++m_nOffset;
    return static_cast<std::uint32_t>(BigEndian(nCode == 0xde ? 2 : 4));
  }
  ThrowUnexpected(nCode);
}

// Counts the values still to pass instead of recursing, so deep nesting uses no call stack. For 92
// 01 A1 78 the array code sets nPending to 2, the integer lowers it to 1, and the one-byte string
// lowers it to 0.
void CMsgPackReader::Skip() {
  std::uint64_t nPending = 1;
  while (nPending > 0) {
    --nPending;
    std::uint8_t nCode = Byte();
    std::size_t nPayload = 0;
    if (nCode <= 0x7f || nCode >= 0xe0 || nCode == 0xc0 || nCode == 0xc2 || nCode == 0xc3) {
      nPayload = 0;
    } else if (nCode <= 0x8f) {
      // Each pair is a key and a value, so 0x82 adds 4.
      nPending += 2ull * (nCode & 0x0f);
    } else if (nCode <= 0x9f) {
      nPending += nCode & 0x0f;
    } else if (nCode <= 0xbf) {
      nPayload = nCode & 0x1f;
    } else {
      switch (nCode) {
        case 0xc4: case 0xd9: nPayload = static_cast<std::size_t>(BigEndian(1)); break;
        case 0xc5: case 0xda: nPayload = static_cast<std::size_t>(BigEndian(2)); break;
        case 0xc6: case 0xdb: nPayload = static_cast<std::size_t>(BigEndian(4)); break;
        // An ext length leaves out the type byte, hence the extra 1.
        case 0xc7: nPayload = static_cast<std::size_t>(BigEndian(1)) + 1; break;
        case 0xc8: nPayload = static_cast<std::size_t>(BigEndian(2)) + 1; break;
        case 0xc9: nPayload = static_cast<std::size_t>(BigEndian(4)) + 1; break;
        case 0xca: nPayload = 4; break;
        case 0xcb: nPayload = 8; break;
        case 0xcc: case 0xd0: nPayload = 1; break;
        case 0xcd: case 0xd1: nPayload = 2; break;
        case 0xce: case 0xd2: nPayload = 4; break;
        case 0xcf: case 0xd3: nPayload = 8; break;
        // The fixext sizes include the type byte too: 1 + 1 here, up to 1 + 16 for 0xd8.
        case 0xd4: nPayload = 2; break;
        case 0xd5: nPayload = 3; break;
        case 0xd6: nPayload = 5; break;
        case 0xd7: nPayload = 9; break;
        case 0xd8: nPayload = 17; break;
        case 0xdc: nPending += BigEndian(2); break;
        case 0xdd: nPending += BigEndian(4); break;
        case 0xde: nPending += 2 * BigEndian(2); break;
        // BigEndian returns 64 bits, so doubling even 0xFFFFFFFF pairs does not wrap.
        case 0xdf: nPending += 2 * BigEndian(4); break;
        default: ThrowUnexpected(nCode);  // 0xc1, never used
      }
    }
    // Length bytes were already consumed by BigEndian, so only the content is left to pass.
    // Containers arrive with 0, as their elements are counted in nPending.
    Need(nPayload);
    m_nOffset += nPayload;
  }
}
