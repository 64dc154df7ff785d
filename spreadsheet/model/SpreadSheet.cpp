#include "spreadsheet/model/SpreadSheet.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/text/Case.h"
#include "platform/text/Locale.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefaultCellStyle.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetFormats.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHistoryCommands.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// --- TdxSpreadSheetViewList ---------------------------------------------------------------

int32_t TdxSpreadSheetViewList::IndexOf(const TdxSpreadSheetCustomView* AView) const {
  for (size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i].get() == AView) return static_cast<int32_t>(i);
  return -1;
}

void TdxSpreadSheetViewList::AddChanges(const TdxSpreadSheetChanges& AChanges) {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->AddChanges(AChanges);
}

void TdxSpreadSheetViewList::CheckChanges() {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->CheckChanges();
}

void TdxSpreadSheetViewList::DataChanged() {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->DataChanged();
}

void TdxSpreadSheetViewList::Loaded() {
  for (int32_t i = 0; i < Count(); ++i) Items(i)->Loaded();
}

// --- TdxCustomSpreadSheet: lifecycle ------------------------------------------------------

TdxCustomSpreadSheet::TdxCustomSpreadSheet() {
  RegisterSpreadSheetCoreTexts();
  CreateSubObjects();
  AddSheet(String());
  FChanges.Clear();  // a new workbook is not modified
  FModified = false;
  FFormulaController->FormatSettingsChanged();
}

TdxCustomSpreadSheet::~TdxCustomSpreadSheet() {
  FLifeToken.reset();  // nobody reads a workbook that is being taken apart
  FIsDestroying = true;
  DestroySubObjects();
}

void TdxCustomSpreadSheet::CreateSubObjects() {
  FListeners = std::make_unique<TdxSpreadSheetListeners>();
  FFormulaController = std::make_unique<TdxSpreadSheetFormulaController>(this);
  FDefinedNames = std::make_unique<TdxSpreadSheetDefinedNames>(this);
  FOptionsBehavior = std::make_unique<TdxSpreadSheetOptionsBehavior>(this);
  FOptionsProtection = std::make_unique<TdxSpreadSheetWorkbookProtectionOptions>(
      [this](TdxSpreadSheetCustomProtectionOptions&) { ProtectionChanged(); });
  FProtectionRecorded = std::make_unique<TdxSpreadSheetWorkbookProtectionOptions>();
  FOptionsView = std::make_unique<TdxSpreadSheetOptionsView>(this);
  FCellStyles = std::make_unique<TdxSpreadSheetCellStyles>();
  FDefaultCellStyleOwner = std::make_unique<TdxSpreadSheetDefaultCellStyleOwner>(this);
  FDefaultCellStyle = std::make_unique<TdxSpreadSheetDefaultCellStyle>(FDefaultCellStyleOwner.get(),
                                                                       FCellStyles->DefaultStyle());
  FStringTable = std::make_unique<TdxSpreadSheetSharedStringTable>(&FCellStyles->Fonts());
  FSharedImages = std::make_unique<TdxSpreadSheetSharedImages>();
  FFormattedSharedStringCache = std::make_unique<TdxSpreadSheetFormattedSharedStringCache>();
  FFormatSettings = std::make_unique<TdxSpreadSheetControlFormatSettings>(this);
  FHistory = std::make_unique<TdxSpreadSheetHistory>(this);
  FClipboardArea = std::make_unique<TdxSpreadSheetClipboardArea>();
}

void TdxCustomSpreadSheet::DestroySubObjects() {
  FHistory->Lock();
  FHistory->Clear();
  FClipboardArea->Reset();
  // Sheets go first, the last one first: their cells hold references into the caches below.
  while (!FSheets.FItems.empty()) {
    std::unique_ptr<TdxSpreadSheetCustomView> sheet = std::move(FSheets.FItems.back());
    FSheets.FItems.pop_back();
    sheet.reset();
  }
  FVisibleSheets.clear();
  FFormattedSharedStringCache.reset();
  FDefinedNames.reset();
  FFormulaController.reset();
  FStringTable.reset();
  FSharedImages.reset();
  FDefaultCellStyle.reset();
  FDefaultCellStyleOwner.reset();
  FCellStyles.reset();
  FOptionsView.reset();
  FOptionsBehavior.reset();
  FFormatSettings.reset();
  FHistory.reset();
  FOptionsProtection.reset();
  FProtectionRecorded.reset();
  FClipboardArea.reset();
  FListeners.reset();
}

// --- sheets -------------------------------------------------------------------------------

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::AddSheet(const String& ACaption,
                                                         TdxSpreadSheetViewClass AViewClass) {
  TdxSpreadSheetCustomView* sheet = nullptr;
  if (CreateSheet(ACaption, AViewClass, sheet)) {
    RecordSheetAdded(sheet);
    if (ActiveSheet() == nullptr) SetActiveSheetIndex(0);
    AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
  }
  return sheet;
}

void TdxCustomSpreadSheet::RecordSheetAdded(TdxSpreadSheetCustomView* ASheet) {
  // The first sheet is part of making a workbook (a new one, a load, New), not a step of its own.
  if (SheetCount() < 2 || !FHistory->CanAddCommand()) return;
  FHistory->AddCommand(std::make_unique<TdxSpreadSheetHistoryAddSheetCommand>(this, ASheet));
}

