/*
 * Copies runs from one piece table to another and measures their text for layout. A text copy
 * takes its place from the copy manager's target position, inserts the content there, fetches the
 * new run by index and gives it the source's formatting and style as far as the target's
 * capabilities allow. It then reports to OnTargetRunInserted, which moves the shared position on,
 * so the report must follow each insertion or the next copy lands in the wrong place. Paragraph
 * and section marks raise an error when copied or measured here.
 */
#include "richedit/model/document/TextRun.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Copy manager

TdxCustomDocumentModelCopyManager::TdxCustomDocumentModelCopyManager(TdxSimplePieceTable* ASourcePieceTable,
                                                                     TdxSimplePieceTable* ATargetPieceTable)
    : FSourcePieceTable(ASourcePieceTable),
      FTargetPieceTable(ATargetPieceTable),
      FTargetPosition(TdxDocumentModelPosition::FromParagraphStart(ATargetPieceTable, 0)) {}

TdxCustomDocumentModel* TdxCustomDocumentModelCopyManager::SourceModel() const {
  return FSourcePieceTable->DocumentModel();
}

TdxCustomDocumentModel* TdxCustomDocumentModelCopyManager::TargetModel() const {
  return FTargetPieceTable->DocumentModel();
}

// Moves the target position by the source run's length, so a copy has to be as long as its source.
// With log position 10, run start 10, run index 3 and a source of 5 characters, the result is 15,
// 15 and 4. The paragraph index stays as it is.
void TdxCustomDocumentModelCopyManager::OnTargetRunInserted(const TdxTextRunBase& ASourceRun,
                                                            TdxTextRunBase&) {
  FTargetPosition.SetLogPosition(FTargetPosition.LogPosition() + ASourceRun.Length());
  FTargetPosition.SetRunStartLogPosition(FTargetPosition.RunStartLogPosition() + ASourceRun.Length());
  FTargetPosition.SetRunIndex(FTargetPosition.RunIndex() + 1);
}

// Run base

TdxTextRunBase* TdxTextRunBase::Copy(TdxCustomDocumentModelCopyManager&) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

void TdxTextRunBase::Measure(TdxBoxInfo&, IdxObjectMeasurer&) {
  TdxRichEditExceptions::RaiseNotImplemented();
}

// Text run

String TdxTextRun::GetText(const TdxChunkedStringBuilder& ABuffer, int32_t AFrom, int32_t ATo) const {
  // Only the returned string is upper-cased; the buffer keeps the stored case. Copying reads
  // through GetTextFast, which leaves this step out, so a copy of an all-caps run still holds the
  // original letters.
  String text = TdxTextRunBase::GetText(ABuffer, AFrom, ATo);
  // The merged formatting is computed and cached on first read, which is not a change of the run.
  if (const_cast<TdxTextRun*>(this)->AllCaps()) return platform::text::AnsiUpperCase(text);
  return text;
}

TdxTextRunBase* TdxTextRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  // Read before the insertion: the new run is looked up at this index, and the report at the end
  // moves the position past it.
  const int32_t runIndex = ACopyManager.TargetPosition().RunIndex();
  CopyContentCore(ACopyManager);
  TdxTextRunBase* run = ACopyManager.TargetPieceTable()->Runs()->GetItem(runIndex);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

void TdxTextRun::CopyContentCore(TdxCustomDocumentModelCopyManager& ACopyManager) {
  TdxSimplePieceTable* target = ACopyManager.TargetPieceTable();
  // The replacement below swaps one character for one, so the text keeps the length by which
  // OnTargetRunInserted later moves the position.
  String text = GetTextFast(ACopyManager.SourcePieceTable()->TextBuffer());
  // Headers, footers, notes, comments and text boxes have no pages to break.
  if (!target->IsMain()) std::replace(text.begin(), text.end(), u'\x0C', u'\x0B');
  // Every copied run is a run of its own, as in the source, even when it follows the text just
  // inserted before it.
  static_cast<TdxSimpleDocumentModel*>(ACopyManager.TargetModel())->ResetMerging();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  target->InsertTextCore(position.ParagraphIndex(), position.LogPosition(), text, false);
}

// Passes on the run's own properties, not the merged ones, so the target's styles and paragraphs
// still supply what the run leaves open. Formatting the target does not allow is skipped, and the
// run keeps what the insertion gave it.
void TdxTextRun::CopyFormattingCore(TdxCustomDocumentModel* ATargetModel, TdxTextRunBase* ARun) {
  const TdxDocumentCapabilitiesOptions& capabilities = *ATargetModel->DocumentCapabilities();
  if (capabilities.CharacterFormattingAllowed())
    ARun->CharacterProperties()->CopyFrom(CharacterProperties()->Info());
  // A style index counts within one document's collection, so the source's number cannot be
  // reused: the style is copied to the target model and the index found there is set.
  if (capabilities.CharacterStyleAllowed())
    if (TdxCharacterStyle* style = CharacterStyle()) ARun->SetCharacterStyleIndex(style->Copy(ATargetModel));
}

