#pragma once

#include <cstdint>
#include <memory>

#include "richedit/formats/rtf/DefaultDestination.h"

// The groups of a field. Each writes into the piece table of the body destination that opened
// the field and knows all of its keywords; the group level counts the groups opened inside the
// one that created the destination, so that the part ends when that group closes.
class TdxFieldSubDestination : public TdxDefaultDestination {
 public:
  TdxFieldSubDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfCollectedContent> AContent)
      : TdxDefaultDestination(AImporter, std::move(AContent)) {}
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void IncreaseGroupLevel() override { ++FNestedGroupLevel; }
  void BeforePopRtfState() override;
  int32_t NestedGroupLevel() const { return FNestedGroupLevel; }
  // The innermost open field of the piece table.
  TdxRtfFieldInfo& Field();
  // Appends the code start of the field when it has none yet.
  void EnsureFieldInserted();

 protected:
  virtual void FinishFieldPart() {}
  virtual std::unique_ptr<TdxFieldSubDestination> CreateInstance() = 0;

 private:
  int32_t FNestedGroupLevel = 1;
};

// The field group itself: "fldinst", "fldrslt", "fldlock" and the other field keywords. When it
// closes, the field gets its marks and flags and leaves the stack of open fields.
class TdxFieldDestination : public TdxFieldSubDestination {
 public:
  using TdxFieldSubDestination::TdxFieldSubDestination;
  // A second "field" in the same group starts nothing.
  void StartField() override {}

 protected:
  void FinishFieldPart() override;
  std::unique_ptr<TdxFieldSubDestination> CreateInstance() override;
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
};

// The field code: the first text (or nested field) puts the code start in front of it; the end
// of the group closes the code.
class TdxCodeFieldDestination : public TdxFieldSubDestination {
 public:
  using TdxFieldSubDestination::TdxFieldSubDestination;
  void StartField() override;

 protected:
  void FinishFieldPart() override;
  std::unique_ptr<TdxFieldSubDestination> CreateInstance() override;
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
};

// The code where the document allows no hyperlinks: a code naming HYPERLINK marks the field,
// which is then dropped, and its result stays as plain text.
class TdxCodeFieldHyperlinksDisabledDestination : public TdxCodeFieldDestination {
 public:
  using TdxCodeFieldDestination::TdxCodeFieldDestination;

 protected:
  void FinishFieldPart() override;
  std::unique_ptr<TdxFieldSubDestination> CreateInstance() override;
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;

 private:
  bool DropsCode(const String& AText);
};

class TdxResultFieldDestination : public TdxFieldSubDestination {
 public:
  using TdxFieldSubDestination::TdxFieldSubDestination;

 protected:
  std::unique_ptr<TdxFieldSubDestination> CreateInstance() override;
};
