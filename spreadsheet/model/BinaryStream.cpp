#include "spreadsheet/model/BinaryStream.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Exceptions.h"

namespace {
template <typename T>
void WriteLittleEndian(platform::Stream& AStream, T AValue) {
  uint8_t bytes[sizeof(T)];
  using U = std::make_unsigned_t<T>;
  U value = static_cast<U>(AValue);
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  AStream.WriteBuffer(bytes, sizeof(T));
}

template <typename T>
T ReadLittleEndian(platform::Stream& AStream) {
  uint8_t bytes[sizeof(T)];
  AStream.ReadBuffer(bytes, sizeof(T));
  using U = std::make_unsigned_t<T>;
  U value = 0;
  for (size_t i = 0; i < sizeof(T); ++i) value |= static_cast<U>(static_cast<U>(bytes[i]) << (8 * i));
  return static_cast<T>(value);
}
// The 10-byte extended format: a 64-bit mantissa with its leading bit explicit, a 15-bit exponent
// biased by 16383 and the sign. Doubles convert exactly; extended numbers round to the nearest
// double, and those beyond its range become 0 or infinity.
void DoubleToExtended(double AValue, uint8_t ABytes[10]) {
  uint64_t mantissa = 0;
  uint16_t exponent = 0;
  const bool negative = std::signbit(AValue);
  if (std::isnan(AValue)) {
    exponent = 0x7FFF;
    mantissa = 0xC000000000000000ull;
  } else if (std::isinf(AValue)) {
    exponent = 0x7FFF;
    mantissa = 0x8000000000000000ull;
  } else if (AValue != 0) {
    int e = 0;
    const double m = std::frexp(std::fabs(AValue), &e);  // 0.5 <= m < 1
    mantissa = static_cast<uint64_t>(std::ldexp(m, 64));
    exponent = static_cast<uint16_t>(e - 1 + 16383);
  }
  for (int i = 0; i < 8; ++i) ABytes[i] = static_cast<uint8_t>(mantissa >> (8 * i));
  const uint16_t top = static_cast<uint16_t>(exponent | (negative ? 0x8000 : 0));
  ABytes[8] = static_cast<uint8_t>(top);
  ABytes[9] = static_cast<uint8_t>(top >> 8);
}

double ExtendedToDouble(const uint8_t ABytes[10]) {
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa |= static_cast<uint64_t>(ABytes[i]) << (8 * i);
  const uint16_t top = static_cast<uint16_t>(ABytes[8] | (ABytes[9] << 8));
  const bool negative = (top & 0x8000) != 0;
  const int exponent = top & 0x7FFF;
  double value;
  if (exponent == 0x7FFF)
    value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::quiet_NaN();
  else if (mantissa == 0)
    value = 0;
  else
    value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
  return negative ? -value : value;
}

enum : uint8_t {
  kVarNull = 0,
  kVarArray = 1,
  kVarInt8 = 2,
  kVarInt16 = 3,
  kVarInt32 = 4,
  kVarExtended = 5,
  kVarShortText = 6,
  kVarFalse = 8,
  kVarTrue = 9,
  kVarLongText = 12,
  kVarEmpty = 13,
  kVarSingle = 15,
  kVarCurrency = 16,
  kVarDate = 17,
  kVarWideText = 18,
  kVarInt64 = 19
};

}  // namespace

void TcxWriter::WriteByte(uint8_t AValue) { FStream.WriteBuffer(&AValue, 1); }
void TcxWriter::WriteWord(uint16_t AValue) { WriteLittleEndian(FStream, AValue); }
void TcxWriter::WriteInteger(int32_t AValue) { WriteLittleEndian(FStream, AValue); }

void TcxWriter::WriteRect(const TRect& AValue) {
  WriteInteger(AValue.Left);
  WriteInteger(AValue.Top);
  WriteInteger(AValue.Right);
  WriteInteger(AValue.Bottom);
}
void TcxWriter::WriteInt64(int64_t AValue) { WriteLittleEndian(FStream, AValue); }

void TcxWriter::WriteDouble(double AValue) {
  uint64_t bits;
  std::memcpy(&bits, &AValue, sizeof bits);
  WriteLittleEndian(FStream, bits);
}

void TcxWriter::WriteSingle(float AValue) {
  uint32_t bits;
  std::memcpy(&bits, &AValue, sizeof bits);
  WriteLittleEndian(FStream, bits);
}

