#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableFormattingInfos.h"
#include "richedit/model/tables/TableProperties.h"

class TdxNativeSubDocument;

// API option sets of table and cell formatting: bit n for option n.
using TdxRichEditUsedTableFormattingOptions = uint32_t;
using TdxRichEditUsedTableCellFormattingOptions = uint32_t;

constexpr TdxRichEditUsedTableFormattingOptions TableOptionMask(
    TdxRichEditUsedTableFormattingOption AOption) {
  return 1u << static_cast<uint32_t>(AOption);
}
constexpr TdxRichEditUsedTableCellFormattingOptions TableCellOptionMask(
    TdxRichEditUsedTableCellFormattingOption AOption) {
  return 1u << static_cast<uint32_t>(AOption);
}
// A cell's vertical alignment as the API gives it: the model's Both reads as Top.
TdxRichEditTableCellVerticalAlignment ApiCellVerticalAlignment(TdxVerticalAlignment AValue);
TdxVerticalAlignment ModelCellVerticalAlignment(TdxRichEditTableCellVerticalAlignment AValue);

// The model's use masks the API options stand for.
int32_t TableOptionsToModelMask(TdxRichEditUsedTableFormattingOptions AOptions);
int32_t TableCellOptionsToModelMask(TdxRichEditUsedTableCellFormattingOptions AOptions);

// One border of a style's table or cell formatting. Values are not optional.
class TdxNativeStyleBorder {
 public:
  TdxNativeStyleBorder(const TdxNativeSubDocument* ADocument, TdxBorderBase* ABorder)
      : FDocument(ADocument), FBorder(ABorder) {}

  TdxAlphaColor LineColor() const { return FBorder->Color(); }
  void SetLineColor(TdxAlphaColor AValue) { FBorder->SetColor(AValue); }
  TdxRichEditTableBorderLineStyle LineStyle() const;
  void SetLineStyle(TdxRichEditTableBorderLineStyle AValue);
  // Points; stored in whole model units.
  float LineThickness() const;
  void SetLineThickness(float AValue);

 private:
  const TdxNativeSubDocument* FDocument;  // not owned
  TdxBorderBase* FBorder;                 // not owned
};

class TdxNativeStyleTableBorders {
 public:
  TdxNativeStyleTableBorders(const TdxNativeSubDocument* ADocument, TdxTableBorders* ABorders)
      : FDocument(ADocument), FBorders(ABorders) {}
  // Each made on its first read and kept.
  const std::shared_ptr<TdxNativeStyleBorder>& Bottom() const;
  const std::shared_ptr<TdxNativeStyleBorder>& InsideHorizontalBorder() const;
  const std::shared_ptr<TdxNativeStyleBorder>& InsideVerticalBorder() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Left() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Right() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Top() const;

 private:
  const std::shared_ptr<TdxNativeStyleBorder>& Cached(int32_t AIndex, TdxBorderBase* ABorder) const;

  const TdxNativeSubDocument* FDocument;  // not owned
  TdxTableBorders* FBorders;              // not owned
  mutable std::shared_ptr<TdxNativeStyleBorder> FItems[6];
};

class TdxNativeStyleTableCellBorders {
 public:
  TdxNativeStyleTableCellBorders(const TdxNativeSubDocument* ADocument, TdxTableCellBorders* ABorders)
      : FDocument(ADocument), FBorders(ABorders) {}
  const std::shared_ptr<TdxNativeStyleBorder>& Bottom() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Left() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Right() const;
  const std::shared_ptr<TdxNativeStyleBorder>& Top() const;

 private:
  const std::shared_ptr<TdxNativeStyleBorder>& Cached(int32_t AIndex, TdxBorderBase* ABorder) const;

  const TdxNativeSubDocument* FDocument;  // not owned
  TdxTableCellBorders* FBorders;          // not owned
  mutable std::shared_ptr<TdxNativeStyleBorder> FItems[4];
};

// The table formatting of a style, a conditional style or the document defaults: a property has a
// value when the model sets its use flag; writing none resets it. Lengths in the API unit.
class TdxNativeStyleTableProperties {
 public:
  TdxNativeStyleTableProperties(const TdxNativeSubDocument* ADocument, TdxTableProperties* AProperties)
      : FDocument(ADocument), FProperties(AProperties) {}
  virtual ~TdxNativeStyleTableProperties() = default;

