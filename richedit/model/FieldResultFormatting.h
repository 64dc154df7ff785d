#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/String.h"

// How the text of a result that only the layout knows is to be formatted (a page number in a
// header, a note reference number): the field's "\#" and "\*" switches kept until the layout
// asks for the text. A layout-dependent run owns one; the field subsystem derives the kinds that
// compute a value.
class TdxFieldResultFormatting {
 public:
  TdxFieldResultFormatting(std::optional<String> ANumericFormatting, std::vector<String> AGeneralFormatting)
      : FGeneralFormatting(std::move(AGeneralFormatting)),
        FNumericFormatting(std::move(ANumericFormatting)) {}
  virtual ~TdxFieldResultFormatting() = default;
  TdxFieldResultFormatting& operator=(const TdxFieldResultFormatting&) = delete;

  // The "\*" arguments.
  const std::vector<String>& GeneralFormatting() const { return GetGeneralFormatting(); }
  // The "\#" argument; none when the field has no numeric switch.
  const std::optional<String>& NumericFormatting() const { return FNumericFormatting; }

  // Whether the layout must ask again in its final pass over a row.
  virtual bool RecalculateOnSecondaryFormatting() const = 0;
  virtual const std::vector<String>& GetGeneralFormatting() const { return FGeneralFormatting; }
  // A new object of the same kind with the same switches.
  virtual std::unique_ptr<TdxFieldResultFormatting> Clone() const = 0;

 protected:
  TdxFieldResultFormatting(const TdxFieldResultFormatting&) = default;

 private:
  std::vector<String> FGeneralFormatting;
  std::optional<String> FNumericFormatting;
};

// The footnote and endnote number formattings that every new note reference run clones. The
// notes subsystem registers them once at start-up; until then note runs are inserted without a
// formatting. Used on the UI thread only, like the models.
class TdxNoteNumberFormattings {
 public:
  static void Register(std::unique_ptr<TdxFieldResultFormatting> AFootNote,
                       std::unique_ptr<TdxFieldResultFormatting> AEndNote);
  static void Unregister() { Register(nullptr, nullptr); }
  static const TdxFieldResultFormatting* FootNote();
  static const TdxFieldResultFormatting* EndNote();
};
