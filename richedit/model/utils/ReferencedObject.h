#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/CountedHandle.h"

struct TdxReferencedObjectCounting;

// The shared-object base of layout boxes, view infos, reader states and the like, which several
// owners hold at once. The count is intrusive so that a raw pointer can be shared across
// threads; the last release destroys the object on whichever thread drops it. A new object
// counts no holder: its first TdxRefPtr (or list) takes the first reference. Only the counting
// below moves the count, so every reference is held by a TdxRefPtr or a referenced-object list.
class TdxReferencedObject {
 public:
  TdxReferencedObject() = default;
  // A copy is a new object: nobody holds it yet.
  TdxReferencedObject(const TdxReferencedObject&) : FReferenceCount(0) {}
  TdxReferencedObject& operator=(const TdxReferencedObject&) { return *this; }
  virtual ~TdxReferencedObject() = default;

  int32_t ReferenceCount() const { return FReferenceCount.load(std::memory_order_acquire); }

 private:
  friend struct TdxReferencedObjectCounting;

  static void AddReference(TdxReferencedObject* AObject) {
    if (AObject) AObject->FReferenceCount.fetch_add(1, std::memory_order_relaxed);
  }
  // Drops one reference and never destroys the object, for lists that hand an item out or hold
  // items without owning them.
  static void ReleaseWithoutFree(TdxReferencedObject* AObject) {
    if (AObject) AObject->FReferenceCount.fetch_sub(1, std::memory_order_acq_rel);
  }
  // Drops one reference; the last one clears AObject before the object is destroyed, so that a
  // destructor reaching back through the variable finds it empty.
  template <typename T>
  static void Release(T*& AObject) {
    if (!AObject) return;
    TdxReferencedObject* object = AObject;
    if (object->FReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      AObject = nullptr;
      delete object;
    }
  }

  std::atomic<int32_t> FReferenceCount{0};
};

// The counting of TdxRefPtr, and of the referenced-object lists, which keep raw pointers inside
// and count at their edges.
struct TdxReferencedObjectCounting {
  static void AddRef(TdxReferencedObject* AObject) { TdxReferencedObject::AddReference(AObject); }
  static void Release(TdxReferencedObject* AObject) { TdxReferencedObject::Release(AObject); }
  // For a list that holds without owning, and for a list handing an item out: the count drops,
  // the object stays whatever the count.
  static void ReleaseWithoutFree(TdxReferencedObject* AObject) {
    TdxReferencedObject::ReleaseWithoutFree(AObject);
  }
};

// One counted reference on a layout box, view info or other referenced object. TdxRefPtr<T>(p)
// and TdxRefPtr<T>::Make(...) take a reference; TdxRefPtr<T>::Adopt(p) takes over one that a
// Detach handed out.
template <typename T>
using TdxRefPtr = platform::CountedHandle<T, TdxReferencedObjectCounting>;
