#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/view/SpreadSheetClipboard.h"

// A picture on the clipboard: a copied picture object as PNG for other programs, and a PNG from
// them pasted as a new picture object.
class TdxSpreadSheetImageClipboardFormatData : public TdxSpreadSheetCustomClipboardData {
 public:
  explicit TdxSpreadSheetImageClipboardFormatData(std::vector<uint8_t> APng = {})
      : TdxSpreadSheetCustomClipboardData(TdxSpreadSheetClipboardCopyMode::ccmNone, {}),
        FPng(std::move(APng)) {}
  // The picture of AContainer as PNG, drawn at the object's size (metafiles played onto white);
  // empty for an object without a picture or one that does not decode.
  void Copy(TdxSpreadSheetContainer* AContainer);
  // A new picture object at the paste position (beside a focused object, else at the focused
  // cell), as large as the picture's pixels, anchored to two cells, and focused. Nothing when
  // the picture is empty or the sheet's protection forbids editing objects.
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
             const TdxSpreadSheetClipboardPasteOptions& AOptions) override;
  const std::vector<uint8_t>& Png() const { return FPng; }

 private:
  std::vector<uint8_t> FPng;
};

class TdxSpreadSheetImageClipboardFormat : public TdxSpreadSheetCustomClipboardFormat {
 public:
  static const TdxSpreadSheetImageClipboardFormat& Instance();

  // Data only for a focused object that has a picture (not a comment).
  TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                       TdxSpreadSheetTableView* AView,
                                       TdxSpreadSheetClipboardCopyMode AMode) const override;
  String GetDescription() const override;
  std::string GetFormatID() const override { return "image/png"; }
  // Outside input: data that is no PNG, or one too large, makes no data.
  TdxSpreadSheetClipboardDataRef LoadFromStream(platform::Stream& AStream) const override;
  void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const override;
};