void TdxCustomSpreadSheet::DetachSheet(TdxSpreadSheetCustomView* AView,
                                       std::unique_ptr<TdxSpreadSheetCustomView>& ATarget) {
  const int32_t index = FSheets.IndexOf(AView);
  if (index < 0) return;
  ViewRemoving(AView);
  UnindexSheetCaption(AView);
  // Into ATarget before anything can fail: the steps that name the sheet rely on its keeper.
  ATarget = std::move(FSheets.FItems[static_cast<size_t>(index)]);
  FSheets.FItems.erase(FSheets.FItems.begin() + index);
  FFormulaController->RemoveView(AView);
  dxSpreadSheetUpdate(*this, [&] {
    const bool wasActive = FActiveSheetIndex == index;
    if (index < FActiveSheetIndex) --FActiveSheetIndex;
    RebuildVisibleSheets();
    const int32_t current = FActiveSheetIndex;
    if (wasActive) FActiveSheetIndex = -2;
    SetActiveSheetIndex(current);
    AddChanges(
        {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
  });
}

void TdxCustomSpreadSheet::AttachSheet(std::unique_ptr<TdxSpreadSheetCustomView> ASheet, int32_t AIndex) {
  TdxSpreadSheetCustomView* sheet = ASheet.get();
  TdxSpreadSheetCustomView* active = ActiveSheet();
  const String caption =
      GetSheetByName(sheet->FCaption) != nullptr ? MakeUniqueCaption(sheet->FCaption) : sheet->FCaption;
  const int32_t index = std::clamp(AIndex, 0, SheetCount());
  FSheets.FItems.insert(FSheets.FItems.begin() + index, std::move(ASheet));
  sheet->SetCaptionCore(caption);
  dxSpreadSheetUpdate(*this, [&] {
    RebuildVisibleSheets();
    if (active != nullptr) FActiveSheetIndex = FSheets.IndexOf(active);
    if (ActiveSheet() == nullptr) SetActiveSheetIndex(0);
    FFormulaController->SetFullRecalculationNeeded();
    AddChanges(
        {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
  });
}

void TdxCustomSpreadSheet::FreeDetachedSheet(std::unique_ptr<TdxSpreadSheetCustomView> ASheet) {
  if (!ASheet) return;
  ASheet->FIsDestroying = true;
  if (ASheet->FReferenceLinkHost) ASheet->FReferenceLinkHost->ReleaseObject();
  ASheet.reset();
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::InsertSheet(int32_t AIndex, const String& ACaption,
                                                            TdxSpreadSheetViewClass AViewClass) {
  if (FOptionsBehavior->Protected()) return nullptr;
  if (AIndex == -1) AIndex = FActiveSheetIndex;
  TdxSpreadSheetCustomView* sheet = nullptr;
  if (!CreateSheet(ACaption, AViewClass, sheet)) return sheet;
  RecordSheetAdded(sheet);
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (ActiveSheet() == nullptr) SetActiveSheetIndex(0);
        AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
        MoveSheet(sheet, std::clamp(AIndex, 0, SheetCount() - 1));
        SetActiveSheet(sheet);
        LayoutChanged();
      },
      [&] { EndUpdate(); });
  return sheet;
}

bool TdxCustomSpreadSheet::CreateSheet(const String& ACaption, TdxSpreadSheetViewClass AViewClass,
                                       TdxSpreadSheetCustomView*& ASheet) {
  ASheet = GetSheetByName(ACaption);
  if (ASheet != nullptr && !ACaption.empty()) return false;
  ASheet = nullptr;
  const String caption = MakeUniqueCaption(dxSpreadSheetMakeValidSheetCaption(ACaption));
  // What the new sheet sets up for itself is no step; the steps before it stay undoable.
  dxSpreadSheetHistorySuspended(*FHistory, [&] {
    std::unique_ptr<TdxSpreadSheetCustomView> sheet =
        AViewClass != nullptr ? AViewClass(this) : std::make_unique<TdxSpreadSheetTableView>(this);
    TdxSpreadSheetCustomView* result = sheet.get();
    FSheets.FItems.push_back(std::move(sheet));
    try {
      result->Initialize();
      result->SetCaptionCore(caption);
    } catch (...) {
      UnindexSheetCaption(result);
      FSheets.FItems.pop_back();
      throw;
    }
    RebuildVisibleSheets();
    ASheet = result;
  });
  return true;
}

void TdxCustomSpreadSheet::DeleteSheet(TdxSpreadSheetCustomView* AView) {
  const int32_t index = FSheets.IndexOf(AView);
  if (index < 0) return;
  if (!FHistory->CanAddCommand()) {
    // Nothing records (history off, a load, ClearAll): the sheet is freed at once, and with it
    // goes every step that could name it.
    dxSpreadSheetHistoryLocked(*FHistory, [&] { DeleteSheetCore(AView, index); });
    return;
  }
  // The deletion is a step of its own that keeps the sheet, so the steps on the other sheets stay
  // undoable. The command is handed to the history even when taking the sheet out fails half way:
  // whatever it took out is then still kept, never freed under the steps that name it.
  dxSpreadSheetHistoryActionBracket(
      FHistory.get(), &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteSheetAction>, [&] {
        auto command = std::make_unique<TdxSpreadSheetHistoryDeleteSheetCommand>(this, AView);
        TdxSpreadSheetHistoryDeleteSheetCommand* step = command.get();
        platform::TryFinally([&] { step->Redo(); }, [&] { FHistory->AddCommand(std::move(command)); });
      });
}

void TdxCustomSpreadSheet::TakeOutSheet(TdxSpreadSheetCustomView* AView,
                                        TdxSpreadSheetRemovedSheet& ARemoved) {
  dxSpreadSheetUpdate(*this, [&] {
    ARemoved.Index = FSheets.IndexOf(AView);
    ARemoved.Names.clear();
    for (int32_t i = 0; i < FDefinedNames->Count(); ++i) {
      TdxSpreadSheetDefinedName* name = FDefinedNames->GetName(i);
      if (name->Scope() == AView)
        ARemoved.Names.push_back({name->Caption(), name->Reference(),
                                  FDefinedNames->GetItemByName(name->Caption(), nullptr) != nullptr});
    }
    FDefinedNames->SheetRemoving(AView);
    // The sheet's own formulas leave the calculation: nothing they show can change while the
    // sheet is away, and a chain of references among them is no chain of the workbook's.
    ARemoved.Formulas.clear();
    for (int32_t i = 0; i < FFormulaController->Count(); ++i) {
      TdxSpreadSheetCustomFormula* formula = FFormulaController->Items(i);
      if (formula->HasOwnerCell() && formula->View() == AView) ARemoved.Formulas.push_back(formula);
    }
    FFormulaController->RemoveView(AView);
    for (TdxSpreadSheetCustomFormula* formula : ARemoved.Formulas) FFormulaController->Remove(formula);
    // Formulas of other sheets that read this one show the reference error until it comes back.
    if (AView->FReferenceLinkHost) AView->FReferenceLinkHost->ReleaseObject();
    DetachSheet(AView, ARemoved.Sheet);
  });
}

void TdxCustomSpreadSheet::PutBackSheet(TdxSpreadSheetRemovedSheet& ARemoved) {
  TdxSpreadSheetCustomView* sheet = ARemoved.Sheet.get();
  // One update: the calculation at its end sees the sheet with its formulas and names back.
  dxSpreadSheetUpdate(*this, [&] {
    if (sheet->FReferenceLinkHost) sheet->FReferenceLinkHost->RestoreObject(sheet);
    AttachSheet(std::move(ARemoved.Sheet), ARemoved.Index);
    for (TdxSpreadSheetCustomFormula* formula : ARemoved.Formulas) {
      FFormulaController->Add(formula);
      if (formula->IsArrayFormula()) FFormulaController->AddArrayFormula(formula);
    }
    ARemoved.Formulas.clear();
    // The names last: their references read the sheet, which is back by now. A name made a
    // workbook name by the deletion is the workbook name of its caption again (the steps after
    // the deletion are undone by now); one removed because that caption was taken is made anew.
    std::vector<TdxSpreadSheetRemovedSheet::TName> names = std::move(ARemoved.Names);
    ARemoved.Names.clear();
    for (const TdxSpreadSheetRemovedSheet::TName& name : names) {
      if (!name.Removed) {
        if (TdxSpreadSheetDefinedName* unscoped = FDefinedNames->GetItemByName(name.Caption, nullptr))
          unscoped->SetScope(sheet);
      } else if (!FDefinedNames->Contains(name.Caption, sheet)) {
        FDefinedNames->Add(name.Caption, name.Reference, sheet);
      }
    }
    FFormulaController->SetFullRecalculationNeeded();
    SetActiveSheet(sheet);
  });
}

void TdxCustomSpreadSheet::DeleteSheetCore(TdxSpreadSheetCustomView* AView, int32_t AIndex) {
  const int32_t index = AIndex;
  ViewRemoving(AView);
  FDefinedNames->SheetRemoving(AView);
  AView->FIsDestroying = true;
  if (AView->FReferenceLinkHost) AView->FReferenceLinkHost->ReleaseObject();
  UnindexSheetCaption(AView);
  std::unique_ptr<TdxSpreadSheetCustomView> sheet = std::move(FSheets.FItems[static_cast<size_t>(index)]);
  FSheets.FItems.erase(FSheets.FItems.begin() + index);
  FFormulaController->RemoveView(AView);
  BeginUpdate();
  platform::TryFinally(
      [&] {
        // The sheet that stays active keeps its place; when the active sheet itself goes, the one now
        // at its position (or the last) is activated and announced.
        const bool wasActive = FActiveSheetIndex == index;
        if (index < FActiveSheetIndex) --FActiveSheetIndex;
        RebuildVisibleSheets();
        const int32_t current = FActiveSheetIndex;
        if (wasActive) FActiveSheetIndex = -2;
        SetActiveSheetIndex(current);
        AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout,
                    TdxSpreadSheetChange::sscModified});
      },
      [&] {
        sheet.reset();
        EndUpdate();
      });
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::GetSheetByName(StringView ACaption) const {
  EnsureSheetCaptionIndex();
  auto it = FSheetsByCaption.find(platform::text::FoldCase(ACaption));
  return it != FSheetsByCaption.end() ? it->second : nullptr;
}

void TdxCustomSpreadSheet::EnsureSheetCaptionIndex() const {
  const uint64_t generation = platform::text::UserLocaleGeneration();
  if (FSheetsByCaptionGeneration == generation) return;
  FSheetsByCaption.clear();
  FFirstFreeSheetNumber = 1;
  // In tab order: of two captions that the new locale folds alike, the first sheet is found.
  for (const auto& sheet : FSheets.FItems) {
    sheet->FCaptionKey = platform::text::FoldCase(sheet->FCaption);
    FSheetsByCaption.emplace(sheet->FCaptionKey, sheet.get());
  }
  FSheetsByCaptionGeneration = generation;
}

void TdxCustomSpreadSheet::IndexSheetCaption(TdxSpreadSheetCustomView* AView) {
  EnsureSheetCaptionIndex();
  UnindexSheetCaption(AView);
  AView->FCaptionKey = platform::text::FoldCase(AView->FCaption);
  FSheetsByCaption.emplace(AView->FCaptionKey, AView);
}

void TdxCustomSpreadSheet::UnindexSheetCaption(TdxSpreadSheetCustomView* AView) {
  if (AView->FCaptionKey.empty()) return;
  auto it = FSheetsByCaption.find(AView->FCaptionKey);
  if (it != FSheetsByCaption.end() && it->second == AView) FSheetsByCaption.erase(it);
  AView->FCaptionKey.clear();
  FFirstFreeSheetNumber = 1;  // the caption given up may have been a default one
}

TdxSpreadSheetTableView* TdxCustomSpreadSheet::GetSheetByGUID(StringView AGUID) const {
  for (int32_t i = 0; i < SheetCount(); ++i)
    if (auto* table = dynamic_cast<TdxSpreadSheetTableView*>(GetSheet(i)))
      if (dxSpreadSheetSameText(table->GUID(), AGUID)) return table;
  return nullptr;
}

String TdxCustomSpreadSheet::MakeUniqueCaption(const String& ACaption) const {
  const int32_t limit = SheetCount() + 2;  // one of the first SheetCount()+1 numbers is free
  if (ACaption.empty()) {
    // The lowest free number, searched from where the last search ended: a file of thousands of
    // unnamed sheets costs one look-up per sheet, not one per sheet before it.
    const String pattern = platform::GetResourceString(sdxDefaultSheetCaption);
    EnsureSheetCaptionIndex();
    if (pattern != FFirstFreeSheetNumberPattern) {
      FFirstFreeSheetNumberPattern = pattern;
      FFirstFreeSheetNumber = 1;
    }
    const int32_t last = FFirstFreeSheetNumber + limit;
    for (int32_t n = FFirstFreeSheetNumber; n <= last; ++n) {
      String caption = platform::Format(pattern, {n});
      if (GetSheetByName(caption) == nullptr) {
        FFirstFreeSheetNumber = n;
        return caption;
      }
    }
    return platform::Format(pattern, {last});
  }
  String caption = ACaption.size() > dxSpreadSheetMaxCaptionLength
                       ? ACaption.substr(0, dxSpreadSheetMaxCaptionLength)
                       : ACaption;
  if (GetSheetByName(caption) == nullptr) return caption;
  // The number is appended to the user's text, not formatted into it: a caption may hold "%".
  for (size_t k = 1; k < static_cast<size_t>(dxSpreadSheetMaxCaptionLength); ++k) {
    const String stem = caption.substr(0, static_cast<size_t>(dxSpreadSheetMaxCaptionLength) - k);
    for (int32_t n = 1; n <= limit; ++n) {
      String candidate = stem + platform::IntToStr(n);
      if (candidate.size() > static_cast<size_t>(dxSpreadSheetMaxCaptionLength)) break;
      if (GetSheetByName(candidate) == nullptr) return candidate;
    }
  }
  return platform::IntToStr(limit);
}

void TdxCustomSpreadSheet::ClearAll() {
  dxSpreadSheetHistoryLocked(*FHistory, [&] {
    FClipboardArea->Reset();
    BeginUpdate();
    platform::TryFinally(
        [&] {
          FDefinedNames->Clear();
          while (!FSheets.FItems.empty()) DeleteSheet(FSheets.FItems.back().get());
          FDefaultCellStyle->Reset();
          FActiveSheetIndex = -1;
        },
        [this] { EndUpdate(); });
  });
  FHistory->Clear();
}

void TdxCustomSpreadSheet::MoveSheet(TdxSpreadSheetCustomView* AView, int32_t ANewIndex) {
  const int32_t index = FSheets.IndexOf(AView);
  if (index < 0 || SheetCount() == 0) return;
  ANewIndex = std::clamp(ANewIndex, 0, SheetCount() - 1);
  if (index == ANewIndex) return;
  TdxSpreadSheetCustomView* active = ActiveSheet();
  std::unique_ptr<TdxSpreadSheetCustomView> sheet = std::move(FSheets.FItems[static_cast<size_t>(index)]);
  FSheets.FItems.erase(FSheets.FItems.begin() + index);
  FSheets.FItems.insert(FSheets.FItems.begin() + ANewIndex, std::move(sheet));
  RebuildVisibleSheets();
  if (active != nullptr) FActiveSheetIndex = FSheets.IndexOf(active);
  AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

void TdxCustomSpreadSheet::RebuildVisibleSheets() {
  FVisibleSheets.clear();
  for (const auto& sheet : FSheets.FItems)
    if (sheet->Visible()) FVisibleSheets.push_back(sheet.get());
}

void TdxCustomSpreadSheet::SheetVisibilityChanged(TdxSpreadSheetCustomView* /*AView*/) {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        RebuildVisibleSheets();
        SetActiveSheetIndex(FActiveSheetIndex);
        AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
      },
      [&] { EndUpdate(); });
}

void TdxCustomSpreadSheet::ViewRemoving(TdxSpreadSheetCustomView* AView) {
  if (!FIsDestroying && FClipboardArea->View() == AView) FClipboardArea->Reset();
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::ActiveSheet() const {
  return FActiveSheetIndex >= 0 && FActiveSheetIndex < SheetCount() ? GetSheet(FActiveSheetIndex) : nullptr;
}

void TdxCustomSpreadSheet::SetActiveSheet(TdxSpreadSheetCustomView* AValue) {
  if (AValue == nullptr) return;
  const int32_t index = FSheets.IndexOf(AValue);
  if (index >= 0) SetActiveSheetIndex(index);
}

TdxSpreadSheetTableView* TdxCustomSpreadSheet::ActiveSheetAsTable() const {
  return dynamic_cast<TdxSpreadSheetTableView*>(ActiveSheet());
}

void TdxCustomSpreadSheet::SetActiveSheetIndex(int32_t AValue) {
  // The visible sheets are in tab order, so one walk of both lists finds their indexes.
  int32_t resolved = -1;
  int32_t first = -1;
  size_t visible = 0;
  for (int32_t index = 0; index < SheetCount() && visible < FVisibleSheets.size(); ++index) {
    if (GetSheet(index) != FVisibleSheets[visible]) continue;
    ++visible;
    if (first < 0) first = index;
    if (index <= AValue) resolved = index;
  }
  if (resolved < 0) resolved = first;
  if (resolved == FActiveSheetIndex) return;
  FActiveSheetIndex = resolved;
  DoActiveSheetChanged();
}

TdxSpreadSheetCustomView* TdxCustomSpreadSheet::GetVisibleSheet(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= VisibleSheetCount())
    throw platform::ArgumentOutOfRangeException(platform::Format(u"Argument out of range: %d", {AIndex}));
  return FVisibleSheets[static_cast<size_t>(AIndex)];
}

void TdxCustomSpreadSheet::DoActiveSheetChanged() {
  FListeners->NotifyActiveSheetChanged(this);
  AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscBiDiMode});
  if (!FIsDestroying) OnActiveSheetChanged.Invoke(*this);
}

