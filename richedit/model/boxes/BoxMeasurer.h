#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/BoxBase.h"

class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxFontInfo;

// An object with a size of its own in model units (pictures, embedded objects).
class IdxRectangularObject {
 public:
  virtual ~IdxRectangularObject() = default;
  virtual TSize ActualSize() const = 0;
};

// What runs receive when they measure themselves.
class IdxObjectMeasurer {
 public:
  virtual ~IdxObjectMeasurer() = default;
  virtual void MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) = 0;
  virtual TSize MeasureRectangularObject(const IdxRectangularObject& AObject) = 0;
  virtual void BeginTextMeasure() = 0;
  virtual void EndTextMeasure() = 0;
  virtual bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                         int32_t AMaxWidth) = 0;
};

// The measured form of one text in one font.
class TdxTextViewInfo {
 public:
  explicit TdxTextViewInfo(const TSize& ASize) : FSize(ASize) {}
  virtual ~TdxTextViewInfo() = default;
  const TSize& Size() const { return FSize; }

 private:
  TSize FSize;
};

// Gives the formatter the size of every box before it is placed: texts through a cache of
// measured texts, marks and spaces from their font's metrics, pictures from their model size.
// The platform's measurer supplies the text measurement itself.
class TdxBoxMeasurer : public IdxObjectMeasurer {
 public:
  // A bound on the cache so that a long document cannot grow it without limit; a full cache
  // starts over, which costs only re-measuring.
  static constexpr size_t MaxCachedTextViewInfos = 65536;

  explicit TdxBoxMeasurer(TdxCustomDocumentModel* ADocumentModel);
  ~TdxBoxMeasurer() override;
  TdxBoxMeasurer(const TdxBoxMeasurer&) = delete;
  TdxBoxMeasurer& operator=(const TdxBoxMeasurer&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxCustomPieceTable* PieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxCustomPieceTable* AValue) { FPieceTable = AValue; }

  // The cached measurement of the text in the font, made on a miss.
  TSize MeasureText(const String& AText, TdxFontInfo& AFontInfo);
  // The kept measurement of the text in the font; none when it was never measured or the cache
  // started over since.
  TdxTextViewInfo* FindTextViewInfo(const String& AText, const TdxFontInfo& AFontInfo) const;
  // The run at the box's start measures the box.
  void MeasureText(TdxBoxInfo& ABoxInfo);
  void MeasureColumnBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasurePageBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasureLineBreakMark(TdxBoxInfo& ABoxInfo);
  void MeasureParagraphMark(TdxBoxInfo& ABoxInfo);
  void MeasureSectionMark(TdxBoxInfo& ABoxInfo);
  void MeasureSingleSpace(TdxBoxInfo& ABoxInfo);
  void MeasureSpaces(TdxBoxInfo& ABoxInfo);
  void MeasureTab(TdxBoxInfo& ABoxInfo);
  // "-" in the font of the character before the hyphen; measured for this call only.
  TSize MeasureHyphen(const TdxFormatterPosition& APrevCharacterPos, TdxBoxInfo& AHyphenBoxInfo);
  // Sizes in the old layout unit are stale.
  void OnLayoutUnitChanged() { ClearTextViewInfoCache(); }
  void ClearTextViewInfoCache() { FTextViewInfos.clear(); }
  int32_t TextViewInfoCount() const { return static_cast<int32_t>(FTextViewInfos.size()); }

  virtual TdxFontInfo& GetFontInfo(const TdxFormatterPosition& APos);
  // The bounds of each character of a text, from the platform.
  virtual std::vector<TRect> MeasureCharactersBounds(const String& AText, TdxFontInfo& AFontInfo) = 0;
  bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo,
                                 int32_t AMaxWidth) override;
  virtual bool TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth);

  // IdxObjectMeasurer
  void MeasureText(TdxBoxInfo& ABoxInfo, const String& AText, TdxFontInfo& AFontInfo) override;
  TSize MeasureRectangularObject(const IdxRectangularObject& AObject) override;
  void BeginTextMeasure() override {}
  void EndTextMeasure() override {}

 protected:
  virtual std::unique_ptr<TdxTextViewInfo> CreateTextViewInfo(const String& AText,
                                                              TdxFontInfo& AFontInfo) = 0;

 private:
  struct TKey {
    const TdxFontInfo* Font;
    String Text;
    bool operator==(const TKey&) const = default;
  };
  struct TKeyHash {
    size_t operator()(const TKey& AKey) const;
  };

  TdxFontInfo& BoxFont(const TdxBoxInfo& ABoxInfo) const { return ABoxInfo.GetFontInfo(FPieceTable); }

  TdxCustomDocumentModel* FDocumentModel;  // not owned
  TdxCustomPieceTable* FPieceTable;        // not owned
  std::unordered_map<TKey, std::unique_ptr<TdxTextViewInfo>, TKeyHash> FTextViewInfos;
};

// Points a shared measurer at another piece table for a scope and restores it on every way out.
class TdxMeasurerPieceTableScope {
 public:
  TdxMeasurerPieceTableScope(TdxBoxMeasurer* AMeasurer, TdxCustomPieceTable* APieceTable)
      : FMeasurer(AMeasurer), FSaved(AMeasurer ? AMeasurer->PieceTable() : nullptr) {
    if (FMeasurer) FMeasurer->SetPieceTable(APieceTable);
  }
  ~TdxMeasurerPieceTableScope() {
    if (FMeasurer) FMeasurer->SetPieceTable(FSaved);
  }
  TdxMeasurerPieceTableScope(const TdxMeasurerPieceTableScope&) = delete;
  TdxMeasurerPieceTableScope& operator=(const TdxMeasurerPieceTableScope&) = delete;

 private:
  TdxBoxMeasurer* FMeasurer;
  TdxCustomPieceTable* FSaved;
};

// Whoever hands out the current measurer (the document layout).
class IdxBoxMeasurerProvider {
 public:
  virtual ~IdxBoxMeasurerProvider() = default;
  virtual TdxBoxMeasurer* GetMeasurer() = 0;
};

// Hands out one measurer, which it does not own.
class TdxSingleBoxMeasurerProvider : public IdxBoxMeasurerProvider {
 public:
  explicit TdxSingleBoxMeasurerProvider(TdxBoxMeasurer* AMeasurer) : FMeasurer(AMeasurer) {}
  TdxBoxMeasurer* GetMeasurer() override { return FMeasurer; }

 private:
  TdxBoxMeasurer* FMeasurer;  // not owned
};
