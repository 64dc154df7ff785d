#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Localizer.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"

// What an action works on: a program hands its controls to the action list wrapped in targets.
// A target announces its end so that the actions bound to it let go of it.
class TdxActionTarget {
 public:
  TdxActionTarget() = default;
  virtual ~TdxActionTarget();
  TdxActionTarget(const TdxActionTarget&) = delete;
  TdxActionTarget& operator=(const TdxActionTarget&) = delete;

  // Whether the control has the keyboard focus, and whether it could take it (it and its window
  // are enabled and visible).
  virtual bool Focused() const { return true; }
  virtual bool CanFocus() const { return true; }

  platform::MulticastEvent<TdxActionTarget&> OnDestroying;
};

// A command shown by menu, ribbon and toolbar items: caption, hint, glyph name, enabled, checked
// and visible state. Items listen to OnChange and draw what the action holds; clicking an item
// calls Execute through the action list, which finds the target.
class TdxBasicAction {
 public:
  TdxBasicAction();
  virtual ~TdxBasicAction();
  TdxBasicAction(const TdxBasicAction&) = delete;
  TdxBasicAction& operator=(const TdxBasicAction&) = delete;

  // The caption and hint follow their resource strings (read at the moment of use, so the active
  // language applies) until a text is set explicitly.
  String Caption() const;
  void SetCaption(const String& AValue);
  String Hint() const;
  void SetHint(const String& AValue);
  const String& ImageName() const { return FDefaultImageNameInIconLibrary; }
  // The glyph of an action whose command names none (the items of a window's own ribbon).
  void SetImageName(const String& AValue) { FDefaultImageNameInIconLibrary = AValue; }
  const String& ShortCut() const { return FShortCut; }
  void SetShortCut(const String& AValue);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  bool Checked() const { return FChecked; }
  void SetChecked(bool AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  // An auto-check action flips Checked before each execution.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool AValue) { FAutoCheck = AValue; }
  // Actions of one group index above 0 are checked one at a time.
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t AValue) { FGroupIndex = AValue; }

  // Changes inside the bracket announce themselves once, at the last EndUpdate; CancelUpdate
  // closes the bracket without announcing.
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  void CancelUpdate();
  bool IsUpdateLocked() const { return FLockCount > 0; }

  // A handler of the program: when set it runs in place of the action's own command.
  std::function<void(TdxBasicAction&)> OnExecute;
  platform::MulticastEvent<TdxBasicAction&> OnChange;
  // Raised as the action is destroyed, so that items bound to it let go of it.
  platform::MulticastEvent<TdxBasicAction&> OnDestroying;

  // The state refresh the action list asks for when the program is idle.
  virtual void Update(TdxActionTarget* ATarget);
  // Runs the action: the handler, else the command on the target. False when the action is
  // disabled or nothing handled it.
  virtual bool Execute(TdxActionTarget* ATarget);
  // Whether the action can work on ATarget.
  virtual bool HandlesTarget(TdxActionTarget* ATarget) const;

 protected:
  virtual void ExecuteTarget(TdxActionTarget* /*ATarget*/) {}
  virtual void UpdateTarget(TdxActionTarget* /*ATarget*/) {}
  void Changed();

  const platform::ResourceString* FDefaultCaptionResString = nullptr;
  const platform::ResourceString* FDefaultHintResString = nullptr;
  String FDefaultImageNameInIconLibrary;

 private:
  String FCaption;
  String FHint;
  String FShortCut;
  bool FCaptionAssigned = false;
  bool FHintAssigned = false;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  bool FAutoCheck = false;
  int32_t FGroupIndex = 0;
  int32_t FLockCount = 0;
  bool FChangedWhileLocked = false;
};

// An action bound to one control (the first target it handles), released when the control goes.
// Executing from the keyboard asks that the control has the focus.
class TdxCustomAction : public TdxBasicAction {
 public:
  ~TdxCustomAction() override;

  TdxActionTarget* Control() const { return FControl; }
  void SetControl(TdxActionTarget* AValue);

  void Update(TdxActionTarget* ATarget) override;
  bool Execute(TdxActionTarget* ATarget) override;
  bool HandlesTarget(TdxActionTarget* ATarget) const override;
  // Execute, marked as coming from the action's shortcut: the target must have the focus.
  bool ExecuteFromShortCut(TdxActionTarget* ATarget);

 protected:
  bool IsFocusNeeded() const { return FExecutingFromShortCut; }
  // The state with and without a bound control.
  virtual void BindTargetControl(TdxActionTarget* ATarget) = 0;
  virtual void RefreshState() = 0;

 private:
  TdxActionTarget* FControl = nullptr;  // not owned
  platform::MulticastEvent<TdxActionTarget&>::Token FControlToken = 0;
  bool FExecutingFromShortCut = false;
};

// A value exchanged with the ribbon item (a colour, a font name, a size).
class IdxActionValue {
 public:
  virtual ~IdxActionValue() = default;
  virtual platform::Variant GetValue() const = 0;
  virtual void SetValue(const platform::Variant& AValue) = 0;
};

// What a gallery hands its action so the action can fill it.
struct TdxActionGalleryItem {
  TdxActionGalleryItem() = default;
  TdxActionGalleryItem(platform::Variant AValue, String ACaption, String ADescription, String AImageName,
                       String AGroupCaption = String(), int32_t AImageIndex = -1)
      : Value(std::move(AValue)),
        Caption(std::move(ACaption)),
        Description(std::move(ADescription)),
        ImageName(std::move(AImageName)),
        GroupCaption(std::move(AGroupCaption)),
        ImageIndex(AImageIndex) {}

  platform::Variant Value;
  String Caption;
  String Description;
  String ImageName;
  // The caption of the group the item is shown in (empty: no group), and the item's picture in
  // the gallery's own image list (-1: ImageName names it).
  String GroupCaption;
  int32_t ImageIndex = -1;
};
class IdxActionGalleryInfo {
 public:
  virtual ~IdxActionGalleryInfo() = default;
  virtual void AddItem(const TdxActionGalleryItem& AItem) = 0;
};
class IdxActionGalleryClient {
 public:
  virtual ~IdxActionGalleryClient() = default;
  virtual void PopulateGallery(IdxActionGalleryInfo& AInfo) = 0;
  virtual void GetGalleryValue(platform::Variant& AValue) = 0;
  virtual void ApplyGalleryValue(const platform::Variant& AValue) = 0;
};

// The actions of a window, owned in creation order. UpdateActions is the idle refresh.
class TdxActionList {
 public:
  template <typename T, typename... TArgs>
  T& Add(TArgs&&... AArgs) {
    auto action = std::make_unique<T>(std::forward<TArgs>(AArgs)...);
    T& result = *action;
    FActions.push_back(std::move(action));
    return result;
  }
  void UpdateActions(TdxActionTarget* ATarget);
  const std::vector<std::unique_ptr<TdxBasicAction>>& Actions() const { return FActions; }

 private:
  std::vector<std::unique_ptr<TdxBasicAction>> FActions;
};
