#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModelChangeAction.h"

class TdxCustomDocumentModel;
class TdxDocumentModel;
class IdxInlineCustomObject;
class TdxField;
class TdxFloatingObjectAnchorRun;
class TdxInlineCustomObjectRun;
class TdxInlinePictureRun;
class TdxOfficeImage;
class TdxOfficeImageReference;
class TdxInputPosition;
class TdxPieceTable;
class TdxSimplePieceTable;

// One model-level edit as one undoable step: the document update and a history transaction are
// opened, the target is computed, the touched paragraphs are reported before and after the edit,
// and both brackets are closed on every way out (an error of the edit goes on to the caller).
// The update opens before the transaction, so a BeginDocumentUpdate handler that raises stops the
// edit before it starts; an edit whose own work fails takes back what it did and adds no undo
// step; a handler of the end events that raises meets the edit committed as one step, the other
// handlers still run, and its error reaches the caller afterwards.
class TdxModelEditCommand {
 public:
  TdxModelEditCommand() = default;
  virtual ~TdxModelEditCommand() = default;
  TdxModelEditCommand(const TdxModelEditCommand&) = delete;
  TdxModelEditCommand& operator=(const TdxModelEditCommand&) = delete;

  virtual void Execute();

 protected:
  // The document whose update and history bracket the edit.
  virtual TdxCustomDocumentModel* EditedDocumentModel() const = 0;
  virtual void StartEdit();
  virtual void FinishEdit();
  virtual void EditCore() = 0;
  virtual void ComputeTarget() = 0;
  virtual void ReportChangesBefore() = 0;
  virtual void ReportChangesAfter() = 0;
};

// A command on one piece table.
class TdxCustomPieceTableCommand : public TdxModelEditCommand {
 public:
  explicit TdxCustomPieceTableCommand(TdxSimplePieceTable* APieceTable) : FPieceTable(APieceTable) {}

  TdxSimplePieceTable* PieceTable() const { return FPieceTable; }
  TdxCustomDocumentModel* DocumentModel() const;

 protected:
  TdxCustomDocumentModel* EditedDocumentModel() const override { return DocumentModel(); }

 private:
  TdxSimplePieceTable* FPieceTable;  // not owned
};

class TdxSimplePieceTableCommand : public TdxCustomPieceTableCommand {
 public:
  using TdxCustomPieceTableCommand::TdxCustomPieceTableCommand;
};

// A command of the full piece table (fields, tables, sections).
class TdxPieceTableCommand : public TdxSimplePieceTableCommand {
 public:
  explicit TdxPieceTableCommand(TdxPieceTable* APieceTable);
  TdxPieceTable* FullPieceTable() const;
  TdxDocumentModel* FullDocumentModel() const;
};

// An insertion reports the paragraph it goes into and the one after it before the edit (the
// mark may move into it), and the paragraph alone afterwards. Text that stays inside a paragraph
// whose layout reads nothing outside it reports that paragraph alone before the edit too.
class TdxPieceTableInsertObjectCommand : public TdxSimplePieceTableCommand {
 public:
  using TdxSimplePieceTableCommand::TdxSimplePieceTableCommand;
  int32_t ParagraphIndex() const { return FParagraphIndex; }

 protected:
  virtual TdxDocumentModelChangeType ChangeKind() const = 0;
  virtual int32_t FindTargetParagraph() = 0;
  // Whether what goes in is ordinary text of the target paragraph: no mark, break, field or
  // object whose effects reach other paragraphs.
  virtual bool InsertsInsideItsParagraph() const { return false; }
  void ComputeTarget() override { FParagraphIndex = FindTargetParagraph(); }
  void ReportChangesBefore() override;
  void ReportChangesAfter() override;

  int32_t FParagraphIndex = -1;
  int32_t FApplyChangesParagraphIndex = -1;
  bool FReportsTextAlone = false;  // the reports end before the paragraph's mark
};

class TdxSimplePieceTableInsertObjectCommand : public TdxPieceTableInsertObjectCommand {
 public:
  using TdxPieceTableInsertObjectCommand::TdxPieceTableInsertObjectCommand;
};

// Raises "'-1' is not a valid value for 'logPosition'" for a negative position; a position behind
// the final paragraph mark is refused alike, before anything is touched.
class TdxPieceTableInsertObjectAtLogPositionCommand : public TdxSimplePieceTableInsertObjectCommand {
 public:
  TdxPieceTableInsertObjectAtLogPositionCommand(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                                bool AForceVisible);
  int32_t LogPosition() const { return FLogPosition; }
  bool ForceVisible() const { return FForceVisible; }

