#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

class TdxCharacterFormattingInfo;
class TdxDocumentModelUnitConverter;
class TdxInputPosition;
class TdxRtfCollectedContent;
class TdxRtfImporter;
class TdxSimplePieceTable;
struct TdxRtfImageInfo;

// The distance a shape keeps from the text on its left and right when the file names none.
constexpr int32_t RtfShapeDefaultHorizontalWrapDistanceEmu = 114305;
// The shape types of a text box, a picture frame and a rectangle (the "shapeType" property).
constexpr int32_t RtfTextBoxShapeType = 202;
constexpr int32_t RtfPictureFrameShapeType = 75;
constexpr int32_t RtfRectangleShapeType = 1;

// One shape property value: an integer, a text or a picture, exactly one of them.
class TdxRtfShapePropertyValue {
 public:
  explicit TdxRtfShapePropertyValue(int32_t AValue) : FValue(AValue) {}
  explicit TdxRtfShapePropertyValue(String AValue) : FValue(std::move(AValue)) {}
  explicit TdxRtfShapePropertyValue(std::shared_ptr<const TdxRtfImageInfo> AValue)
      : FValue(std::move(AValue)) {}

  bool HasIntegerValue() const { return std::holds_alternative<int32_t>(FValue); }
  bool HasStringValue() const { return std::holds_alternative<String>(FValue); }
  bool HasObjectValue() const {
    return std::holds_alternative<std::shared_ptr<const TdxRtfImageInfo>>(FValue);
  }
  int32_t IntegerValue() const { return HasIntegerValue() ? std::get<int32_t>(FValue) : 0; }
  String StringValue() const { return HasStringValue() ? std::get<String>(FValue) : String(); }
  std::shared_ptr<const TdxRtfImageInfo> ObjectValue() const {
    return HasObjectValue() ? std::get<std::shared_ptr<const TdxRtfImageInfo>>(FValue) : nullptr;
  }

 private:
  std::variant<int32_t, String, std::shared_ptr<const TdxRtfImageInfo>> FValue;
};

// The properties of one shape by name; a later value for a name replaces the earlier one.
class TdxRtfShapeProperties {
 public:
  void Set(const std::string& AName, TdxRtfShapePropertyValue AValue);
  const TdxRtfShapePropertyValue* Find(std::string_view AName) const;
  bool HasIntegerProperty(std::string_view AName) const;
  bool HasStringProperty(std::string_view AName) const;
  bool HasBoolProperty(std::string_view AName) const { return HasIntegerProperty(AName); }
  bool HasColorProperty(std::string_view AName) const { return HasIntegerProperty(AName); }
  int32_t GetIntegerPropertyValue(std::string_view AName) const;
  String GetStringPropertyValue(std::string_view AName) const;
  bool GetBoolPropertyValue(std::string_view AName) const { return GetIntegerPropertyValue(AName) != 0; }
  // The value as a colour reference 0x00BBGGRR, made opaque.
  TdxAlphaColor GetColorPropertyValue(std::string_view AName) const;
  size_t Count() const { return FItems.size(); }

  // Whether the file gives the named property as a number.
  static bool IsIntegerProperty(std::string_view AName);

 private:
  std::map<std::string, TdxRtfShapePropertyValue, std::less<>> FItems;
};

// What one shape group gives: the geometry and placement keywords, the property table and the
// text of a text box. Put into the document only when the whole file has been read.
struct TdxRtfFloatingObjectImportInfo {
  TdxRtfShapeProperties FProperties;
  // Twips, as the file gives them.
  int32_t FLeft = 0;
  int32_t FRight = 0;
  int32_t FTop = 0;
  int32_t FBottom = 0;
  bool FIsFloatingObject = false;
  bool FShouldIgnore = false;
  // A shape read inside a text box, or for the page background: never inserted as floating.
  bool FInsideTextBox = false;
  bool FIsBackground = false;
  std::optional<int32_t> FZOrder;
  std::optional<TdxRichEditShapeRelativeHorizontalPosition> FHorizontalPositionType;
  std::optional<TdxRichEditShapeRelativeVerticalPosition> FVerticalPositionType;
  TdxFloatingObjectTextWrapType FTextWrapType = TdxFloatingObjectTextWrapType::None;
  bool FTextWrapTypeSet = false;
  bool FWrapKeywordSeen = false;  // any "shpwr", also one that leaves the wrap as it is
  std::optional<bool> FIsBehindDoc;
  std::optional<TdxFloatingObjectTextWrapSide> FTextWrapSide;
  bool FLocked = false;
  // The shape type the text's group replaced: a text box keeps the outline it is drawn in.
  std::optional<int32_t> FOutlineShapeType;
  // The shape's identifier ("shplid"), which another shape's "hspNext" names.
  std::optional<int32_t> FShapeId;
  // The text of a text box, once its group was read.
  std::shared_ptr<TdxRtfCollectedContent> FTextBoxContent;
};