// --- update brackets and pending changes --------------------------------------------------

void TdxCustomSpreadSheet::BeginUpdate(TcxLockedStateImageShowingMode /*AMode*/) {
  if (FLockCount++ == 0) ++FUpdateSerial;
}

void TdxCustomSpreadSheet::EndUpdate() {
  if (FLockCount <= 0) return;
  if (--FLockCount == 0) {
    if (FHistory) FHistory->UpdateClosed();
    CheckChanges();
  }
}

bool TdxCustomSpreadSheet::IsLocked() const { return FLockCount > 0 || FIsLoadingFromForm || FIsDestroying; }

void TdxCustomSpreadSheet::LayoutChanged() { AddChanges({TdxSpreadSheetChange::sscLayout}); }

void TdxCustomSpreadSheet::AddChanges(const TdxSpreadSheetChanges& AChanges) {
  if (FIsDestroying) return;
  if (FLocatedDataChangeDepth == 0 && AChanges.Contains(TdxSpreadSheetChange::sscData))
    FDataChangeUnlocated = true;
  FChanges += AChanges;
  CheckChanges();
}

void TdxCustomSpreadSheet::AddLocatedDataChanges(const TdxSpreadSheetChanges& AChanges,
                                                 bool AFormulasRecalculated) {
  if (FIsDestroying) return;
  if (AFormulasRecalculated) FFormulasRecalculated = true;
  ++FLocatedDataChangeDepth;
  const platform::ScopeExit leave([this] { --FLocatedDataChangeDepth; });
  AddChanges(AChanges);
}

