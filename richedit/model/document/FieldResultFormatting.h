#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/String.h"

class TdxCustomDocumentModel;
class TdxSection;

// What the layout tells a result formatting about the place where it lays the run out.
class IdxLayoutDependentTextContext {
 public:
  virtual ~IdxLayoutDependentTextContext() = default;
  // The number shown for the page being laid out (its page-number source's, for a header).
  virtual int32_t CurrentPageOrdinal() const = 0;
  // The pages of the document as far as the layout knows them.
  virtual int32_t DocumentPageCount() const = 0;
  // The section of the page being laid out; none when unknown.
  virtual TdxSection* CurrentSection() const = 0;
};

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
  // The text the run shows where the layout lays it out now; none keeps the run's own text (the
  // kinds that compute nothing from the layout).
  virtual std::optional<String> GetValue(const IdxLayoutDependentTextContext& /*AFormatter*/,
                                         TdxCustomDocumentModel* /*ADocumentModel*/) const {
    return std::nullopt;
  }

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
