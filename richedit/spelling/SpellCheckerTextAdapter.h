/*
 * Declares an adapter that keeps its own text and selection and answers the checker's questions
 * from these fields. It can always be edited, so a check can go straight from finding a word to
 * Replace.
 */
#pragma once

#include <memory>

#include "platform/core/String.h"
#include "richedit/model/editing/SpellChecker.h"

// An edit adapter over a string of its own: the check of a text that no control shows.
class TdxSpellCheckerTextAdapter : public IdxSpellCheckerAdapter {
 public:
  explicit TdxSpellCheckerTextAdapter(const String& AText) : FText(AText) {}

  const String& Text() const { return FText; }
  int32_t SelStart() const { return FSelStart; }
  int32_t SelFinish() const { return FSelFinish; }

  std::shared_ptr<IdxSpellCheckTextController> CreateController() override;
  bool Edit() override { return true; }
  bool HideSelection() const override { return FHideSelection; }
  bool IsReadOnly() const override { return false; }
  void GetSelection(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  void GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish) override;
  void Replace(TdxSpellCheckerPositionPtr& AStart, TdxSpellCheckerPositionPtr& AFinish, const String& AText,
               TdxSpellCheckerPositionPtr& ACheckedStart,
               TdxSpellCheckerPositionPtr& ACheckedFinish) override;
  void SetHideSelection(bool AValue) override { FHideSelection = AValue; }
  void SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                    const TdxSpellCheckerPositionPtr& AFinish) override;
  void UpdateController(IdxSpellCheckTextController& AController) override;

 private:
  // Reads a null position as 0 and brings others into the range from 0 to the text size.
  int32_t Clamp(const TdxSpellCheckerPositionPtr& APosition) const;

  String FText;
  bool FHideSelection = true;
  // SetSelection keeps FSelStart at or below FSelFinish, and both within the text as it was at
  // that call.
  int32_t FSelStart = 0;
  int32_t FSelFinish = 0;
};
