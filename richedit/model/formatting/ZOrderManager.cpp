/*
 * Restacks floating objects by rewriting their z-order numbers. The list itself is never
 * reordered, so after a move its positions may no longer match the numbers, and a caller that goes
 * on needs a freshly sorted list. The single moves derive a number from a neighbour's and call
 * Swap or IncrementZOrders where there is no free number between neighbours. Normalize ignores the
 * incoming order, sorts copies of the pointers and renumbers them from scratch.
 */
#include "richedit/model/formatting/ZOrderManager.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

namespace {

IdxZOrderedObject* At(const TdxZOrderedObjectList& AList, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(AList.size()))
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return AList[static_cast<size_t>(AIndex)];
}

// Renumbers AObjects (already sorted) from AFirstValue: an object keeps the number of its
// predecessor only when both had the same z-order before renumbering, so different stacking
// positions never collapse into one.
void Renumber(const std::vector<IdxZOrderedObject*>& AObjects, bool ABehindDoc, bool AFirstFromValue) {
  int32_t counter = 0;
  int32_t previousOriginal = 0;
  bool first = true;
  for (IdxZOrderedObject* item : AObjects) {
    // Read before SetZOrder below overwrites it; the tie test must compare old numbers with old
    // numbers.
    const int32_t original = item->ZOrder();
    if (first) {
      // In front, 0, 0, 5, 9 becomes 0, 0, 1, 2, while 3, 3, 7 becomes 1, 1, 2. Behind the text
      // the count starts at 1 even from 0.
      counter = (AFirstFromValue && original == 0) ? 0 : 1;
      first = false;
    } else if (original != previousOriginal) {
      ++counter;
    }
    previousOriginal = original;
    if (ABehindDoc) item->SetIsBehindDoc(true);
    item->SetZOrder(counter);
  }
}

}  // namespace

int32_t TdxZOrderedObjectComparer::Compare(const IdxZOrderedObject* ALeft, const IdxZOrderedObject* ARight) {
  const int32_t left = ALeft->ZOrder();
  const int32_t right = ARight->ZOrder();
  // Compared rather than subtracted, since left - right can overflow for values of opposite sign.
  return left < right ? -1 : (left > right ? 1 : 0);
}

void TdxZOrderManager::Swap(const TdxZOrderedObjectList& AList, int32_t AIndex1, int32_t AIndex2) {
  IdxZOrderedObject* first = At(AList, AIndex1);
  IdxZOrderedObject* second = At(AList, AIndex2);
  const int32_t remembered = first->ZOrder();
  first->SetZOrder(second->ZOrder());
  second->SetZOrder(remembered);
}

void TdxZOrderManager::IncrementZOrders(const TdxZOrderedObjectList& AList, int32_t AFrom, int32_t ATo) {
  for (int32_t k = AFrom + 1; k < ATo; ++k) {
    IdxZOrderedObject* item = At(AList, k);
    // Stops at the first object already above its predecessor. With 1, 1, 2, 5 the second becomes
    // 2 and the third 3, then 5 > 3 ends the walk. ATo itself is not touched.
    if (item->ZOrder() > At(AList, k - 1)->ZOrder()) return;
    item->SetZOrder(item->ZOrder() + 1);
  }
}

void TdxZOrderManager::BringToFront(const TdxZOrderedObjectList& AList, int32_t AIndex) {
  const int32_t count = static_cast<int32_t>(AList.size());
  if (AIndex < 0 || AIndex >= count - 1) return;
  AList[static_cast<size_t>(AIndex)]->SetZOrder(AList[static_cast<size_t>(count - 1)]->ZOrder() + 1);
}

void TdxZOrderManager::BringForward(const TdxZOrderedObjectList& AList, int32_t AIndex) {
  const int32_t count = static_cast<int32_t>(AList.size());
  if (AIndex < 0 || AIndex >= count - 1) return;
  const auto at = [&AList](int32_t AK) { return AList[static_cast<size_t>(AK)]; };
  // A gap of 1 leaves no number between the next two objects, so the next one first takes the
  // moved object's lower number. For index 0, 1, 4, 5 turns into 4, 1, 5 and then 2, 1, 5; with 1,
  // 2, 5 no swap is needed and the result is 3, 2, 5.
  if (AIndex + 2 <= count - 1 && at(AIndex + 2)->ZOrder() - at(AIndex + 1)->ZOrder() == 1)
    Swap(AList, AIndex, AIndex + 1);
  at(AIndex)->SetZOrder(at(AIndex + 1)->ZOrder() + 1);
}

void TdxZOrderManager::SendBackward(const TdxZOrderedObjectList& AList, int32_t AIndex) {
  const int32_t count = static_cast<int32_t>(AList.size());
  if (AIndex < 1 || AIndex > count - 1) return;
  const auto at = [&AList](int32_t AK) { return AList[static_cast<size_t>(AK)]; };
  // The mirror case: for index 2, 1, 2, 3 is swapped to 1, 3, 2 and the moved object gets 3 - 1 =
  // 2.
  if (AIndex - 2 >= 0 && std::abs(at(AIndex - 1)->ZOrder() - at(AIndex - 2)->ZOrder()) == 1)
    Swap(AList, AIndex, AIndex - 1);
  at(AIndex)->SetZOrder(at(AIndex - 1)->ZOrder() - 1);
}

void TdxZOrderManager::SendToBack(const TdxZOrderedObjectList& AList, int32_t AIndex) {
  const int32_t first = At(AList, 0)->ZOrder();
  const int32_t count = static_cast<int32_t>(AList.size());
  if (AIndex < 0 || AIndex > count - 1) return;
  if (AIndex == 0) {
    IncrementZOrders(AList, 0, count - 1);
    return;
  }
  IdxZOrderedObject* moved = AList[static_cast<size_t>(AIndex)];
  IdxZOrderedObject* back = AList[0];
  // With the back object at 0 the others move up instead: 0, 1, 2, 3 with index 2 gives 1, 2, 0,
  // 3.
  if (back->ZOrder() < 1) {
    moved->SetZOrder(0);
    back->SetZOrder(back->ZOrder() + 1);
    IncrementZOrders(AList, 0, AIndex);
    return;
  }
  moved->SetZOrder(first - 1);
}

void TdxZOrderManager::Normalize(const TdxZOrderedObjectList& AList) {
  std::vector<IdxZOrderedObject*> behind;
  std::vector<IdxZOrderedObject*> negative;
  std::vector<IdxZOrderedObject*> inFront;
  for (IdxZOrderedObject* item : AList) {
    if (item->IsBehindDoc())
      behind.push_back(item);
    else if (item->ZOrder() < 0)
      negative.push_back(item);
    else
      inFront.push_back(item);
  }
  const auto byZOrder = [](const IdxZOrderedObject* ALeft, const IdxZOrderedObject* ARight) {
    return TdxZOrderedObjectComparer::Compare(ALeft, ARight) < 0;
  };
  // Stable, so that tied objects keep their list order and the result does not vary.
  std::stable_sort(inFront.begin(), inFront.end(), byZOrder);
  std::stable_sort(negative.begin(), negative.end(), byZOrder);
  std::stable_sort(behind.begin(), behind.end(), byZOrder);
  // Appended after sorting, so negatives end up above the objects already behind the text: 2 and 7
  // with a negative -4 become 1, 2 and 3.
  behind.insert(behind.end(), negative.begin(), negative.end());
  Renumber(inFront, /*ABehindDoc=*/false, /*AFirstFromValue=*/true);
  Renumber(behind, /*ABehindDoc=*/true, /*AFirstFromValue=*/false);
}