void TdxCustomSpreadSheet::CheckChanges() {
  if (IsLocked() || FProcessingChanges) return;
  bool dataChanged = false;
  FProcessingChanges = true;
  platform::TryFinally(
      [&] {
        FSheets.CheckChanges();
        while (!FChanges.Empty()) {
          if (FChanges.Contains(TdxSpreadSheetChange::sscData) ||
              FChanges.Contains(TdxSpreadSheetChange::sscStyle))
            dataChanged = true;
          if (FChanges.Contains(TdxSpreadSheetChange::sscBiDiMode)) {
            ApplyBiDiMode();
            FChanges.Include(TdxSpreadSheetChange::sscLayout);
            FChanges.Exclude(TdxSpreadSheetChange::sscBiDiMode);
          }
          if (FChanges.Contains(TdxSpreadSheetChange::sscData)) {
            ++FDataChangeSerial;
            FSheets.DataChanged();
            FDataChangeUnlocated = false;
            FFormulasRecalculated = false;
            if (FOptionsBehavior->AutomaticCalculation) {
              BeginUpdate();
              // Closing this inner bracket must not re-enter the running loop: the count only drops.
              const platform::ScopeExit unlock([this] { --FLockCount; });
              FFormulaController->Calculate();
            }
            FChanges.Include(TdxSpreadSheetChange::sscLayout);
            FChanges.Exclude(TdxSpreadSheetChange::sscData);
            DoDataChanged();
          }
          if (FChanges.Contains(TdxSpreadSheetChange::sscLayout)) {
            FChanges.Exclude(TdxSpreadSheetChange::sscLayout);
            FSheets.AddChanges({TdxSpreadSheetChange::sscLayout});
            DoLayoutChanged();
          }
          if (FChanges.Contains(TdxSpreadSheetChange::sscModified)) {
            FChanges.Exclude(TdxSpreadSheetChange::sscModified);
            if (!IsLoading()) SetModified(true);
          }
          FChanges.Exclude(TdxSpreadSheetChange::sscStyle);
          FSheets.CheckChanges();
        }
      },
      [&] {
        FProcessingChanges = false;
        FSheets.CheckChanges();
      });
  if (FFormulaController->HasCircularReferences()) {
    if (!FCircularReferencesReported && FLoadEnding) {
      // The changes a load applies last bring valid content: its circular references are not a
      // failure of the load but one of the warnings the program shows once the file is open.
      FCircularReferencesReported = true;
      const String message = platform::GetResourceString(sdxErrorCircularMessage);
      ++FLoadWarningCount;
      if (!LoadWarningsFull() &&
          std::find(FLoadWarnings.begin(), FLoadWarnings.end(), message) == FLoadWarnings.end())
        FLoadWarnings.push_back(message);
    } else if (!FCircularReferencesReported) {
      FCircularReferencesReported = true;
      throw EdxSpreadSheetCircularReferencesError(platform::GetResourceString(sdxErrorCircularMessage));
    }
  } else {
    FCircularReferencesReported = false;
  }
  if (dataChanged) FListeners->NotifyDataChanged(this);
}

