#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/ImportBookkeeping.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfSectionKeywords.h"
#include "richedit/formats/rtf/RtfTableConversion.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/formats/rtf/RtfTableReader.h"
#include "richedit/model/document/SectionHeadersFooters.h"

class TdxDocumentModel;
class TdxInputPosition;
class TdxSimplePieceTable;

enum class TdxRtfCollectedRunKind : uint8_t {
  Text,
  FieldCodeStart,
  FieldCodeEnd,
  FieldResultEnd,
  Picture,
  FloatingObject,
  NoteReference,  // a footnote or endnote reference; its note is the content's next note
  NoteMark        // the number mark inside a note's own text
};

struct TdxRtfImageInfo;
struct TdxRtfFloatingObjectImportInfo;

// One run of read text with the character formatting it was read under, or one of the three
// marks of a field. Runs and paragraphs that follow with equal formatting share one formatting
// object.
struct TdxRtfCollectedRun {
  String FText;
  std::shared_ptr<const TdxCharacterFormattingInfo> FFormatting;
  TdxRtfCollectedRunKind FKind = TdxRtfCollectedRunKind::Text;
  // The flags of the field a result-end mark closes.
  bool FFieldLocked = false;
  bool FFieldCodeView = false;
  // The picture of a picture run.
  std::shared_ptr<const TdxRtfImageInfo> FPicture;
  // The shape of a floating-object run.
  std::shared_ptr<const TdxRtfFloatingObjectImportInfo> FFloatingObject;
  // The file's number of the run's character style ("cs"); 0 for the default.
  int32_t FCharacterStyle = 0;
  // The properties of FFormatting the text takes as its own (see TdxRtfInputPosition).
  TdxCharacterFormattingOptions FOptions = TdxCharacterFormattingOptions::AllOptions();
};

// A field being read. Its marks are appended as the groups of the field come: the code start
// with the first code text, the code end when the code group closes, the result end when the
// field group closes.
struct TdxRtfFieldInfo {
  enum class TState : uint8_t { NotInserted, InCode, AfterCode };
  bool FIsCodeView = false;
  bool FIsLock = false;
  bool FIsHyperlink = false;  // a hyperlink dropped where hyperlinks are not allowed
  TState FState = TState::NotInserted;
};

struct TdxRtfCollectedParagraph {
  std::vector<TdxRtfCollectedRun> FRuns;
  std::shared_ptr<const TdxRtfParagraphFormattingInfo> FFormatting;
  std::optional<TdxRtfParagraphFrameInfo> FFrame;
  // The formatting of the paragraph mark; none for the open last paragraph until it ends.
  std::shared_ptr<const TdxCharacterFormattingInfo> FMarkFormatting;
  TdxCharacterFormattingOptions FMarkOptions = TdxCharacterFormattingOptions::AllOptions();
};

class TdxRtfCollectedContent;
class TdxDocumentModel;

// A section break: the paragraph it ends and the settings the section was read with, shared
// with the section before when they are equal, so that many breaks cost little.
struct TdxRtfCollectedSection {
  int32_t FLastParagraphIndex;
  std::shared_ptr<const TdxRtfSectionFormattingInfo> FFormatting;
};

struct TdxRtfCollectedHeaderFooter {
  int32_t FSectionIndex;
  bool FFooter;
  TdxRichEditHeaderFooterType FType;
  std::shared_ptr<TdxRtfCollectedContent> FContent;
};

