#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "platform/core/Set.h"

// The option actions a change of the printing options reports, one per property.
enum class TdxPrintingOptionsAction : uint8_t {
  EnablePageBackgroundOnPrint = 0,
  UpdateDocVariablesBeforePrint = 1
};
using TdxPrintingOptionsActions = platform::Set<TdxPrintingOptionsAction, 2>;

// How the document prints: whether the page background is printed behind the whole page, and
// whether DOCVARIABLE fields are updated in the copy that is printed or exported.
class TdxPrintingOptions {
 public:
  bool EnablePageBackgroundOnPrint() const { return FEnablePageBackgroundOnPrint; }
  void SetEnablePageBackgroundOnPrint(bool AValue) {
    Set(FEnablePageBackgroundOnPrint, AValue, TdxPrintingOptionsAction::EnablePageBackgroundOnPrint);
  }
  bool UpdateDocVariablesBeforePrint() const { return FUpdateDocVariablesBeforePrint; }
  void SetUpdateDocVariablesBeforePrint(bool AValue) {
    Set(FUpdateDocVariablesBeforePrint, AValue, TdxPrintingOptionsAction::UpdateDocVariablesBeforePrint);
  }

  // The defaults again, announced once with every property that changed.
  void Reset() { CopyFrom(TdxPrintingOptions()); }
  void CopyFrom(const TdxPrintingOptions& ASource) {
    TdxPrintingOptionsActions changes;
    if (FEnablePageBackgroundOnPrint != ASource.FEnablePageBackgroundOnPrint)
      changes.Include(TdxPrintingOptionsAction::EnablePageBackgroundOnPrint);
    if (FUpdateDocVariablesBeforePrint != ASource.FUpdateDocVariablesBeforePrint)
      changes.Include(TdxPrintingOptionsAction::UpdateDocVariablesBeforePrint);
    FEnablePageBackgroundOnPrint = ASource.FEnablePageBackgroundOnPrint;
    FUpdateDocVariablesBeforePrint = ASource.FUpdateDocVariablesBeforePrint;
    if (!changes.Empty()) Changed.Invoke(changes);
  }

  platform::MulticastEvent<const TdxPrintingOptionsActions&> Changed;

 private:
  void Set(bool& AField, bool AValue, TdxPrintingOptionsAction AAction) {
    if (AField == AValue) return;
    AField = AValue;
    Changed.Invoke(TdxPrintingOptionsActions{AAction});
  }

  bool FEnablePageBackgroundOnPrint = false;
  bool FUpdateDocVariablesBeforePrint = true;
};
