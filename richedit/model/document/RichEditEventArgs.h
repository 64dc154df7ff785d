#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/RichEditDocument.h"

// Event arguments. Receivers must accept a missing argument object (Empty()).
class TdxEventArgs {
 public:
  virtual ~TdxEventArgs() = default;
  static TdxEventArgs* Empty() { return nullptr; }
};

class TdxCancelEventArgs : public TdxEventArgs {
 public:
  explicit TdxCancelEventArgs(bool ACancel = false) : FCancel(ACancel) {}
  bool Cancel() const { return FCancel; }
  void SetCancel(bool AValue) { FCancel = AValue; }

 private:
  bool FCancel;
};

class TdxBeginNextSectionFormattingEventArgs : public TdxEventArgs {
 public:
  explicit TdxBeginNextSectionFormattingEventArgs(int32_t ASectionIndex) : FSectionIndex(ASectionIndex) {}
  int32_t SectionIndex() const { return FSectionIndex; }

 private:
  int32_t FSectionIndex;
};

class TdxRichEditInvalidFormatExceptionEventArgs : public TdxEventArgs {
 public:
  explicit TdxRichEditInvalidFormatExceptionEventArgs(const std::exception* E) : FException(E) {}
  const std::exception* Exception() const { return FException; }

 private:
  const std::exception* FException;  // not owned
};

class TdxRichEditUnhandledExceptionEventArgs : public TdxEventArgs {
 public:
  explicit TdxRichEditUnhandledExceptionEventArgs(const std::exception* E) : FException(E) {}
  const std::exception* Exception() const { return FException; }
  bool Handled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }

 private:
  const std::exception* FException;  // not owned
  bool FHandled = false;
};

class TdxOptionChangedEventArgs : public TdxEventArgs {};

// The identifier of an editing command: keyboard tables, ribbon actions and the control's
// command table name commands by it.
enum class TdxRichEditCommandId : uint16_t {
#define OFFICE_COMMAND_ID(AName, AValue) AName = AValue,
#include "richedit/model/document/RichEditCommandIds.def"
#undef OFFICE_COMMAND_ID
};

// A page of the layout was formatted.
class TdxPageFormattedEventArgs : public TdxEventArgs {
 public:
  explicit TdxPageFormattedEventArgs(int32_t APageIndex) : FPageIndex(APageIndex) {}
  int32_t PageIndex() const { return FPageIndex; }

 private:
  int32_t FPageIndex;
};

// A shortcut is about to run its command: a handler may forbid it or handle it itself.
class TdxRichEditShortCutEventArgs : public TdxEventArgs {
 public:
  TdxRichEditShortCutEventArgs(TdxRichEditCommandId ACommand, TShiftState AShift, bool AAltGr,
                               uint16_t AKeyData)
      : FAltGr(AAltGr), FCommand(ACommand), FKeyData(AKeyData), FShift(AShift) {}
  bool Allow() const { return FAllow; }
  void SetAllow(bool AValue) { FAllow = AValue; }
  bool AltGr() const { return FAltGr; }
  TdxRichEditCommandId Command() const { return FCommand; }
  uint16_t KeyData() const { return FKeyData; }
  bool Handled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }
  TShiftState Shift() const { return FShift; }
  void SetShift(TShiftState AValue) { FShift = AValue; }

 private:
  bool FAllow = true;
  bool FAltGr;
  TdxRichEditCommandId FCommand;
  uint16_t FKeyData;
  bool FHandled = false;
  TShiftState FShift;
};

// A hyperlink was clicked with the given shortcut modifier bits held.
class TdxHyperlinkClickEventArgs : public TdxEventArgs {
 public:
  static constexpr uint16_t ShiftModifier = 0x2000;
  static constexpr uint16_t ControlModifier = 0x4000;
  static constexpr uint16_t AltModifier = 0x8000;

  TdxHyperlinkClickEventArgs(std::shared_ptr<IdxRichEditHyperlink> AHyperlink, uint16_t AModifierKeys)
      : FHyperlink(std::move(AHyperlink)), FModifierKeys(AModifierKeys) {}
  bool Handled() const { return FHandled; }
  void SetHandled(bool AValue) { FHandled = AValue; }
  const std::shared_ptr<IdxRichEditHyperlink>& Hyperlink() const { return FHyperlink; }
  uint16_t ModifierKeys() const { return FModifierKeys; }
  bool Control() const { return (FModifierKeys & ControlModifier) != 0; }
  bool Alt() const { return (FModifierKeys & AltModifier) != 0; }
  bool Shift() const { return (FModifierKeys & ShiftModifier) != 0; }

 private:
  bool FHandled = false;
  std::shared_ptr<IdxRichEditHyperlink> FHyperlink;
  uint16_t FModifierKeys;
};

// The merge-field names offered to the user; handlers may replace them.
class TdxCustomizeMergeFieldsEventArgs : public TdxEventArgs {
 public:
  using TNames = std::vector<std::shared_ptr<IdxRichEditMergeFieldName>>;
  explicit TdxCustomizeMergeFieldsEventArgs(TNames AMergeFieldsNames)
      : FMergeFieldsNames(std::move(AMergeFieldsNames)) {}
  const TNames& MergeFieldsNames() const { return FMergeFieldsNames; }
  void SetMergeFieldsNames(TNames AValue) { FMergeFieldsNames = std::move(AValue); }

 private:
  TNames FMergeFieldsNames;
};

// Handlers supply the document a mail merge writes into.
class TdxMailMergeGetTargetDocumentEventArgs : public TdxEventArgs {
 public:
  const std::shared_ptr<IdxRichEditDocument>& TargetDocument() const { return FTargetDocument; }
  void SetTargetDocument(std::shared_ptr<IdxRichEditDocument> AValue) { FTargetDocument = std::move(AValue); }

 private:
  std::shared_ptr<IdxRichEditDocument> FTargetDocument;
};
