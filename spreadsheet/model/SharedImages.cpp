#include "spreadsheet/model/SharedImages.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Picture.h"

TdxSpreadSheetSharedImageHandle::TdxSpreadSheetSharedImageHandle(std::vector<uint8_t> AData) {
  try {
    const platform::Bitmap bitmap = platform::DecodeBitmap(AData);
    FWidth = bitmap.Width;
    FHeight = bitmap.Height;
    FData = std::move(AData);
  } catch (const platform::PictureException&) {
    // Kept as an empty picture: the object that shows it stays, without a picture.
  }
}

void TdxSpreadSheetSharedImageHandle::CalculateHash() {
  FKey = TdxHashBuilder().Add(FData.data(), FData.size()).Value();
}

bool TdxSpreadSheetSharedImageHandle::DoIsEqual(const TdxHashTableItem* AItem) const {
  const auto* other = dynamic_cast<const TdxSpreadSheetSharedImageHandle*>(AItem);
  return other != nullptr && other->FData == FData;
}

TdxSpreadSheetSharedImageHandle* TdxSpreadSheetSharedImages::Add(const std::vector<uint8_t>& AData) {
  auto* handle = new TdxSpreadSheetSharedImageHandle(AData);
  handle->CalculateHash();
  return static_cast<TdxSpreadSheetSharedImageHandle*>(TdxHashTable::Add(handle));
}

TdxSpreadSheetSharedImageHandle* TdxSpreadSheetSharedImages::Add(platform::Stream& AStream) {
  const int64_t left = AStream.Size() - AStream.Position();
  if (left < 0 || left > platform::PictureLimits::MaxFileBytes)
    throw platform::IOException(u"Stream read error");
  return Add(AStream.ReadAll());
}

TdxSpreadSheetSharedImageHandle* TdxSpreadSheetSharedImages::Add(const String& AFileName) {
  platform::FileStream stream(AFileName, platform::FileMode::OpenRead);
  return Add(stream);
}
