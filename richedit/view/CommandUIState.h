#pragma once

#include <cstdint>
#include <memory>

// Who started a command; the keyboard handler says Keyboard before it executes, and a command may
// read it (for instance to decide whether to show formatting marks).
enum class TdxCommandSourceType : uint8_t { Unknown = 0, Menu = 1, Keyboard = 2, Mouse = 3 };

// The state a command reports to a ribbon button, a menu item or a keyboard handler. Shared: the
// state lives as long as its last holder. States that carry a value of the command (a font name,
// a size) extend it.
class IdxCommandUIState {
 public:
  virtual ~IdxCommandUIState() = default;
  virtual bool Enabled() const = 0;
  virtual bool Visible() const = 0;
  virtual bool Checked() const = 0;
  virtual void SetEnabled(bool AValue) = 0;
  virtual void SetVisible(bool AValue) = 0;
  virtual void SetChecked(bool AValue) = 0;
};

using IdxCommandUIStatePtr = std::shared_ptr<IdxCommandUIState>;

// Enabled, visible and not checked until a command says otherwise.
class TdxDefaultCommandUIState : public IdxCommandUIState {
 public:
  bool Enabled() const override { return FIsEnabled; }
  bool Visible() const override { return FIsVisible; }
  bool Checked() const override { return FIsChecked; }
  void SetEnabled(bool AValue) override { FIsEnabled = AValue; }
  void SetVisible(bool AValue) override { FIsVisible = AValue; }
  void SetChecked(bool AValue) override { FIsChecked = AValue; }

 private:
  bool FIsEnabled = true;
  bool FIsChecked = false;
  bool FIsVisible = true;
};

// A state that also carries a value: the zoom factor, a colour, a font size travel between the
// ribbon and a command in it.
template <typename T>
class IdxValueBasedCommandUIState : public IdxCommandUIState {
 public:
  virtual T Value() const = 0;
  virtual void SetValue(const T& AValue) = 0;
};

template <typename T>
class TdxDefaultValueBasedCommandUIState : public IdxValueBasedCommandUIState<T> {
 public:
  bool Enabled() const override { return FIsEnabled; }
  bool Visible() const override { return FIsVisible; }
  bool Checked() const override { return FIsChecked; }
  void SetEnabled(bool AValue) override { FIsEnabled = AValue; }
  void SetVisible(bool AValue) override { FIsVisible = AValue; }
  void SetChecked(bool AValue) override { FIsChecked = AValue; }
  T Value() const override { return FValue; }
  void SetValue(const T& AValue) override { FValue = AValue; }

 private:
  bool FIsEnabled = true;
  bool FIsChecked = false;
  bool FIsVisible = true;
  T FValue{};
};
