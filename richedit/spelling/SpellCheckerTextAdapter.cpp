/*
 * Lets a spell check run on a string held in memory, with no control behind it. The controller
 * that walks the words is made from the string, Replace then edits the string itself, and
 * UpdateController passes the changed text on to a controller. Positions that come in for a
 * selection or a replacement go through Clamp, so a null or far-off position still gives a usable
 * offset.
 */
#include "richedit/spelling/SpellCheckerTextAdapter.h"

#include <algorithm>

#include "richedit/spelling/SpellCheckerTextController.h"

int32_t TdxSpellCheckerTextAdapter::Clamp(const TdxSpellCheckerPositionPtr& APosition) const {
  const int32_t value = APosition ? APosition->ToInteger() : 0;
  // The upper limit is the size, not the last index, because a finish offset may stand just after
  // the last character.
  return std::clamp(value, 0, static_cast<int32_t>(FText.size()));
}

std::shared_ptr<IdxSpellCheckTextController> TdxSpellCheckerTextAdapter::CreateController() {
  return std::make_shared<TdxSpellCheckerTextController>(FText);
}

void TdxSpellCheckerTextAdapter::GetSelection(TdxSpellCheckerPositionPtr& AStart,
                                              TdxSpellCheckerPositionPtr& AFinish) {
  AStart = TdxSpellCheckerIntegerPosition::Create(FSelStart);
  AFinish = TdxSpellCheckerIntegerPosition::Create(FSelFinish);
}

void TdxSpellCheckerTextAdapter::GetSpellingBounds(TdxSpellCheckerPositionPtr& AStart,
                                                   TdxSpellCheckerPositionPtr& AFinish) {
  AStart = TdxSpellCheckerIntegerPosition::Create(0);
  // The finish here is the offset of the last character, so an empty text gives -1.
  AFinish = TdxSpellCheckerIntegerPosition::Create(static_cast<int32_t>(FText.size()) - 1);
}

void TdxSpellCheckerTextAdapter::Replace(TdxSpellCheckerPositionPtr& AStart,
                                         TdxSpellCheckerPositionPtr& AFinish, const String& AText,
                                         TdxSpellCheckerPositionPtr&,
                                         TdxSpellCheckerPositionPtr& ACheckedFinish) {
  const int32_t start = Clamp(AStart);
  // Keeps the count passed to replace from going below zero when the positions come in reversed.
  const int32_t finish = std::max(start, Clamp(AFinish));
  FText.replace(static_cast<size_t>(start), static_cast<size_t>(finish - start), AText);
  const int32_t delta = static_cast<int32_t>(AText.size()) - (finish - start);
  AStart = TdxSpellCheckerIntegerPosition::Create(start);
  AFinish = TdxSpellCheckerIntegerPosition::Create(start + static_cast<int32_t>(AText.size()));
  const int32_t checkedFinish = ACheckedFinish ? ACheckedFinish->ToInteger() : 0;
  // A checked finish at or after the replaced range moves with the text behind it: putting 5
  // characters over offsets 2 to 5 gives a delta of 2, so 8 becomes 10.
  if (checkedFinish >= finish)
    ACheckedFinish = TdxSpellCheckerIntegerPosition::Create(std::max(checkedFinish + delta, start));
}

void TdxSpellCheckerTextAdapter::SetSelection(const TdxSpellCheckerPositionPtr& AStart,
                                              const TdxSpellCheckerPositionPtr& AFinish) {
  FSelStart = Clamp(AStart);
  FSelFinish = std::max(FSelStart, Clamp(AFinish));
}

void TdxSpellCheckerTextAdapter::UpdateController(IdxSpellCheckTextController& AController) {
  if (auto* controller = dynamic_cast<TdxSpellCheckCustomSimpleTextController*>(&AController))
    controller->SetText(FText);
}
