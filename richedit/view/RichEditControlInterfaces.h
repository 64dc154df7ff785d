#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/layout/SelectionLayout.h"
#include "richedit/model/document/BatchUpdateHelper.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/MouseController.h"
#include "richedit/model/utils/LayoutUnitConverter.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

class IdxDataObject;
class IdxRichEditDocument;
class TdxBackgroundFormatter;
class TdxBoxMeasurer;
class TdxControlCommand;
struct TdxCreateTableParameters;
class TdxCopySelectionManager;
class TdxDocumentModel;
class TdxDragCaret;
class TdxField;
class TdxMergedCharacterProperties;
class TdxMergedParagraphProperties;
class TdxPageViewInfo;
class TdxPredefinedFontSizeCollection;
class TdxRichEditControlOptionsBase;
class TdxRichEditFormShowingEvents;
class TdxRichEditView;
class TdxSearchCompleteEventArgs;
class TdxTabFormattingInfo;
struct TdxSymbolProperties;
struct TdxCommandClass;
enum class TdxRichEditCommandId : uint16_t;

// The three kinds of view of the editor.
enum class TdxRichEditViewType : uint8_t { Simple = 0, Draft = 1, PrintLayout = 2 };

// The kind of redraw a view asks of the control.
enum class TdxRefreshAction : uint8_t { AllDocument = 0, Zoom = 1, Transforms = 2, Selection = 3 };

// What views and commands ask of the inner control. The inner control of richedit/control
// implements it; the defaults are the answers of a control without the part asked for, so that
// test doubles need to give only what their test uses.
class IdxInnerControl {
 public:
  virtual ~IdxInnerControl() = default;
  virtual TdxDocumentModel* DocumentModel() const = 0;
  virtual bool ReadOnly() const = 0;
  // Not read-only and enabled.
  virtual bool IsEditable() const = 0;
  virtual TdxRichEditViewType ActiveViewType() const = 0;

  // Switches the view; before the views exist, names the one to start with.
  virtual void SetActiveViewType(TdxRichEditViewType AValue);
  virtual TdxRichEditView* ActiveView() const;
  virtual TdxBackgroundFormatter* Formatter() const;
  virtual TdxBoxMeasurer* Measurer() const;
  virtual TdxRichEditControlOptionsBase* Options() const;
  // A model whose lists are the templates of the list commands; none without one.
  virtual TdxDocumentModel* DocumentModelTemplate() const;
  virtual const TdxPredefinedFontSizeCollection* PredefinedFontSizes() const;
  virtual bool Modified() const;
  virtual void SetModified(bool AValue);

  // A new command of the class the control's command table holds for the identifier, made over
  // the owning editor control; none when the table has no class for it. The caller owns it.
  virtual std::unique_ptr<TdxControlCommand> CreateCommand(TdxRichEditCommandId AId);
  // Adds or replaces the table's entry for the class's identifier.
  virtual void RegisterCommand(const TdxCommandClass& AClass);
  virtual void UnregisterCommand(const TdxCommandClass& AClass);
  // A new copy manager over this control, owned by the caller.
  virtual std::unique_ptr<TdxCopySelectionManager> CreateCopySelectionManager();

  // Whether the hyperlink modifier keys of the options are held now (none: no modifier).
  virtual bool IsHyperlinkModifierKeysPress() const;
  // Raises the hyperlink click and, unless a handler took it, follows the hyperlink of AField;
  // with ACheckModifiers only while the hyperlink modifier keys are held. True when handled.
  virtual bool HandleHyperlinkClick(const TdxField& AField, bool ACheckModifiers);

  // Brackets a painting pass over the active view's layout (the formatter's baton).
  virtual void BeginDocumentRendering();
  virtual void EndDocumentRendering();

  // True when the document may be closed: it is unmodified, or no DocumentClosing handler
  // refused.
  virtual bool CanCloseExistingDocument();
  // The window hosting the control, when it runs the file commands (new, open, save, save as)
  // through its own document flow: it takes the command's identifier and answers true, and the
  // command then does nothing of its own. Unset: the control's own dialogs serve.
  std::function<bool(TdxRichEditCommandId AId)> FileCommandHost;
  bool HandOverFileCommand(TdxRichEditCommandId AId) const { return FileCommandHost && FileCommandHost(AId); }
  // The file dialogs of the program; false when cancelled (or no dialogs exist).
  virtual bool SaveDocumentAs();
  virtual bool SaveDocument();
  virtual void LoadDocument();
  // Undefined chooses the format by the file's name.
  virtual void LoadDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat);

  virtual void RaiseUpdateUI();
  virtual bool RaiseDocumentClosing();
  virtual void RaiseAfterExport();
  virtual void RaiseVisiblePagesChanged();
  virtual void RaiseSearchComplete(TdxSearchCompleteEventArgs& AArgs);
};

// How views, commands and mouse states reach the editor control. The control is a component
// owned by its window: holding this reference keeps nothing alive. The defaults are what a
// control without an inner control answers (and what a test double need not give).
class IdxRichEditControl : public IdxBatchUpdatable {
 public:
  ~IdxRichEditControl() override = default;

  // IdxBatchUpdatable: the inner control's update bracket.
  bool IsUpdateLocked() const override { return false; }
  TdxBatchUpdateHelper<>* BatchUpdateHelper() const override { return nullptr; }
  void BeginUpdate() override {}
  void EndUpdate() override {}
  void CancelUpdate() override {}