void TdxCustomSpreadSheet::DoDataChanged() { OnDataChanged.Invoke(*this); }

void TdxCustomSpreadSheet::DoLayoutChanged() {
  if (!IsLoading()) OnLayoutChanged.Invoke(*this);
}

void TdxCustomSpreadSheet::DoModifiedChanged() { OnModifiedChanged.Invoke(*this); }

void TdxCustomSpreadSheet::SetModified(bool AValue) {
  if (AValue == FModified) return;
  FModified = AValue;
  if (!IsLoading() && !FIsDestroying) DoModifiedChanged();
}

void TdxCustomSpreadSheet::SetBiDiMode(TBiDiMode AValue) {
  if (FState.Contains(TdxSpreadSheetState::sssBiDiModeChanging) || AValue == FBiDiMode) return;
  FBiDiMode = AValue;
  AddChanges({TdxSpreadSheetChange::sscBiDiMode});
}

void TdxCustomSpreadSheet::ApplyBiDiMode() {
  TdxSpreadSheetCustomView* sheet = ActiveSheet();
  TBiDiMode mode = FBiDiMode;
  if (sheet != nullptr)
    mode = sheet->IsRightToLeftLayout() ? TBiDiMode::bdRightToLeft : TBiDiMode::bdLeftToRight;
  FState.Include(TdxSpreadSheetState::sssBiDiModeChanging);
  FActualBiDiMode = mode;
  FState.Exclude(TdxSpreadSheetState::sssBiDiModeChanging);
}

void TdxCustomSpreadSheet::AfterLoad() { FSheets.Loaded(); }

// --- listeners and notifications ----------------------------------------------------------

void TdxCustomSpreadSheet::AddListener(const TdxSpreadSheetListeners::Listener& AListener) {
  if (FListeners) FListeners->Add(AListener);
}

void TdxCustomSpreadSheet::RemoveListener(const IdxSpreadSheetListenerBase* AListener) {
  if (FListeners) FListeners->Remove(AListener);
}

void TdxCustomSpreadSheet::DoHistoryChanged() {
  if (!IsLoading() && !FIsDestroying) OnHistoryChanged.Invoke(*this);
}