// What one piece table of a file holds (the body, a header, a footer), collected while it is
// read and put into the document only when the whole file has been read: a file that fails
// leaves the document as it was.
class TdxRtfCollectedContent {
 public:
  explicit TdxRtfCollectedContent(bool AIsMain = false) : FParagraphs(1), FIsMain(AIsMain) {}
  // The main body: section keywords act only there.
  bool IsMain() const { return FIsMain; }
  // Ends the open paragraph as the last one of a section read with AFormatting.
  // AChanged: the settings differ from those of the previous break, which are shared otherwise.
  void EndSection(TdxRtfInputPosition& APosition, const TdxDocumentModelUnitConverter* AUnitConverter,
                  const TdxRtfSectionFormattingInfo& AFormatting, bool AChanged);
  // A header or footer of the section being read.
  void AddHeaderFooter(bool AFooter, TdxRichEditHeaderFooterType AType,
                       std::shared_ptr<TdxRtfCollectedContent> AContent);
  const std::vector<TdxRtfCollectedHeaderFooter>& HeadersFooters() const { return FHeadersFooters; }
  // A header or footer whose text ends with a paragraph mark has no open paragraph after it.
  void FinishHeaderFooter();
  // After InsertInto of the main piece table: the sections with their settings, headers and
  // footers; ALast is what the last section was read with.
  // AStyles: the styles and lists the file gave, which header and footer paragraphs use as
  // the main text's do.
  void InsertSections(TdxDocumentModel& ADocumentModel, const TdxRtfSectionFormattingInfo& ALast,
                      const TdxRtfStylesAndLists* AStyles = nullptr) const;
  const std::vector<TdxRtfCollectedParagraph>& Paragraphs() const { return FParagraphs; }
  void AppendText(TdxRtfInputPosition& APosition, const String& AText);
  void AppendChar(TdxRtfInputPosition& APosition, Char ACh);
  // An inline picture with the formatting in force.
  void AppendPicture(TdxRtfInputPosition& APosition, std::shared_ptr<const TdxRtfImageInfo> APicture);
  // A floating picture or text box anchored here with the formatting in force.
  void AppendFloatingObject(TdxRtfInputPosition& APosition,
                            std::shared_ptr<const TdxRtfFloatingObjectImportInfo> AObject);
  // The text of a text box, in which shapes cannot float.
  bool IsTextBox() const { return FIsTextBox; }
  void MarkAsTextBox() { FIsTextBox = true; }
  void AppendFieldMark(TdxRtfInputPosition& APosition, TdxRtfCollectedRunKind AKind, bool ALocked = false,
                       bool ACodeView = false);
  // Takes back the code end just appended, so that a second code group extends the code; false
  // when something followed it.
  bool RemoveLastFieldCodeEnd();
  // The log position the next character gets in the piece table.
  int32_t LogPosition() const { return FLogPosition; }
  // The open fields, innermost last.
  std::vector<TdxRtfFieldInfo>& Fields() { return FFields; }
  TdxImportNamedInfos<TdxImportBookmarkInfo>& Bookmarks() { return FBookmarks; }
  TdxImportNamedInfos<TdxImportRangePermissionInfo>& RangePermissions() { return FRangePermissions; }
  // Ends the open paragraph with the position's paragraph, frame and mark formatting.
  void EndParagraph(TdxRtfInputPosition& APosition, const TdxDocumentModelUnitConverter* AUnitConverter);
  // Gives the open last paragraph the formatting in force at the end of the file. AKeepEmptyLast:
  // a paste, where a text ending with a paragraph mark keeps the empty paragraph after it, so the
  // mark is pasted too.
  void FinishLastParagraph(TdxRtfInputPosition& APosition,
                           const TdxDocumentModelUnitConverter* AUnitConverter, bool AKeepEmptyLast);
  // Raises "Invalid RTF file" for a field left open or marks out of order; run before the
  // document is touched.
  void CheckFields() const;
  // Replaces the content of APieceTable with the collected paragraphs, fields, bookmarks and
  // range permissions; AStyles maps the file's paragraph and character style numbers to the
  // document's (none: every paragraph and run keeps the default style).
  void InsertInto(TdxSimplePieceTable& APieceTable, const TdxRtfStylesAndLists* AStyles = nullptr) const;
  // The tables read in this piece table's text.
  TdxRtfTableReader& TableReader() { return *FTableReader; }
  // Works out the tables from the file alone; raises "Invalid RTF file" for tables the document
  // could not hold. Run before the document is touched, after the last paragraph is finished.
  void PrepareTables(bool ACopySingleCellAsText);
  // After InsertInto: the prepared tables become the piece table's, with the table styles
  // AStyles maps their numbers to.
  void InsertTables(TdxSimplePieceTable& APieceTable, const TdxRtfStylesAndLists* AStyles = nullptr);

  // Notes. A "footnote" group appends a reference here and collects the note's own text in a
  // content of its own; "chftn" inside it appends the note's number mark, "ftnalt" makes it an
  // endnote.
  void AppendNoteReference(TdxRtfInputPosition& APosition, std::shared_ptr<TdxRtfCollectedContent> ANote);
  void AppendNoteMark(TdxRtfInputPosition& APosition);
  // A number mark in the text outside a note: a note group straight after it makes the
  // reference, which takes the mark's formatting ("{\super\chftn}{\footnote ...}").
  void RememberNoteMark(TdxRtfInputPosition& APosition);
  bool IsNote() const { return FNoteKind != TNoteKind::None; }
  bool IsEndNote() const { return FNoteKind == TNoteKind::EndNote; }
  void MarkAsNote(bool AEndNote) { FNoteKind = AEndNote ? TNoteKind::EndNote : TNoteKind::FootNote; }
  // The notes referred to from this content, in the order of their references.
  const std::vector<std::shared_ptr<TdxRtfCollectedContent>>& Notes() const { return FNotes; }
  // Checks and finishes the notes' text before the document is touched.
  void PrepareNotes();

