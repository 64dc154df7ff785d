#include "richedit/model/editing/CommandsCreationStrategy.h"

#include <utility>

#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"

std::unique_ptr<TdxNumberingListIndexCalculator>
TdxRichEditCommandsCreationStrategy::CreateNumberingListIndexCalculator(
    TdxDocumentModel* AModel, TdxRichEditNumberingType ANumberingListType) {
  return std::make_unique<TdxNumberingListIndexCalculator>(AModel, ANumberingListType);
}

void TdxDocumentModel::SetCommandsCreationStrategy(
    std::unique_ptr<TdxRichEditCommandsCreationStrategy> AValue) {
  if (!AValue) TdxRichEditExceptions::RaiseInvalidValue(u"commandsCreationStrategy", u"nil");
  FCommandsCreationStrategy = std::move(AValue);
}
