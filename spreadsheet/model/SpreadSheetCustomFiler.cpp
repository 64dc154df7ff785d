/*
 * Gives readers and writers of a workbook stream their shared error, progress and sub-task
 * handling, and gives readers one route into the workbook's style and string caches. A concrete
 * filer moves its progress helper through stages; the helper turns them into a percentage and
 * hands changes back to the filer, which raises OnProgress. Problems go through DoError, where
 * IgnoreMessages decides between an exception and carrying on. The reader services forward to the
 * workbook behind SpreadSheet(), so they need one, while error and progress reporting also work
 * without it.
 */
#include "spreadsheet/model/SpreadSheetCustomFiler.h"

#include <algorithm>

#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

// --- TdxSpreadSheetCustomFilerProgressHelper ----------------------------------------------

TdxSpreadSheetCustomFilerProgressHelper::TdxSpreadSheetCustomFilerProgressHelper(
    TdxSpreadSheetCustomFiler* AOwner, int32_t AStageCount)
    : FOwner(AOwner), FStageCount(std::max(AStageCount, 1)) {}

// Starts counting within the current stage but doesn't advance it; only EndStage does. Each
// BeginStage therefore needs its EndStage, or the next stage counts over the same share of the
// percentage.
void TdxSpreadSheetCustomFilerProgressHelper::BeginStage(int64_t ATaskCount) {
  FTaskCount = std::max<int64_t>(ATaskCount, 1);
  FTask = 0;
  Update();
}

// A negative count adds nothing and a surplus stops at FTaskCount, so a wrong count can't push a
// stage past its own share.
void TdxSpreadSheetCustomFilerProgressHelper::NextTask(int64_t ACount) {
  FTask = std::clamp<int64_t>(FTask + std::max<int64_t>(ACount, 0), 0, FTaskCount);
  Update();
}

// Moves to the next stage even if tasks were left over, so a stage that stops early still yields
// its full share. Calls past the last stage leave FStage at FStageCount.
void TdxSpreadSheetCustomFilerProgressHelper::EndStage() {
  if (FStage < FStageCount) ++FStage;
  FTask = 0;
  FTaskCount = 1;
  Update();
}

// Each stage is worth 100 points and the sum is divided by the stage count. With 4 stages, one
// finished and task 1 of 2 done, that is (100 + 50) / 4 = 37. After the last stage the task part
// is left out, giving 400 / 4 = 100.
void TdxSpreadSheetCustomFilerProgressHelper::Update() {
  // 64-bit arithmetic: task counts read from files may be large.
  const int64_t done =
      static_cast<int64_t>(FStage) * 100 + (FStage < FStageCount ? FTask * 100 / FTaskCount : 0);
  const int32_t percent = static_cast<int32_t>(std::clamp<int64_t>(done / FStageCount, 0, 100));
  // Many tasks can fall within one percent, so the owner hears only of a changed value. FPercent
  // starts at 0, so an initial 0 isn't reported.
  if (percent == FPercent) return;
  FPercent = percent;
  if (FOwner != nullptr) FOwner->DoProgress(percent);
}

// --- TdxSpreadSheetCustomFiler ----------------------------------------------------------

TdxSpreadSheetCustomFiler::TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet* ASpreadSheet,
                                                     platform::Stream& AStream)
    : TdxSpreadSheetPersistentObject(ASpreadSheet),
      FStream(&AStream),
      FInvariantFormatSettings(platform::FormatSettings::Invariant()) {
  RegisterSpreadSheetCoreTexts();
}

// The initializers run in declaration order: FOwnedStream must stay declared before FStream, which
// takes its pointer from it.
TdxSpreadSheetCustomFiler::TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet* ASpreadSheet,
                                                     std::unique_ptr<platform::Stream> AStream)
    : TdxSpreadSheetPersistentObject(ASpreadSheet),
      FOwnedStream(std::move(AStream)),
      FStream(FOwnedStream.get()),
      FInvariantFormatSettings(platform::FormatSettings::Invariant()) {
  RegisterSpreadSheetCoreTexts();
  if (FStream == nullptr) throw platform::ArgumentException(u"A filer needs a stream");
}

