#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

namespace platform {

// How a CountedHandle counts: by the object's own AddRef and Release members. An object that
// counts otherwise brings a counting of its own with the same two static functions.
struct MemberCounting {
  template <typename T>
  static void AddRef(T* AObject) {
    AObject->AddRef();
  }
  template <typename T>
  static void Release(T* AObject) {
    AObject->Release();
  }
};

// One counted reference on an object that counts its own references (the last release freeing
// it): taken when the handle is made or pointed elsewhere, given back when it is destroyed or
// pointed elsewhere. A copy holds a reference of its own; a move hands the reference over.
// Making a handle from a raw pointer always takes a reference, Make included (a new object
// counts no holder yet); only Adopt takes over one that the caller holds already. The
// counting's Release must not throw.
template <typename T, typename Counting = MemberCounting>
class CountedHandle {
 public:
  CountedHandle() = default;
  CountedHandle(std::nullptr_t) {}  // NOLINT: a null handle reads as nullptr
  explicit CountedHandle(T* AObject) : FObject(AObject) {
    if (FObject != nullptr) Counting::AddRef(FObject);
  }
  // The reference is given back after the handle is empty, so that a destructor reaching back
  // through the handle finds it so.
  ~CountedHandle() {
    if (T* old = std::exchange(FObject, nullptr)) Counting::Release(old);
  }
  CountedHandle(const CountedHandle& AOther) : CountedHandle(AOther.FObject) {}
  CountedHandle(CountedHandle&& AOther) noexcept : FObject(std::exchange(AOther.FObject, nullptr)) {}
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedHandle(const CountedHandle<U, Counting>& AOther) : CountedHandle(AOther.Get()) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  CountedHandle(CountedHandle<U, Counting>&& AOther) noexcept : FObject(AOther.Detach()) {}  // NOLINT
  CountedHandle& operator=(const CountedHandle& AOther) {
    Reset(AOther.FObject);
    return *this;
  }
  CountedHandle& operator=(CountedHandle&& AOther) noexcept {
    if (this != &AOther) {
      T* old = std::exchange(FObject, std::exchange(AOther.FObject, nullptr));
      if (old != nullptr) Counting::Release(old);
    }
    return *this;
  }

  // Takes over a reference that the caller holds already (nothing is added).
  static CountedHandle Adopt(T* AObject) {
    CountedHandle result;
    result.FObject = AObject;
    return result;
  }
  // A new object with its first reference, held by the handle.
  template <typename... TArgs>
  static CountedHandle Make(TArgs&&... AArgs) {
    return CountedHandle(new T(std::forward<TArgs>(AArgs)...));
  }

  T* Get() const { return FObject; }
  T* operator->() const { return FObject; }
  T& operator*() const { return *FObject; }
  explicit operator bool() const { return FObject != nullptr; }

  friend bool operator==(const CountedHandle& A, const CountedHandle& B) { return A.FObject == B.FObject; }
  friend bool operator==(const CountedHandle& A, const T* B) { return A.FObject == B; }
  friend bool operator==(const CountedHandle& A, std::nullptr_t) { return A.FObject == nullptr; }

  // Points at AObject: the new object is referenced before the old one is let go, so that the
  // object held may be its own last holder, and the handle points at the new object before the
  // old one can be destroyed. False when AObject is the one held already.
  bool Reset(T* AObject = nullptr) {
    if (AObject == FObject) return false;
    if (AObject != nullptr) Counting::AddRef(AObject);
    T* old = std::exchange(FObject, AObject);
    if (old != nullptr) Counting::Release(old);
    return true;
  }
  // Hands the reference to the caller, who must give it back through Adopt.
  [[nodiscard]] T* Detach() { return std::exchange(FObject, nullptr); }

 private:
  T* FObject = nullptr;
};

}  // namespace platform
