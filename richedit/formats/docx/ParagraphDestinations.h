#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/RunPropertiesDestination.h"
#include "richedit/formats/docx/WordProcessingMLBaseImporter.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/ParagraphFrame.h"

class TdxFrameProperties;
class TdxSimpleParagraph;
class TdxTabFormattingInfo;

// The framePr of a paragraph as read: each property that the element sets, in twips as written.
struct TdxImportParagraphFrame {
  std::optional<int32_t> Width, Height, HorizontalPadding, VerticalPadding, X, Y;
  std::optional<TdxParagraphFrameHorizontalRule> HorizontalRule;
  std::optional<TdxParagraphFrameTextWrapType> TextWrapType;
  std::optional<TdxParagraphFrameVerticalPositionType> VerticalPositionType;
  std::optional<TdxParagraphFrameHorizontalPositionType> HorizontalPositionType;
  std::optional<TdxParagraphFrameHorizontalPositionAlignment> HorizontalPositionAlignment;
  std::optional<TdxParagraphFrameVerticalPositionAlignment> VerticalPositionAlignment;
  bool IsEmpty() const;
  void ApplyTo(TdxFrameProperties& AFrame) const;
};

// p: text reaches the piece table run by run as it is read; the paragraph mark is inserted when
// the element closes, and only then does the paragraph get its style, properties and tabs.
class TdxParagraphDestination : public TdxElementDestination {
 public:
  explicit TdxParagraphDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  // Made again for the next paragraph: as the constructor leaves it.
  void Restart();
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  bool IsChoiceNamespaceSupported(const String& AUri) const override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  int32_t ListLevelIndex() const { return FListLevelIndex; }
  void SetListLevelIndex(int32_t AValue) { FListLevelIndex = AValue; }
  int32_t NumberingId() const { return FNumberingId; }
  void SetNumberingId(int32_t AValue) { FNumberingId = AValue; }
  TdxImportParagraphFrame& Frame() { return FFrame; }
  bool InsertSectionHere() const { return FInsertSectionHere; }
  void SetInsertSectionHere(bool AValue) { FInsertSectionHere = AValue; }

  // The element-handler table of every paragraph-like container (paragraphs, smart tags, tracked
  // insertions, hyperlinks); shared so a run inside any of them reads alike.
  static const TdxElementHandlerTable& ParagraphContentHandlers();

 protected:
  virtual TdxSimpleParagraph* InsertParagraph();
  // The paragraph ends its section: the section around it is split after it, and the new
  // section becomes the one the following section properties describe.
  virtual TdxSimpleParagraph* InsertSection();
  virtual void ApplyParagraphProperties(TdxSimpleParagraph& AParagraph);
  virtual void ApplyList(TdxSimpleParagraph& AParagraph);

 private:
  int32_t FListLevelIndex = TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  int32_t FNumberingId = TdxRichEditDestinationAndXmlBasedImporter::NotGiven;
  bool FInsertSectionHere = false;
  TdxImportParagraphFrame FFrame;
};

// A container whose runs belong to the paragraph around it: smart tags, and tracked insertions
// and moves into place, which read as ordinary text.
class TdxInlineContainerDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override {
    return TdxParagraphDestination::ParagraphContentHandlers();
  }
};

// pPr-like elements: every child sets one paragraph property of the formatting given.
class TdxParagraphPropertiesBaseDestination : public TdxElementDestination {
 public:
  TdxParagraphPropertiesBaseDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                        TdxParagraphFormattingBase* AParagraphFormatting,
                                        TdxTabFormattingInfo* ATabs)
      : TdxElementDestination(AImporter), FParagraphFormatting(AParagraphFormatting), FTabs(ATabs) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  static void AddBaseHandlers(TdxElementHandlerTable& ATable);
  TdxParagraphFormattingBase* ParagraphFormatting() const { return FParagraphFormatting; }
  TdxTabFormattingInfo* Tabs() const { return FTabs; }
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 protected:
  void SetTargets(TdxParagraphFormattingBase* AParagraphFormatting, TdxTabFormattingInfo* ATabs) {
    FParagraphFormatting = AParagraphFormatting;
    FTabs = ATabs;
  }

 private:
  TdxParagraphFormattingBase* FParagraphFormatting;  // not owned
  TdxTabFormattingInfo* FTabs;                       // not owned
};

// The pPr of a paragraph: also its style, list and section break.
class TdxParagraphPropertiesDestination : public TdxParagraphPropertiesBaseDestination {
 public:
  TdxParagraphPropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                    TdxParagraphDestination* AParagraphDestination);
  // Made ready for the next pPr, as a new one would be.
  void Restart(TdxParagraphDestination* AParagraphDestination);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxParagraphDestination* ParagraphDestination() const { return FParagraphDestination; }

 private:
  TdxParagraphDestination* FParagraphDestination;  // not owned; the paragraph outlives its pPr
};

// The base of the leaves that set one paragraph property.
class TdxParagraphFormattingLeafElementDestination : public TdxLeafElementDestination {
 public:
  TdxParagraphFormattingLeafElementDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                               TdxParagraphFormattingBase* AParagraphFormatting)
      : TdxLeafElementDestination(AImporter), FParagraphFormatting(AParagraphFormatting) {}

 protected:
  TdxParagraphFormattingBase& Formatting() const { return *FParagraphFormatting; }
  int32_t ToModelUnits(int32_t ATwips) const;

 private:
  TdxParagraphFormattingBase* FParagraphFormatting;  // not owned
};