TdxSpreadSheetCustomFiler::~TdxSpreadSheetCustomFiler() = default;

// Creation waits for the first call because CreateProgressHelper is pure virtual and can't be
// reached from this class's constructor. If it returns null, a single-stage helper stands in, so
// callers always get a usable reference.
TdxSpreadSheetCustomFilerProgressHelper& TdxSpreadSheetCustomFiler::ProgressHelper() {
  if (!FProgressHelper) FProgressHelper = CreateProgressHelper();
  if (!FProgressHelper) FProgressHelper = std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, 1);
  return *FProgressHelper;
}

// True only for a warning raised while the workbook is loading and still has room for warning
// texts. DoErrorFmt also uses it to decide whether the text is worth formatting.
bool TdxSpreadSheetCustomFiler::KeepsIgnoredWarning(TdxSpreadSheetMessageType AType) const {
  return AType == TdxSpreadSheetMessageType::ssmtWarning && SpreadSheet() != nullptr &&
         SpreadSheet()->IsLoading() && !SpreadSheet()->LoadWarningsFull();
}

// Returns normally when the type is ignored, so callers must be able to continue after it. By
// default only warnings are ignored; errors and hints both throw.
void TdxSpreadSheetCustomFiler::DoError(const String& AMessage, TdxSpreadSheetMessageType AType) {
  if (IgnoreMessages.Contains(AType)) {
    // The read goes on; the workbook keeps the warning for the user to see after the load, and
    // counts it past the texts it keeps.
    if (KeepsIgnoredWarning(AType))
      SpreadSheet()->AddLoadWarning(AMessage);
    else if (AType == TdxSpreadSheetMessageType::ssmtWarning && SpreadSheet() != nullptr)
      SpreadSheet()->CountLoadWarning();
    return;
  }
  throw EdxSpreadSheetReaderError(AMessage);
}

void TdxSpreadSheetCustomFiler::DoErrorFmt(StringView AFormat,
                                           std::initializer_list<platform::FormatArg> AArgs,
                                           TdxSpreadSheetMessageType AType) {
  if (IgnoreMessages.Contains(AType) && !KeepsIgnoredWarning(AType)) {
    // Past the texts the workbook keeps, the warning still counts; formatting it would not.
    if (AType == TdxSpreadSheetMessageType::ssmtWarning && SpreadSheet() != nullptr)
      SpreadSheet()->CountLoadWarning();
    return;
  }
  // DoError tests the type again and either throws or stores the text, so a warning that gets this
  // far is recorded once, there.
  DoError(platform::Format(AFormat, AArgs), AType);
}

void TdxSpreadSheetCustomFiler::DoProgress(int32_t APercent) {
  if (OnProgress && SpreadSheet() != nullptr) OnProgress(*SpreadSheet(), APercent);
}

void TdxSpreadSheetCustomFiler::ExecuteSubTask(std::unique_ptr<TdxSpreadSheetCustomFilerSubTask> ASubTask) {
  // A null sub-task is skipped.
  if (ASubTask) ASubTask->Execute();  // freed on leaving, also when Execute raised
}

// --- TdxSpreadSheetCustomReader ---------------------------------------------------------

