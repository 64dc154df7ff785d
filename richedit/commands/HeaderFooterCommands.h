#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/RichEditSelectionCommand.h"
#include "richedit/model/document/SectionHeadersFooters.h"

class TdxDocumentModel;
class TdxPage;
class TdxPageArea;
class TdxPageCollection;
class TdxPieceTable;
class TdxSection;

// Which piece table a header/footer command makes active.
class IdxPieceTableProvider {
 public:
  virtual ~IdxPieceTableProvider() = default;
  virtual TdxPieceTable* PieceTable() const = 0;
  virtual TdxSection* Section() const = 0;
  virtual int32_t PreferredPageIndex() const = 0;
};

class TdxExplicitPieceTableProvider : public IdxPieceTableProvider {
 public:
  TdxExplicitPieceTableProvider(TdxPieceTable* APieceTable, TdxSection* ASection, int32_t APreferredPageIndex)
      : FPieceTable(APieceTable), FSection(ASection), FPreferredPageIndex(APreferredPageIndex) {}
  TdxPieceTable* PieceTable() const override { return FPieceTable; }
  TdxSection* Section() const override { return FSection; }
  int32_t PreferredPageIndex() const override { return FPreferredPageIndex; }

 private:
  TdxPieceTable* FPieceTable;  // not owned
  TdxSection* FSection;        // not owned
  int32_t FPreferredPageIndex;
};

// The values are asked when needed: for a piece table that exists only once another command ran.
class TdxFakePieceTableProvider : public IdxPieceTableProvider {
 public:
  TdxFakePieceTableProvider(std::function<TdxPieceTable*()> APieceTable,
                            std::function<TdxSection*()> ASection,
                            std::function<int32_t()> APreferredPageIndex)
      : FPieceTable(std::move(APieceTable)),
        FSection(std::move(ASection)),
        FPreferredPageIndex(std::move(APreferredPageIndex)) {}
  TdxPieceTable* PieceTable() const override { return FPieceTable(); }
  TdxSection* Section() const override { return FSection(); }
  int32_t PreferredPageIndex() const override { return FPreferredPageIndex(); }

 private:
  std::function<TdxPieceTable*()> FPieceTable;
  std::function<TdxSection*()> FSection;
  std::function<int32_t()> FPreferredPageIndex;
};

// Makes another content part active: the main body, a header or footer (with its section), a
// text box. Leaving for the main body puts the caret at the start of the page it was on.
class TdxChangeActivePieceTableCommand : public TdxRichEditSelectionCommand {
 public:
  TdxChangeActivePieceTableCommand(IdxRichEditControl* AControl, TdxPieceTable* ANewActivePieceTable,
                                   TdxSection* ASection, int32_t APreferredPageIndex);

  void ActivatePieceTable(TdxPieceTable* APieceTable, TdxSection* ASection);
  void SelectRange(int32_t ALogPosition, int32_t ALength);
  String GetObjectMenuCaption() const override;
  String GetObjectDescription() const override;

 protected:
  bool PreservesCaretX() const override { return false; }
  bool StartIsCurrentPosition() const override { return false; }
  bool ExtendsSelection() const override { return false; }
  int32_t CaretUpdateDetailsLevel() const override { return 1; }
  bool CanChangePosition(const TdxDocumentModelPosition&) const override { return true; }
  int32_t ChangePosition(const TdxDocumentModelPosition& APosition) override {
    return APosition.LogPosition();
  }
  TdxDocumentModelPosition GetCurrentPosition() const override;
  bool PerformChangeSelection() override;
  void AfterUpdate() override { SetPreferredPageIndex(FPreferredPageIndex); }
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  TdxPieceTable* FNewActivePieceTable;  // not owned
  TdxSection* FSection;                 // not owned; none for the main piece table
  int32_t FPreferredPageIndex;
};

// Climbs one level: from a text box to the shape in the text it floats in, from a header or footer
// back to the body; in the body a selected picture or shape collapses to its position.
class TdxSelectUpperLevelObjectCommand : public TdxChangeActivePieceTableCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxSelectUpperLevelObjectCommand(IdxRichEditControl* AControl)
      : TdxChangeActivePieceTableCommand(AControl, nullptr, nullptr, -1) {}

 protected:
  bool PerformChangeSelection() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  bool SelectObjectAtSelection();
  bool IsSingleObjectSelected() const;
};

// Where the caret is, for the header/footer commands: its page, that page's index, the section of
// its page area, and which header/footer type the page shows.
struct TdxCaretPageInfo {
  TdxPage* Page = nullptr;
  int32_t PageIndex = -1;
  TdxSection* Section = nullptr;
  bool FirstPageOfSection = false;
  bool IsEvenPage = false;
};

// A header or footer of the section, new and empty: a next section that shared the section's
// header/footer of that type keeps sharing it (now the new one), as does a previous section.
TdxSectionHeaderFooterBase* InsertHeaderFooterInSection(TdxSection& ASection, bool AHeader,
                                                        TdxRichEditHeaderFooterType AType);

