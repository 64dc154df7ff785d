/*
 * Fills the three line repositories with one object per line class and maps the document's
 * enumerations to those objects. Lookup goes in two steps: a switch picks the class, and the base
 * repository finds the object whose exact class matches. Underline and strikeout types outside the
 * known values raise, while a border style without a character-like line gives null. A new line
 * class has to be both registered and given a case, or it cannot be reached by type.
 */
#include "richedit/model/formatting/PatternLine.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"

// The local static is created on the first call, and C++ makes that initialization thread-safe.
std::shared_ptr<TdxNoneUnderline> TdxNoneUnderline::NoneUnderline() {
  static const std::shared_ptr<TdxNoneUnderline> instance = std::make_shared<TdxNoneUnderline>();
  return instance;
}

// The fallback is whatever was registered first: the none line in the underline and border
// repositories, the single one for strikeouts.
template <typename TLine>
TLine* TdxPatternLineRepository<TLine>::GetPatternLineByTypeInternal(const std::type_info& AClass) const {
  if (TLine* line = GetPatternLineByType(AClass)) return line;
  // Calling front on an empty vector is undefined, so the error is raised first; the 0 is the
  // index that was wanted.
  if (FCollection.empty())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {0}));
  return FCollection.front().get();
}

// Removes the first match and returns at once, as the erase invalidates the iterator. The
// repository gives up its share; a line held elsewhere, such as the shared none-underline, lives
// on.
template <typename TLine>
bool TdxPatternLineRepository<TLine>::UnregisterPatternLine(const std::type_info& AClass) {
  for (auto it = FCollection.begin(); it != FCollection.end(); ++it) {
    if (std::type_index(typeid(**it)) != std::type_index(AClass)) continue;
    FCollection.erase(it);
    return true;
  }
  return false;
}

// The two members above are defined outside the header, so their code exists just for the line
// types instantiated here. A repository of another line type needs its own pair of declarations.
template class TdxPatternLineRepository<TdxUnderline>;
template class TdxPatternLineRepository<TdxStrikeout>;

namespace {

// Used for underlines too, with the same text. Being noreturn, it can end a function that must
// return a value.
[[noreturn]] void RaiseLineTypeError() { throw platform::Exception(u"Error StrikeoutType"); }

}  // namespace

// Single comes first and is thus the fallback of GetPatternLineByTypeInternal.
TdxStrikeoutRepository::TdxStrikeoutRepository() {
  Register<TdxStrikeoutSingle>();
  Register<TdxStrikeoutDouble>();
}

TdxStrikeout* TdxStrikeoutRepository::GetPatternLineByType(TdxRichEditStrikeoutType AType) const {
  switch (AType) {
    case TdxRichEditStrikeoutType::Single:
      return GetPatternLineByType<TdxStrikeoutSingle>();
    case TdxRichEditStrikeoutType::Double:
      return GetPatternLineByType<TdxStrikeoutDouble>();
    default:
      RaiseLineTypeError();
  }
}

// TdxUnderlineNone has to stay first to remain the fallback. Dashed and DashSmallGap share an
// identifier but are different classes, so both are accepted.
TdxUnderlineRepository::TdxUnderlineRepository() {
  Register<TdxUnderlineNone>();
  Register<TdxUnderlineSingle>();
  Register<TdxUnderlineDotted>();
  Register<TdxUnderlineDashed>();
  Register<TdxUnderlineDashDotted>();
  Register<TdxUnderlineDashDotDotted>();
  Register<TdxUnderlineDouble>();
  Register<TdxUnderlineHeavyWave>();
  Register<TdxUnderlineLongDashed>();
  Register<TdxUnderlineThickSingle>();
  Register<TdxUnderlineThickDotted>();
  Register<TdxUnderlineThickDashed>();
  Register<TdxUnderlineThickDashDotted>();
  Register<TdxUnderlineThickDashDotDotted>();
  Register<TdxUnderlineThickLongDashed>();
  Register<TdxUnderlineDoubleWave>();
  Register<TdxUnderlineWave>();
  Register<TdxUnderlineDashSmallGap>();
}

