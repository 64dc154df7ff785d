#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"
#include "richedit/model/boxes/Page.h"

class TdxBox;
class TdxBoxMeasurer;
class TdxCharacterBoxCollection;
class TdxDetailRow;
class TdxRow;
class TdxCustomDocumentModel;
class TdxCustomPieceTable;
class TdxDocumentLayoutPosition;
class IdxBoxMeasurerProvider;

// One numbered position of a counter.
class TdxCounterItem {
 public:
  TdxCounterItem(int32_t ALogPosition, int32_t AValue) : FLogPosition(ALogPosition), FValue(AValue) {}
  int32_t LogPosition() const { return FLogPosition; }
  int32_t Value() const { return FValue; }

 private:
  int32_t FLogPosition;
  int32_t FValue;
};

// Compares a searched log position with a counter item: 1 when the position is smaller.
class TdxCounterItemAndLogPositionComparable {
 public:
  explicit TdxCounterItemAndLogPositionComparable(int32_t ALogPosition) : FLogPosition(ALogPosition) {}
  int32_t LogPosition() const { return FLogPosition; }
  int32_t CompareTo(const TdxCounterItem& AItem) const;

 private:
  int32_t FLogPosition;
};

// Numbers positions in layout order, as the notes of a document are numbered. A position asked
// again keeps its number.
class TdxCounter {
 public:
  int32_t LastValue() const { return FLastValue; }
  void SetLastValue(int32_t AValue) { FLastValue = AValue; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxCounterItem* LastItem() const { return FItems.empty() ? nullptr : FItems.back().get(); }

  int32_t Increment(int32_t ALogPosition);
  void Reset();
  // Forgets the numbers of the position and every later one.
  void ResetFrom(int32_t ALogPosition);

 private:
  // The index of the item at the position, or where it would be inserted (found = false).
  int32_t BinarySearch(int32_t ALogPosition, bool& AFound) const;

  std::vector<std::unique_ptr<TdxCounterItem>> FItems;
  int32_t FLastValue = 0;
};

// Named counters; the document layout registers the foot-note and end-note counters.
class TdxCounters {
 public:
  TdxCounter* RegisterCounter(const String& AId);
  void UnregisterCounter(const String& AId) { FItems.erase(AId); }
  // None for a name that is not registered.
  TdxCounter* GetCounter(const String& AId) const;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  void Reset();
  void ResetFrom(int32_t ALogPosition);
  void Clear() { FItems.clear(); }

 private:
  std::map<String, std::unique_ptr<TdxCounter>> FItems;
};

// The root of the formatted layout of one document: its pages and note counters.
class TdxDocumentLayout {
 public:
  // Fills ACharacters with the character boxes of ARow, or of its box ABox only when one is
  // given. The layout engine supplies it (its character-level exporter measures with the
  // layout's measurer); a layout without one builds empty detail rows.
  using TdxDetailRowCharactersExport = std::function<void(
      TdxDocumentLayout& ALayout, TdxRow* ARow, TdxBox* ABox, TdxCharacterBoxCollection& ACharacters)>;

  static constexpr const Char* FootNotesCounterName = u"_counter_footnotes";
  static constexpr const Char* EndNotesCounterName = u"_counter_endnotes";

  TdxDocumentLayout(TdxCustomDocumentModel* ADocumentModel,
                    std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider);
  ~TdxDocumentLayout();
  TdxDocumentLayout(const TdxDocumentLayout&) = delete;
  TdxDocumentLayout& operator=(const TdxDocumentLayout&) = delete;

  TdxCustomDocumentModel* DocumentModel() const { return FDocumentModel; }
  const std::shared_ptr<IdxBoxMeasurerProvider>& MeasurerProvider() const { return FMeasurerProvider; }
  // The measurer the provider hands out now; none without a provider.
  TdxBoxMeasurer* Measurer() const;
  TdxPageCollection& Pages() { return *FPages; }
  TdxCounters& Counters() { return *FCounters; }
  int32_t FirstVisiblePageIndex() const { return FFirstVisiblePageIndex; }
  void SetFirstVisiblePageIndex(int32_t AValue) { FFirstVisiblePageIndex = AValue; }
  int32_t LastVisiblePageIndex() const { return FLastVisiblePageIndex; }
  void SetLastVisiblePageIndex(int32_t AValue) { FLastVisiblePageIndex = AValue; }

  // A new position owned by the caller: a header or footer position for the piece tables of
  // headers and footers, on the preferred page when it shows them; a text-box position for text
  // boxes, on the page of their anchor; the plain position for every other piece table.
  std::unique_ptr<TdxDocumentLayoutPosition> CreateLayoutPosition(TdxCustomPieceTable* APieceTable,
                                                                  int32_t ALogPosition,
                                                                  int32_t APreferredPageIndex);

  void SetDetailRowCharactersExport(TdxDetailRowCharactersExport AValue) {
    FDetailRowCharactersExport = std::move(AValue);
  }
  bool CanCreateDetailRows() const { return static_cast<bool>(FDetailRowCharactersExport); }
  // The character boxes of a whole row, owned by the caller; the formatting stays suspended
  // while they are measured (OnAfterCreateDetailRow is raised also when measuring fails).
  std::unique_ptr<TdxDetailRow> CreateDetailRow(TdxRow* ARow);
  // The same for one box of the row; with ASuppressSuspendFormatting neither event is raised.
  std::unique_ptr<TdxDetailRow> CreateDetailRowForBox(TdxRow* ARow, TdxBox* ABox,
                                                      bool ASuppressSuspendFormatting);

  platform::MulticastEvent<TdxDocumentLayout*> OnBeforeCreateDetailRow;
  platform::MulticastEvent<TdxDocumentLayout*> OnAfterCreateDetailRow;

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned
  std::shared_ptr<IdxBoxMeasurerProvider> FMeasurerProvider;
  std::unique_ptr<TdxPageCollection> FPages;
  std::unique_ptr<TdxCounters> FCounters;
  int32_t FFirstVisiblePageIndex = -1;
  int32_t FLastVisiblePageIndex = -1;
  TdxDetailRowCharactersExport FDetailRowCharactersExport;
};