// The base of the header/footer tools: enabled only in the print-layout view, either while the
// body is edited (edit header, edit footer) or while a header or footer is.
class TdxHeaderFooterRelatedMultiCommandBase : public TdxRichEditCaretBasedCommand {
 public:
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

  // The pages these commands read stay still while they run: the formatting thread is held, and
  // what they wait for is formatted on this thread.
  void ForceExecute(IdxCommandUIState& AState) override;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool RequiresMainPieceTable() const { return false; }
  // The caret's page area after bringing the caret to that level; false when it cannot be placed.
  bool IsCaretOnPageArea();
  bool GetCaretPageInfo(TdxCaretPageInfo& AInfo);
  // What GetCaretPageInfo tells of the caret's page, of a page of the layout and its section.
  bool GetPageInfo(TdxPage& APage, int32_t APageIndex, TdxSection* ASection, TdxCaretPageInfo& AInfo);
  void MakeHeaderFooterActive(const IdxPieceTableProvider& AProvider);
  void ActivateHeaderFooter(TdxSectionHeaderFooterBase* AHeaderFooter, int32_t APreferredPageIndex,
                            TdxSection* ASection);
  // The active header or footer; none while another part is edited.
  TdxSectionHeaderFooterBase* ActiveHeaderFooter() const;
  // One undo step for what the command changes in the model.
  void RunInModelUpdate(const std::function<void()>& AProcedure) const;
};

class TdxEditPageHeaderFooterCommandBase : public TdxHeaderFooterRelatedMultiCommandBase {
 public:
  using TdxHeaderFooterRelatedMultiCommandBase::TdxHeaderFooterRelatedMultiCommandBase;

 protected:
  bool RequiresMainPieceTable() const override { return true; }
  void ExecuteCore() override;
  virtual bool IsHeader() const = 0;

 private:
  // The page whose header or footer opens: the caret's while the view shows it, else the page the
  // view shows most of (the user scrolled away from the caret to the page to edit).
  bool GetPageToEditInfo(TdxCaretPageInfo& AInfo);
};

class TdxEditPageHeaderCommand : public TdxEditPageHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxEditPageHeaderFooterCommandBase::TdxEditPageHeaderFooterCommandBase;

 protected:
  bool IsHeader() const override { return true; }
};

class TdxEditPageFooterCommand : public TdxEditPageHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxEditPageHeaderFooterCommandBase::TdxEditPageHeaderFooterCommandBase;

 protected:
  bool IsHeader() const override { return false; }
};

class TdxClosePageHeaderFooterCommand : public TdxRichEditCaretBasedCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxRichEditCaretBasedCommand::TdxRichEditCaretBasedCommand;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
};

// Go to Header (from a footer) and Go to Footer (from a header): the section's corresponding one,
// created when missing.
class TdxGoToPageHeaderFooterCommandBase : public TdxHeaderFooterRelatedMultiCommandBase {
 public:
  using TdxHeaderFooterRelatedMultiCommandBase::TdxHeaderFooterRelatedMultiCommandBase;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool GoesToHeader() const = 0;
};

class TdxGoToPageHeaderCommand : public TdxGoToPageHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxGoToPageHeaderFooterCommandBase::TdxGoToPageHeaderFooterCommandBase;

 protected:
  bool GoesToHeader() const override { return true; }
};

class TdxGoToPageFooterCommand : public TdxGoToPageHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxGoToPageHeaderFooterCommandBase::TdxGoToPageHeaderFooterCommandBase;

 protected:
  bool GoesToHeader() const override { return false; }
};

class TdxToggleHeaderFooterLinkToPreviousCommand : public TdxHeaderFooterRelatedMultiCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxHeaderFooterRelatedMultiCommandBase::TdxHeaderFooterRelatedMultiCommandBase;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;

 private:
  // The section whose header/footer is edited: the caret's page area's, else the active one.
  TdxSection* EditedSection();
};

class TdxToggleHeaderFooterCommandBase : public TdxHeaderFooterRelatedMultiCommandBase {
 public:
  using TdxHeaderFooterRelatedMultiCommandBase::TdxHeaderFooterRelatedMultiCommandBase;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool GetValue(const TdxSection& ASection) const = 0;
  virtual void SetValue(TdxSection& ASection, bool AValue) = 0;
};

class TdxToggleDifferentFirstPageCommand : public TdxToggleHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxToggleHeaderFooterCommandBase::TdxToggleHeaderFooterCommandBase;

 protected:
  bool GetValue(const TdxSection& ASection) const override;
  void SetValue(TdxSection& ASection, bool AValue) override;
};

class TdxToggleDifferentOddAndEvenPagesCommand : public TdxToggleHeaderFooterCommandBase {
  OFFICE_COMMAND_CLASS
 public:
  using TdxToggleHeaderFooterCommandBase::TdxToggleHeaderFooterCommandBase;

 protected:
  bool GetValue(const TdxSection& ASection) const override;
  void SetValue(TdxSection& ASection, bool AValue) override;
};

