#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/editing/RichEditHistoryItem.h"

class TdxSimplePieceTable;
class TdxTextRunBase;

// Rewrites the text of one run in another case. The buffer is only ever appended to, so the new
// characters are appended once and the run points at them; undo points it back.
class TdxTextRunChangeCaseHistoryItem : public TdxTextRunBaseHistoryItem {
 public:
  using TdxTextRunBaseHistoryItem::TdxTextRunBaseHistoryItem;
  // The text as this item writes it.
  String ConvertedText(const String& AText, bool AAllCaps) const { return ChangeCase(AText, AAllCaps); }

 protected:
  void RedoCore() override;
  void UndoCore() override;
  // AAllCaps: the run shows its letters as capitals.
  virtual String ChangeCase(const String& AText, bool AAllCaps) const = 0;

 private:
  int32_t FOldStartIndex = -1;
  int32_t FNewStartIndex = -1;
};

class TdxTextRunMakeUpperCaseHistoryItem : public TdxTextRunChangeCaseHistoryItem {
 public:
  using TdxTextRunChangeCaseHistoryItem::TdxTextRunChangeCaseHistoryItem;

 protected:
  String ChangeCase(const String& AText, bool AAllCaps) const override;
};

class TdxTextRunMakeLowerCaseHistoryItem : public TdxTextRunChangeCaseHistoryItem {
 public:
  using TdxTextRunChangeCaseHistoryItem::TdxTextRunChangeCaseHistoryItem;

 protected:
  String ChangeCase(const String& AText, bool AAllCaps) const override;
};

class TdxTextRunToggleCaseHistoryItem : public TdxTextRunChangeCaseHistoryItem {
 public:
  using TdxTextRunChangeCaseHistoryItem::TdxTextRunChangeCaseHistoryItem;

 protected:
  String ChangeCase(const String& AText, bool AAllCaps) const override;
};

// Changes the case of the shown text runs of a range; pictures, marks, hidden runs and the hidden
// part of a field stay as they are. After the change the stored characters show as they are: an
// all-caps formatting of the run is switched off.
class TdxRunChangeCaseModifierBase : public TdxRunPropertyModifierBase {
 public:
  void ModifyTextRun(TdxTextRunBase* ARun, int32_t ARunIndex) override;

 protected:
  virtual void ChangeRunCase(TdxTextRunBase* ARun, int32_t ARunIndex);
  virtual std::unique_ptr<TdxTextRunChangeCaseHistoryItem> CreateHistoryItem(TdxSimplePieceTable* APieceTable,
                                                                             int32_t ARunIndex) = 0;
};

class TdxRunMakeUpperCaseModifier : public TdxRunChangeCaseModifierBase {
 protected:
  std::unique_ptr<TdxTextRunChangeCaseHistoryItem> CreateHistoryItem(TdxSimplePieceTable* APieceTable,
                                                                     int32_t ARunIndex) override;
};

class TdxRunMakeLowerCaseModifier : public TdxRunChangeCaseModifierBase {
 protected:
  std::unique_ptr<TdxTextRunChangeCaseHistoryItem> CreateHistoryItem(TdxSimplePieceTable* APieceTable,
                                                                     int32_t ARunIndex) override;
};

class TdxRunToggleCaseModifier : public TdxRunChangeCaseModifierBase {
 protected:
  std::unique_ptr<TdxTextRunChangeCaseHistoryItem> CreateHistoryItem(TdxSimplePieceTable* APieceTable,
                                                                     int32_t ARunIndex) override;
};
