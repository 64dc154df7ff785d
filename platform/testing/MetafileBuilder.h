#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Hand-made metafiles for tests: a few records of either format, little-endian, built record by
// record so that a test can also break them on purpose.
namespace testing_metafile {

inline void PutU16(std::vector<uint8_t>& AOut, uint32_t AValue) {
  AOut.push_back(static_cast<uint8_t>(AValue));
  AOut.push_back(static_cast<uint8_t>(AValue >> 8));
}
inline void PutU32(std::vector<uint8_t>& AOut, uint32_t AValue) {
  PutU16(AOut, AValue & 0xFFFF);
  PutU16(AOut, AValue >> 16);
}

// An enhanced metafile whose frame is AFrameWidth x AFrameHeight hundredths of a millimetre on a
// reference device of 96 pixels per inch.
class TEmfBuilder {
 public:
  TEmfBuilder(int32_t AFrameWidth, int32_t AFrameHeight) {
    PutU32(FData, 1);
    PutU32(FData, 108);
    const int32_t pxW = AFrameWidth * 96 / 2540, pxH = AFrameHeight * 96 / 2540;
    for (int32_t v : {0, 0, pxW, pxH}) PutU32(FData, static_cast<uint32_t>(v));                   // bounds
    for (int32_t v : {0, 0, AFrameWidth, AFrameHeight}) PutU32(FData, static_cast<uint32_t>(v));  // frame
    PutU32(FData, 0x464D4520u);
    PutU32(FData, 0x10000);
    PutU32(FData, 0);  // bytes, patched by Finish
    PutU32(FData, 0);  // records
    PutU16(FData, 8);  // handles
    PutU16(FData, 0);
    PutU32(FData, 0);
    PutU32(FData, 0);
    PutU32(FData, 0);
    // A device of 960 x 960 pixels over 254 x 254 mm: 96 pixels per inch.
    for (int32_t v : {960, 960, 254, 254}) PutU32(FData, static_cast<uint32_t>(v));
    while (FData.size() < 108) FData.push_back(0);
  }
  TEmfBuilder& Record(uint32_t AType, std::initializer_list<uint32_t> AValues) {
    PutU32(FData, AType);
    PutU32(FData, static_cast<uint32_t>(8 + 4 * AValues.size()));
    for (uint32_t v : AValues) PutU32(FData, v);
    return *this;
  }
  std::vector<uint8_t> Finish() {
    Record(14, {0, 16, 20});
    std::vector<uint8_t> result = FData;
    const uint32_t size = static_cast<uint32_t>(result.size());
    for (int i = 0; i < 4; ++i) result[48 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    return result;
  }

 private:
  std::vector<uint8_t> FData;
};

// A placeable Windows metafile over the logical rectangle (0, 0, AWidth, AHeight) at AInch
// logical units per inch.
class TWmfBuilder {
 public:
  TWmfBuilder(int16_t AWidth, int16_t AHeight, uint16_t AInch, bool APlaceable = true) {
    if (APlaceable) {
      PutU32(FData, 0x9AC6CDD7u);
      PutU16(FData, 0);
      for (int16_t v : {int16_t{0}, int16_t{0}, AWidth, AHeight}) PutU16(FData, static_cast<uint16_t>(v));
      PutU16(FData, AInch);
      PutU32(FData, 0);
      PutU16(FData, 0);  // checksum, not checked by readers
    }
    PutU16(FData, 1);
    PutU16(FData, 9);
    PutU16(FData, 0x0300);
    PutU32(FData, 0);
    PutU16(FData, 4);  // objects
    PutU32(FData, 0);
    PutU16(FData, 0);
  }
  TWmfBuilder& Record(uint16_t AFunction, std::initializer_list<uint16_t> AParams) {
    PutU32(FData, static_cast<uint32_t>(3 + AParams.size()));
    PutU16(FData, AFunction);
    for (uint16_t v : AParams) PutU16(FData, v);
    return *this;
  }
  std::vector<uint8_t> Finish() {
    Record(0, {});
    return FData;
  }

 private:
  std::vector<uint8_t> FData;
};

}  // namespace testing_metafile
