#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/HashTable.h"

// One picture of the workbook as its file bytes (PNG, JPEG, BMP or GIF), shared by every floating
// object that shows it. The picture is decoded once when the handle is made, within the picture
// limits; bytes that do not decode leave an empty picture.
class TdxSpreadSheetSharedImageHandle : public TdxHashTableItem {
 public:
  // An empty picture.
  TdxSpreadSheetSharedImageHandle() = default;
  explicit TdxSpreadSheetSharedImageHandle(std::vector<uint8_t> AData);

  const std::vector<uint8_t>& Data() const { return FData; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  bool Empty() const { return FData.empty(); }

  void CalculateHash() override;

 protected:
  bool DoIsEqual(const TdxHashTableItem* AItem) const override;

 private:
  std::vector<uint8_t> FData;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// The workbook's cache of pictures: equal pictures share one handle. Adding takes no reference;
// the holder takes its own (AddRef).
class TdxSpreadSheetSharedImages : public TdxHashTable {
 public:
  // The rest of the stream (at most the picture limits' file size, else the stream read error).
  TdxSpreadSheetSharedImageHandle* Add(platform::Stream& AStream);
  // A file that cannot be opened raises the file-open error and adds nothing.
  TdxSpreadSheetSharedImageHandle* Add(const String& AFileName);
  TdxSpreadSheetSharedImageHandle* Add(const std::vector<uint8_t>& AData);
};
