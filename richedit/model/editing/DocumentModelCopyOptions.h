#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// One range of a piece table handed to a copy: a start log position and a length.
struct TdxSelectionRange {
  int32_t Start = 0;
  int32_t Length = 0;
  int32_t End() const { return Start + Length; }
  int32_t From() const { return Start; }
};

using TdxSelectionRangeCollection = std::vector<TdxSelectionRange>;

enum class TdxParagraphNumerationCopyOptions : uint8_t { CopyAlways = 0, CopyIfWholeSelected = 1 };
enum class TdxDefaultPropertiesCopyOptions : uint8_t { Always = 0, Never = 1 };
enum class TdxFormattingCopyOptions : uint8_t { KeepSourceFormatting = 0, UseDestinationStyles = 1 };

// What a copy between documents takes along.
class TdxDocumentModelCopyOptions {
 public:
  // The ranges stay the caller's and must outlive the options.
  explicit TdxDocumentModelCopyOptions(TdxSelectionRangeCollection* ASelectionRanges);
  // One range of its own.
  TdxDocumentModelCopyOptions(int32_t AFrom, int32_t ALength);
  TdxDocumentModelCopyOptions(const TdxDocumentModelCopyOptions&) = delete;
  TdxDocumentModelCopyOptions& operator=(const TdxDocumentModelCopyOptions&) = delete;

  bool CopyDocumentVariables() const { return FCopyDocumentVariables; }
  void SetCopyDocumentVariables(bool AValue) { FCopyDocumentVariables = AValue; }
  TdxSelectionRangeCollection& SelectionRanges() const { return *FSelectionRanges; }
  TdxParagraphNumerationCopyOptions ParagraphNumerationCopyOptions() const {
    return FParagraphNumerationCopyOptions;
  }
  void SetParagraphNumerationCopyOptions(TdxParagraphNumerationCopyOptions AValue) {
    FParagraphNumerationCopyOptions = AValue;
  }
  TdxDefaultPropertiesCopyOptions DefaultPropertiesCopyOptions() const {
    return FDefaultPropertiesCopyOptions;
  }
  void SetDefaultPropertiesCopyOptions(TdxDefaultPropertiesCopyOptions AValue) {
    FDefaultPropertiesCopyOptions = AValue;
  }
  TdxFormattingCopyOptions FormattingCopyOptions() const { return FFormattingCopyOptions; }
  void SetFormattingCopyOptions(TdxFormattingCopyOptions AValue) { FFormattingCopyOptions = AValue; }

  // The start and the length of the first range; options without ranges raise the invalid-value
  // error naming "SelectionRanges".
  int32_t From() const;
  void SetFrom(int32_t AValue);
  int32_t Length() const;
  void SetLength(int32_t AValue);

 private:
  TdxSelectionRange& FirstRange() const;

  bool FCopyDocumentVariables = false;
  std::unique_ptr<TdxSelectionRangeCollection> FOwnSelectionRanges;
  TdxSelectionRangeCollection* FSelectionRanges;  // FOwnSelectionRanges or the caller's
  TdxParagraphNumerationCopyOptions FParagraphNumerationCopyOptions =
      TdxParagraphNumerationCopyOptions::CopyAlways;
  TdxDefaultPropertiesCopyOptions FDefaultPropertiesCopyOptions = TdxDefaultPropertiesCopyOptions::Never;
  TdxFormattingCopyOptions FFormattingCopyOptions = TdxFormattingCopyOptions::UseDestinationStyles;
};
