#include "richedit/model/document/LayoutDependentTextRun.h"

#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {
std::unique_ptr<TdxFieldResultFormatting>& LayoutDependentTextRunFootNoteFormatting() {
  static std::unique_ptr<TdxFieldResultFormatting> value;
  return value;
}
std::unique_ptr<TdxFieldResultFormatting>& LayoutDependentTextRunEndNoteFormatting() {
  static std::unique_ptr<TdxFieldResultFormatting> value;
  return value;
}
}  // namespace

void TdxNoteNumberFormattings::Register(std::unique_ptr<TdxFieldResultFormatting> AFootNote,
                                        std::unique_ptr<TdxFieldResultFormatting> AEndNote) {
  LayoutDependentTextRunFootNoteFormatting() = std::move(AFootNote);
  LayoutDependentTextRunEndNoteFormatting() = std::move(AEndNote);
}

const TdxFieldResultFormatting* TdxNoteNumberFormattings::FootNote() {
  return LayoutDependentTextRunFootNoteFormatting().get();
}

const TdxFieldResultFormatting* TdxNoteNumberFormattings::EndNote() {
  return LayoutDependentTextRunEndNoteFormatting().get();
}

TdxLayoutDependentTextRun::TdxLayoutDependentTextRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                     int32_t ALength)
    : TdxTextRun(AParagraph, AStartIndex, ALength) {}

TdxLayoutDependentTextRun::~TdxLayoutDependentTextRun() = default;

TdxRowProcessingFlags TdxLayoutDependentTextRun::RowProcessingFlags() const {
  TdxRowProcessingFlags flags = TdxTextRun::RowProcessingFlags();
  flags.Include(TdxRowProcessingFlag::ProcessLayoutDependentText);
  return flags;
}

std::unique_ptr<TdxTextRunBase> TdxLayoutDependentTextRun::CreateRun(TdxParagraphBase*, int32_t,
                                                                     int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

TdxTextRunBase* TdxLayoutDependentTextRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  if (!target) TdxRichEditExceptions::RaiseNotImplemented(u"TdxLayoutDependentTextRun.Copy");
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  TdxLayoutDependentTextRun* run = target->InsertLayoutDependentTextRun(
      position.ParagraphIndex(), position.LogPosition(), FieldResultFormatting());
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

TdxTextRunBase* TdxFootNoteRunBase::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  // Inside a note's own text a reference becomes a number mark that refers to no note. Copying
  // it anywhere else copies its note, which the copy manager does once it can copy a part.
  if (target == nullptr || target->ContentType() == nullptr || !target->ContentType()->IsNote())
    return TdxTextRunBase::Copy(ACopyManager);
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  TdxFootNoteRunBase* run = InsertNoteRun(*target, position.ParagraphIndex(), position.LogPosition(), -1);
  CopyFormattingCore(ACopyManager.TargetModel(), run);
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

TdxFootNoteRunBase* TdxFootNoteRun::InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                                  int32_t ALogPosition, int32_t ANoteIndex) const {
  return APieceTable.InsertFootNoteRun(AParagraphIndex, ALogPosition, ANoteIndex);
}

TdxFootNoteRunBase* TdxEndNoteRun::InsertNoteRun(TdxPieceTable& APieceTable, int32_t AParagraphIndex,
                                                 int32_t ALogPosition, int32_t ANoteIndex) const {
  return APieceTable.InsertEndNoteRun(AParagraphIndex, ALogPosition, ANoteIndex);
}
