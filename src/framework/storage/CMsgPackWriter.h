#pragma once
// Appends MessagePack values to a byte buffer, always in the shortest form.
// Floats are always float32 (0xca): a whole-number float is never shortened to
// an integer, which the info files rely on. Not thread-safe.
#include <cstdint>
#include <string_view>
#include <vector>

class CMsgPackWriter {
 public:
  explicit CMsgPackWriter(std::vector<std::uint8_t>& a_oBuffer) : m_oBuffer(a_oBuffer) {}

  void WriteNil() { m_oBuffer.push_back(0xc0); }
  void WriteBool(bool a_bValue) { m_oBuffer.push_back(a_bValue ? 0xc3 : 0xc2); }
  void WriteInt(std::int64_t a_nValue);
  void WriteFloat(float a_fValue);
  void WriteString(std::string_view a_oValue);
  void WriteArrayHeader(std::uint32_t a_nCount);
  void WriteMapHeader(std::uint32_t a_nCount);

  std::vector<std::uint8_t>& Buffer() { return m_oBuffer; }

 private:
  void Put16(std::uint8_t a_nCode, std::uint16_t a_nValue);
  void Put32(std::uint8_t a_nCode, std::uint32_t a_nValue);

  std::vector<std::uint8_t>& m_oBuffer;
};
