#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDrawingObjects.h"

class TdxSpreadSheetCustomTextBoxContainer;

// A floating object that draws a shape: its fill, border and outline form.
class TdxSpreadSheetShapeContainer : public TdxSpreadSheetContainer {
 public:
  TdxSpreadSheetContainerClass ClassType() const override {
    return &dxSpreadSheetContainerFactory<TdxSpreadSheetShapeContainer>;
  }
  TdxSpreadSheetShape& Shape() { return *FShape; }
  const TdxSpreadSheetShape& Shape() const { return *FShape; }
  // Takes over the given shape's settings.
  void SetShape(const TdxSpreadSheetShape& AValue) { FShape->Assign(AValue); }

  // The base record, then the shape part: shape type, fill, pen style and width, the pen's fill.
  void SaveToStream(TcxWriter& AWriter, bool AWithContent = true) const override;

 protected:
  void Initialize() override;
  virtual std::unique_ptr<TdxSpreadSheetShape> CreateShape();
  void DoAssign(const TdxSpreadSheetContainer& ASource) override;
  void DoAssignContent(const TdxSpreadSheetContainer& ASource) override;
  std::function<void()> DoLoadFromStream(TcxReader& AReader, uint16_t AVersion, bool AWithContent) override;

  std::unique_ptr<TdxSpreadSheetShape> FShape;
};

// A picture; corner handles keep its aspect from the start.
class TdxSpreadSheetPictureContainer : public TdxSpreadSheetShapeContainer {
 public:
  TdxSpreadSheetContainerClass ClassType() const override {
    return &dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>;
  }
  TdxSpreadSheetPicture& Picture() { return *FPicture; }
  const TdxSpreadSheetPicture& Picture() const { return *FPicture; }
  void SetPicture(const TdxSpreadSheetPicture& AValue) { FPicture->Assign(AValue); }
  bool RelativeResize() const { return FRelativeResize; }
  void SetRelativeResize(bool AValue);

  // After the shape part: crop margins, relative resize and, with content, the picture's bytes.
  void SaveToStream(TcxWriter& AWriter, bool AWithContent = true) const override;

 protected:
  void Initialize() override;
  virtual std::unique_ptr<TdxSpreadSheetPicture> CreatePicture();
  void DoAssign(const TdxSpreadSheetContainer& ASource) override;
  void DoAssignContent(const TdxSpreadSheetContainer& ASource) override;
  std::function<void()> DoLoadFromStream(TcxReader& AReader, uint16_t AVersion, bool AWithContent) override;

 private:
  std::unique_ptr<TdxSpreadSheetPicture> FPicture;
  bool FRelativeResize = true;
};

// The calculator of a text box: a text box that sizes itself keeps its measured size when it is
// moved (or, wrapped, made wider or narrower) and stops sizing itself when resized by hand.
class TdxSpreadSheetCustomTextBoxContainerCalculator : public TdxSpreadSheetContainerCalculator {
 public:
  using TdxSpreadSheetContainerCalculator::TdxSpreadSheetContainerCalculator;

  void UpdateAnchors(const TRect& ABounds) override;
  // Sizes the object to its text from its current top-left corner; a two-cell anchor becomes a
  // one-cell anchor, so that cells do not stretch the measured size.
  void ApplyAutoSize();
  bool IsAutoSizeLocked() const { return FAutoSizeLockCount > 0; }
  void BeginAutoSizeLock() { ++FAutoSizeLockCount; }
  void EndAutoSizeLock() { --FAutoSizeLockCount; }
  // The rectangle of the measured text at ABounds' top-left corner (width and height of ABounds
  // without a view to measure with).
  TRect MeasureBounds(const TRect& ABounds);

 protected:
  virtual bool IsSameSize(const TRect& AOld, const TRect& ANew);
  virtual TdxSpreadSheetCustomTextBox& GetTextBox();
  TdxSpreadSheetCustomTextBoxContainer& TextBoxContainer() const;

 private:
  int32_t FAutoSizeLockCount = 0;
};

class TdxSpreadSheetTextBoxContainerCalculator : public TdxSpreadSheetCustomTextBoxContainerCalculator {
 public:
  using TdxSpreadSheetCustomTextBoxContainerCalculator::TdxSpreadSheetCustomTextBoxContainerCalculator;

 protected:
  // Wrapped text follows any change of width.
  bool IsSameSize(const TRect& AOld, const TRect& ANew) override;
};

class TdxSpreadSheetCommentContainerCalculator : public TdxSpreadSheetCustomTextBoxContainerCalculator {
 public:
  using TdxSpreadSheetCustomTextBoxContainerCalculator::TdxSpreadSheetCustomTextBoxContainerCalculator;
};