void TcxWriter::WriteVariant(const platform::Variant& AValue) {
  using VT = platform::VariantType;
  switch (AValue.Type()) {
    case VT::Empty:
      WriteByte(kVarEmpty);
      return;
    case VT::Null:
      WriteByte(kVarNull);
      return;
    case VT::Boolean:
      WriteByte(AValue.AsBoolean() ? kVarTrue : kVarFalse);
      return;
    case VT::Int64: {
      const int64_t value = AValue.AsInt64();
      if (value >= INT8_MIN && value <= INT8_MAX) {
        WriteByte(kVarInt8);
        WriteByte(static_cast<uint8_t>(static_cast<int8_t>(value)));
      } else if (value >= INT16_MIN && value <= INT16_MAX) {
        WriteByte(kVarInt16);
        WriteWord(static_cast<uint16_t>(static_cast<int16_t>(value)));
      } else if (value >= INT32_MIN && value <= INT32_MAX) {
        WriteByte(kVarInt32);
        WriteInteger(static_cast<int32_t>(value));
      } else {
        WriteByte(kVarInt64);
        WriteInt64(value);
      }
      return;
    }
    case VT::Double: {
      WriteByte(kVarExtended);
      uint8_t bytes[10];
      DoubleToExtended(AValue.AsDouble(), bytes);
      FStream.WriteBuffer(bytes, sizeof bytes);
      return;
    }
    case VT::Date:
      WriteByte(kVarDate);
      WriteDouble(AValue.AsDate().Value);
      return;
    case VT::String:
      WriteByte(kVarWideText);
      WriteWideString(AValue.AsString());
      return;
    case VT::Error:
      break;
  }
  // Any other kind goes as 8-bit text; characters beyond Latin-1 become "?".
  const String text = AValue.ToString();
  std::string bytes;
  for (Char c : text) bytes.push_back(c < 256 ? static_cast<char>(c) : '?');
  if (bytes.size() <= 255) {
    WriteByte(kVarShortText);
    WriteByte(static_cast<uint8_t>(bytes.size()));
  } else {
    WriteByte(kVarLongText);
    WriteInteger(static_cast<int32_t>(bytes.size()));
  }
  FStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TcxWriter::WriteWideString(StringView AValue) {
  WriteInteger(static_cast<int32_t>(AValue.size()));
  for (Char c : AValue) WriteWord(static_cast<uint16_t>(c));
}

uint8_t TcxReader::ReadByte() {
  uint8_t value;
  FStream.ReadBuffer(&value, 1);
  return value;
}
uint16_t TcxReader::ReadWord() { return ReadLittleEndian<uint16_t>(FStream); }
int32_t TcxReader::ReadInteger() { return ReadLittleEndian<int32_t>(FStream); }

TRect TcxReader::ReadRect() {
  TRect result;
  result.Left = ReadInteger();
  result.Top = ReadInteger();
  result.Right = ReadInteger();
  result.Bottom = ReadInteger();
  return result;
}
int64_t TcxReader::ReadInt64() { return ReadLittleEndian<int64_t>(FStream); }

double TcxReader::ReadDouble() {
  uint64_t bits = ReadLittleEndian<uint64_t>(FStream);
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

float TcxReader::ReadSingle() {
  const uint32_t bits = ReadLittleEndian<uint32_t>(FStream);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

platform::Variant TcxReader::ReadVariant() {
  auto text8 = [this](int64_t ALength) {
    if (ALength < 0 || ALength > Remaining()) throw platform::IOException(u"Stream read error");
    std::vector<uint8_t> bytes(static_cast<size_t>(ALength));
    FStream.ReadBuffer(bytes.data(), ALength);
    String result;
    result.reserve(bytes.size());
    for (uint8_t b : bytes) result.push_back(static_cast<Char>(b));
    return platform::Variant(std::move(result));
  };
  switch (ReadByte()) {
    case kVarNull:
      return platform::Variant(platform::VariantNull{});
    case kVarEmpty:
      return platform::Variant();
    case kVarFalse:
      return platform::Variant(false);
    case kVarTrue:
      return platform::Variant(true);
    case kVarInt8:
      return platform::Variant(int32_t{static_cast<int8_t>(ReadByte())});
    case kVarInt16:
      return platform::Variant(int32_t{static_cast<int16_t>(ReadWord())});
    case kVarInt32:
      return platform::Variant(ReadInteger());
    case kVarInt64:
      return platform::Variant(ReadInt64());
    case kVarExtended: {
      uint8_t bytes[10];
      FStream.ReadBuffer(bytes, sizeof bytes);
      return platform::Variant(ExtendedToDouble(bytes));
    }
    case kVarSingle:
      return platform::Variant(static_cast<double>(ReadSingle()));
    case kVarCurrency:
      return platform::Variant(static_cast<double>(ReadInt64()) / 10000);
    case kVarDate:
      return platform::Variant(platform::VariantDate{ReadDouble()});
    case kVarWideText:
      return platform::Variant(ReadWideString());
    case kVarShortText:
      return text8(ReadByte());
    case kVarLongText:
      return text8(ReadInteger());
    default:
      // Arrays and kinds the model has no value for.
      throw platform::IOException(u"Stream read error");
  }
}

String TcxReader::ReadWideString() { return ReadWideChars(ReadInteger()); }

String TcxReader::ReadWideChars(int32_t ALength) {
  if (ALength <= 0) return String();
  if (static_cast<int64_t>(ALength) * 2 > Remaining()) throw platform::IOException(u"Stream read error");
  std::vector<uint8_t> bytes(static_cast<size_t>(ALength) * 2);
  FStream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  String result(static_cast<size_t>(ALength), u'\0');
  for (size_t i = 0; i < result.size(); ++i)
    result[i] = static_cast<Char>(bytes[2 * i] | (static_cast<uint16_t>(bytes[2 * i + 1]) << 8));
  return result;
}

int64_t TcxReader::Remaining() {
  const int64_t position = FStream.Position();
  const int64_t size = FStream.Size();
  return size > position ? size - position : 0;
}