void TdxCustomSpreadSheet::ProtectionChanged() {
  if (FIsDestroying) return;
  // Protecting or unprotecting is an undoable step; the steps before it stay in the history.
  if (FProtectionRecorded && FHistory)
    dxSpreadSheetRecordProtectionChange(*FHistory, *FOptionsProtection, *FProtectionRecorded);
  AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

void TdxCustomSpreadSheet::Unprotect() { UnprotectOptions(*FOptionsProtection); }

void TdxCustomSpreadSheet::UnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions) {
  dxSpreadSheetUnprotectOptions(AOptions, [this](String& APassword) {
    return OnGetPassword ? OnGetPassword(*this, APassword) : false;
  });
}

void TdxCustomSpreadSheet::AddLoadWarning(const String& AText) {
  if (!IsLoading()) return;
  CountLoadWarning();
  if (LoadWarningsFull()) return;
  if (std::find(FLoadWarnings.begin(), FLoadWarnings.end(), AText) == FLoadWarnings.end())
    FLoadWarnings.push_back(AText);
}

void TdxCustomSpreadSheet::CountLoadWarning() {
  if (IsLoading()) ++FLoadWarningCount;
}

void TdxCustomSpreadSheet::DefinedNamesChanged() {
  FListeners->NotifyDefinedNamesChanged(this);
  AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified});
}

