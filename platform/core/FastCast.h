#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace platform {

namespace detail {

// One answer of one cast: for objects whose most-derived type is Type and whose source part lies
// Source bytes into them, the target part lies Target bytes in, or there is none (NotFound).
struct TFastCastAnswer {
  const std::type_info* Type = nullptr;
  int32_t Source = 0;
  int32_t Target = 0;
};
inline constexpr int32_t FastCastNotFound = INT32_MIN;

// The answers one cast keeps on one thread: the types it meets in a loop (a word, a space, a
// paragraph mark) all stay, as a lookup compares every slot; a new type takes the slots in turn.
struct TFastCastAnswers {
  std::array<TFastCastAnswer, 8> Answers;
  uint32_t Next = 0;
};

}  // namespace detail

// dynamic_cast for the hot paths of layout and painting, which ask of every box and run what it
// is. The toolchain's dynamic_cast walks the object's bases and compares type names as strings at
// each step; yet its answer depends only on the object's most-derived type and where the source
// part lies in it. Each thread keeps the last answers of each cast, so a repeated question costs a
// look at the object's type and a few compares. Same rules and results as dynamic_cast<T*> for a
// constructed object; null gives null. (Inside a constructor or destructor of a class with virtual
// bases, where the object's layout is not yet its type's, use dynamic_cast.)
template <typename TTarget, typename TSource>
TTarget* FastCast(TSource* AObject) {
  static_assert(std::is_polymorphic_v<TSource>, "FastCast needs a polymorphic source");
  if (AObject == nullptr) return nullptr;
  const std::type_info* type = &typeid(*AObject);
  char* whole = const_cast<char*>(static_cast<const char*>(dynamic_cast<const void*>(AObject)));
  const auto source = static_cast<int32_t>(reinterpret_cast<const char*>(AObject) - whole);
  thread_local detail::TFastCastAnswers cache;
  for (const detail::TFastCastAnswer& answer : cache.Answers) {
    if (answer.Type != type || answer.Source != source) continue;
    if (answer.Target == detail::FastCastNotFound) return nullptr;
    return reinterpret_cast<TTarget*>(whole + answer.Target);
  }
  TTarget* target = dynamic_cast<TTarget*>(AObject);
  detail::TFastCastAnswer& answer = cache.Answers[cache.Next++ % cache.Answers.size()];
  answer.Type = type;
  answer.Source = source;
  answer.Target =
      target ? static_cast<int32_t>(reinterpret_cast<const char*>(target) - whole) : detail::FastCastNotFound;
  return target;
}

// The same for a reference, as dynamic_cast<T&>: an object of another type raises std::bad_cast.
template <typename TTarget, typename TSource>
TTarget& FastCastRef(TSource& AObject) {
  TTarget* target = FastCast<TTarget>(&AObject);
  if (target == nullptr) throw std::bad_cast();
  return *target;
}

}  // namespace platform
