#pragma once

#include <memory>
#include <variant>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/editing/SpellChecker.h"

// A replacement the auto-correct service found for the word before the caret: plain text or a
// hyperlink over the word, with the word's bounds. A null info means there is nothing to
// correct.
struct TdxAutoCorrectInfo {
  std::variant<std::monostate, String, TdxHyperlinkInfo> ReplaceWith;
  TdxDocumentModelPosition Start;
  TdxDocumentModelPosition End;
  String Text;
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> Rule;  // the rule that made the replacement
  bool IsNull = true;
};

// The editing control's auto-correct service, registered in the document's services; the
// document asks it at the end of an update that reported a typed separator.
class IdxAutoCorrectService {
 public:
  virtual ~IdxAutoCorrectService() = default;
  virtual TdxAutoCorrectInfo CalculateAutoCorrectInfo() = 0;
  virtual void ApplyAutoCorrectInfo(const TdxAutoCorrectInfo& AInfo) = 0;
};
