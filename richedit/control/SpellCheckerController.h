#pragma once

// Check as you type: after the background formatter laid out pages, the text visible on them
// that is still unchecked goes to the process's spell checker, and what it reports becomes the
// misspelled intervals of the piece table, from which the final formatter draws the squiggles.

#include <cstdint>
#include <memory>

#include "richedit/control/RichEditTextController.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/view/BackgroundFormatter.h"

class IdxInnerControl;
class TdxDocumentLayout;
class TdxPage;
class TdxPageArea;
class TdxPieceTable;
class TdxUncheckedInterval;

class TdxSpellCheckerCustomController {
 public:
  // Not owned: the control and the layout being checked.
  TdxSpellCheckerCustomController(IdxInnerControl* AControl, TdxDocumentLayout* ADocumentLayout);
  virtual ~TdxSpellCheckerCustomController() = default;
  TdxSpellCheckerCustomController(const TdxSpellCheckerCustomController&) = delete;
  TdxSpellCheckerCustomController& operator=(const TdxSpellCheckerCustomController&) = delete;

  // Checks the visible pages (the index is not used); true when the marks of some page changed,
  // which then shows them again at its next secondary formatting.
  virtual bool CheckPages(int32_t AFromPageIndex);
  virtual void Reset() {}
  virtual void ResetCore() {}
  TdxPieceTable* GetPieceTable() const { return FPieceTable; }
  void SetPieceTable(TdxPieceTable* APieceTable);
  TdxDocumentLayout* DocumentLayout() const { return FDocumentLayout; }
  IdxInnerControl* Control() const { return FControl; }
  virtual bool CanCheck() const;

 protected:
  virtual void OnPieceTableChanged() {}
  // True when the range's marks changed.
  virtual bool CheckPage(TdxPage& APage);
  bool CheckPageArea(TdxPageArea& AArea, int32_t APageIndex);
  // The text of the page's floating text boxes.
  bool CheckTextBoxes(TdxPage& APage);
  virtual bool CheckRange(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                          int32_t APageIndex) = 0;

 private:
  IdxInnerControl* FControl;           // not owned
  TdxPieceTable* FPieceTable;          // not owned
  TdxDocumentLayout* FDocumentLayout;  // not owned
};

class TdxSpellCheckerController : public TdxSpellCheckerCustomController {
 public:
  // A range is not checked once its piece table has more misspellings than this...
  static constexpr int32_t MaxMisspelledIntervalsToCheck = 1000;
  // ... and a check stops when they pass this.
  static constexpr int32_t MaxMisspelledIntervals = 2000;

  TdxSpellCheckerController(IdxInnerControl* AControl, TdxDocumentLayout* ADocumentLayout);
  ~TdxSpellCheckerController() override;

  TdxIgnoreListManager& IgnoreListManager() const { return *FIgnoreListManager; }
  TdxCheckAsYouTypeTextController& TextController() const { return *FTextController; }
  bool CanCheck() const override;
  void Reset() override;
  void ResetCore() override;

  // The check of one range, also usable without a layout (then no page is marked).
  bool CheckRange(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                  int32_t APageIndex) override;

 protected:
  void OnPieceTableChanged() override;
  // True when every unchecked part of S..E was checked; AChanged tells whether any was.
  bool CheckUncheckedIntervals(const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd,
                               bool& AChanged);
  bool CheckInterval(const TdxUncheckedInterval& AInterval);
  bool TooManyMisspellings() const;
  void AddMisspelling(const TdxSpellCheckerPositionPtr& AStart, const TdxSpellCheckerPositionPtr& AEnd,
                      TdxSpellingError AErrorType, const String& AWord);
  // No squiggle from the document start to ATo: a document full of errors shows none rather
  // than a part.
  void ClearErrorBoxes(int32_t AFrom, int32_t ATo);
  void OnSpellingOptionsChanged();
  void OnDialogCheckModeChanged();

 private:
  // Shared with the spell checker, which asks it while it checks.
  std::shared_ptr<TdxIgnoreListManager> FIgnoreListManager;
  std::shared_ptr<IdxSpellChecker3> FSpellChecker;
  std::unique_ptr<TdxCheckAsYouTypeTextController> FTextController;
  IdxSpellChecker3::TListenerToken FOptionsToken = 0;
  IdxSpellChecker3::TListenerToken FDialogToken = 0;
  // What the spell checker knows this document by: the visual control that shows it (the key
  // the editing commands use too), kept from the start so that no owner is asked while going.
  void* FSpellingKey = nullptr;
};

// A document without spell checking: no page is checked, nothing is marked.
class TdxEmptySpellCheckerController : public TdxSpellCheckerCustomController {
 public:
  TdxEmptySpellCheckerController() : TdxSpellCheckerCustomController(nullptr, nullptr) {}
  bool CheckPages(int32_t) override { return false; }

 protected:
  bool CheckRange(const TdxDocumentModelPosition&, const TdxDocumentModelPosition&, int32_t) override {
    return false;
  }
};

// The layout steps of the background formatter with the check of the visible pages after each
// secondary pass, on the thread that holds the formatting baton.
class TdxSpellCheckingLayoutSteps : public IdxBackgroundLayoutSteps {
 public:
  // ASteps: not owned. The controller is set while the worker is held.
  explicit TdxSpellCheckingLayoutSteps(IdxBackgroundLayoutSteps& ASteps) : FSteps(ASteps) {}
  void SetController(TdxSpellCheckerCustomController* AController) { FController = AController; }
  TdxSpellCheckerCustomController* Controller() const { return FController; }

  bool FormatNextRow() override { return FSteps.FormatNextRow(); }
  int32_t CurrentLogPosition() const override { return FSteps.CurrentLogPosition(); }
  int32_t LaidOutUpTo() const override { return FSteps.LaidOutUpTo(); }
  bool IsInsideTable() const override { return FSteps.IsInsideTable(); }
  int32_t PageCount() const override { return FSteps.PageCount(); }
  void RestartPrimaryLayout() override { FSteps.RestartPrimaryLayout(); }
  int32_t RestartPrimaryLayoutFrom(int32_t ALogPosition) override {
    return FSteps.RestartPrimaryLayoutFrom(ALogPosition);
  }
  int32_t LastPageEndLogPosition() const override { return FSteps.LastPageEndLogPosition(); }
  // The final formatting draws the squiggles from the misspelled intervals, so the pass holds
  // the spelling lock; the UI thread takes it only outside model updates.
  bool PerformSecondaryLayout(int32_t AFrom, int32_t ATo, int32_t AMaxPages) override;
  void PerformPendingSecondaryLayout() override;

 private:
  void CheckSpelling();

  IdxBackgroundLayoutSteps& FSteps;                        // not owned
  TdxSpellCheckerCustomController* FController = nullptr;  // not owned
};
