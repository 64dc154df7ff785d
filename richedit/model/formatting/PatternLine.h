/*
 * Draws by double dispatch: a line receives a general painter, asks whether it also implements the
 * underline or strikeout interface, and calls the overload for its own class. Bounds come from a
 * few size classes that place the line at the bottom edge, over the whole box or just short of the
 * bottom; strikeouts compute theirs from the top edge. Repositories hold one object per class and
 * identify it by its exact C++ type, not by its identifier, since two classes share one. The lines
 * have no fields, so one object can serve any number of callers.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"

// Underlines, strikeouts and the character-like lines of borders: small stateless objects that
// know where their line lies inside the box the layout gives them and which painter operation
// draws it. The patterns themselves are the painters' business.

// What Draw is handed; a painter that also implements the underline or strikeout interface draws.
class IdxPatternLinePainter {
 public:
  // Also makes the type polymorphic, which the dynamic_cast in the Draw methods requires.
  virtual ~IdxPatternLinePainter() = default;
};

// Declared ahead because the painter interfaces below take pointers to these classes, while the
// classes call those interfaces in their inline Draw bodies.
class TdxUnderlineSingle;
class TdxUnderlineDotted;
class TdxUnderlineDashed;
class TdxUnderlineDashSmallGap;
class TdxUnderlineDashDotted;
class TdxUnderlineDashDotDotted;
class TdxUnderlineDouble;
class TdxUnderlineHeavyWave;
class TdxUnderlineLongDashed;
class TdxUnderlineThickSingle;
class TdxUnderlineThickDotted;
class TdxUnderlineThickDashed;
class TdxUnderlineThickDashDotted;
class TdxUnderlineThickDashDotDotted;
class TdxUnderlineThickLongDashed;
class TdxUnderlineDoubleWave;
class TdxUnderlineWave;
class TdxStrikeoutSingle;
class TdxStrikeoutDouble;

// Not derived from IdxPatternLinePainter: a concrete painter inherits from both, and the cast goes
// across from one to the other. Each drawable underline class has its overload; the none line
// needs none. All are pure, so adding a line class obliges every concrete painter to implement it.
class IdxUnderlinePainter {
 public:
  virtual ~IdxUnderlinePainter() = default;
  virtual void DrawUnderline(TdxUnderlineSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDashSmallGap* ALine, const TRectF& ABounds,
                             TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDashDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDashDotDotted* ALine, const TRectF& ABounds,
                             TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineHeavyWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineLongDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickDotted* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickDashed* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickDashDotted* ALine, const TRectF& ABounds,
                             TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickDashDotDotted* ALine, const TRectF& ABounds,
                             TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineThickLongDashed* ALine, const TRectF& ABounds,
                             TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineDoubleWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawUnderline(TdxUnderlineWave* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
};

// The strikeout counterpart, separate so that a painter can support one kind of line without the
// other.
class IdxStrikeoutPainter {
 public:
  virtual ~IdxStrikeoutPainter() = default;
  virtual void DrawStrikeout(TdxStrikeoutSingle* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  virtual void DrawStrikeout(TdxStrikeoutDouble* ALine, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
};

// T is the enumeration that GetId answers with. Derived classes supply the identifier, the
// placement and the drawing.
template <typename T>
class TdxPatternLine {
 public:
  TdxPatternLine() = default;
  virtual ~TdxPatternLine() = default;
  // Not copyable: lines are passed by pointer and known by their class, and a copy into a base
  // type would lose that class.
  TdxPatternLine(const TdxPatternLine&) = delete;
  TdxPatternLine& operator=(const TdxPatternLine&) = delete;

  // Not a unique key: TdxUnderlineDashed and TdxUnderlineDashSmallGap both answer Dashed.
  virtual T GetId() const = 0;
  T Id() const { return GetId(); }
  // Where the line lies in ARect for a line of AThickness.
  virtual TRect CalcLineBounds(const TRect& ARect, int32_t AThickness) const = 0;
  // ABounds is passed on to the painter unchanged; CalcLineBounds is not called here, so the
  // caller computes the bounds beforehand.
  virtual void Draw(IdxPatternLinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
  // Half the height of the line's bounds, in single precision.
  virtual float CalcLinePenVerticalOffset(const TRectF& ALineBounds) const {
    // Example: bounds from 10 to 13 give 1.5. Classes whose bounds hold more than one plain stroke
    // override this with 0.
    return (ALineBounds.Bottom - ALineBounds.Top) / 2.0f;
  }
};

// Bridges the general painter to the underline overloads. Concrete classes override the second
// Draw, and TdxUnderlineNone both.
class TdxUnderline : public TdxPatternLine<TdxRichEditUnderlineType> {
 public:
  void Draw(IdxPatternLinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    // A painter without the underline interface gives null here, and the line is left out without
    // an error.
    if (auto* painter = dynamic_cast<IdxUnderlinePainter*>(&APainter)) Draw(*painter, ABounds, AColor);
  }
  // Takes the narrower painter type; overload resolution in the method above picks it because
  // painter is an IdxUnderlinePainter.
  virtual void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
};

// The same bridge for strikeouts, with its own painter interface.
class TdxStrikeout : public TdxPatternLine<TdxRichEditStrikeoutType> {
 public:
  void Draw(IdxPatternLinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    // As with underlines, a painter that cannot draw strikeouts is passed over silently.
    if (auto* painter = dynamic_cast<IdxStrikeoutPainter*>(&APainter)) Draw(*painter, ABounds, AColor);
  }
  virtual void Draw(IdxStrikeoutPainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) = 0;
};

// On the bottom edge of the box.
class TdxUnderlineThinSize : public TdxUnderline {
 public:
  // Example: a bottom of 20 and a thickness of 2 give 18 to 20. The thickness is not limited to
  // the box, so a larger one reaches above R.Top.
  TRect CalcLineBounds(const TRect& R, int32_t AThickness) const override {
    return {R.Left, R.Bottom - AThickness, R.Right, R.Bottom};
  }
};

// The whole box.
class TdxUnderlineFullSize : public TdxUnderline {
 public:
  // The thickness has no effect on these bounds; the painter gets the full height to draw in.
  TRect CalcLineBounds(const TRect& R, int32_t) const override { return R; }
};

// From the top of the box to half a thickness above its bottom, so the height follows the box and
// not the thickness alone.
class TdxUnderlineThickSize : public TdxUnderline {
 public:
  TRect CalcLineBounds(const TRect& R, int32_t AThickness) const override {
    // Integer division drops the half: in a box from 10 to 20 a thickness of 3 gives 10 to 19, and
    // a thickness of 1 leaves the bottom at 20.
    return {R.Left, R.Top, R.Right, R.Bottom - AThickness / 2};
  }
};

// No line: empty bounds, nothing drawn.
class TdxUnderlineNone : public TdxUnderline {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::None; }
  TRect CalcLineBounds(const TRect&, int32_t) const override { return {}; }
  // Overridden as well, so the painter is not even asked for the underline interface.
  void Draw(IdxPatternLinePainter&, const TRectF&, TdxAlphaColor) override {}
  void Draw(IdxUnderlinePainter&, const TRectF&, TdxAlphaColor) override {}
};

// The no-line object of the border lines; one shared instance lives for the whole program.
class TdxNoneUnderline : public TdxUnderlineNone {
 public:
  // Hands out a shared pointer, so a repository can be destroyed without ending the life of the
  // instance.
  static std::shared_ptr<TdxNoneUnderline> NoneUnderline();
};

// The pattern of the drawable classes that follow. The using-declaration keeps the general Draw
// visible, which the override would otherwise hide. The Draw body is repeated in each class
// because the static type of this selects the painter's overload; in a common base it would match
// none.
class TdxUnderlineSingle : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Single; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Has the same bounds as a single line; the dots come from the painter's overload.
class TdxUnderlineDotted : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Dotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Shares its identifier with TdxUnderlineDashSmallGap, so code that starts from the type value
// Dashed arrives at this class.
class TdxUnderlineDashed : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Dashed; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Its identifier is the one of Dashed: stored files know no other value for it.
class TdxUnderlineDashSmallGap : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Dashed; }
  // The overload is still its own, so a painter can draw it differently from Dashed despite the
  // shared identifier.
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Placement and pen offset are inherited; the class adds its identifier and its overload.
class TdxUnderlineDashDotted : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::DashDotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineDashDotDotted : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::DashDotDotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Takes the whole box, whose height the painter divides up as it needs.
class TdxUnderlineDouble : public TdxUnderlineFullSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Double; }
  // The inherited rule would give half the box, 3 for a height of 6. Here the offset is 0, so the
  // position is not shifted by the box height.
  float CalcLinePenVerticalOffset(const TRectF&) const override { return 0; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Same bounds and zero offset as the double line, told apart by class and identifier.
class TdxUnderlineHeavyWave : public TdxUnderlineFullSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::HeavyWave; }
  float CalcLinePenVerticalOffset(const TRectF&) const override { return 0; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Back to the bottom-edge placement, with the inherited offset of half the line's height.
class TdxUnderlineLongDashed : public TdxUnderlineThinSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::LongDashed; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// The first of the thick lines: these keep the inherited pen offset, here half of the larger
// height that TdxUnderlineThickSize returns.
class TdxUnderlineThickSingle : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickSingle; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineThickDotted : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickDotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineThickDashed : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickDashed; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineThickDashDotted : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickDashDotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineThickDashDotDotted : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickDashDotDotted; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
class TdxUnderlineThickLongDashed : public TdxUnderlineThickSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::ThickLongDashed; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// A full-box line like the other waves, so the thickness does not change its bounds.
class TdxUnderlineDoubleWave : public TdxUnderlineFullSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::DoubleWave; }
  float CalcLinePenVerticalOffset(const TRectF&) const override { return 0; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};
// Differs from the heavy and the double wave in the overload it calls, not in its geometry.
class TdxUnderlineWave : public TdxUnderlineFullSize {
 public:
  using TdxUnderline::Draw;
  TdxRichEditUnderlineType GetId() const override { return TdxRichEditUnderlineType::Wave; }
  float CalcLinePenVerticalOffset(const TRectF&) const override { return 0; }
  void Draw(IdxUnderlinePainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawUnderline(this, ABounds, AColor);
  }
};

class TdxStrikeoutSingle : public TdxStrikeout {
 public:
  using TdxStrikeout::Draw;
  TdxRichEditStrikeoutType GetId() const override { return TdxRichEditStrikeoutType::Single; }
  // Hangs down from the top edge: a top of 12 and a thickness of 2 give 12 to 14. The bottom of
  // the box plays no part, so the caller sets the height of the strikeout through R.Top.
  TRect CalcLineBounds(const TRect& R, int32_t AThickness) const override {
    return {R.Left, R.Top, R.Right, R.Top + AThickness};
  }
  void Draw(IdxStrikeoutPainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawStrikeout(this, ABounds, AColor);
  }
};

class TdxStrikeoutDouble : public TdxStrikeout {
 public:
  using TdxStrikeout::Draw;
  TdxRichEditStrikeoutType GetId() const override { return TdxRichEditStrikeoutType::Double; }
  // Three thicknesses high and centred on R.Top. Example: a top of 12 and a thickness of 2 give 9
  // to 15. With an odd thickness of 3 the half is cut off, giving 8 to 17, one unit more below
  // than above.
  TRect CalcLineBounds(const TRect& R, int32_t AThickness) const override {
    const int32_t top = R.Top - (3 * AThickness) / 2;
    return {R.Left, top, R.Right, top + 3 * AThickness};
  }
  // Zero, as for the underlines that fill their box: the bounds already surround the centre line.
  float CalcLinePenVerticalOffset(const TRectF&) const override { return 0; }
  void Draw(IdxStrikeoutPainter& APainter, const TRectF& ABounds, TdxAlphaColor AColor) override {
    APainter.DrawStrikeout(this, ABounds, AColor);
  }
};

// Lines by their exact class, in registration order. Lines are shared so that the border-line
// repository can hold the program's one none-underline without owning it.
template <typename TLine>
class TdxPatternLineRepository {
 public:
  TdxPatternLineRepository() = default;
  virtual ~TdxPatternLineRepository() = default;
  // Not copyable, so pointers handed out by the lookups belong to one repository and copies cannot
  // drift apart.
  TdxPatternLineRepository(const TdxPatternLineRepository&) = delete;
  TdxPatternLineRepository& operator=(const TdxPatternLineRepository&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FCollection.size()); }
  // An index out of range throws std::out_of_range. A negative one becomes a huge size_t in the
  // cast and throws as well.
  TLine* Items(int32_t AIndex) const { return FCollection.at(static_cast<size_t>(AIndex)).get(); }

  // The line whose class is exactly AClass; none when there is none.
  TLine* GetPatternLineByType(const std::type_info& AClass) const {
    // The type of the object itself is compared, so a derived class does not answer for its base.
    // The search is linear over a handful of entries.
    for (const auto& line : FCollection)
      if (std::type_index(typeid(*line)) == std::type_index(AClass)) return line.get();
    return nullptr;
  }
  template <typename L>
  L* GetPatternLineByType() const {
    // The static_cast is sound because a match has exactly the class L; null stays null.
    return static_cast<L*>(GetPatternLineByType(typeid(L)));
  }
  // The same, or the first line when none has that class; an empty repository raises the list
  // error.
  TLine* GetPatternLineByTypeInternal(const std::type_info& AClass) const;
  // False when a line of that class is registered already; ALine then stays with the caller.
  bool RegisterPatternLine(std::unique_ptr<TLine>& ALine) {
    // The null test must come first, since the second test dereferences ALine.
    if (!ALine || GetPatternLineByType(typeid(*ALine)) != nullptr) return false;
    // On success the caller's pointer is left empty and the repository owns the line.
    FCollection.push_back(std::shared_ptr<TLine>(std::move(ALine)));
    return true;
  }
  bool UnregisterPatternLine(const std::type_info& AClass);
  // Goes by the class of ALine, so any object of that class removes the registered one, even when
  // it is a different object.
  bool UnregisterPatternLine(const TLine& ALine) { return UnregisterPatternLine(typeid(ALine)); }

 protected:
  // A second registration of the same class is refused, and the new object is destroyed with the
  // local pointer.
  template <typename L>
  void Register() {
    std::unique_ptr<TLine> line = std::make_unique<L>();
    RegisterPatternLine(line);
  }
  // Makes neither the null nor the duplicate check. The caller must pass a real line of a class
  // not yet held, as the lookups dereference each entry.
  void RegisterShared(std::shared_ptr<TLine> ALine) { FCollection.push_back(std::move(ALine)); }

 private:
  // The order is visible outside: it is the index for Items, and the first entry is the fallback
  // of GetPatternLineByTypeInternal.
  std::vector<std::shared_ptr<TLine>> FCollection;
};

// Tells other translation units to rely on the instantiations made in the source file instead of
// producing their own.
extern template class TdxPatternLineRepository<TdxUnderline>;
extern template class TdxPatternLineRepository<TdxStrikeout>;

// The using-declaration keeps the lookups by class in view; without it the lookup by enumeration
// would hide them.
class TdxStrikeoutRepository : public TdxPatternLineRepository<TdxStrikeout> {
 public:
  TdxStrikeoutRepository();
  using TdxPatternLineRepository::GetPatternLineByType;
  // Single or Double; any other value raises "Error StrikeoutType".
  TdxStrikeout* GetPatternLineByType(TdxRichEditStrikeoutType AType) const;
};

// Adds the lookup by underline type. Its result depends on the registration made in the
// constructor: once a class has been unregistered, its type gives null and does not raise.
class TdxUnderlineRepository : public TdxPatternLineRepository<TdxUnderline> {
 public:
  TdxUnderlineRepository();
  using TdxPatternLineRepository::GetPatternLineByType;
  // The line of each of the 18 types; another value raises "Error StrikeoutType".
  TdxUnderline* GetPatternLineByType(TdxRichEditUnderlineType AType) const;
};

// Stores underline objects, since such borders are drawn with underline patterns, but is asked by
// border style. Many of its lines have no border style that leads to them and are reached by class
// or index.
class TdxBorderLineRepository : public TdxPatternLineRepository<TdxUnderline> {
 public:
  TdxBorderLineRepository();
  // The line that draws a border of that style like a character line; none for Single and the
  // styles without such a line.
  TdxUnderline* GetCharacterLineByType(TdxBorderLineStyle ALineStyle) const;
};
