#pragma once

// Tables of contents, of equations, figures and tables (TOC fields), numbered captions (a label
// and a SEQ field), and the heading level of paragraphs that the TOC field reads.

#include <memory>

#include "platform/core/Localizer.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/FieldCommands.h"

class TdxParagraph;

// Inserts a TOC field and calculates it on a fresh layout; only in the main text.
class TdxInsertTableOfContentsCoreBaseCommand : public TdxInsertFieldCoreCommand {
 public:
  using TdxInsertFieldCoreCommand::TdxInsertFieldCoreCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void UpdateInsertedField(TdxField& AField) override;
  // The table's entries are paragraphs: at a caret inside a paragraph's text the paragraph is
  // split, so that the table stands on paragraphs of its own.
  void ModifyModel() override;
};

#define OFFICE_FIELD_CORE_COMMAND(TClass, TBase, ACode)                       \
  class TClass : public TBase {                                               \
    OFFICE_COMMAND_CLASS                                                      \
   public:                                                                    \
    explicit TClass(IdxRichEditControl* AControl) : TBase(AControl, ACode) {} \
  };

OFFICE_FIELD_CORE_COMMAND(TdxInsertTableOfContentsCoreCommand, TdxInsertTableOfContentsCoreBaseCommand,
                          u"TOC \\h")
OFFICE_FIELD_CORE_COMMAND(TdxInsertTableOfEquationsCoreCommand, TdxInsertTableOfContentsCoreBaseCommand,
                          u"TOC \\h \\c \"Equation\"")
OFFICE_FIELD_CORE_COMMAND(TdxInsertTableOfFiguresCoreCommand, TdxInsertTableOfContentsCoreBaseCommand,
                          u"TOC \\h \\c \"Figure\"")
OFFICE_FIELD_CORE_COMMAND(TdxInsertTableOfTablesCoreCommand, TdxInsertTableOfContentsCoreBaseCommand,
                          u"TOC \\h \\c \"Table\"")

class TdxInsertCaptionCoreBaseCommand : public TdxInsertFieldCoreCommand {
 public:
  using TdxInsertFieldCoreCommand::TdxInsertFieldCoreCommand;
};

OFFICE_FIELD_CORE_COMMAND(TdxInsertEquationCaptionCoreCommand, TdxInsertCaptionCoreBaseCommand,
                          u"SEQ Equation \\* ARABIC")
OFFICE_FIELD_CORE_COMMAND(TdxInsertFigureCaptionCoreCommand, TdxInsertCaptionCoreBaseCommand,
                          u"SEQ Figure \\* ARABIC")
OFFICE_FIELD_CORE_COMMAND(TdxInsertTableCaptionCoreCommand, TdxInsertCaptionCoreBaseCommand,
                          u"SEQ Table \\* ARABIC")

#undef OFFICE_FIELD_CORE_COMMAND

#define OFFICE_INSERT_TABLE_COMMAND(TClass, TCore)                                                \
  class TClass : public TdxTransactedInsertCommand<TCore> {                                       \
    OFFICE_COMMAND_CLASS                                                                          \
   public:                                                                                        \
    explicit TClass(IdxRichEditControl* AControl) : TdxTransactedInsertCommand<TCore>(AControl) { \
      Initialize();                                                                               \
    }                                                                                             \
  };

OFFICE_INSERT_TABLE_COMMAND(TdxInsertTableOfContentsCommand, TdxInsertTableOfContentsCoreCommand)
OFFICE_INSERT_TABLE_COMMAND(TdxInsertTableOfEquationsCommand, TdxInsertTableOfEquationsCoreCommand)
OFFICE_INSERT_TABLE_COMMAND(TdxInsertTableOfFiguresCommand, TdxInsertTableOfFiguresCoreCommand)
OFFICE_INSERT_TABLE_COMMAND(TdxInsertTableOfTablesCommand, TdxInsertTableOfTablesCoreCommand)

#undef OFFICE_INSERT_TABLE_COMMAND

// Makes the paragraph a caption is written in: a paragraph of its own in the Caption style
// (created when the document has none), below the paragraph that holds the selection's end (a
// picture's), or, for a table's caption, above the table that holds it (above that paragraph
// outside a table); an empty paragraph outside a table is the caption's paragraph itself. The
// caret goes to its start. It never deletes: a selected picture stays.
class TdxPlaceCaptionParagraphCommand : public TdxRichEditCaretBasedCommand {
 public:
  TdxPlaceCaptionParagraphCommand(IdxRichEditControl* AControl, bool AAbove)
      : TdxRichEditCaretBasedCommand(AControl), FAbove(AAbove) {}
  String GetObjectMenuCaption() const override { return u"InternalError"; }
  String GetObjectDescription() const override { return u"InternalError"; }
  // The index of the document's Caption paragraph style, made when missing.
  static int32_t CaptionStyleIndex(TdxDocumentModel& AModel);

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

 private:
  // The index of the new (or reused) caption paragraph.
  int32_t PlaceParagraph(TdxPieceTable& APieceTable, int32_t AParagraphIndex);

  bool FAbove;
};

// A caption in a paragraph of its own (TdxPlaceCaptionParagraphCommand), then the label typed as
// InsertText does and the SEQ field after it: "Figure 1". One undo step.
class TdxInsertCaptionCommandBase : public TdxTransactedInsertObjectCommand {
 public:
  using TdxTransactedInsertObjectCommand::TdxTransactedInsertObjectCommand;

 protected:
  virtual String GetCaptionPrefix() const = 0;
  // A table's caption stands above it; the others below their object.
  virtual bool CaptionAbove() const { return false; }
  void CreateCommands() override;
  int32_t InsertObjectCommandIndex() const override { return 2; }
};

