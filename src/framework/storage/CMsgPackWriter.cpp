/*
 * Encodes values as a code byte, which may itself hold a small value or length, followed by
 * big-endian data in the caller's buffer. Ranges are tested from small to large, so the first fit
 * is the shortest. Array and map headers only announce a count; the caller must then write exactly
 * that many elements or key-value pairs.
 */
#include "framework/storage/CMsgPackWriter.h"

#include <bit>

// The high byte goes first: code cd with 300 appends cd 01 2c.
void CMsgPackWriter::Put16(std::uint8_t a_nCode, std::uint16_t a_nValue) {
  m_oBuffer.push_back(a_nCode);
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue >> 8));
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue));
}

void CMsgPackWriter::Put32(std::uint8_t a_nCode, std::uint32_t a_nValue) {
  m_oBuffer.push_back(a_nCode);
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue >> 24));
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue >> 16));
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue >> 8));
  m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue));
}

void CMsgPackWriter::WriteInt(std::int64_t a_nValue) {
  // Non-negative values take the unsigned codes: 200 becomes cc c8, where a signed form would need
  // three bytes.
  if (a_nValue >= 0) {
    if (a_nValue <= 0x7f) {
      m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue));
    } else if (a_nValue <= 0xff) {
      m_oBuffer.push_back(0xcc);
      m_oBuffer.push_back(static_cast<std::uint8_t>(a_nValue));
    } else if (a_nValue <= 0xffff) {
      Put16(0xcd, static_cast<std::uint16_t>(a_nValue));
    } else if (a_nValue <= 0xffffffffLL) {
      Put32(0xce, static_cast<std::uint32_t>(a_nValue));
    } else {
      auto nValue = static_cast<std::uint64_t>(a_nValue);
      // Put32 appends the code and the upper four bytes; the loop adds the lower four, highest
      // first.
      Put32(0xcf, static_cast<std::uint32_t>(nValue >> 32));
      for (int i = 3; i >= 0; --i) m_oBuffer.push_back(static_cast<std::uint8_t>(nValue >> (i * 8)));
    }
    return;
  }
  // Values from -32 to -1 are their own code byte, e0 to ff; -33 needs two bytes, d0 df.
  if (a_nValue >= -32) {
    m_oBuffer.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(a_nValue)));
  } else if (a_nValue >= -128) {
    m_oBuffer.push_back(0xd0);
    m_oBuffer.push_back(static_cast<std::uint8_t>(static_cast<std::int8_t>(a_nValue)));
  } else if (a_nValue >= -32768) {
    Put16(0xd1, static_cast<std::uint16_t>(static_cast<std::int16_t>(a_nValue)));
  } else if (a_nValue >= INT32_MIN) {
    Put32(0xd2, static_cast<std::uint32_t>(static_cast<std::int32_t>(a_nValue)));
  } else {
    auto nValue = static_cast<std::uint64_t>(a_nValue);
    Put32(0xd3, static_cast<std::uint32_t>(nValue >> 32));
    for (int i = 3; i >= 0; --i) m_oBuffer.push_back(static_cast<std::uint8_t>(nValue >> (i * 8)));
  }
}

// Copies the bit pattern without conversion, so 1.0f becomes ca 3f 80 00 00.
void CMsgPackWriter::WriteFloat(float a_fValue) { Put32(0xca, std::bit_cast<std::uint32_t>(a_fValue)); }

void CMsgPackWriter::WriteString(std::string_view a_oValue) {
  std::size_t nSize = a_oValue.size();
  // The length is in bytes, not characters, and up to 31 fits in the low five bits of the code.
  if (nSize <= 31) {
    m_oBuffer.push_back(static_cast<std::uint8_t>(0xa0 | nSize));
  } else if (nSize <= 0xff) {
    m_oBuffer.push_back(0xd9);
    m_oBuffer.push_back(static_cast<std::uint8_t>(nSize));
  } else if (nSize <= 0xffff) {
    Put16(0xda, static_cast<std::uint16_t>(nSize));
  } else {
    Put32(0xdb, static_cast<std::uint32_t>(nSize));
  }
  m_oBuffer.insert(m_oBuffer.end(), a_oValue.begin(), a_oValue.end());
}

void CMsgPackWriter::WriteArrayHeader(std::uint32_t a_nCount) {
  // Four bits hold the count, so 15 gives 9f and 16 gives dc 00 10.
  if (a_nCount <= 15) {
    m_oBuffer.push_back(static_cast<std::uint8_t>(0x90 | a_nCount));
  } else if (a_nCount <= 0xffff) {
    Put16(0xdc, static_cast<std::uint16_t>(a_nCount));
  } else {
    Put32(0xdd, a_nCount);
  }
}

void CMsgPackWriter::WriteMapHeader(std::uint32_t a_nCount) {
  if (a_nCount <= 15) {
    m_oBuffer.push_back(static_cast<std::uint8_t>(0x80 | a_nCount));
  } else if (a_nCount <= 0xffff) {
    Put16(0xde, static_cast<std::uint16_t>(a_nCount));
  } else {
    Put32(0xdf, a_nCount);
  }
}