 protected:
  int32_t FindTargetParagraph() override;

  int32_t FLogPosition;
  bool FForceVisible;
};

class TdxSimplePieceTableInsertObjectAtLogPositionCommand
    : public TdxPieceTableInsertObjectAtLogPositionCommand {
 public:
  using TdxPieceTableInsertObjectAtLogPositionCommand::TdxPieceTableInsertObjectAtLogPositionCommand;
};

class TdxPieceTableInsertObjectAtInputPositionCommand : public TdxSimplePieceTableInsertObjectCommand {
 public:
  TdxPieceTableInsertObjectAtInputPositionCommand(TdxSimplePieceTable* APieceTable,
                                                  TdxInputPosition& APosition, bool AForceVisible);

 protected:
  int32_t FindTargetParagraph() override;

  TdxInputPosition* FPosition;  // not owned
  bool FForceVisible;
};

class TdxPieceTableInsertTextAtLogPositionCommand
    : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  // Raises "'' is not a valid value for 'text'" for an empty text.
  TdxPieceTableInsertTextAtLogPositionCommand(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                              const String& AText, bool AForceVisible);

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  bool InsertsInsideItsParagraph() const override;
  void EditCore() override;

  String FText;
};

// Text with line breaks: CR, LF and CR LF each end a paragraph.
class TdxPieceTableInsertPlainTextAtLogPositionCommand : public TdxPieceTableInsertTextAtLogPositionCommand {
 public:
  using TdxPieceTableInsertTextAtLogPositionCommand::TdxPieceTableInsertTextAtLogPositionCommand;

 protected:
  void EditCore() override { InsertLines(FLogPosition, FText); }
  virtual void InsertLines(int32_t ALogPosition, const String& AText);
};

class TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand
    : public TdxPieceTableInsertTextAtLogPositionCommand {
 public:
  TdxPieceTableInsertFieldSymbolResultAtInputPositionCommand(TdxPieceTable* APieceTable, int32_t ALogPosition,
                                                             Char ASymbol);

 protected:
  bool InsertsInsideItsParagraph() const override { return false; }  // a field
  void EditCore() override;

  Char FSymbol;
};

class TdxPieceTableInsertTextAtInputPositionCommand : public TdxPieceTableInsertObjectAtInputPositionCommand {
 public:
  TdxPieceTableInsertTextAtInputPositionCommand(TdxSimplePieceTable* APieceTable, TdxInputPosition& APosition,
                                                const String& AText, bool AForceVisible);

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  bool InsertsInsideItsParagraph() const override;
  void EditCore() override;

  String FText;
};

class TdxPieceTableInsertPlainTextAtInputPositionCommand
    : public TdxPieceTableInsertObjectAtInputPositionCommand {
 public:
  TdxPieceTableInsertPlainTextAtInputPositionCommand(TdxSimplePieceTable* APieceTable,
                                                     TdxInputPosition& APosition, const String& AText);

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  bool InsertsInsideItsParagraph() const override;
  void EditCore() override { InsertLines(*FPosition, FText); }
  virtual void InsertLines(TdxInputPosition& APosition, const String& AText);

  String FText;
};

class TdxPieceTableInsertParagraphAtLogPositionCommand
    : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  using TdxSimplePieceTableInsertObjectAtLogPositionCommand::
      TdxSimplePieceTableInsertObjectAtLogPositionCommand;

 protected:
  TdxDocumentModelChangeType ChangeKind() const override {
    return TdxDocumentModelChangeType::InsertParagraph;
  }
  void EditCore() override;
};

// The new paragraph mark takes the formatting of the input position.
class TdxPieceTableInsertParagraphAtInputPositionCommand
    : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertParagraphAtInputPositionCommand(TdxSimplePieceTable* APieceTable,
                                                     TdxInputPosition& AInputPosition, int32_t ALogPosition,
                                                     bool AForceVisible);

 protected:
  TdxDocumentModelChangeType ChangeKind() const override {
    return TdxDocumentModelChangeType::InsertParagraph;
  }
  void EditCore() override;

  TdxInputPosition* FInputPosition;  // not owned
};

