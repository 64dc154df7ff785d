#include "platform/ui/CustomAction.h"

TdxActionTarget::~TdxActionTarget() { OnDestroying.Invoke(*this); }

TdxBasicAction::TdxBasicAction() = default;
TdxBasicAction::~TdxBasicAction() { OnDestroying.Invoke(*this); }

String TdxBasicAction::Caption() const {
  if (FCaptionAssigned || FDefaultCaptionResString == nullptr) return FCaption;
  return platform::GetResourceString(*FDefaultCaptionResString);
}

void TdxBasicAction::SetCaption(const String& AValue) {
  FCaption = AValue;
  FCaptionAssigned = true;
  Changed();
}

String TdxBasicAction::Hint() const {
  if (FHintAssigned || FDefaultHintResString == nullptr) return FHint;
  return platform::GetResourceString(*FDefaultHintResString);
}

void TdxBasicAction::SetHint(const String& AValue) {
  FHint = AValue;
  FHintAssigned = true;
  Changed();
}

void TdxBasicAction::SetShortCut(const String& AValue) {
  if (FShortCut == AValue) return;
  FShortCut = AValue;
  Changed();
}

void TdxBasicAction::SetEnabled(bool AValue) {
  if (FEnabled == AValue) return;
  FEnabled = AValue;
  Changed();
}

void TdxBasicAction::SetChecked(bool AValue) {
  if (FChecked == AValue) return;
  FChecked = AValue;
  Changed();
}

void TdxBasicAction::SetVisible(bool AValue) {
  if (FVisible == AValue) return;
  FVisible = AValue;
  Changed();
}

void TdxBasicAction::EndUpdate() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0 && FChangedWhileLocked) {
    FChangedWhileLocked = false;
    OnChange.Invoke(*this);
  }
}

void TdxBasicAction::CancelUpdate() {
  if (FLockCount == 0) return;
  if (--FLockCount == 0) FChangedWhileLocked = false;
}

void TdxBasicAction::Changed() {
  if (FLockCount > 0) {
    FChangedWhileLocked = true;
    return;
  }
  OnChange.Invoke(*this);
}

void TdxBasicAction::Update(TdxActionTarget* ATarget) { UpdateTarget(ATarget); }

bool TdxBasicAction::HandlesTarget(TdxActionTarget* ATarget) const { return ATarget != nullptr; }

bool TdxBasicAction::Execute(TdxActionTarget* ATarget) {
  Update(ATarget);
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnExecute) {
    OnExecute(*this);
    return true;
  }
  if (!HandlesTarget(ATarget)) return false;
  ExecuteTarget(ATarget);
  return true;
}

TdxCustomAction::~TdxCustomAction() { SetControl(nullptr); }

void TdxCustomAction::SetControl(TdxActionTarget* AValue) {
  if (FControl == AValue) return;
  if (FControl != nullptr) FControl->OnDestroying.Unsubscribe(FControlToken);
  FControl = AValue;
  FControlToken = 0;
  if (FControl != nullptr)
    FControlToken = FControl->OnDestroying.Subscribe([this](TdxActionTarget&) {
      // The control goes first: forget it without touching it again.
      FControl = nullptr;
      FControlToken = 0;
    });
}

bool TdxCustomAction::HandlesTarget(TdxActionTarget* ATarget) const {
  if (ATarget == nullptr) return false;
  return !FExecutingFromShortCut || ATarget->Focused();
}

void TdxCustomAction::Update(TdxActionTarget* ATarget) {
  if (ATarget != nullptr && HandlesTarget(ATarget)) BindTargetControl(ATarget);
  // The caption and hint are read from their resource strings each time; items redraw on change.
  RefreshState();
}

bool TdxCustomAction::Execute(TdxActionTarget* ATarget) {
  if (ATarget != nullptr && HandlesTarget(ATarget)) BindTargetControl(ATarget);
  RefreshState();
  if (!Enabled()) return false;
  if (AutoCheck()) SetChecked(!Checked());
  if (OnExecute) {
    OnExecute(*this);
    return true;
  }
  if (FControl == nullptr) return false;
  ExecuteTarget(FControl);
  return true;
}

bool TdxCustomAction::ExecuteFromShortCut(TdxActionTarget* ATarget) {
  FExecutingFromShortCut = true;
  bool result = false;
  try {
    result = ATarget != nullptr && HandlesTarget(ATarget) && Execute(ATarget);
  } catch (...) {
    FExecutingFromShortCut = false;
    throw;
  }
  FExecutingFromShortCut = false;
  return result;
}

void TdxActionList::UpdateActions(TdxActionTarget* ATarget) {
  for (const auto& action : FActions) action->Update(ATarget);
}