void TdxCustomSpreadSheet::DefaultCellStyleChanged() {
  BeginUpdate();
  platform::TryFinally(
      [&] {
        if (TdxSpreadSheetCustomView* sheet = ActiveSheet()) sheet->RecalculateBestFit();
        AddChanges({TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
      },
      [&] { EndUpdate(); });
}

void TdxCustomSpreadSheet::OptionsViewChanged() {
  if (FFormatSettings) FFormatSettings->UpdateSettings();
  AddChanges(
      {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscModified});
}

// --- loading and saving -------------------------------------------------------------------

// What a load replaces, kept aside until the read has succeeded. The sheets stay alive and
// bound to this control (and to its caches, which a load never clears), so putting them back is
// a move, not a re-read: no second format is needed to undo a failed read.
struct TdxSpreadSheetLoadBackup {
  explicit TdxSpreadSheetLoadBackup(TdxCustomSpreadSheet* ASpreadSheet)
      : SpreadSheet(ASpreadSheet), OptionsView(nullptr), OptionsBehavior(nullptr) {}
  TdxSpreadSheetLoadBackup(const TdxSpreadSheetLoadBackup&) = delete;
  TdxSpreadSheetLoadBackup& operator=(const TdxSpreadSheetLoadBackup&) = delete;

  TdxCustomSpreadSheet* SpreadSheet;  // not owned
  std::vector<std::unique_ptr<TdxSpreadSheetCustomView>> Sheets;
  int32_t ActiveSheetIndex = -1;
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> DefaultStyle;  // an unshared copy
  TdxSpreadSheetOptionsView OptionsView;
  TdxSpreadSheetOptionsBehavior OptionsBehavior;
  int32_t HistoryMaxActionCount = 0;
  TdxSpreadSheetWorkbookProtectionOptions OptionsProtection;
  TdxSpreadSheetDefinedNames::TDetachedNames DefinedNames;  // their scopes are among Sheets
  String Password;
  String EncryptionScheme;
  bool CircularReferencesReported = false;
  std::vector<String> LoadWarnings;
  int32_t LoadWarningCount = 0;
  TdxSpreadSheetCustomView* ClipboardView = nullptr;  // not owned: one of Sheets
  TRect ClipboardArea = cxInvalidRect;
};

void TdxCustomSpreadSheet::DetachWorkbook(TdxSpreadSheetLoadBackup& ABackup) {
  ABackup.Sheets = std::move(FSheets.FItems);
  FSheets.FItems.clear();
  FVisibleSheets.clear();
  FSheetsByCaption.clear();
  FSheetsByCaptionGeneration = UINT64_MAX;
  ABackup.ActiveSheetIndex = FActiveSheetIndex;
  FActiveSheetIndex = -1;
  ABackup.DefaultStyle.Reset(FCellStyles->DefaultStyle()->Clone());
  ABackup.OptionsView.Assign(*FOptionsView);
  ABackup.OptionsBehavior.Assign(*FOptionsBehavior);
  ABackup.HistoryMaxActionCount = FHistory->MaxActionCount();
  ABackup.OptionsProtection.Assign(*FOptionsProtection);
  FDefinedNames->Detach(ABackup.DefinedNames);
  // The file being read says whether it is encrypted, with what password and how; the password
  // the workbook had is only offered to its reader to try.
  ABackup.Password = FPassword;
  FOpeningPassword = FPassword;
  FPassword.clear();
  ABackup.EncryptionScheme = FEncryptionScheme;
  FEncryptionScheme.clear();
  // Circular references of the workbook read are its own, to be reported afresh.
  ABackup.CircularReferencesReported = FCircularReferencesReported;
  FCircularReferencesReported = false;
  ABackup.LoadWarnings = std::move(FLoadWarnings);
  FLoadWarnings.clear();
  ABackup.LoadWarningCount = FLoadWarningCount;
  FLoadWarningCount = 0;
  ABackup.ClipboardView = FClipboardArea->View();
  ABackup.ClipboardArea = FClipboardArea->Area();
}

void TdxCustomSpreadSheet::RestoreWorkbook(TdxSpreadSheetLoadBackup& ABackup) {
  FSheets.FItems = std::move(ABackup.Sheets);
  ABackup.Sheets.clear();
  FSheetsByCaptionGeneration = UINT64_MAX;
  RebuildVisibleSheets();
  FActiveSheetIndex = ABackup.ActiveSheetIndex;
  FDefaultCellStyle->SetHandle(ABackup.DefaultStyle.Get());
  FOptionsView->Assign(ABackup.OptionsView);
  FOptionsBehavior->Assign(ABackup.OptionsBehavior);
  FHistory->SetMaxActionCount(ABackup.HistoryMaxActionCount);
  FOptionsProtection->Assign(ABackup.OptionsProtection);
  FDefinedNames->Restore(ABackup.DefinedNames);
  FFormulaController->SetFullRecalculationNeeded();  // formulas that used the names read them again
  FPassword = ABackup.Password;
  FEncryptionScheme = ABackup.EncryptionScheme;
  FCircularReferencesReported = ABackup.CircularReferencesReported;
  FLoadWarnings = std::move(ABackup.LoadWarnings);
  FLoadWarningCount = ABackup.LoadWarningCount;
  if (ABackup.ClipboardView != nullptr)
    FClipboardArea->Initialize(ABackup.ClipboardView, ABackup.ClipboardArea);
  FListeners->NotifyDefinedNamesChanged(this);
  DoActiveSheetChanged();  // the failed read announced its own sheets coming and going
  AddChanges(
      {TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscLayout, TdxSpreadSheetChange::sscBiDiMode});
}

void TdxCustomSpreadSheet::FreeDetachedSheets(TdxSpreadSheetLoadBackup& ABackup) {
  dxSpreadSheetHistoryLocked(*FHistory, [&] {
    // The names first: they refer to the sheets as their scopes.
    { TdxSpreadSheetDefinedNames::TDetachedNames names = std::move(ABackup.DefinedNames); }
    while (!ABackup.Sheets.empty()) {
      std::unique_ptr<TdxSpreadSheetCustomView> sheet = std::move(ABackup.Sheets.back());
      ABackup.Sheets.pop_back();
      if (ABackup.ClipboardView == sheet.get()) ABackup.ClipboardView = nullptr;
      sheet->FIsDestroying = true;
      if (sheet->FReferenceLinkHost) sheet->FReferenceLinkHost->ReleaseObject();
      FFormulaController->RemoveView(sheet.get());
    }
  });
}

namespace {

// A content test runs on whatever the file holds: one that fails on it has not recognised it, and
// the stream goes back to where the test found it, so that the next test and the reader start
// there.
bool dxSpreadSheetCanReadFromStream(const TdxSpreadSheetCustomFormat& AFormat, platform::Stream& AStream) {
  const int64_t position = AStream.Position();
  bool accepted = false;
  try {
    accepted = AFormat.CanReadFromStream(AStream);
  } catch (const platform::Exception&) {
    accepted = false;
  }
  AStream.SetPosition(position);
  return accepted;
}

// The first bytes of a ZIP package or of a compound file, which no text file starts with.
bool dxSpreadSheetHasBinarySignature(platform::MemoryStream& AStream) {
  static constexpr uint8_t kZip[4] = {'P', 'K', 3, 4};
  static constexpr uint8_t kCompoundFile[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  const std::vector<uint8_t>& data = AStream.Data();
  return (data.size() >= sizeof kZip && std::equal(std::begin(kZip), std::end(kZip), data.begin())) ||
         (data.size() >= sizeof kCompoundFile &&
          std::equal(std::begin(kCompoundFile), std::end(kCompoundFile), data.begin()));
}

}  // namespace

void TdxCustomSpreadSheet::LoadFromFile(const String& AFileName) {
  // The whole file first: a file that cannot be read leaves the workbook untouched, and format
  // detection works on memory.
  platform::MemoryStream stream;
  {
    platform::FileStream file(AFileName, platform::FileMode::OpenRead);
    stream.Data() = file.ReadAll();
  }
  stream.SetPosition(0);
  // A text format the name gives is trusted, unless the file starts as a package or a compound
  // file does (a workbook renamed to .csv): then its content decides, as for a format that
  // rejects it.
  const TdxSpreadSheetCustomFormat* format = nullptr;
  if (dxSpreadSheetFormatsRepository().Find(AFileName, format) &&
      (format->CanCheckByContent() ? dxSpreadSheetCanReadFromStream(*format, stream)
                                   : !dxSpreadSheetHasBinarySignature(stream))) {
    stream.SetPosition(0);
    LoadFromStream(stream, format);
  } else {
    stream.SetPosition(0);
    LoadFromStream(stream);
  }
}

void TdxCustomSpreadSheet::LoadFromStream(platform::Stream& AStream) {
  TdxSpreadSheetFormatsRepository& repository = dxSpreadSheetFormatsRepository();
  for (int32_t i = 0; i < repository.Count(); ++i) {
    const TdxSpreadSheetCustomFormat* format = repository.GetItem(i);
    if (!format->CanCheckByContent()) continue;
    const bool accepted = dxSpreadSheetCanReadFromStream(*format, AStream);
    if (accepted) {
      LoadFromStream(AStream, format);
      return;
    }
  }
  throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));
}

void TdxCustomSpreadSheet::LoadFromStream(platform::Stream& AStream,
                                          const TdxSpreadSheetCustomFormat* AFormat) {
  InternalLoadFromStream(AStream, AFormat, OnProgress);
}

void TdxCustomSpreadSheet::SaveToFile(const String& AFileName) {
  const TdxSpreadSheetCustomFormat* format = nullptr;
  if (!dxSpreadSheetFormatsRepository().Find(AFileName, format) || format->GetWriter() == nullptr)
    throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));
  platform::SafeFileWriter file(AFileName);
  FSavingFileName = AFileName;
  platform::TryFinally([&] { SaveToStream(file.Stream(), format); }, [this] { FSavingFileName.clear(); });
  file.Commit();
}

void TdxCustomSpreadSheet::SaveToStream(platform::Stream& AStream,
                                        const TdxSpreadSheetCustomFormat* AFormat) {
  InternalSaveToStream(AStream, AFormat, OnProgress);
}

