#pragma once

#include <utility>

namespace platform {

// One counted reference on an object that counts its own references (AddRef and Release, the
// last Release freeing it): taken when the handle is made or pointed elsewhere, given back when
// it is destroyed or pointed elsewhere. A copy holds a reference of its own; a move hands the
// reference over. The object's Release must not throw.
template <typename T>
class CountedHandle {
 public:
  CountedHandle() = default;
  explicit CountedHandle(T* AObject) : FObject(AObject) {
    if (FObject != nullptr) FObject->AddRef();
  }
  ~CountedHandle() {
    if (FObject != nullptr) FObject->Release();
  }
  CountedHandle(const CountedHandle& AOther) : CountedHandle(AOther.FObject) {}
  CountedHandle(CountedHandle&& AOther) noexcept : FObject(std::exchange(AOther.FObject, nullptr)) {}
  CountedHandle& operator=(const CountedHandle& AOther) {
    Reset(AOther.FObject);
    return *this;
  }
  CountedHandle& operator=(CountedHandle&& AOther) noexcept {
    if (this != &AOther) {
      T* old = std::exchange(FObject, std::exchange(AOther.FObject, nullptr));
      if (old != nullptr) old->Release();
    }
    return *this;
  }

  // Takes over a reference that the caller holds already (nothing is added).
  static CountedHandle Adopt(T* AObject) {
    CountedHandle result;
    result.FObject = AObject;
    return result;
  }

  T* Get() const { return FObject; }
  T* operator->() const { return FObject; }
  T& operator*() const { return *FObject; }
  explicit operator bool() const { return FObject != nullptr; }

  // Points at AObject: the new object is referenced before the old one is let go, so that the
  // object held may be its own last holder. False when AObject is the one held already.
  bool Reset(T* AObject = nullptr) {
    if (AObject == FObject) return false;
    if (AObject != nullptr) AObject->AddRef();
    T* old = std::exchange(FObject, AObject);
    if (old != nullptr) old->Release();
    return true;
  }
  // Hands the reference to the caller, who must give it back through Release or Adopt.
  [[nodiscard]] T* Detach() { return std::exchange(FObject, nullptr); }

 private:
  T* FObject = nullptr;
};

}  // namespace platform
