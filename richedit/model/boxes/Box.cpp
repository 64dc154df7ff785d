#include "richedit/model/boxes/Box.h"

#include "platform/core/FastCast.h"
#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/SimpleDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

bool TdxBox::IsSpaceBox() const { return platform::FastCast<const IdxSpaceBox>(this) != nullptr; }

TdxBox* TdxBox::CreateBox() const { TdxRichEditExceptions::RaiseNotImplemented(u"CreateBox"); }

TdxFontCache& TdxBox::FontCache(TdxCustomPieceTable* APieceTable) const {
  TdxFontCache* cache = APieceTable->DocumentModel()->FontCache();
  if (!cache) TdxRichEditExceptions::RaiseInternalError();
  return *cache;
}

TdxTextRunBase& TdxBox::GetTextRun(TdxCustomPieceTable* APieceTable) const {
  auto* run = platform::FastCast<TdxTextRunBase>(GetRun(APieceTable));
  if (!run) TdxRichEditExceptions::RaiseInternalError();
  return *run;
}

int32_t TdxBox::CalcDescent(TdxCustomPieceTable* APieceTable) const {
  return GetFontInfo(APieceTable).Descent();
}

int32_t TdxBox::CalcAscentAndFree(TdxCustomPieceTable* APieceTable) const {
  return GetFontInfo(APieceTable).AscentAndFree();
}

int32_t TdxBox::CalcBaseDescent(TdxCustomPieceTable* APieceTable) const {
  return GetFontInfo(APieceTable).GetBaseDescent(FontCache(APieceTable));
}

int32_t TdxBox::CalcBaseAscentAndFree(TdxCustomPieceTable* APieceTable) const {
  return GetFontInfo(APieceTable).GetBaseAscentAndFree(FontCache(APieceTable));
}

TdxDocumentModelPosition TdxBox::GetDocumentPosition(TdxCustomPieceTable* APieceTable,
                                                     const TdxFormatterPosition& APos) const {
  TdxDocumentModelPosition result(APieceTable);
  const TdxParagraphBase* paragraph = GetRun(APieceTable)->Paragraph();
  const TdxRunCollection& runs = *APieceTable->Runs();
  int64_t offset = APos.Offset;
  if (APos.RunIndex >= 0 && APos.RunIndex < runs.Count() &&
      runs.GetItem(APos.RunIndex)->Paragraph() == paragraph) {
    // The piece table walks the paragraph from its nearer end: a page's last box in a paragraph
    // of 45,000 runs was summed from the paragraph's start for every page number asked.
    offset += APieceTable->GetRunLogPosition(APos.RunIndex) - paragraph->LogPosition();
  } else {
    for (int32_t i = paragraph->FirstRunIndex(); i < APos.RunIndex; ++i) offset += runs.GetItem(i)->Length();
  }
  // A log position lies inside its piece table, whose length is a 32-bit count.
  const int32_t logPosition = static_cast<int32_t>(paragraph->LogPosition() + offset);
  result.SetLogPosition(logPosition);
  result.SetParagraphIndex(paragraph->Index());
  result.SetRunIndex(APos.RunIndex);
  result.SetRunStartLogPosition(logPosition - APos.Offset);
  return result;
}

TdxAlphaColor TdxBox::GetUnderlineColorCore(TdxCustomPieceTable* APieceTable) const {
  return GetTextRun(APieceTable).MergedCharacterFormatting().UnderlineColor();
}

TdxAlphaColor TdxBox::GetStrikeoutColorCore(TdxCustomPieceTable* APieceTable) const {
  return GetTextRun(APieceTable).MergedCharacterFormatting().StrikeoutColor();
}

TdxRichEditUnderlineType TdxBox::GetFontUnderlineType(TdxCustomPieceTable* APieceTable) const {
  return GetTextRun(APieceTable).MergedCharacterFormatting().FontUnderlineType();
}

TdxRichEditStrikeoutType TdxBox::GetFontStrikeoutType(TdxCustomPieceTable* APieceTable) const {
  return GetTextRun(APieceTable).MergedCharacterFormatting().FontStrikeoutType();
}

TdxAlphaColor TdxBox::GetActualForeColor(TdxCustomPieceTable* APieceTable, const TdxTextColors& ATextColors,
                                         TdxAlphaColor ABackColor) const {
  TdxTextRunBase& run = GetTextRun(APieceTable);
  const TdxAlphaColor fore = run.ForeColor();
  const TdxAlphaColor runBack = run.BackColor();
  // A run background of nothing or of plain white leaves the page's background in force.
  const TdxAlphaColor back = runBack == 0 || runBack == 0x00FFFFFF ? ABackColor : runBack;
  return CalculateForeColor(back, fore, ATextColors);
}