// A shape with a text in it.
class TdxSpreadSheetCustomTextBoxContainer : public TdxSpreadSheetShapeContainer {
 public:
  TdxSpreadSheetCustomTextBox& TextBox() { return *FTextBox; }
  const TdxSpreadSheetCustomTextBox& TextBox() const { return *FTextBox; }
  void SetTextBox(const TdxSpreadSheetCustomTextBox& AValue) { FTextBox->Assign(AValue); }
  TdxSpreadSheetCustomTextBoxContainerCalculator& TextBoxCalculator() {
    return static_cast<TdxSpreadSheetCustomTextBoxContainerCalculator&>(Calculator());
  }

  // Anchors edited from outside end the automatic size.
  void Changed(const TdxSpreadSheetContainerChanges& AChanges) override;
  // After the shape part: alignments, automatic size, insets, wrapping, font and, with content,
  // the text.
  void SaveToStream(TcxWriter& AWriter, bool AWithContent = true) const override;

 protected:
  void Initialize() override;
  virtual std::unique_ptr<TdxSpreadSheetCustomTextBox> CreateTextBox();
  std::unique_ptr<TdxSpreadSheetContainerCalculator> CreateCalculator() override {
    return std::make_unique<TdxSpreadSheetCustomTextBoxContainerCalculator>(this);
  }
  void DoAssign(const TdxSpreadSheetContainer& ASource) override;
  void DoAssignContent(const TdxSpreadSheetContainer& ASource) override;
  // A new text sizes the object again first.
  void DoChanged(const TdxSpreadSheetContainerChanges& AChanges) override;
  std::function<void()> DoLoadFromStream(TcxReader& AReader, uint16_t AVersion, bool AWithContent) override;

  std::unique_ptr<TdxSpreadSheetCustomTextBox> FTextBox;
};

class TdxSpreadSheetTextBoxContainer : public TdxSpreadSheetCustomTextBoxContainer {
 public:
  TdxSpreadSheetContainerClass ClassType() const override {
    return &dxSpreadSheetContainerFactory<TdxSpreadSheetTextBoxContainer>;
  }
  TdxSpreadSheetTextBox& TextBox() { return static_cast<TdxSpreadSheetTextBox&>(*FTextBox); }

 protected:
  std::unique_ptr<TdxSpreadSheetCustomTextBox> CreateTextBox() override;
  std::unique_ptr<TdxSpreadSheetContainerCalculator> CreateCalculator() override {
    return std::make_unique<TdxSpreadSheetTextBoxContainerCalculator>(this);
  }
};

// The model side of a cell comment: a text box bound to one cell of its sheet, found through the
// sheet's comments index. It cannot be rotated and is not a keyboard stop; it goes when its cell
// goes.
class TdxSpreadSheetCommentContainer : public TdxSpreadSheetCustomTextBoxContainer {
 public:
  TdxSpreadSheetContainerClass ClassType() const override {
    return &dxSpreadSheetContainerFactory<TdxSpreadSheetCommentContainer>;
  }
  TdxSpreadSheetCell* Cell() const { return FCell; }
  // Raises EdxSpreadSheetError for a cell of another sheet and for a cell that has a comment.
  void SetCell(TdxSpreadSheetCell* AValue);
  const String& Author() const { return FAuthor; }
  void SetAuthor(const String& AValue);
  // The text of the comment's text box.
  String Text() const { return FTextBox->TextAsString(); }
  void SetText(const String& AValue) { FTextBox->SetTextAsString(AValue); }
  // Right of the cell: 15 to 145 pixels past its right edge, from 10 pixels above its top.
  static TRect GetDefaultPosition(TdxSpreadSheetTableView* AView, TdxSpreadSheetCell* ACell);
  TdxSpreadSheetCommentContainerCalculator& GetCalculator() {
    return static_cast<TdxSpreadSheetCommentContainerCalculator&>(Calculator());
  }

  void CellRemoving(TdxSpreadSheetCell* ACell) override;
  bool IsAnchorCell(const TdxSpreadSheetCell* ACell) const override;
  bool CanFocusViaKeyboard() const override { return false; }
  bool CanClone() const override { return false; }
  bool IsTransformSupported() const override { return false; }
  // After the text-box part: the cell (relative to A1) and the author.
  void SaveToStream(TcxWriter& AWriter, bool AWithContent = true) const override;

 protected:
  friend class TdxSpreadSheetContainers;
  void Initialize() override;
  std::unique_ptr<TdxSpreadSheetCustomTextBox> CreateTextBox() override;
  std::unique_ptr<TdxSpreadSheetContainerCalculator> CreateCalculator() override {
    return std::make_unique<TdxSpreadSheetCommentContainerCalculator>(this);
  }
  void DoAssign(const TdxSpreadSheetContainer& ASource) override;
  void DoAssignContent(const TdxSpreadSheetContainer& ASource) override;
  std::function<void()> DoLoadFromStream(TcxReader& AReader, uint16_t AVersion, bool AWithContent) override;
  void DoSetParent(TdxSpreadSheetTableView* AValue) override;

 private:
  TdxSpreadSheetCell* FCell = nullptr;  // not owned
  String FAuthor;
};