class TdxRtfStylesAndLists;
class TdxTextBoxFloatingObjectContent;

namespace RtfShapeUtils {
// Whether a shape turned by ARotation (1/65536 degree) is laid out with width and height
// exchanged: from 45 up to 135 degrees and from 225 up to 315 degrees.
bool ShouldSwapSize(int64_t ARotation);
// Puts the collected shape into APieceTable as a floating object at APosition (which moves past
// the anchor) with the character formatting of its anchor; a text box's paragraphs, runs and
// tables take their styles and lists through AStyles, as the main text's do.
// Answers the inserted text box, or none for another object or a shape left out.
TdxTextBoxFloatingObjectContent* InsertFloatingObject(TdxSimplePieceTable& APieceTable,
                                                      TdxInputPosition& APosition,
                                                      const TdxRtfFloatingObjectImportInfo& AInfo,
                                                      const TdxCharacterFormattingInfo& AFormatting,
                                                      const TdxRtfStylesAndLists* AStyles = nullptr);

// A text box of one piece table as the file identified it, and the shape it names as the next
// box of its chain ("hspNext"); 0 for none.
struct TdxRtfTextBoxLink {
  TdxTextBoxFloatingObjectContent* Box = nullptr;  // not owned
  int32_t ShapeId = 0;
  int32_t NextShapeId = 0;
};
// Makes chains of the boxes that name a next box. A box already in a chain ("lTxid") or with
// text of its own never becomes a continuation, and a loop of names ends where it would close:
// no box's text is lost or shown twice. Each chain found gets an id above those APieceTable's
// chains have.
void LinkTextBoxesByNextShape(const TdxSimplePieceTable& APieceTable,
                              const std::vector<TdxRtfTextBoxLink>& ALinks);
// The points of a "pWrapPolygonVertices" value ("8;count;(x,y);..."); none for a text that is not
// one or has fewer than three points. At most 4096 points are kept.
std::vector<TPoint> ParseWrapPolygon(const String& AText);
}  // namespace RtfShapeUtils

// The destination of a shape instance group ("shpinst"), and the base of the shape group's:
// geometry keywords, property groups and the text of a text box. Text is ignored.
class TdxShapeInstanceDestination : public TdxRichEditRtfDestinationBase {
 public:
  // AContent: the text the shape is anchored in; none for the page background.
  TdxShapeInstanceDestination(TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfCollectedContent> AContent,
                              std::shared_ptr<TdxRtfFloatingObjectImportInfo> AInfo);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }
  void BeforePopRtfState() override;

  TdxRtfFloatingObjectImportInfo& Info() const { return *FInfo; }
  const std::shared_ptr<TdxRtfFloatingObjectImportInfo>& SharedInfo() const { return FInfo; }
  const std::shared_ptr<TdxRtfCollectedContent>& AnchorContent() const { return FContent; }
  // A clone reads a nested group; only the group a keyword opened puts the shape in.
  void MarkAsClone() { FIsClone = true; }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  // Keywords outside the destination's own table are dropped.
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
  void ProcessControlCharCore(Char) override {}

 private:
  std::shared_ptr<TdxRtfCollectedContent> FContent;
  std::shared_ptr<TdxRtfFloatingObjectImportInfo> FInfo;
  bool FIsClone = false;
};

// The destination of a shape group ("shp"): the instance keywords plus "shpinst".
class TdxShapeDestination : public TdxShapeInstanceDestination {
 public:
  using TdxShapeInstanceDestination::TdxShapeInstanceDestination;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
};

// The page background group: only its shape's fill colour is used.
class TdxPageBackgroundDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  // The colour is taken while the shape's destination is still the current one.
  void BeforeNestedGroupFinishedCore(TdxRichEditRtfDestinationBase* ANestedDestination) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override;
  void ProcessControlCharCore(Char) override {}
};

// The body keywords that start a shape and the page background.
struct TdxRtfShapeKeywords {
  static void ShapeKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter);
  static void BackgroundKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue,
                                       bool AHasParameter);
};
