/*
 * Numbers notes by log position and creates the position objects and detail rows that work on a
 * document's layout. Each counter keeps a list sorted by log position, which Increment extends and
 * ResetFrom cuts back when layout restarts from a position. The layout owns the pages and
 * counters, and raises a pair of events around the measuring of characters.
 */
#include "richedit/model/boxes/DocumentLayout.h"

#include "platform/core/TryFinally.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/FloatingObject.h"

int32_t TdxCounterItemAndLogPositionComparable::CompareTo(const TdxCounterItem& AItem) const {
  if (FLogPosition < AItem.LogPosition()) return 1;
  if (FLogPosition > AItem.LogPosition()) return -1;
  return 0;
}

// Needs the items sorted by position. With items at 5, 9 and 14, position 9 is found at index 1,
// while 10 ends with low = 2, the place before 14.
int32_t TdxCounter::BinarySearch(int32_t ALogPosition, bool& AFound) const {
  const TdxCounterItemAndLogPositionComparable key(ALogPosition);
  int32_t low = 0;
  int32_t high = Count() - 1;
  while (low <= high) {
    const int32_t middle = low + (high - low) / 2;
    const int32_t c = key.CompareTo(*FItems[static_cast<size_t>(middle)]);
    if (c == 0) {
      AFound = true;
      return middle;
    }
    if (c > 0)
      high = middle - 1;
    else
      low = middle + 1;
  }
  AFound = false;
  return low;
}

int32_t TdxCounter::Increment(int32_t ALogPosition) {
  bool found = false;
  const int32_t index = BinarySearch(ALogPosition, found);
  if (found) return FItems[static_cast<size_t>(index)]->Value();
  // A new item goes to the end, so new positions must come in increasing order for BinarySearch to
  // work. After Reset, positions 5, 9 and 5 get the numbers 1, 2 and 1.
  FItems.push_back(std::make_unique<TdxCounterItem>(ALogPosition, FLastValue));
  ++FLastValue;
  return FItems.back()->Value();
}

void TdxCounter::Reset() {
  FItems.clear();
  FLastValue = 1;
}

void TdxCounter::ResetFrom(int32_t ALogPosition) {
  bool found = false;
  const int32_t index = BinarySearch(ALogPosition, found);
  if (index >= Count()) return;
  FItems.erase(FItems.begin() + index, FItems.end());
  // Numbering goes on after the last item kept: with 5, 9 and 14 numbered 1, 2 and 3, a reset from
  // 9 leaves the item at 5 and makes 2 the next number.
  FLastValue = FItems.empty() ? 1 : FItems.back()->Value() + 1;
}

// Registering a name again destroys its old counter, so pointers handed out for it earlier must
// not be used.
TdxCounter* TdxCounters::RegisterCounter(const String& AId) {
  std::unique_ptr<TdxCounter>& slot = FItems[AId];
  slot = std::make_unique<TdxCounter>();
  return slot.get();
}

TdxCounter* TdxCounters::GetCounter(const String& AId) const {
  auto found = FItems.find(AId);
  return found == FItems.end() ? nullptr : found->second.get();
}

void TdxCounters::Reset() {
  for (auto& entry : FItems) entry.second->Reset();
}

void TdxCounters::ResetFrom(int32_t ALogPosition) {
  for (auto& entry : FItems) entry.second->ResetFrom(ALogPosition);
}

TdxDocumentLayout::TdxDocumentLayout(TdxCustomDocumentModel* ADocumentModel,
                                     std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider)
    : FDocumentModel(ADocumentModel),
      FMeasurerProvider(std::move(AMeasurerProvider)),
      FPages(std::make_unique<TdxPageCollection>()),
      FCounters(std::make_unique<TdxCounters>()) {
  FCounters->RegisterCounter(FootNotesCounterName);
  FCounters->RegisterCounter(EndNotesCounterName);
}

// Counters and pages go while the measurer provider and the events are still alive.
TdxDocumentLayout::~TdxDocumentLayout() {
  FCounters.reset();
  FPages.reset();
}

TdxBoxMeasurer* TdxDocumentLayout::Measurer() const {
  return FMeasurerProvider ? FMeasurerProvider->GetMeasurer() : nullptr;
}

std::unique_ptr<TdxDocumentLayoutPosition> TdxDocumentLayout::CreateLayoutPosition(
    TdxCustomPieceTable* APieceTable, int32_t ALogPosition, int32_t APreferredPageIndex) {
  // A missing piece table or content type fails both tests below and gets the plain position.
  TdxContentTypeBase* contentType = APieceTable ? APieceTable->ContentType() : nullptr;
  if (contentType && contentType->IsHeaderFooter())
    return std::make_unique<TdxHeaderFooterDocumentLayoutPosition>(this, APieceTable, ALogPosition,
                                                                   APreferredPageIndex);
  if (auto* textBox = dynamic_cast<TdxTextBoxContentType*>(contentType))
    return std::make_unique<TdxTextBoxDocumentLayoutPosition>(this, textBox, ALogPosition,
                                                              APreferredPageIndex);
  return std::make_unique<TdxDocumentLayoutPosition>(this, ALogPosition, APieceTable);
}

std::unique_ptr<TdxDetailRow> TdxDocumentLayout::CreateDetailRow(TdxRow* ARow) {
  return CreateDetailRowForBox(ARow, nullptr, false);
}

std::unique_ptr<TdxDetailRow> TdxDocumentLayout::CreateDetailRowForBox(TdxRow* ARow, TdxBox* ABox,
                                                                       bool ASuppressSuspendFormatting) {
  auto result = std::make_unique<TdxDetailRow>();
  const auto build = [&] {
    if (FDetailRowCharactersExport) FDetailRowCharactersExport(*this, ARow, ABox, result->Characters());
  };
  // With the events suppressed the characters are built directly, and no listener is told to
  // suspend formatting.
  if (ASuppressSuspendFormatting) {
    build();
    return result;
  }
  OnBeforeCreateDetailRow.Invoke(this);
  platform::TryFinally(build, [&] { OnAfterCreateDetailRow.Invoke(this); });
  return result;
}
