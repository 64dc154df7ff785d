#include "richedit/layout/LayoutDependentText.h"

#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/LayoutDependentTextRun.h"

namespace detail_layout_dependent_text {

const TdxFieldResultFormatting* FormattingOf(const TdxLayoutDependentTextBox& ABox,
                                             TdxCustomPieceTable* APieceTable) {
  if (!APieceTable) return nullptr;
  const auto* run = dynamic_cast<const TdxLayoutDependentTextRun*>(ABox.GetRun(APieceTable));
  return run ? run->FieldResultFormatting() : nullptr;
}

}  // namespace detail_layout_dependent_text

int32_t TdxLayoutDependentTextContext::CurrentPageOrdinal() const {
  return FPage ? FPage->PageNumberSource()->PageOrdinal() : 0;
}

int32_t TdxLayoutDependentTextContext::LayoutPageCount(const TdxPageCollection& APages) {
  if (APages.Empty()) return 0;
  return APages.Count() + APages.Last()->NumSkippedPages();
}

std::optional<String> TdxLayoutDependentTextContext::GetText(const TdxLayoutDependentTextBox& ABox,
                                                             TdxCustomPieceTable* APieceTable) const {
  const TdxFieldResultFormatting* formatting = detail_layout_dependent_text::FormattingOf(ABox, APieceTable);
  if (!formatting) return std::nullopt;
  return formatting->GetValue(*this, APieceTable->DocumentModel());
}

bool TdxLayoutDependentTextContext::RecalculateOnSecondaryFormatting(const TdxLayoutDependentTextBox& ABox,
                                                                     TdxCustomPieceTable* APieceTable) {
  const TdxFieldResultFormatting* formatting = detail_layout_dependent_text::FormattingOf(ABox, APieceTable);
  return formatting && formatting->RecalculateOnSecondaryFormatting();
}