class TdxPieceTableInsertSeparatorAtLogPositionCommand
    : public TdxPieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertSeparatorAtLogPositionCommand(TdxPieceTable* APieceTable, int32_t ALogPosition);

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  void EditCore() override;
};

// A floating object's anchor; never inside a field's result end, which it goes behind.
class TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand
    : public TdxPieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand(TdxPieceTable* APieceTable,
                                                              int32_t ALogPosition, bool AForceVisible);
  TdxFloatingObjectAnchorRun* Result() const { return FResult; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override {
    return TdxDocumentModelChangeType::InsertFloatingObjectAnchor;
  }
  int32_t FindTargetParagraph() override;
  void EditCore() override;

 private:
  TdxFloatingObjectAnchorRun* FResult = nullptr;  // not owned
};

// An inline picture; the command keeps its own reference to the picture in the document's image
// cache until it is freed. Scales are percent and must lie above 0 (below 10^7); a bad scale raises
// the invalid-value error naming "scaleX" or "scaleY".
class TdxPieceTableInsertInlinePictureAtLogPositionCommand
    : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertInlinePictureAtLogPositionCommand(TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
                                                       const TdxOfficeImage& AImage, float AScaleX,
                                                       float AScaleY, bool AForceVisible);
  ~TdxPieceTableInsertInlinePictureAtLogPositionCommand() override;
  TdxInlinePictureRun* Result() const { return FResult; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override {
    return TdxDocumentModelChangeType::InsertInlinePicture;
  }
  void EditCore() override;

 private:
  std::unique_ptr<TdxOfficeImageReference> FImage;
  float FScaleX;
  float FScaleY;
  TdxInlinePictureRun* FResult = nullptr;  // not owned
};

// A custom object of the caller's; a missing object raises the invalid-value error.
class TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand
    : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableInsertInlineCustomObjectAtLogPositionCommand(
      TdxSimplePieceTable* APieceTable, int32_t ALogPosition,
      std::shared_ptr<IdxInlineCustomObject> ACustomObject, float AScaleX, float AScaleY, bool AForceVisible);
  TdxInlineCustomObjectRun* Result() const { return FResult; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override {
    return TdxDocumentModelChangeType::InsertInlineCustomObject;
  }
  void EditCore() override;

 private:
  std::shared_ptr<IdxInlineCustomObject> FCustomObject;
  float FScaleX;
  float FScaleY;
  TdxInlineCustomObjectRun* FResult = nullptr;  // not owned
};

// A field whose code is the ALength characters at the position, with an empty result; the code
// end and the result end are clamped to the end of the text. A negative length, or marks that
// would cut another field in two, raise the invalid-value error before anything changes.
class TdxPieceTableCreateFieldCommand : public TdxSimplePieceTableInsertObjectAtLogPositionCommand {
 public:
  TdxPieceTableCreateFieldCommand(TdxSimplePieceTable* APieceTable, int32_t ALogPosition, int32_t ALength,
                                  bool AForceVisible);
  TdxField* InsertedField() const { return FInsertedField; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  void EditCore() override;

 private:
  int32_t FLength;
  TdxField* FInsertedField = nullptr;  // not owned
};

// A field whose code is the text from AStartCode up to AEndCode (exclusive) and whose result is
// the AResultLength characters behind it. The marks go in one by one, each placement clamped to
// the end of the text; descendants may insert other marks.
class TdxPieceTableCreateFieldWithResultCommand : public TdxSimplePieceTableInsertObjectCommand {
 public:
  TdxPieceTableCreateFieldWithResultCommand(TdxSimplePieceTable* APieceTable, int32_t AStartCode,
                                            int32_t AEndCode, int32_t AResultLength, bool AForceVisible);
  TdxField* InsertedField() const { return FInsertedField; }

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertText; }
  int32_t FindTargetParagraph() override;
  void EditCore() override;
  virtual int32_t InsertCodeStartMark(int32_t ALogPosition);
  virtual int32_t InsertCodeEndMark(int32_t ALogPosition);
  virtual int32_t InsertResultEndMark(int32_t ALogPosition);

 private:
  TdxField* FInsertedField = nullptr;  // not owned
  int32_t FStartCode;
  int32_t FEndCode;
  int32_t FResultLength;
  bool FForceVisible;
};