#define DX_PARAGRAPH_LEAF(Name)                                                                       \
  class Name : public TdxParagraphFormattingLeafElementDestination {                                  \
   public:                                                                                            \
    using TdxParagraphFormattingLeafElementDestination::TdxParagraphFormattingLeafElementDestination; \
    void ProcessElementOpen(platform::XmlReader& AReader) override;                                   \
  }
DX_PARAGRAPH_LEAF(TdxParagraphSpacingDestination);
DX_PARAGRAPH_LEAF(TdxParagraphIndentsDestination);
DX_PARAGRAPH_LEAF(TdxParagraphAlignmentDestination);
DX_PARAGRAPH_LEAF(TdxParagraphOutlineLevelDestination);
DX_PARAGRAPH_LEAF(TdxParagraphBackgroundDestination);
#undef DX_PARAGRAPH_LEAF

// pBdr: opening it clears the four borders; each side child fills one.
class TdxParagraphBordersDestination : public TdxElementDestination {
 public:
  TdxParagraphBordersDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                 TdxParagraphFormattingBase* AParagraphFormatting)
      : TdxElementDestination(AImporter), FParagraphFormatting(AParagraphFormatting) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  TdxParagraphFormattingBase* ParagraphFormatting() const { return FParagraphFormatting; }

 private:
  TdxParagraphFormattingBase* FParagraphFormatting;  // not owned
};

enum class TdxParagraphBorderSide : uint8_t { Top, Left, Bottom, Right };

class TdxParagraphBorderDestination : public TdxLeafElementDestination {
 public:
  TdxParagraphBorderDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                TdxParagraphFormattingBase* AParagraphFormatting,
                                TdxParagraphBorderSide ASide)
      : TdxLeafElementDestination(AImporter), FParagraphFormatting(AParagraphFormatting), FSide(ASide) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxParagraphFormattingBase* FParagraphFormatting;  // not owned
  TdxParagraphBorderSide FSide;
};

// framePr: the element replaces any frame read before it in the paragraph.
class TdxFramePropertiesDestination : public TdxLeafElementDestination {
 public:
  TdxFramePropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                TdxImportParagraphFrame* AFrame)
      : TdxLeafElementDestination(AImporter), FFrame(AFrame) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxImportParagraphFrame* FFrame;  // not owned
};

class TdxParagraphStyleReferenceDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// numPr with its ilvl and numId children.
class TdxParagraphNumberingReferenceDestination : public TdxElementDestination {
 public:
  TdxParagraphNumberingReferenceDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                            TdxParagraphDestination* AParagraphDestination)
      : TdxElementDestination(AImporter), FParagraphDestination(AParagraphDestination) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxParagraphDestination* ParagraphDestination() const { return FParagraphDestination; }

 private:
  TdxParagraphDestination* FParagraphDestination;  // not owned
};

// The rPr inside pPr: the formatting of the paragraph mark.
class TdxParagraphMarkRunPropertiesDestination : public TdxRunPropertiesBaseDestination {
 public:
  using TdxRunPropertiesBaseDestination::TdxRunPropertiesBaseDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxParagraphMarkRunStyleReferenceDestination : public TdxRunStyleReferenceBaseDestination {
 public:
  using TdxRunStyleReferenceBaseDestination::TdxRunStyleReferenceBaseDestination;
  void AssignStyleIndex(int32_t AIndex) override;
};

// r: each run starts from the default formatting.
class TdxRunDestination : public TdxElementDestination {
 public:
  explicit TdxRunDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  // Made again for the next run: as the constructor leaves it.
  void Restart();
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  bool IsChoiceNamespaceSupported(const String& AUri) const override;
};

// t and instrText: each text node is inserted as it is read.
class TdxTextDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void Restart() { FPreserveSpace = false; }
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  bool ProcessText(platform::XmlReader& AReader) override;
  // The node's text as it is inserted: without xml:space="preserve" spaces, CR and LF at both
  // ends are removed and tabs and LF inside become spaces; then CR, LF, CR LF and LF CR become
  // line breaks, character 30 a hyphen, and character 31 is dropped.
  static String PrepareText(String AText, bool APreserveSpace);

 private:
  bool FPreserveSpace = false;
};

#define DX_RUN_LEAF(Name)                                           \
  class Name : public TdxLeafElementDestination {                   \
   public:                                                          \
    using TdxLeafElementDestination::TdxLeafElementDestination;     \
    void ProcessElementOpen(platform::XmlReader& AReader) override; \
  }
DX_RUN_LEAF(TdxRunBreakDestination);
DX_RUN_LEAF(TdxRunTabDestination);
DX_RUN_LEAF(TdxCarriageReturnDestination);
DX_RUN_LEAF(TdxNoBreakHyphenDestination);
DX_RUN_LEAF(TdxSymbolDestination);
DX_RUN_LEAF(TdxSeparatorDestination);
#undef DX_RUN_LEAF

// bookmarkStart and bookmarkEnd: the record of that id in the piece table being read.
class TdxBookmarkElementDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 protected:
  virtual void AssignBookmarkPosition(TdxImportBookmarkInfo& AInfo) = 0;
};

class TdxBookmarkStartElementDestination : public TdxBookmarkElementDestination {
 public:
  using TdxBookmarkElementDestination::TdxBookmarkElementDestination;

 protected:
  void AssignBookmarkPosition(TdxImportBookmarkInfo& AInfo) override;
};

class TdxBookmarkEndElementDestination : public TdxBookmarkElementDestination {
 public:
  using TdxBookmarkElementDestination::TdxBookmarkElementDestination;

 protected:
  void AssignBookmarkPosition(TdxImportBookmarkInfo& AInfo) override;
};

// Inserts text at the reader's position with the position's current formatting.
void InsertImportedText(TdxRichEditDestinationAndXmlBasedImporter& AImporter, const String& AText);