  virtual bool CanShowNumberingListForm() const { return false; }
  // None while the control has no inner control (also during its destruction).
  virtual IdxInnerControl* GetInnerControl() const = 0;
  virtual TdxRichEditCursor GetCursor() const { return TdxRichEditCursor::Default; }
  virtual void SetCursor(TdxRichEditCursor) {}
  // The document object API of the control; none without one.
  virtual std::shared_ptr<IdxRichEditDocument> Document() const { return nullptr; }
  virtual float DpiX() const = 0;
  virtual float DpiY() const = 0;
  virtual TdxDocumentLayoutUnit LayoutUnit() const { return TdxDocumentLayoutUnit::Document; }
  virtual void SetLayoutUnit(TdxDocumentLayoutUnit) {}
  virtual bool GetOvertype() const { return false; }
  virtual void SetOvertype(bool) {}
  // The screen rectangle of ALogicalBounds on the page of APageViewInfo.
  virtual TRect GetPixelPhysicalBounds(const TdxPageViewInfo& APageViewInfo,
                                       const TRect& ALogicalBounds) const;
  virtual float GetScaleFactor() const { return 1.0F; }
  // The control's pixels per layout unit at a zoom of 100 %, by which the views scale their
  // zoom; 1 where the views' zoom is itself that scale (tools and tests without a screen).
  virtual float GetLayoutUnitScaleFactor() const { return 1.0F; }
  virtual bool IsDestroying() const = 0;
  // The area the active view shows in (the client area less the view's padding), in layout units.
  virtual TRect GetViewBounds() const { return TRect{}; }
  // The horizontal ruler's size in pixels while it shows, 0 while it is hidden or absent; whether
  // the vertical ruler shows. The views whose text starts at the left edge keep room for them.
  virtual int32_t GetHorizontalRulerSize() const { return 0; }
  virtual bool IsVerticalRulerVisible() const { return false; }

  virtual void ShowWarningMessage(const String&) {}
  virtual void ShowErrorMessage(const String&) {}
  // The hyperlink modifier keys are held over a hyperlink of the active piece table.
  virtual bool IsHyperlinkActive() const { return false; }
  // Runs AProcedure on the user interface thread later; without a control, at once.
  virtual void UpdateUIFromBackgroundThread(std::function<void()> AProcedure);

  // The caret shown while content is dragged over the control.
  virtual void CreateDragCaret() {}
  virtual void DestroyDragCaret() {}
  virtual void DrawDragCaret() {}
  virtual TdxDragCaret* GetDragCaret() const { return nullptr; }
  // Whether DoDragDrop runs the window system's drag loop; without it a drag of the selection
  // stays inside the control.
  virtual bool SupportsDragDrop() const { return false; }
  // Runs the drag loop with the control as source; the effect the drop target chose.
  virtual TdxDragDropEffects DoDragDrop(std::shared_ptr<IdxDataObject>, TdxDragDropEffects) {
    return TdxDragDropEffects{};
  }
  virtual void HideCaret() {}
  virtual void ShowCaret() {}
  // Inserts the text typed and not yet inserted; every command asks it before it runs.
  virtual void FlushPendingTextInput() {}
  // Resizes and redraws; inside an update only marks both for its end.
  virtual void ResizeAndRedraw() {}
  virtual void PerformResizeNow() {}

  // The keyboard handler services: the last added takes the keys first.
  virtual void AddKeyboardService(std::shared_ptr<IdxKeyboardHandlerService>) {}
  virtual void RemoveKeyboardService(const std::shared_ptr<IdxKeyboardHandlerService>&) {}
  virtual std::shared_ptr<IdxKeyboardHandlerService> GetKeyboardHandler() const { return nullptr; }

  // The form-showing events the dialogs raise before their forms show; none for a control that
  // offers its dialogs to no handler.
  virtual TdxRichEditFormShowingEvents* FormShowingEvents() { return nullptr; }
  // Dialog operations: each raises its form-showing event first; they do nothing in a control
  // without dialogs. The callbacks receive what the user confirmed.
  virtual void ShowBookmarkForm() {}
  virtual void ShowFindForm() {}
  virtual void ShowReplaceForm() {}
  virtual void ShowRangeEditingPermissionsForm() {}
  virtual void ShowInsertMergeFieldForm() {}
  virtual void ShowParagraphForm(const TdxMergedParagraphProperties&,
                                 std::function<void(const TdxMergedParagraphProperties&)>) {}
  virtual void ShowFontForm(const TdxMergedCharacterProperties&,
                            std::function<void(const TdxMergedCharacterProperties&)>) {}
  // The tab stops of the selection and the default tab width; the callback gets both back.
  virtual void ShowTabsForm(const TdxTabFormattingInfo&, int32_t,
                            std::function<void(const TdxTabFormattingInfo&, int32_t)>) {}
  // Without a callback the dialog inserts the chosen character itself.
  virtual void ShowSymbolForm(const TdxSymbolProperties&, std::function<void(const TdxSymbolProperties&)>) {}
  // The insert-table dialog, opened on the given counts; the callback gets the confirmed ones.
  virtual void ShowInsertTableForm(const TdxCreateTableParameters&,
                                   std::function<void(const TdxCreateTableParameters&)>) {}

  virtual void UpdateAutoSize() {}
  virtual void RedrawControl() {}
  virtual void RedrawForAction(TdxRefreshAction) {}
  // Redraws the content now (outside an update).
  virtual void RedrawContent() {}
  virtual void EnsureCaretVisible(bool = true) {}

  // True also while there is no inner control.
  virtual bool ReadOnly() const = 0;
  virtual void SetReadOnly(bool AValue) = 0;
  // The inner control's document, or none.
  virtual TdxDocumentModel* DocumentModel() const = 0;
  virtual TdxRichEditControlOptionsBase* Options() const { return nullptr; }
};
