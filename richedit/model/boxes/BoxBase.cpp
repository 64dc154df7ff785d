/*
 * Shifts a box vertically and finds fonts: both GetFontInfo methods pass the result of their own
 * GetRun to GetRunFontInfo, which asks the document model's font cache for that run's item.
 */
#include "richedit/model/boxes/BoxBase.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/formatting/FontInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

void TdxBoxBase::MoveVertically(int32_t ADeltaY) {
  FBounds.Top += ADeltaY;
  FBounds.Bottom += ADeltaY;
}

TdxFontInfo& GetRunFontInfo(TdxCustomPieceTable* APieceTable, TdxRunBase* ARun) {
  TdxFontCache* cache = APieceTable->DocumentModel()->FontCache();
  // A null run ends in the same internal error as a missing cache, before either is dereferenced
  // below.
  if (!cache || !ARun) TdxRichEditExceptions::RaiseInternalError();
  return cache->Items(cache->GetRunFontIndex(*ARun));
}

TdxFontInfo& TdxBoxBase::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  return GetRunFontInfo(APieceTable, GetRun(APieceTable));
}

TdxRunBase* TdxBoxInfo::GetRun(TdxCustomPieceTable* APieceTable) const {
  // The run where the span starts decides the font; EndPos plays no part.
  return APieceTable->Runs()->GetItem(StartPos.RunIndex);
}

TdxFontInfo& TdxBoxInfo::GetFontInfo(TdxCustomPieceTable* APieceTable) const {
  return GetRunFontInfo(APieceTable, GetRun(APieceTable));
}