// Where Show Previous or Show Next goes: an existing header/footer on a page, one still to be made
// for a page of a section, or nowhere.
struct TdxNextHeaderFooterInfo {
  TdxSectionHeaderFooterBase* HeaderFooter = nullptr;  // not owned; none when still to be made
  TdxPage* Page = nullptr;                             // not owned
  int32_t PageIndex = -1;
  TdxSection* Section = nullptr;  // not owned
  TdxRichEditHeaderFooterType Type = TdxRichEditHeaderFooterType::Odd;

  bool CanGoOrCreate() const { return Page != nullptr && Section != nullptr; }
  bool CanGo() const { return HeaderFooter != nullptr && CanGoOrCreate(); }
};

// Walks the layout's pages from a header or footer to the one of the neighbouring page type, in
// the same section or the next (previous) one.
class TdxPrevNextHeaderFooterInfoCalculator {
 public:
  TdxPrevNextHeaderFooterInfoCalculator(TdxDocumentModel& AModel, TdxPageCollection& APages, bool AHeaders,
                                        bool ANext)
      : FModel(AModel), FPages(APages), FHeaders(AHeaders), FNext(ANext) {}

  TdxNextHeaderFooterInfo CalculateNextHeaderFooterInfo(const TdxSectionHeaderFooterBase& ACurrent,
                                                        int32_t APageIndex) const;

 private:
  TdxSection* SectionOfPage(const TdxPage& APage) const;
  TdxPageArea* AreaOfPage(const TdxPage& APage) const;
  std::vector<TdxRichEditHeaderFooterType> TypeSequence(const TdxSection& ASection) const;
  TdxNextHeaderFooterInfo JumpWithinSection(TdxSection& ASection, int32_t APageIndex,
                                            TdxRichEditHeaderFooterType AType) const;
  TdxNextHeaderFooterInfo JumpToAnotherSection(TdxSection& ASection, int32_t APageIndex) const;
  TdxNextHeaderFooterInfo Existing(TdxPageArea& AArea, int32_t APageIndex) const;
  TdxNextHeaderFooterInfo NonExisting(int32_t APageIndex, TdxSection& ASection,
                                      TdxRichEditHeaderFooterType AType) const;

  TdxDocumentModel& FModel;
  TdxPageCollection& FPages;
  bool FHeaders;
  bool FNext;
};

class TdxGoToPrevNextPageHeaderFooterCommand : public TdxHeaderFooterRelatedMultiCommandBase {
 public:
  using TdxHeaderFooterRelatedMultiCommandBase::TdxHeaderFooterRelatedMultiCommandBase;

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  virtual bool IsNext() const = 0;
};

class TdxGoToPreviousPageHeaderFooterCommand : public TdxGoToPrevNextPageHeaderFooterCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxGoToPrevNextPageHeaderFooterCommand::TdxGoToPrevNextPageHeaderFooterCommand;

 protected:
  bool IsNext() const override { return false; }
};

class TdxGoToNextPageHeaderFooterCommand : public TdxGoToPrevNextPageHeaderFooterCommand {
  OFFICE_COMMAND_CLASS
 public:
  using TdxGoToPrevNextPageHeaderFooterCommand::TdxGoToPrevNextPageHeaderFooterCommand;

 protected:
  bool IsNext() const override { return true; }
};

// Makes a given header or footer active where it shows: on the caret's page, else on the nearest
// page before it that shows it, else on the nearest one after. Made for a header or footer of the
// document (the document API, a link to a bookmark in a header); nothing happens when no page
// shows it.
class TdxMakeNearestHeaderFooterActiveCommand : public TdxHeaderFooterRelatedMultiCommandBase {
 public:
  TdxMakeNearestHeaderFooterActiveCommand(IdxRichEditControl* AControl, TdxSectionHeaderFooterBase* ATarget)
      : TdxHeaderFooterRelatedMultiCommandBase(AControl), FTarget(ATarget) {}
  TdxSectionHeaderFooterBase* Target() const { return FTarget; }
  String GetObjectMenuCaption() const override { return u"InternalError"; }
  String GetObjectDescription() const override { return u"InternalError"; }

 protected:
  void ExecuteCore() override;
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  // The page's area that shows headers (footers), by the target's kind.
  TdxPageArea* TargetAreaOf(const TdxPage& APage) const;
  bool ShowsTarget(const TdxPage& APage) const;

 private:
  TdxSectionHeaderFooterBase* FTarget;  // not owned
};

class TdxMakeNearestHeaderActiveCommand : public TdxMakeNearestHeaderFooterActiveCommand {
 public:
  TdxMakeNearestHeaderActiveCommand(IdxRichEditControl* AControl, TdxSectionHeader* AHeader)
      : TdxMakeNearestHeaderFooterActiveCommand(AControl, AHeader) {}
};

class TdxMakeNearestFooterActiveCommand : public TdxMakeNearestHeaderFooterActiveCommand {
 public:
  TdxMakeNearestFooterActiveCommand(IdxRichEditControl* AControl, TdxSectionFooter* AFooter)
      : TdxMakeNearestHeaderFooterActiveCommand(AControl, AFooter) {}
};

void RegisterHeaderFooterCommands();
