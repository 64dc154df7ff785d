#pragma once

#include <atomic>
#include <cstdint>

// The shared-object base of layout boxes, view infos, reader states and the like, which several
// owners hold at once. The count is intrusive so that a raw pointer can be shared across
// threads; the last Release destroys the object on whichever thread drops it.
class TdxReferencedObject {
 public:
  TdxReferencedObject() = default;
  // A copy is a new object: nobody holds it yet.
  TdxReferencedObject(const TdxReferencedObject&) : FReferenceCount(0) {}
  TdxReferencedObject& operator=(const TdxReferencedObject&) { return *this; }
  virtual ~TdxReferencedObject() = default;

  int32_t ReferenceCount() const { return FReferenceCount.load(std::memory_order_acquire); }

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

 private:
  std::atomic<int32_t> FReferenceCount{0};
};
