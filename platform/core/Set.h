#pragma once

#include <bitset>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace platform {

// A set of members of an enumeration: a bitset indexed by the member's ordinal (0..N-1).
template <typename E, size_t N = 256>
class Set {
 public:
  constexpr Set() = default;
  Set(std::initializer_list<E> AItems) {
    for (E item : AItems) Include(item);
  }
  void Include(E AItem) { FBits.set(Index(AItem)); }
  void Exclude(E AItem) { FBits.reset(Index(AItem)); }
  bool Contains(E AItem) const { return FBits.test(Index(AItem)); }
  bool Empty() const { return FBits.none(); }
  size_t Count() const { return FBits.count(); }
  void Clear() { FBits.reset(); }

  Set operator+(const Set& AOther) const { return Set(FBits | AOther.FBits); }
  Set operator-(const Set& AOther) const { return Set(FBits & ~AOther.FBits); }
  Set operator*(const Set& AOther) const { return Set(FBits & AOther.FBits); }
  Set& operator+=(const Set& AOther) {
    FBits |= AOther.FBits;
    return *this;
  }
  Set& operator-=(const Set& AOther) {
    FBits &= ~AOther.FBits;
    return *this;
  }
  Set& operator*=(const Set& AOther) {
    FBits &= AOther.FBits;
    return *this;
  }
  bool operator==(const Set& AOther) const { return FBits == AOther.FBits; }
  bool IsSubsetOf(const Set& AOther) const { return (FBits & ~AOther.FBits).none(); }

  template <typename F>
  void ForEach(F AVisit) const {
    for (size_t i = 0; i < N; ++i)
      if (FBits.test(i)) AVisit(static_cast<E>(i));
  }

 private:
  explicit Set(const std::bitset<N>& ABits) : FBits(ABits) {}
  static size_t Index(E AItem) { return static_cast<size_t>(static_cast<std::underlying_type_t<E>>(AItem)); }
  std::bitset<N> FBits;
};

}  // namespace platform