  std::optional<float> BottomPadding() const;
  void SetBottomPadding(std::optional<float> AValue);
  std::optional<float> LeftPadding() const;
  void SetLeftPadding(std::optional<float> AValue);
  std::optional<float> RightPadding() const;
  void SetRightPadding(std::optional<float> AValue);
  std::optional<float> TopPadding() const;
  void SetTopPadding(std::optional<float> AValue);
  std::optional<TdxRichEditTableRowAlignment> TableAlignment() const;
  void SetTableAlignment(std::optional<TdxRichEditTableRowAlignment> AValue);
  std::optional<TdxAlphaColor> TableBackgroundColor() const;
  void SetTableBackgroundColor(std::optional<TdxAlphaColor> AValue);
  // Only the value changes; the width type stays as it is.
  std::optional<float> TableCellSpacing() const;
  void SetTableCellSpacing(std::optional<float> AValue);
  std::optional<TdxRichEditTableLayoutType> TableLayout() const;
  void SetTableLayout(std::optional<TdxRichEditTableLayoutType> AValue);
  // Made on the first read and kept.
  const std::shared_ptr<TdxNativeStyleTableBorders>& TableBorders() const;

  virtual void Reset();
  virtual void Reset(TdxRichEditUsedTableFormattingOptions AOptions);

 private:
  std::optional<float> Padding(TdxRichEditUsedTableFormattingOption AOption,
                               TdxMarginUnitBase* AMargin) const;
  void SetPadding(TdxRichEditUsedTableFormattingOption AOption, TdxMarginUnitBase* AMargin,
                  std::optional<float> AValue);

  const TdxNativeSubDocument* FDocument;  // not owned
  TdxTableProperties* FProperties;        // not owned
  mutable std::shared_ptr<TdxNativeStyleTableBorders> FBorders;
};

// The document's default table formatting: it cannot be reset.
class TdxNativeDefaultTableProperties : public TdxNativeStyleTableProperties {
 public:
  using TdxNativeStyleTableProperties::TdxNativeStyleTableProperties;
  void Reset() override;
  void Reset(TdxRichEditUsedTableFormattingOptions AOptions) override;
};

class TdxNativeStyleTableCellProperties {
 public:
  TdxNativeStyleTableCellProperties(const TdxNativeSubDocument* ADocument,
                                    TdxTableCellProperties* AProperties)
      : FDocument(ADocument), FProperties(AProperties) {}

  std::optional<TdxAlphaColor> CellBackgroundColor() const;
  void SetCellBackgroundColor(std::optional<TdxAlphaColor> AValue);
  std::optional<float> CellBottomPadding() const;
  void SetCellBottomPadding(std::optional<float> AValue);
  std::optional<float> CellLeftPadding() const;
  void SetCellLeftPadding(std::optional<float> AValue);
  std::optional<float> CellRightPadding() const;
  void SetCellRightPadding(std::optional<float> AValue);
  std::optional<float> CellTopPadding() const;
  void SetCellTopPadding(std::optional<float> AValue);
  std::optional<bool> NoWrap() const;
  void SetNoWrap(std::optional<bool> AValue);
  // The model's Both reads as Top.
  std::optional<TdxRichEditTableCellVerticalAlignment> VerticalAlignment() const;
  void SetVerticalAlignment(std::optional<TdxRichEditTableCellVerticalAlignment> AValue);
  const std::shared_ptr<TdxNativeStyleTableCellBorders>& TableCellBorders() const;

  void Reset();
  void Reset(TdxRichEditUsedTableCellFormattingOptions AOptions);

 private:
  bool Uses(TdxRichEditUsedTableCellFormattingOption AOption) const;
  std::optional<float> Padding(TdxRichEditUsedTableCellFormattingOption AOption,
                               TdxMarginUnitBase* AMargin) const;
  void SetPadding(TdxRichEditUsedTableCellFormattingOption AOption, TdxMarginUnitBase* AMargin,
                  std::optional<float> AValue);

  const TdxNativeSubDocument* FDocument;  // not owned
  TdxTableCellProperties* FProperties;    // not owned
  mutable std::shared_ptr<TdxNativeStyleTableCellBorders> FBorders;
};
