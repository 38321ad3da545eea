#pragma once
// Reads MessagePack values from a byte range. Every Read* accepts all forms of
// its type (any integer width, float32 or float64, any str width) and throws
// CMsgPackException with a readable message for a value of another kind, a
// number out of range or data that ends inside a value. Lengths are checked
// against the bytes left before anything is allocated. Not thread-safe.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class CMsgPackException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CMsgPackReader {
 public:
  CMsgPackReader(const std::uint8_t* a_pData, std::size_t a_nSize) : m_pData(a_pData), m_nSize(a_nSize) {}

  std::size_t Offset() const { return m_nOffset; }
  std::size_t Remaining() const { return m_nSize - m_nOffset; }
  bool IsEnd() const { return m_nOffset >= m_nSize; }

  // The first byte of the next value (not consumed).
  std::uint8_t PeekCode() const {
    Need(1);
    return m_pData[m_nOffset];
  }
  bool IsNextNil() const { return PeekCode() == 0xc0; }
  // Consumes a nil and returns true, or returns false and consumes nothing.
  bool TryReadNil() {
    if (PeekCode() != 0xc0) return false;
    ++m_nOffset;
    return true;
  }

  bool ReadBool();
  std::int64_t ReadInt64();
  std::int32_t ReadInt32();
  // float32, float64 or any integer form.
  float ReadFloat();
  std::string ReadString();
  // A text, or nullopt for nil.
  std::optional<std::string> ReadNullableString();
  std::uint32_t ReadArrayHeader();
  std::uint32_t ReadMapHeader();
  // Skips one whole value, however deeply nested (without recursion).
  void Skip();

  // "Unexpected msgpack code 195 (true) encountered."
  [[noreturn]] void ThrowUnexpected(std::uint8_t a_nCode) const;

 private:
  std::uint8_t Byte();
  std::uint64_t BigEndian(std::size_t a_nBytes);
  void Need(std::size_t a_nBytes) const {
    if (a_nBytes > m_nSize - m_nOffset) ThrowTruncated(a_nBytes);
  }
  [[noreturn]] void ThrowTruncated(std::size_t a_nBytes) const;
  std::string_view ReadStringBytes(std::uint8_t a_nCode);

  const std::uint8_t* m_pData;
  std::size_t m_nSize;
  std::size_t m_nOffset = 0;
};