// There is no default case, so compilers can warn about an enumerator left out. A value outside
// the enumeration leaves the switch and raises.
TdxUnderline* TdxUnderlineRepository::GetPatternLineByType(TdxRichEditUnderlineType AType) const {
  using U = TdxRichEditUnderlineType;
  switch (AType) {
    case U::None:
      return GetPatternLineByType<TdxUnderlineNone>();
    case U::Single:
      return GetPatternLineByType<TdxUnderlineSingle>();
    case U::Dotted:
      return GetPatternLineByType<TdxUnderlineDotted>();
    case U::Dashed:
      return GetPatternLineByType<TdxUnderlineDashed>();
    case U::DashDotted:
      return GetPatternLineByType<TdxUnderlineDashDotted>();
    case U::DashDotDotted:
      return GetPatternLineByType<TdxUnderlineDashDotDotted>();
    case U::Double:
      return GetPatternLineByType<TdxUnderlineDouble>();
    case U::HeavyWave:
      return GetPatternLineByType<TdxUnderlineHeavyWave>();
    case U::LongDashed:
      return GetPatternLineByType<TdxUnderlineLongDashed>();
    case U::ThickSingle:
      return GetPatternLineByType<TdxUnderlineThickSingle>();
    case U::ThickDotted:
      return GetPatternLineByType<TdxUnderlineThickDotted>();
    case U::ThickDashed:
      return GetPatternLineByType<TdxUnderlineThickDashed>();
    case U::ThickDashDotted:
      return GetPatternLineByType<TdxUnderlineThickDashDotted>();
    case U::ThickDashDotDotted:
      return GetPatternLineByType<TdxUnderlineThickDashDotDotted>();
    case U::ThickLongDashed:
      return GetPatternLineByType<TdxUnderlineThickLongDashed>();
    case U::DoubleWave:
      return GetPatternLineByType<TdxUnderlineDoubleWave>();
    case U::Wave:
      return GetPatternLineByType<TdxUnderlineWave>();
    case U::DashSmallGap:
      return GetPatternLineByType<TdxUnderlineDashSmallGap>();
  }
  RaiseLineTypeError();
}

// Holds the shared TdxNoneUnderline in place of a TdxUnderlineNone. Lookup is by exact class, so
// asking here for TdxUnderlineNone gives null.
TdxBorderLineRepository::TdxBorderLineRepository() {
  RegisterShared(TdxNoneUnderline::NoneUnderline());
  Register<TdxUnderlineSingle>();
  Register<TdxUnderlineDotted>();
  Register<TdxUnderlineDashed>();
  Register<TdxUnderlineDashSmallGap>();
  Register<TdxUnderlineDashDotted>();
  Register<TdxUnderlineDashDotDotted>();
  Register<TdxUnderlineDouble>();
  Register<TdxUnderlineHeavyWave>();
  Register<TdxUnderlineLongDashed>();
  Register<TdxUnderlineThickSingle>();
  Register<TdxUnderlineThickDotted>();
  Register<TdxUnderlineThickDashed>();
  Register<TdxUnderlineThickDashDotted>();
  Register<TdxUnderlineThickDashDotDotted>();
  Register<TdxUnderlineThickLongDashed>();
  Register<TdxUnderlineDoubleWave>();
  Register<TdxUnderlineWave>();
}

// Names differ between the two sides: DotDash maps to DashDotted, DotDotDash to DashDotDotted.
TdxUnderline* TdxBorderLineRepository::GetCharacterLineByType(TdxBorderLineStyle ALineStyle) const {
  using B = TdxBorderLineStyle;
  switch (ALineStyle) {
    case B::Double:
      return GetPatternLineByType<TdxUnderlineDouble>();
    case B::Dotted:
      return GetPatternLineByType<TdxUnderlineDotted>();
    case B::Dashed:
      return GetPatternLineByType<TdxUnderlineDashed>();
    case B::DotDash:
      return GetPatternLineByType<TdxUnderlineDashDotted>();
    case B::DotDotDash:
      return GetPatternLineByType<TdxUnderlineDashDotDotted>();
    case B::Wave:
      return GetPatternLineByType<TdxUnderlineWave>();
    case B::DoubleWave:
      return GetPatternLineByType<TdxUnderlineDoubleWave>();
    case B::DashSmallGap:
      return GetPatternLineByType<TdxUnderlineDashSmallGap>();
    default:
      // Null is a normal answer and callers must test for it.
      return nullptr;
  }
}
