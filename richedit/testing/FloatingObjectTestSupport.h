#pragma once

#include <string>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"

inline TdxPieceTable* FloatingMainOf(TdxDocumentModel& AModel) {
  return static_cast<TdxPieceTable*>(AModel.MainPieceTable());
}

// The piece table's text with anchors shown as '@' and paragraph marks as '|'.
inline std::string FloatingPieceTableText(TdxSimplePieceTable& APieceTable) {
  std::string result;
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i) {
    TdxTextRunBase* run = runs.GetItem(i);
    if (dynamic_cast<TdxFloatingObjectAnchorRun*>(run))
      result += '@';
    else if (dynamic_cast<TdxParagraphRun*>(run))
      result += '|';
    else
      result += platform::ToUtf8(run->GetTextFast(APieceTable.TextBuffer()));
  }
  return result;
}
