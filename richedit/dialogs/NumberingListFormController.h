#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "richedit/dialogs/FormController.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/NumberingList.h"

class IdxRichEditControl;
class TdxDocumentModel;
class TdxListLevelCollection;

// How a chosen list reaches the document.
enum class TdxNumberingListApplyScope : uint8_t {
  RestartNumbering = 0,
  ModifyCurrentList = 1,
  ContinuePreviousList = 2,
  ToSelectedText = 3
};

struct TdxNumberingListFormControllerParameters {
  IdxRichEditControl* Control = nullptr;  // not owned
  TdxParagraphList Paragraphs;            // the selected paragraphs in document order; not owned
};

// The bullets and numbering dialog's work without a window: what the selection holds and how the
// chosen list is applied, in one document update.
class TdxNumberingListFormController : public TdxFormController {
 public:
  explicit TdxNumberingListFormController(const TdxNumberingListFormControllerParameters& AParameters);
  ~TdxNumberingListFormController() override;

  IdxRichEditControl* Control() const { return FControl; }
  TdxDocumentModel* DocumentModel() const;
  const TdxParagraphList& Paragraphs() const { return FParagraphs; }
  int32_t SelectedParagraphsListIndex() const { return FSelectedParagraphsListIndex; }
  int32_t LevelIndex() const { return FLevelIndex; }

  TdxAbstractNumberingList* NewAbstractList = nullptr;  // not owned
  int32_t NewListIndex = -1;
  TdxNumberingListApplyScope ApplyScope = TdxNumberingListApplyScope::ToSelectedText;
  TdxRichEditNumberingType NewListType = TdxRichEditNumberingType::Bullet;

  // The no-list marker: an empty list of a private scratch document.
  TdxAbstractNumberingList* NoneList();

  // Applies NewAbstractList as ApplyScope says, inside the control's update and one document
  // update (one undo step).
  void ApplyChanges() override;
  virtual void ApplyChangesToSelectedText();

  // None when the selected paragraphs belong to different lists; the list of the first list
  // paragraph; NoneList when no selected paragraph is in a list.
  TdxAbstractNumberingList* GetSelectedAbstractNumberingList();
  // A copy of ASource added to ATarget with history.
  static TdxAbstractNumberingList* CreateAbstractNumberingListCopy(TdxDocumentModel* ATarget,
                                                                   TdxAbstractNumberingList& ASource);

  // The selection as the dialog reads it.
  bool AreThereParagraphsInList() const;
  bool DoSelectedParagraphsHaveDifferentNumberingLists() const;
  TdxParagraph* GetFirstParagraphInList() const;
  // The nearest list paragraph before the selection in its piece table; -1 when there is none or
  // when no selected paragraph is in a list.
  int32_t GetIndexOfParagraphInListBeforeCurrent() const;
  bool IsParagraphInDifferentListFromCurrent(int32_t AParagraphIndex) const;
  bool IsSelectedParagraphsBulletedLists();
  // The numbering-list index of paragraph AIndex of the selection's piece table, -1 outside.
  int32_t NumberingListIndexOfParagraph(int32_t AIndex) const;

 private:
  void ApplyRestartNumbering();
  void ModifyCurrentList();
  void MoveParagraphs(int32_t AFrom, int32_t ATo);
  void CopyLevelFormatting(int32_t ALevelIndex, TdxNumberingList& ATarget);
  void DeleteNumeration();

  IdxRichEditControl* FControl;  // not owned
  TdxParagraphList FParagraphs;
  int32_t FSelectedParagraphsListIndex = -1;
  int32_t FLevelIndex = 0;
  std::unique_ptr<TdxDocumentModel> FNoneListDocument;
  TdxAbstractNumberingList* FNoneList = nullptr;  // owned by FNoneListDocument
};

// The lists a gallery of one kind offers after "None": the document's lists, then the template
// document's, each of that kind and none equal to one already offered.
std::vector<TdxAbstractNumberingList*> NumberingListGalleryLists(IdxRichEditControl* AControl,
                                                                 TdxRichEditNumberingType AType);

// The three tabs of the dialog, by tag.
enum class TdxNumberingListTab : uint8_t { Bulleted = 0, Numbered = 1, OutlineNumbered = 2 };

struct TdxNumberingListStartTab {
  TdxNumberingListTab Tab = TdxNumberingListTab::Bulleted;
  bool SelectList = true;  // false when the list's own tab is disabled (a fallback tab)
};
// The tab the dialog opens on for the selected list (none or NoneList: bulleted); a disabled tab
// falls back to the next allowed one and selects nothing.
TdxNumberingListStartTab ChooseNumberingListStartTab(TdxAbstractNumberingList* ASelected,
                                                     TdxAbstractNumberingList* ANoneList,
                                                     bool ABulletedAllowed, bool ASimpleAllowed,
                                                     bool AMultiLevelAllowed);

// What the dialog's form offers the helper.
class IdxRichEditNumberingListForm {
 public:
  virtual ~IdxRichEditNumberingListForm() = default;
  // The list the active gallery has selected; none when nothing is selected.
  virtual TdxAbstractNumberingList* ActiveGalleryList() const = 0;
  virtual TdxNumberingListFormController& NumberingController() const = 0;
  virtual bool ContinuePreviousList() const = 0;
  virtual bool RestartNumbering() const = 0;
  virtual void SetContinuePreviousList(bool AValue) = 0;
  virtual void SetRestartNumbering(bool AValue) = 0;
  // Shows the customize dialog of the active tab on ALevels; true on OK.
  virtual bool ShowCustomizeForm(TdxListLevelCollection& ALevels, int32_t AStartNumber, bool AMultiLevel) = 0;
  virtual TdxNumberingListTab ActiveTab() const = 0;
};

// The decisions of the dialog that need its radios and tabs.
class TdxNumberingListFormHelper {
 public:
  explicit TdxNumberingListFormHelper(IdxRichEditNumberingListForm& AForm) : FForm(AForm) {}

  void ApplyChanges(TdxAbstractNumberingList* ANewList, TdxNumberingListApplyScope AScope,
                    int32_t ANewListIndex, TdxRichEditNumberingType ANewListType);
  void ApplyChanges(TdxAbstractNumberingList* ANewList) {
    ApplyChanges(ANewList, TdxNumberingListApplyScope::ToSelectedText, -1, TdxRichEditNumberingType::Bullet);
  }
  void ApplyChangesWithoutCustomization();
  // Copies the active gallery's list into a scratch document, opens the customize dialog of the
  // active tab on the copy and applies it on OK. False when it was cancelled.
  bool Customize();

  // The radios' start: restart when the list before the selection is another one.
  void SetDefaultRadios();
  // Restart and continue are offered on the numbered and outline tabs when the selection is in
  // one list and a list paragraph comes before it.
  bool RadiosEnabled(TdxNumberingListTab ATab) const;
  // The start number the customize dialog proposes (and the counters it compares with).
  int32_t CustomizeStartNumber(std::vector<int64_t>* ACounters = nullptr) const;

 private:
  TdxNumberingListFormController& Controller() const { return FForm.NumberingController(); }
  IdxRichEditNumberingListForm& FForm;
};