TdxSpreadSheetBordersHandle* TdxSpreadSheetCustomReader::AddBorders(TdxSpreadSheetBordersHandle* ABorders) {
  return GetCellStyles().Borders().AddBorders(ABorders);
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetCustomReader::AddBrush(TdxSpreadSheetBrushHandle* ABrush) {
  return GetCellStyles().Brushes().AddBrush(ABrush);
}

TdxSpreadSheetFontHandle* TdxSpreadSheetCustomReader::AddFont(TdxSpreadSheetFontHandle* AFont) {
  return GetCellStyles().Fonts().AddFont(AFont);
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCustomReader::AddCellStyle(
    TdxSpreadSheetCellStyleHandle* AStyle) {
  return GetCellStyles().AddStyle(AStyle);
}

TdxSpreadSheetBordersHandle* TdxSpreadSheetCustomReader::CreateBorders() {
  return GetCellStyles().Borders().CreateBorders();
}

TdxSpreadSheetBrushHandle* TdxSpreadSheetCustomReader::CreateBrush() {
  return GetCellStyles().Brushes().CreateBrush();
}

TdxSpreadSheetFontHandle* TdxSpreadSheetCustomReader::CreateFont() {
  return GetCellStyles().Fonts().CreateFont();
}

TdxSpreadSheetCellStyleHandle* TdxSpreadSheetCustomReader::CreateCellStyle(
    TdxSpreadSheetFontHandle* AFont, TdxSpreadSheetFormatHandle* AFormat,
    TdxSpreadSheetBordersHandle* ABorders, TdxSpreadSheetBrushHandle* ABrush) {
  return GetCellStyles().CreateStyle(AFont, AFormat, ABorders, ABrush);
}

// Completes whichever half is missing. An empty code with id 14 takes the code of predefined
// format 14, if there is one, and keeps the id; code "0.00" with id -1 keeps the code and takes
// the id found for it. When both are given they pass through unchanged.
TdxSpreadSheetFormatHandle* TdxSpreadSheetCustomReader::AddNumberFormat(const String& AFormatCode,
                                                                        int32_t AFormatCodeID) {
  TdxSpreadSheetFormats& formats = GetCellStyles().Formats();
  TdxSpreadSheetPredefinedFormats& predefined = formats.PredefinedFormats();
  String code = AFormatCode;
  int32_t id = AFormatCodeID;
  if (id >= 0 && code.empty()) {
    if (TdxSpreadSheetFormatHandle* handle = predefined.GetFormatHandleByID(id)) code = handle->FormatCode();
  } else if (id < 0) {
    id = predefined.GetIDByFormatCode(code);
  }
  return formats.AddFormat(code, id);
}

TdxSpreadSheetSharedString* TdxSpreadSheetCustomReader::AddSharedString(const String& AText) {
  return GetStringTable().Add(AText);
}

TdxSpreadSheetFormattedSharedString* TdxSpreadSheetCustomReader::CreateFormattedSharedString(
    const String& AText) {
  return TdxSpreadSheetFormattedSharedString::CreateObject(AText);
}

TdxSpreadSheetSharedString* TdxSpreadSheetCustomReader::AddFormattedSharedString(
    TdxSpreadSheetFormattedSharedString* AString) {
  return GetStringTable().Add(AString);
}

// The result is null if the sheet that AddSheet returns isn't a table view.
TdxSpreadSheetTableView* TdxSpreadSheetCustomReader::AddTableView(const String& ACaption) {
  return dynamic_cast<TdxSpreadSheetTableView*>(
      SpreadSheet()->AddSheet(ACaption, &dxSpreadSheetViewFactory<TdxSpreadSheetTableView>));
}

// A failed condition doesn't always stop the caller: for an ignored type this returns, and the
// code after it runs with the condition false.
void TdxSpreadSheetCustomReader::Check(bool ACondition, const String& AMessage,
                                       TdxSpreadSheetMessageType AType) {
  if (!ACondition) DoError(AMessage, AType);
}

// Dereferences the workbook without a test, so the reader services built on it must not be used on
// a reader made without one.
TdxSpreadSheetCellStyles& TdxSpreadSheetCustomReader::GetCellStyles() { return SpreadSheet()->CellStyles(); }

TdxSpreadSheetSharedStringTable& TdxSpreadSheetCustomReader::GetStringTable() {
  return SpreadSheet()->StringTable();
}
