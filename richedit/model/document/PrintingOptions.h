#pragma once

#include "richedit/model/document/NotificationOptions.h"

// How the document prints: whether the page background is printed behind the whole page, and
// whether DOCVARIABLE fields are updated in the copy that is printed or exported.
class TdxPrintingOptions : public TdxRichEditNotificationOptions {
 public:
  bool EnablePageBackgroundOnPrint() const { return FEnablePageBackgroundOnPrint; }
  void SetEnablePageBackgroundOnPrint(bool AValue) {
    SetValue(FEnablePageBackgroundOnPrint, AValue, TdxRichEditOptionsAction::EnablePageBackgroundOnPrint);
  }
  bool UpdateDocVariablesBeforePrint() const { return FUpdateDocVariablesBeforePrint; }
  void SetUpdateDocVariablesBeforePrint(bool AValue) {
    SetValue(FUpdateDocVariablesBeforePrint, AValue, TdxRichEditOptionsAction::UpdateDocVariablesBeforePrint);
  }

  // Both values of another group, announced once with every property that changed.
  void CopyFrom(const TdxPrintingOptions& ASource) {
    InUpdate([&] {
      SetEnablePageBackgroundOnPrint(ASource.EnablePageBackgroundOnPrint());
      SetUpdateDocVariablesBeforePrint(ASource.UpdateDocVariablesBeforePrint());
    });
  }

 protected:
  void DoReset() override {
    SetEnablePageBackgroundOnPrint(false);
    SetUpdateDocVariablesBeforePrint(true);
  }

 private:
  bool FEnablePageBackgroundOnPrint = false;
  bool FUpdateDocVariablesBeforePrint = true;
};