 private:
  std::shared_ptr<const TdxCharacterFormattingInfo> Intern(const TdxCharacterFormattingInfo& AFormatting);
  void AppendRun(const std::shared_ptr<const TdxCharacterFormattingInfo>& AFormatting,
                 const TdxCharacterFormattingOptions& AOptions, const String& AText, int32_t ACharacterStyle);
  void ApplyParagraphFormatting(TdxRtfCollectedParagraph& AParagraph, TdxRtfInputPosition& APosition,
                                const TdxDocumentModelUnitConverter* AUnitConverter);

  void InsertBookmarksAndPermissions(TdxSimplePieceTable& APieceTable) const;

  std::vector<TdxRtfCollectedParagraph> FParagraphs;  // never empty: the last is the open one
  int32_t FLogPosition = 0;
  std::vector<TdxRtfFieldInfo> FFields;
  bool FIsMain;
  std::vector<TdxRtfCollectedSection> FSections;
  std::vector<TdxRtfCollectedHeaderFooter> FHeadersFooters;
  TdxImportNamedInfos<TdxImportBookmarkInfo> FBookmarks;
  TdxImportNamedInfos<TdxImportRangePermissionInfo> FRangePermissions;
  std::shared_ptr<const TdxCharacterFormattingInfo> FLastCharacterFormatting;
  std::shared_ptr<const TdxRtfParagraphFormattingInfo> FLastParagraphFormatting;
  std::unique_ptr<TdxRtfTableReader> FTableReader = std::make_unique<TdxRtfTableReader>();
  TdxRtfTableConverter FTableConverter;
  bool FHeaderFooterFinished = false;
  bool FIsTextBox = false;
  enum class TNoteKind : uint8_t { None, FootNote, EndNote };
  TNoteKind FNoteKind = TNoteKind::None;
  std::vector<std::shared_ptr<TdxRtfCollectedContent>> FNotes;
  // The formatting of the last number mark in the text and where it stood.
  std::shared_ptr<const TdxCharacterFormattingInfo> FNoteMarkFormatting;
  int32_t FNoteMarkLogPosition = -1;
  // A reference made into a document: a new note with the collected text, and its run.
  void InsertNote(TdxSimplePieceTable& APieceTable, TdxInputPosition& APosition,
                  const TdxCharacterFormattingInfo& AFormatting, TdxRtfCollectedContent& ANote) const;
  // A number mark in a note's own text, which refers to no note.
  void InsertNoteMark(TdxSimplePieceTable& APieceTable, TdxInputPosition& APosition,
                      const TdxCharacterFormattingInfo& AFormatting) const;
};

// The text of one piece table (the body, a header or a footer): text with its character
// formatting, paragraphs with their paragraph formatting, special characters, list membership,
// fields, bookmarks and range permissions; in the body also sections and the document's
// settings. The style sheet, the list tables and old-style numbering open destinations of their
// own; the groups the document cannot hold yet (shapes, variables) are skipped so that their
// text stays out of the body.
class TdxDefaultDestination : public TdxRichEditRtfDestinationBase, public IdxRtfTableReaderOwner {
 public:
  explicit TdxDefaultDestination(TdxRtfImporter* AImporter);
  // Shares the collected content with the destination it was cloned from.
  TdxDefaultDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfCollectedContent> AContent);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }

  // Ends the open paragraph; ANotifyTableReader false for the marks that end cells, which the
  // table reader has been told of already.
  void InsertParagraph(bool ANotifyTableReader = true);
  TdxRtfTableReader& TableReader() override { return FContent->TableReader(); }
  const TdxRtfCollectedContent& Content() const { return *FContent; }
  TdxRtfCollectedContent& Content() { return *FContent; }
  const std::shared_ptr<TdxRtfCollectedContent>& SharedContent() const { return FContent; }
  // "field": a new field record, read by a field destination for the rest of the group.
  virtual void StartField();
  // "chpgn": a PAGE field with the first page's number as its result until it is laid out.
  void InsertPageNumber();
  // Replaces the content of the importer's document with what was collected.
  void FinalizePieceTableCreation();
  // A finished picture group becomes an inline picture, or a space when it held no picture.
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override;

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  const TdxControlCharTranslatorTable* GetControlCharHT() const override;
  bool DropsText() const;

 private:
  std::shared_ptr<TdxRtfCollectedContent> FContent;
};

// An embedded object ("object"): its class, name and data are read past, as the document cannot
// hold them; the last rendering of the object ("result", usually a picture) is read as the text
// of the destination the object stands in, so that the object shows as it did.
class TdxObjectDestination : public TdxSkipDestination {
 public:
  // AResult: the destination the rendering is read into, a clone of the one the object stands in.
  TdxObjectDestination(TdxRtfImporter* AImporter, std::unique_ptr<TdxRichEditRtfDestinationBase> AResult);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;

 private:
  std::unique_ptr<TdxRichEditRtfDestinationBase> FResult;  // owned until "result" makes it current
};
