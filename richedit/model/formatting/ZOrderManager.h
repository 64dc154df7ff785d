#pragma once

#include <cstdint>
#include <vector>

#include "richedit/model/formatting/FloatingObjectProperties.h"

// The objects of one piece table, back-most first; the manager changes their values only.
using TdxZOrderedObjectList = std::vector<IdxZOrderedObject*>;

// Ascending z-order.
class TdxZOrderedObjectComparer {
 public:
  static int32_t Compare(const IdxZOrderedObject* ALeft, const IdxZOrderedObject* ARight);
};

// The stacking rules of the arrange commands and of the readers' renumbering. Every write goes
// through the objects' undoable setters, so the caller brackets the calls in one transaction.
class TdxZOrderManager {
 public:
  virtual ~TdxZOrderManager() = default;

  // Each returns without a change for an index outside the list (or already at the end).
  virtual void BringToFront(const TdxZOrderedObjectList& AList, int32_t AIndex);
  virtual void BringForward(const TdxZOrderedObjectList& AList, int32_t AIndex);
  virtual void SendBackward(const TdxZOrderedObjectList& AList, int32_t AIndex);
  virtual void SendToBack(const TdxZOrderedObjectList& AList, int32_t AIndex);

  // These trust their indices; one outside the list raises the list error.
  void Swap(const TdxZOrderedObjectList& AList, int32_t AIndex1, int32_t AIndex2);
  void IncrementZOrders(const TdxZOrderedObjectList& AList, int32_t AFrom, int32_t ATo);

  // Renumbers the in-front and the behind-text objects into two compact sequences; objects with a
  // negative z-order go behind the text.
  void Normalize(const TdxZOrderedObjectList& AList);
};
