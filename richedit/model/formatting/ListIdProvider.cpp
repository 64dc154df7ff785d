#include "richedit/model/formatting/ListIdProvider.h"

#include <mutex>
#include <random>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/NumberingList.h"

namespace {

// The process-wide generator of list ids and template codes, seeded once. Ids only need to be
// unlikely to collide between documents that are merged; they are no secret.
struct TdxListIdRandom {
  std::mutex Lock;
  std::mt19937 Generator{std::random_device{}()};
};

TdxListIdRandom& ListIdRandom() {
  static TdxListIdRandom random;
  return random;
}

}  // namespace

int32_t TdxAbstractNumberingListIdProvider::RandomInRange(int32_t AMin, int32_t AMax) {
  TdxListIdRandom& random = ListIdRandom();
  std::lock_guard<std::mutex> guard(random.Lock);
  return std::uniform_int_distribution<int32_t>(AMin, AMax)(random.Generator);
}

int32_t TdxAbstractNumberingListIdProvider::GetNextId() {
  const TdxAbstractNumberingListCollection& lists = *DocumentModel()->AbstractNumberingLists();
  for (;;) {
    const int32_t id = RandomInRange(0, 2147483646);
    bool used = false;
    for (int32_t i = 0; i < lists.Count() && !used; ++i) used = lists.GetItem(i)->GetId() == id;
    if (!used) return id;
  }
}

int32_t TdxNumberingListIdProvider::GetNextId() {
  // Start past the largest id in use at once, instead of counting up to it one by one: a file
  // can carry a list id near the top of the range.
  const TdxNumberingListCollection& lists = *DocumentModel()->NumberingLists();
  int32_t largest = 0;
  for (int32_t i = 0; i < lists.Count(); ++i) largest = std::max(largest, lists.GetItem(i)->GetId());
  if (FLastId < largest) FLastId = largest;
  do {
    if (FLastId == INT32_MAX) TdxRichEditExceptions::RaiseInternalError();
    ++FLastId;
  } while (!IsNewId(FLastId));
  return FLastId;
}

bool TdxNumberingListIdProvider::IsNewId(int32_t AId) const {
  const TdxNumberingListCollection& lists = *DocumentModel()->NumberingLists();
  for (int32_t i = 0; i < lists.Count(); ++i)
    if (lists.GetItem(i)->GetId() >= AId) return false;
  return true;
}