void TdxCustomSpreadSheet::InternalLoadFromStream(platform::Stream& AStream,
                                                  const TdxSpreadSheetCustomFormat* AFormat,
                                                  const TdxSpreadSheetProgressEvent& AProgress) {
  if (AFormat == nullptr || AFormat->GetReader() == nullptr)
    throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));

  const bool modifiedBefore = Modified();
  bool loaded = false;
  // A failed load keeps the workbook the user had, and the steps made on it with it.
  TdxSpreadSheetHistoryActions kept = FHistory->TakeActions();
  BeginUpdate(TcxLockedStateImageShowingMode::lsimImmediate);
  // The history stays locked until the load's update has ended: the first calculation, which
  // writes the array formulas' results into their cells, is part of the load, not a step to undo.
  FHistory->Lock();
  platform::TryFinally(
      [&] {
        FState.Include(TdxSpreadSheetState::sssReading);
        platform::TryFinally(
            [&] {
              LoadWithFormatSettings(AStream, AFormat, AProgress, kept);
              loaded = true;
            },
            [this] { FState.Exclude(TdxSpreadSheetState::sssReading); });
      },
      // A loaded workbook counts as saved. After a failed load the workbook shown is the one the
      // user had, with its unsaved changes still unsaved, so closing it must still ask.
      [&] {
        platform::TryFinally(
            [this] {
              FLoadEnding = true;
              EndUpdate();
            },
            [&] {
              FHistory->Unlock();  // the last unlock clears the history
              // Empty unless the workbook before the load is the one shown again.
              if (!kept.Empty()) FHistory->PutBackActions(std::move(kept));
              FLoadEnding = false;
              std::fill(FOpeningPassword.begin(), FOpeningPassword.end(), Char(0));
              FOpeningPassword.clear();
              SetModified(loaded ? false : modifiedBefore);
            });
      });
}

void TdxCustomSpreadSheet::LoadWithFormatSettings(platform::Stream& AStream,
                                                  const TdxSpreadSheetCustomFormat* AFormat,
                                                  const TdxSpreadSheetProgressEvent& AProgress,
                                                  TdxSpreadSheetHistoryActions& AKeptHistory) {
  FHistory->Clear();
  // Formulas are read again in the settings in force, whether or not the format has its own.
  FFormulaController->FormatSettingsChanged();
  platform::TryFinally(
      [&] {
        WithFormatSettings(AFormat, [&] {
          TdxSpreadSheetLoadBackup backup(this);
          platform::TryFinally(
              [&] {
                DetachWorkbook(backup);
                try {
                  ClearAll();
                  {
                    std::unique_ptr<TdxSpreadSheetCustomReader> reader = AFormat->CreateReader(this, AStream);
                    reader->OnProgress = AProgress;
                    reader->ReadData();
                  }
                  if (SheetCount() == 0) AddSheet(String());
                  for (int32_t i = 0; i < SheetCount(); ++i) GetSheet(i)->Pack();
                  // The file is read: the old steps go, while the sheets they name are still there.
                  AKeptHistory = TdxSpreadSheetHistoryActions();
                } catch (...) {
                  try {
                    ClearAll();  // what the reader made so far
                  } catch (...) {
                  }
                  RestoreWorkbook(backup);
                  throw;
                }
              },
              // What the load replaced goes; after a failure the sheets are back in place and
              // nothing is left to free.
              [&] { FreeDetachedSheets(backup); });
          AfterLoad();
        });
      },
      [&] { FFormulaController->FormatSettingsChanged(); });
}

void TdxCustomSpreadSheet::InternalSaveToStream(platform::Stream& AStream,
                                                const TdxSpreadSheetCustomFormat* AFormat,
                                                const TdxSpreadSheetProgressEvent& AProgress) {
  // The native format is the default; until it is registered, a save without a format has none.
  if (AFormat == nullptr || AFormat->GetWriter() == nullptr)
    throw EdxSpreadSheetFormatError(platform::GetResourceString(sdxErrorUnsupportedDocumentFormat));

  BeginUpdate(TcxLockedStateImageShowingMode::lsimImmediate);
  platform::TryFinally(
      [&] {
        FState.Include(TdxSpreadSheetState::sssWriting);
        platform::TryFinally([&] { SaveWithFormatSettings(AStream, AFormat, AProgress); },
                             [this] { FState.Exclude(TdxSpreadSheetState::sssWriting); });
      },
      [this] { EndUpdate(); });
}

void TdxCustomSpreadSheet::SaveWithFormatSettings(platform::Stream& AStream,
                                                  const TdxSpreadSheetCustomFormat* AFormat,
                                                  const TdxSpreadSheetProgressEvent& AProgress) {
  // The cells and items the writers need not see are freed first, a step the history records so
  // that undo finds the sheet as it left it. Recorded, it is a new undo step that takes the redo
  // steps away: while there are any, the sheet is written as it stands (the writers pass over
  // what holds nothing), so that Save As after a run of undos keeps them.
  if (History().RedoActionCount() == 0)
    for (int32_t i = 0; i < SheetCount(); ++i) GetSheet(i)->Pack();
  WithFormatSettings(AFormat, [&] {
    std::unique_ptr<TdxSpreadSheetCustomWriter> writer = AFormat->CreateWriter(this, AStream);
    writer->OnProgress = AProgress;
    writer->SetTargetFileName(FSavingFileName);
    writer->WriteData();
  });
}

void TdxCustomSpreadSheet::WithFormatSettings(const TdxSpreadSheetCustomFormat* AFormat,
                                              const std::function<void()>& ARun) {
  std::unique_ptr<TdxSpreadSheetFormatSettings> formatSettings = AFormat->CreateFormatSettings();
  // A format without settings of its own, or a read or write inside another one's, keeps the
  // settings in force.
  if (!formatSettings || FSavedFormatSettings) {
    ARun();
    return;
  }
  FSavedFormatSettings = std::make_unique<TdxSpreadSheetFormatSettings>(
      TdxSpreadSheetFormatSettings::AssignedFrom{*FFormatSettings});
  FFormatSettings->Assign(*formatSettings);
  FFormulaController->FormatSettingsChanged();
  platform::TryFinally(ARun, [&] {
    FFormatSettings->Assign(*FSavedFormatSettings);
    FSavedFormatSettings.reset();
    FFormulaController->FormatSettingsChanged();
  });
}

const TdxSpreadSheetFormatSettings& TdxCustomSpreadSheet::DisplayFormatSettings() const {
  if (FSavedFormatSettings) return *FSavedFormatSettings;
  return *FFormatSettings;
}