TdxAlphaColor TdxBox::GetActualUnderlineColor(TdxCustomPieceTable* APieceTable,
                                              const TdxTextColors& ATextColors,
                                              TdxAlphaColor ABackColor) const {
  const TdxAlphaColor color = GetUnderlineColorCore(APieceTable);
  return color != 0 ? color : GetActualForeColor(APieceTable, ATextColors, ABackColor);
}

TdxAlphaColor TdxBox::GetActualStrikeoutColor(TdxCustomPieceTable* APieceTable,
                                              const TdxTextColors& ATextColors,
                                              TdxAlphaColor ABackColor) const {
  const TdxAlphaColor color = GetStrikeoutColorCore(APieceTable);
  return color != 0 ? color : GetActualForeColor(APieceTable, ATextColors, ABackColor);
}

TdxRunBase* TdxPositionBox::GetRun(TdxCustomPieceTable* APieceTable) const {
  return APieceTable->Runs()->GetItem(StartPos().RunIndex);
}

String TdxPositionBox::GetText(TdxCustomPieceTable* ATable) const {
  auto* pieceTable = platform::FastCast<TdxSimplePieceTable>(ATable);
  if (!pieceTable) TdxRichEditExceptions::RaiseInternalError();
  return pieceTable->GetTextFromSingleRun(StartPos(), EndPos());
}

namespace {

// The run's font when it can draw the mark, else the same formatting in the fallback font (asked
// only then: layout asks this of every space).
template <typename TFallbackFontName>
TdxFontInfo& GetMarkFontInfo(const TdxBox& ABox, TdxCustomPieceTable* APieceTable, Char AMark,
                             TFallbackFontName AFallbackFontName) {
  TdxFontInfo& font = ABox.TdxBoxBase::GetFontInfo(APieceTable);
  TdxFontCache* cache = APieceTable->DocumentModel()->FontCache();
  if (cache->ShouldUseDefaultFontToDrawInvisibleCharacter(font, AMark)) return font;
  auto* run = platform::FastCast<TdxTextRunBase>(ABox.GetRun(APieceTable));
  if (!run) return font;
  return cache->Items(cache->CalculateFontIndexCore(*run, AFallbackFontName()));
}

TdxSimpleDocumentModel& SimpleDocumentModel(TdxCustomPieceTable* APieceTable) {
  auto* model = platform::FastCast<TdxSimpleDocumentModel>(APieceTable->DocumentModel());
  if (!model) TdxRichEditExceptions::RaiseInternalError();
  return *model;
}

}  // namespace

TdxFontInfo& TdxSingleCharacterMarkBox::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  return GetMarkFontInfo(*this, APieceTable, MarkCharacter(), [APieceTable] {
    return SimpleDocumentModel(APieceTable).DefaultCharacterProperties()->FontName();
  });
}

TdxFontInfo& TdxCharacterMarkBox::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  return GetMarkFontInfo(*this, APieceTable, MarkCharacter(), [APieceTable] {
    return SimpleDocumentModel(APieceTable).Cache()->CharacterFormattingCache()->DefaultItem().FontName();
  });
}

void TdxCharacterBox::MoveVertically(int32_t ADeltaY) {
  TdxMultiPositionBox::MoveVertically(ADeltaY);
  FTightBounds.Top += ADeltaY;
  FTightBounds.Bottom += ADeltaY;
}

TdxCharacterBox* TdxCharacterBox::Clone(const TdxCharacterBox* ASource) {
  if (!ASource) return nullptr;
  auto* result = new TdxCharacterBox();
  result->FTightBounds = ASource->FTightBounds;
  result->SetStartPos(ASource->StartPos());
  result->SetEndPos(ASource->EndPos());
  result->SetBounds(ASource->Bounds());
  return result;
}

void TdxSpaceBoxa::MoveVertically(int32_t ADeltaY) {
  TdxCharacterMarkBox::MoveVertically(ADeltaY);
  FTightBounds.Top += ADeltaY;
  FTightBounds.Bottom += ADeltaY;
}

TdxBox* TdxBox::OffsetRunIndicesForHolder(int32_t ADelta) {
  if (ReferenceCount() > 1)
    if (TdxBox* copy = CloneBox()) {
      copy->OffsetRunIndices(ADelta);
      return copy;
    }
  OffsetRunIndices(ADelta);
  return this;
}