#define OFFICE_INSERT_CAPTION_COMMAND(TClass, TCore, APrefix, AAbove)                                       \
  class TClass : public TdxInsertCaptionCommandBase {                                                       \
    OFFICE_COMMAND_CLASS                                                                                    \
   public:                                                                                                  \
    explicit TClass(IdxRichEditControl* AControl) : TdxInsertCaptionCommandBase(AControl) { Initialize(); } \
                                                                                                            \
   protected:                                                                                               \
    std::unique_ptr<TdxCommand> CreateInsertObjectCommand() override {                                      \
      return std::make_unique<TCore>(RichEditControl());                                                    \
    }                                                                                                       \
    String GetCaptionPrefix() const override { return platform::GetResourceString(APrefix); }               \
    bool CaptionAbove() const override { return AAbove; }                                                   \
  };

OFFICE_INSERT_CAPTION_COMMAND(TdxInsertEquationCaptionCommand, TdxInsertEquationCaptionCoreCommand,
                              &sdxRichEditCommandCaptionPrefixEquation, false)
OFFICE_INSERT_CAPTION_COMMAND(TdxInsertFigureCaptionCommand, TdxInsertFigureCaptionCoreCommand,
                              &sdxRichEditCommandCaptionPrefixFigure, false)
OFFICE_INSERT_CAPTION_COMMAND(TdxInsertTableCaptionCommand, TdxInsertTableCaptionCoreCommand,
                              &sdxRichEditCommandCaptionPrefixTable, true)

#undef OFFICE_INSERT_CAPTION_COMMAND

// Updates every TOC field of the main text (tables of figures too), when the caret is in a field.
class TdxUpdateTableOfContentsCommand : public TdxFieldBasedRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
 public:
  explicit TdxUpdateTableOfContentsCommand(IdxRichEditControl* AControl)
      : TdxFieldBasedRichEditMenuItemSimpleCommand(AControl) {}

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;
};

class TdxUpdateTableOfFiguresCommand : public TdxUpdateTableOfContentsCommand {
  OFFICE_COMMAND_CLASS
  using TdxUpdateTableOfContentsCommand::TdxUpdateTableOfContentsCommand;
};

// Gives the selected paragraphs a heading style (or body text), or moves their own outline level.
// Levels: 0 body text, 1 to 9 headings. One undo step.
class TdxChangeHeadingLevelCommandBase : public TdxRichEditMenuItemSimpleCommand {
 public:
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  // The heading level of the style to apply; negative: keep the style and set the paragraph's own
  // outline level to CalculateOutlineLevel instead.
  virtual int32_t CalculateStyleLevel(const TdxParagraph& AParagraph) const = 0;
  virtual int32_t CalculateOutlineLevel(const TdxParagraph& AParagraph) const = 0;
  virtual void ApplyParagraphStyle(TdxParagraph& AParagraph);
  virtual int32_t GetParagraphStyleIndex(const TdxParagraph& AParagraph);
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override;

  static int32_t OwnOutlineLevel(const TdxParagraph& AParagraph);
  static int32_t StyleOutlineLevel(const TdxParagraph& AParagraph);
};

class TdxIncrementParagraphOutlineLevelCommand : public TdxChangeHeadingLevelCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeHeadingLevelCommandBase::TdxChangeHeadingLevelCommandBase;

 protected:
  int32_t CalculateStyleLevel(const TdxParagraph& AParagraph) const override;
  int32_t CalculateOutlineLevel(const TdxParagraph& AParagraph) const override;
};

class TdxDecrementParagraphOutlineLevelCommand : public TdxChangeHeadingLevelCommandBase {
  OFFICE_COMMAND_CLASS
  using TdxChangeHeadingLevelCommandBase::TdxChangeHeadingLevelCommandBase;

 protected:
  int32_t CalculateStyleLevel(const TdxParagraph& AParagraph) const override;
  int32_t CalculateOutlineLevel(const TdxParagraph& AParagraph) const override;
};

// Level 0 (body text, "Do Not Show in Table of Contents") or 1 to 9.
class TdxSetParagraphHeadingLevelCommandBase : public TdxChangeHeadingLevelCommandBase {
 public:
  TdxSetParagraphHeadingLevelCommandBase(IdxRichEditControl* AControl, int32_t ALevel)
      : TdxChangeHeadingLevelCommandBase(AControl), FLevel(ALevel) {}
  int32_t GetHeadingLevel() const { return FLevel; }
  const TdxCommandClass& CommandClass() const override;
  // The class of the command for a level (0 to 9).
  static const TdxCommandClass& ClassForLevel(int32_t ALevel);

 protected:
  int32_t CalculateStyleLevel(const TdxParagraph&) const override { return FLevel; }
  int32_t CalculateOutlineLevel(const TdxParagraph&) const override { return FLevel; }

 private:
  int32_t FLevel;
};

// The roots of the reference drop-downs: executing them does nothing. Add Text (whose entries are
// the heading levels) works on paragraphs of a part that can hold fields; the table of figures and
// caption roots only in the main text.
class TdxAddParagraphsToTableOfContentsCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}
};

class TdxInsertTableOfFiguresPlaceholderCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}
};

class TdxInsertCaptionPlaceholderCommand : public TdxRichEditMenuItemSimpleCommand {
  OFFICE_COMMAND_CLASS
  using TdxRichEditMenuItemSimpleCommand::TdxRichEditMenuItemSimpleCommand;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override;
  void ExecuteCore() override {}
};

void RegisterTocCommands();