void TdxTextRun::Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer& AMeasurer) {
  const String text = SimplePieceTable()->GetTextFromSingleRun(ABoxInfo.StartPos, ABoxInfo.EndPos);
  AMeasurer.MeasureText(ABoxInfo, text, GetRunFontInfo(PieceTable(), this));
}

bool TdxTextRun::TryAdjustEndPositionToFit(TdxBoxInfo& ABoxInfo, int32_t AMaxWidth,
                                           IdxObjectMeasurer& AMeasurer) {
  const String text = SimplePieceTable()->GetTextFromSingleRun(ABoxInfo.StartPos, ABoxInfo.EndPos);
  return AMeasurer.TryAdjustEndPositionToFit(ABoxInfo, text, GetRunFontInfo(PieceTable(), this), AMaxWidth);
}

// Separator

TdxTextRunBase* TdxSeparatorTextRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  // The inserted separator is the copy, as for every other run kind; failing after the
  // insertion would leave the target changed and the copy broken off half way.
  TdxSimplePieceTable* target = ACopyManager.TargetPieceTable();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  const int32_t runIndex =
      target->InsertSeparatorTextRunCore(position.ParagraphIndex(), position.LogPosition());
  TdxTextRunBase* run = target->Runs()->GetItem(runIndex);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

void TdxSeparatorTextRun::Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer&) { ABoxInfo.Size.cx = 0; }

// Marks

TdxTextRunBase* TdxParagraphRun::Copy(TdxCustomDocumentModelCopyManager&) {
  TdxRichEditExceptions::RaiseInternalError();
}

void TdxParagraphRun::Measure(TdxBoxInfo&, IdxObjectMeasurer&) {
  TdxRichEditExceptions::RaiseInternalError();
}

// Copying a section mark ends in the inherited TdxParagraphRun::Copy and its internal error.
void TdxSectionRun::Measure(TdxBoxInfo&, IdxObjectMeasurer&) {
  throw platform::Exception(u"TdxSectionRun.Measure");
}

// Special runs

TdxTextRunBase* TdxFieldSymbolRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  // Only text[0] is inserted as a symbol, so the run must hold exactly one character; with more,
  // the rest would be lost. The fallback names TdxTextRun::Copy outright, which avoids a virtual
  // call back into this method.
  const String text = GetTextFast(ACopyManager.SourcePieceTable()->TextBuffer());
  // A simple piece table has no symbol runs: the symbol is text there.
  if (target == nullptr || text.size() != 1) return TdxTextRun::Copy(ACopyManager);
  static_cast<TdxSimpleDocumentModel*>(ACopyManager.TargetModel())->ResetMerging();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  const int32_t runIndex = target->InsertInsertFieldSymbolResultCore(position.ParagraphIndex(),
                                                                     position.LogPosition(), false, text[0]);
  TdxTextRunBase* run = target->Runs()->GetItem(runIndex);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

std::unique_ptr<TdxTextRunBase> TdxFieldSymbolRun::CreateRun(TdxParagraphBase* AParagraph,
                                                             int32_t AStartIndex, int32_t ALength) const {
  return std::make_unique<TdxFieldSymbolRun>(AParagraph, AStartIndex, ALength);
}

// The flag is added at each read and not stored, so clearing the cached flags when the formatting
// goes stale cannot lose it.
TdxRowProcessingFlags TdxSpecialTextRun::RowProcessingFlags() const {
  TdxRowProcessingFlags flags = TdxTextRun::RowProcessingFlags();
  flags.Include(TdxRowProcessingFlag::ProcessSpecialTextBoxes);
  return flags;
}

// Needed although the base class has one: the inherited version would make a plain text run, and
// the new run would lose its special flag.
std::unique_ptr<TdxTextRunBase> TdxSpecialTextRun::CreateRun(TdxParagraphBase* AParagraph,
                                                             int32_t AStartIndex, int32_t ALength) const {
  return std::make_unique<TdxSpecialTextRun>(AParagraph, AStartIndex, ALength);
}

std::unique_ptr<TdxTextRunBase> TdxLineNumberCommonRun::CreateRun(TdxParagraphBase*, int32_t, int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

TdxTextRunBase* TdxLineNumberCommonRun::Copy(TdxCustomDocumentModelCopyManager&) {
  throw TdxNotImplementedException();
}

std::unique_ptr<TdxMergedCharacterProperties> TdxLineNumberCommonRun::GetParentMergedCharacterProperties()
    const {
  const TdxCharacterStyle* style = CharacterStyle();
  // The style comes first because the defaults only fill what it leaves open. If the style sets
  // just bold, the font size comes from the defaults; with no style the result starts empty and
  // the defaults supply everything.
  auto result =
      style ? style->GetMergedCharacterProperties() : std::make_unique<TdxMergedCharacterProperties>();
  const auto* model = static_cast<const TdxSimpleDocumentModel*>(DocumentModel());
  if (model->DefaultCharacterProperties()) result->Merge(*model->DefaultCharacterProperties());
  return result;
}
