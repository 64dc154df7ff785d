#include "richedit/model/document/NotificationOptions.h"

TdxRichEditNotificationOptions::~TdxRichEditNotificationOptions() = default;

void TdxRichEditNotificationOptions::EndUpdate() {
  --FLockCount;
  DoChanged(TdxRichEditOptionsActions{});
}

void TdxRichEditNotificationOptions::EndUpdateAfterFailure() noexcept {
  try {
    EndUpdate();
  } catch (...) {
    // the first failure is the one the caller hears of
  }
}

void TdxRichEditNotificationOptions::Reset() {
  InUpdate([this] { DoReset(); });
}

void TdxRichEditNotificationOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  if (ASource == nullptr) Reset();
}

void TdxRichEditNotificationOptions::DoChanged(const TdxRichEditOptionsActions& AActions) {
  FChanges += AActions;
  if (IsLocked()) return;
  if (!FChanges.Empty() && !Changed.Empty()) {
    const TdxRichEditNotificationOptionsChangedArgs args{FChanges};
    // A listener that fails leaves the actions pending: they go out again with the next
    // announcement.
    Changed.Invoke(*this, args);
  }
  FChanges.Clear();
}

void TdxRichEditNotificationOptions::SubscribeInnerOptions(TdxRichEditNotificationOptions& AInner) {
  AInner.Changed.Subscribe(
      [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
        OnInnerOptionsChanged(AArgs);
      });
}
