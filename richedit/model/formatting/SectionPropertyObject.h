#pragma once

#include <cstdint>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/DocumentModelChangeAction.h"
#include "richedit/model/formatting/PropertyObjects.h"
#include "richedit/model/utils/RichEditExceptions.h"

// The action sets that most property changes of these families request.
struct TdxPropertyChangeActions {
  // Redraw and reset the primary, secondary and selection layouts.
  static TdxDocumentModelChangeActions Layout() {
    using A = TdxDocumentModelChangeAction;
    return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout};
  }
  // Redraw and reset the primary and secondary layouts.
  static TdxDocumentModelChangeActions Primary() {
    using A = TdxDocumentModelChangeAction;
    return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout};
  }
};

// What the section, list level and protection property objects share: bound to the document's
// main piece table, a setter ignores a value equal to the current one and otherwise records one
// undoable index change with the actions its core writer returns.
template <typename TInfo>
class TdxSectionPropertyObject : public TdxRichEditIndexBasedObject<TInfo> {
 public:
  explicit TdxSectionPropertyObject(TdxCustomDocumentModel* ADocumentModel)
      : TdxRichEditIndexBasedObject<TInfo>(MainPartOf(ADocumentModel)) {}

 protected:
  // AWrite(info, value) stores the value and returns the change actions of the property.
  template <typename TValue, typename TWrite>
  void SetValue(const TValue& ACurrent, const TValue& AValue, TWrite AWrite) {
    if (ACurrent == AValue) return;
    this->SetPropertyValue(AWrite, AValue);
  }
  static void CheckNotNegative(int32_t AValue, const String& AName) {
    if (AValue < 0) TdxRichEditExceptions::RaiseInvalidIntegerValue(AName, AValue);
  }

 private:
  static TdxCustomPieceTable* MainPartOf(TdxCustomDocumentModel* ADocumentModel) {
    if (ADocumentModel == nullptr) throw platform::ArgumentException(u"ADocumentModel");
    return ADocumentModel->MainPart();
  }
};