// Removes a field with its code and its three marks; the result stays as ordinary text. A field
// that is not one of the piece table's raises the invalid-value error.
class TdxPieceTableDeleteFieldWithoutResultCommand : public TdxSimplePieceTableCommand {
 public:
  TdxPieceTableDeleteFieldWithoutResultCommand(TdxSimplePieceTable* APieceTable, TdxField* AField);

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override;
  void ReportChangesAfter() override;
  void EditCore() override;

 private:
  TdxField* FField;  // not owned; belongs to the history once removed
  int32_t FRunIndex = -1;
};

// Deletes a log range through the piece table's delete operation; Execute answers whether a
// section break went with it.
class TdxPieceTableDeleteTextCommand : public TdxSimplePieceTableCommand {
 public:
  TdxPieceTableDeleteTextCommand(TdxSimplePieceTable* APieceTable, int32_t ALogPosition, int32_t ALength);

  void SetForceRemoveInnerFields(bool AValue) { FForceRemoveInnerFields = AValue; }
  void SetBackspacePressed(bool AValue) { FBackspacePressed = AValue; }
  void SetDocumentLastParagraphSelected(bool AValue) { FDocumentLastParagraphSelected = AValue; }
  void SetAllowPartiallyDeletingField(bool AValue) { FAllowPartiallyDeletingField = AValue; }
  void SetLeaveFieldIfResultIsRemoved(bool AValue) { FLeaveFieldIfResultIsRemoved = AValue; }
  bool SectionBreakDeleted() const { return FSectionBreakDeleted; }

 protected:
  void ComputeTarget() override {}
  void ReportChangesBefore() override;
  void ReportChangesAfter() override;
  void EditCore() override;

 private:
  // Whether the range holds text runs only, of one paragraph laid out on its own, before its mark.
  bool DeletesInsideParagraph() const;

  int32_t FLength;
  int32_t FLogPosition;
  bool FForceRemoveInnerFields = false;
  bool FBackspacePressed = false;
  bool FDocumentLastParagraphSelected = false;
  bool FAllowPartiallyDeletingField = false;
  bool FLeaveFieldIfResultIsRemoved = false;
  int32_t FParagraphIndex = -1;
  int32_t FSectionCount = 0;          // before the edit: fewer after it, a section break went
  bool FSectionBreakDeleted = false;  // a paragraph or section mark went
  // Before the edit, to tell afterwards that the range went and nothing else.
  int32_t FParagraphCount = 0;
  int32_t FDocumentEnd = 0;
  bool FInsideParagraph = false;
};

// A command of the document model on its main piece table.
class TdxDocumentModelCommand : public TdxModelEditCommand {
 public:
  explicit TdxDocumentModelCommand(TdxDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}

  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  TdxPieceTable* PieceTable() const;

 protected:
  TdxCustomDocumentModel* EditedDocumentModel() const override;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
};

class TdxDocumentModelInsertObjectCommand : public TdxDocumentModelCommand {
 public:
  using TdxDocumentModelCommand::TdxDocumentModelCommand;
  int32_t ParagraphIndex() const { return FParagraphIndex; }

 protected:
  virtual TdxDocumentModelChangeType ChangeKind() const = 0;
  virtual int32_t FindTargetParagraph() = 0;
  void ComputeTarget() override { FParagraphIndex = FindTargetParagraph(); }
  void ReportChangesBefore() override;
  void ReportChangesAfter() override;

  int32_t FParagraphIndex = -1;
  int32_t FApplyChangesParagraphIndex = -1;
};

class TdxDocumentModelInsertObjectAtLogPositionCommand : public TdxDocumentModelInsertObjectCommand {
 public:
  TdxDocumentModelInsertObjectAtLogPositionCommand(TdxDocumentModel* ADocumentModel, int32_t ALogPosition,
                                                   bool AForceVisible);

 protected:
  int32_t FindTargetParagraph() override;

  int32_t FLogPosition;
  bool FForceVisible;
};

// A section break at the position: the paragraph there ends with a section mark and a new
// section, a copy of the one it splits, starts behind it.
class TdxDocumentModelInsertSectionAtLogPositionCommand
    : public TdxDocumentModelInsertObjectAtLogPositionCommand {
 public:
  using TdxDocumentModelInsertObjectAtLogPositionCommand::TdxDocumentModelInsertObjectAtLogPositionCommand;

 protected:
  TdxDocumentModelChangeType ChangeKind() const override { return TdxDocumentModelChangeType::InsertSection; }
  void EditCore() override;
};
