#pragma once

#include <cstdint>

class TdxDocumentModel;

// The three kinds of view of the editor.
enum class TdxRichEditViewType : uint8_t { Simple = 0, Draft = 1, PrintLayout = 2 };

// What views and commands ask of the inner control: the document it edits, whether it may be
// edited now and which view is active. The inner control of richedit/control implements it.
class IdxInnerControl {
 public:
  virtual ~IdxInnerControl() = default;
  virtual TdxDocumentModel* DocumentModel() const = 0;
  virtual bool ReadOnly() const = 0;
  // Not read-only and enabled.
  virtual bool IsEditable() const = 0;
  virtual TdxRichEditViewType ActiveViewType() const = 0;
};

// How views, commands and mouse states reach the editor control. The control is a component
// owned by its window: holding this reference keeps nothing alive.
class IdxRichEditControl {
 public:
  virtual ~IdxRichEditControl() = default;
  // None while the control has no inner control (also during its destruction).
  virtual IdxInnerControl* GetInnerControl() const = 0;
  // The inner control's document, or none.
  virtual TdxDocumentModel* DocumentModel() const = 0;
  // True also while there is no inner control.
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool AValue) = 0;
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
  virtual bool IsDestroying() const = 0;
};
