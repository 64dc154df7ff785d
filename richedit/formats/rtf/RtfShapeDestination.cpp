/*
 * Reads the shapes of an RTF body in one stage and puts them into the document model in another.
 * While the file is parsed, keyword handlers and nested property groups fill one import record,
 * which the destinations and clones of a shape hold together through a shared pointer. When a
 * shape's own group ends, the record goes to the collected content of the body, and
 * InsertFloatingObject turns such a record into an anchor run with a picture, a text box or a bare
 * outline. LinkTextBoxesByNextShape works on boxes already inserted, so it comes last. A page
 * background is parsed the same way, but just its fill colour is kept.
 */
#include "richedit/formats/rtf/RtfShapeDestination.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/String.h"
#include "richedit/formats/DrawingShapeTypes.h"
#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/formats/rtf/RtfPictureDestination.h"
#include "richedit/formats/rtf/RtfStylesAndLists.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

constexpr int32_t TextBoxShapeType = RtfTextBoxShapeType;
constexpr int32_t PictureFrameShapeType = RtfPictureFrameShapeType;
// At 12700 EMU to the point this is 0.75 pt. InsertFloatingObject uses it for an outline whose
// width the file leaves out, picture frames excepted.
constexpr int32_t DefaultLineWidthEmu = 9525;
constexpr TdxAlphaColor OpaqueBlack = 0xFF000000u;

using platform::SaturateToInt32;

// A whole text as a 32-bit integer; 0 for anything else (empty, stray characters, out of range).
// Values from 2^31 to 2^32 - 1 are written unsigned (colours, flags): they keep their 32 bits.
int32_t ParseInteger(const std::string& AText) {
  size_t i = 0;
  while (i < AText.size() && (AText[i] == ' ' || AText[i] == '\t')) ++i;
  size_t end = AText.size();
  while (end > i && (AText[end - 1] == ' ' || AText[end - 1] == '\t')) --end;
  bool negative = false;
  if (i < end && (AText[i] == '-' || AText[i] == '+')) negative = AText[i++] == '-';
  // Empty text, blanks alone and a lone sign all end up here, because the sign has already been
  // stepped over.
  if (i == end) return 0;
  int64_t value = 0;
  for (; i < end; ++i) {
    if (AText[i] < '0' || AText[i] > '9') return 0;
    value = value * 10 + (AText[i] - '0');
    // Checking after each digit keeps the 64-bit sum from overflowing however long the text is:
    // before the next multiplication the value is at most 2^32 - 1.
    if (value > int64_t{std::numeric_limits<uint32_t>::max()}) return 0;
  }
  if (negative) {
    // The negative side reaches one further than the positive one: "-2147483648" is kept,
    // "-2147483649" gives 0.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) return 0;
    return static_cast<int32_t>(-value);
  }
  // Going through uint32_t keeps the bit pattern: "4294967295" becomes -1, and
  // GetColorPropertyValue casts it back to the same 32 bits.
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// Null when the current destination is not a shape; the keyword handlers then do nothing. The
// record belongs to the destination's shared pointer, so the pointer is for use within one handler
// call.
TdxRtfFloatingObjectImportInfo* CurrentShapeInfo(TdxRtfImporter& AImporter) {
  auto* destination = dynamic_cast<TdxShapeInstanceDestination*>(AImporter.Destination());
  return destination != nullptr ? &destination->Info() : nullptr;
}

// --- property destinations ------------------------------------------------------------------

// Collects the text of a group: a property name or value.
class TdxShapeTextCollectorDestination : public TdxRichEditRtfDestinationBase {
 public:
  // Integer values are short: a longer text is no integer, and only its start is kept.
  static constexpr size_t MaxIntegerTextLength = 32;
  TdxShapeTextCollectorDestination(TdxRtfImporter* AImporter, bool AInteger)
      : TdxRichEditRtfDestinationBase(AImporter), FInteger(AInteger) {}
  // The clone takes over the integer mode but not the text collected so far.
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TdxShapeTextCollectorDestination>(Importer(), FInteger);
  }
  bool CanProcessTextBlock() const override { return true; }
  const String& Text() const { return FText; }
  bool IsInteger() const { return FInteger; }
  // Text that is no integer gives 0 here, and NestedGroupFinished stores that 0 like a value the
  // file had written.
  int32_t IntegerValue() const { return ParseInteger(platform::ToUtf8(FText)); }

 protected:
  // Text only: Unicode characters and the escaped braces and backslash.
  const TdxKeywordTranslatorTable* GetKeywordHT() const override {
    static const TdxKeywordTranslatorTable table = [] {
      TdxKeywordTranslatorTable result;
      result.Add("u", TdxRtfSharedHandlers::UnicodeKeywordHandler);
      result.Add("uc", TdxRtfSharedHandlers::UnicodeCountKeywordHandler);
      return result;
    }();
    return &table;
  }
  const TdxControlCharTranslatorTable* GetControlCharHT() const override {
    static const TdxControlCharTranslatorTable table = [] {
      TdxControlCharTranslatorTable result;
      result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
      result.Add(u'{', TdxRtfSharedHandlers::EscapedCharHandler);
      result.Add(u'}', TdxRtfSharedHandlers::EscapedCharHandler);
      return result;
    }();
    return &table;
  }
  void ProcessCharCore(Char ACh) override { Append(String(1, ACh)); }
  void ProcessTextCore(const String& AText) override { Append(AText); }
  size_t OwnedBytes() const override { return StringBytes(FText); }

 private:
  void Append(const String& AText) {
    // The length is tested before appending, so an integer text never grows past 32 characters.
    // With 30 characters held, 5 more would make 35: the text is replaced by "x". Anything
    // appended later, such as "x12", still fails in ParseInteger and gives 0.
    if (FInteger && FText.size() + AText.size() > MaxIntegerTextLength) {
      FText = u"x";  // no longer an integer, whatever follows
      return;
    }
    FText += AText;
  }
  String FText;
  bool FInteger;
};

// Adds nothing but its own type, by which NestedGroupFinished tells a name from a value. A name is
// also a text collector, so the test for this type has to come before the one for the collector.
class TdxShapePropertyNameDestination : public TdxShapeTextCollectorDestination {
 public:
  explicit TdxShapePropertyNameDestination(TdxRtfImporter* AImporter)
      : TdxShapeTextCollectorDestination(AImporter, false) {}
};

// The value group of "pib": the picture the shape shows.
class TdxShapePropertyPIBDestination : public TdxPictureHolderDestination {
 public:
  using TdxPictureHolderDestination::TdxPictureHolderDestination;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TdxShapePropertyPIBDestination>(Importer());
  }
  std::shared_ptr<const TdxRtfImageInfo> ImageInfo() const { return FImageInfo; }

 protected:
  // A null picture leaves an earlier one in place, while a further picture in the same group
  // replaces it.
  void TakePicture(std::unique_ptr<TdxRtfImageInfo> AInfo) override {
    if (AInfo) FImageInfo = std::move(AInfo);
  }

 private:
  // Shared, because the property table goes on holding the picture after this destination is gone.
  std::shared_ptr<const TdxRtfImageInfo> FImageInfo;
};

// A "sp" group: a name and a value, stored in the shared property table.
class TdxShapePropertyDestination : public TdxRichEditRtfDestinationBase {
 public:
  TdxShapePropertyDestination(TdxRtfImporter* AImporter,
                              std::shared_ptr<TdxRtfFloatingObjectImportInfo> AInfo,
                              std::string APropertyName = {})
      : TdxRichEditRtfDestinationBase(AImporter),
        FInfo(std::move(AInfo)),
        FPropertyName(std::move(APropertyName)) {}
  // The clone writes to the same record but has its own copy of the name. The "sv" keyword is
  // handled inside the nested value group, so it is the clone's copy that tells which kind of
  // value to expect.
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TdxShapePropertyDestination>(Importer(), FInfo, FPropertyName);
  }
  const std::string& PropertyName() const { return FPropertyName; }

  // Called on the "sp" destination when its name or value group ends. The name is remembered first
  // and the value is then stored under it, so the name has to come before the value. An empty name
  // group leaves the former name as it is.
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) override {
    if (auto* name = dynamic_cast<TdxShapePropertyNameDestination*>(ANestedDestination)) {
      if (!name->Text().empty()) FPropertyName = platform::ToUtf8(name->Text());
      return;
    }
    // A value without a name has no key to be stored under and is dropped.
    if (FPropertyName.empty()) return;
    if (auto* picture = dynamic_cast<TdxShapePropertyPIBDestination*>(ANestedDestination)) {
      // A "pib" group that brought no picture stores nothing. The shape then counts as one without
      // a picture, and its text or outline can still be used.
      if (picture->ImageInfo())
        FInfo->FProperties.Set(FPropertyName, TdxRtfShapePropertyValue(picture->ImageInfo()));
    } else if (auto* value = dynamic_cast<TdxShapeTextCollectorDestination*>(ANestedDestination)) {
      // The kind was fixed by the property's name when the value group opened, not by the text
      // found in it. A "posh" value of "abc" is therefore stored as the integer 0, not as a
      // string.
      if (value->IsInteger())
        FInfo->FProperties.Set(FPropertyName, TdxRtfShapePropertyValue(value->IntegerValue()));
      else
        FInfo->FProperties.Set(FPropertyName, TdxRtfShapePropertyValue(value->Text()));
    }
  }

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override {
    static const TdxKeywordTranslatorTable table = [] {
      TdxKeywordTranslatorTable result;
      result.Add("sn", [](TdxRtfImporter& AImporter, int32_t, bool) {
        AImporter.SetDestination(std::make_unique<TdxShapePropertyNameDestination>(&AImporter));
      });
      result.Add("sv", [](TdxRtfImporter& AImporter, int32_t, bool) {
        auto* property = dynamic_cast<TdxShapePropertyDestination*>(AImporter.Destination());
        if (property == nullptr || property->PropertyName().empty()) return;
        // This reference points into the current destination, which SetDestination may replace.
        // The name is looked at before that call and must not be used after it.
        const std::string& name = property->PropertyName();
        if (name == "pib")
          AImporter.SetDestination(std::make_unique<TdxShapePropertyPIBDestination>(&AImporter));
        else
          AImporter.SetDestination(std::make_unique<TdxShapeTextCollectorDestination>(
              &AImporter, TdxRtfShapeProperties::IsIntegerProperty(name)));
      });
      return result;
    }();
    return &table;
  }
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue, bool AHasParameter) override {
    // In RTF "bin" announces a run of raw bytes, which must not be read as keywords or text. It is
    // not in this table, so it is passed to the base class before the lookup. Any other keyword
    // missing from the table is reported with false.
    if (AKeyword == "bin")
      return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
    TdxTranslateKeywordEvent handler = GetKeywordHT()->Find(AKeyword);
    if (handler == nullptr) return false;
    handler(*Importer(), AParameterValue, AHasParameter);
    return true;
  }
  void ProcessControlCharCore(Char) override {}
  // Each nested group starts with a copy of the name.
  size_t OwnedBytes() const override { return StringBytes(FPropertyName); }

 private:
  std::shared_ptr<TdxRtfFloatingObjectImportInfo> FInfo;
  std::string FPropertyName;
};

// The text of a text box, read like the body into the text box's own content. When its group
// ends the content is finished and checked, so that a bad field fails the file before the
// document is touched.
class TdxShapeTextDestination : public TdxDefaultDestination {
 public:
  using TdxDefaultDestination::TdxDefaultDestination;
  void BeforePopRtfState() override {
    TdxRtfCollectedContent& content = Content();
    content.FinishHeaderFooter();
    content.CheckFields();
    content.PrepareTables(false);
  }
};

// --- instance keywords ----------------------------------------------------------------------

template <int32_t TdxRtfFloatingObjectImportInfo::*Field>
void ShapeBoundHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  // A bound without a number changes nothing and does not make the shape float.
  if (!AHasParameter) return;
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter)) {
    info->*Field = AParameterValue;
    // One bound is enough to mark the shape as floating. BeforePopRtfState reads this flag to
    // choose between a floating object and a picture placed in the text.
    info->FIsFloatingObject = true;
  }
}

void ShapeZOrderHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter)) info->FZOrder = AParameterValue;
}

void ShapeIdHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  if (!AHasParameter) return;
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter)) info->FShapeId = AParameterValue;
}

// The last of these keywords read for a shape wins. The field stays unset when none is read, which
// InsertFloatingObject needs to know in order to apply the default.
template <TdxRichEditShapeRelativeHorizontalPosition Type>
void ShapeHorizontalTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter))
    info->FHorizontalPositionType = Type;
}

template <TdxRichEditShapeRelativeVerticalPosition Type>
void ShapeVerticalTypeHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter)) info->FVerticalPositionType = Type;
}

void ShapeWrapHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter);
  if (info == nullptr || !AHasParameter) return;
  // Noted even for numbers the switch does not know. With "shpwr3" this flag is set and
  // FTextWrapTypeSet is not, so InsertFloatingObject leaves the wrap type alone; without any
  // "shpwr" neither is set and it chooses Square.
  info->FWrapKeywordSeen = true;
  using W = TdxFloatingObjectTextWrapType;
  switch (AParameterValue) {
    case 1:
      info->FTextWrapType = W::TopAndBottom;
      break;
    case 2:
      info->FTextWrapType = W::Square;
      break;
    case 4:
      info->FTextWrapType = W::Tight;
      break;
    case 5:
      info->FTextWrapType = W::Through;
      break;
    default:
      return;
  }
  info->FTextWrapTypeSet = true;
}

void ShapeBehindTextHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter);
  // The flag counts only while the wrap type is None, so the order of keywords matters: after
  // "shpwr2" a "shpfblwtxt1" is ignored, whereas a "shpwr2" that comes later leaves a flag already
  // stored untouched. The "fBehindDocument" property is not bound by this and overrides the flag
  // on insertion.
  if (info == nullptr || !AHasParameter || info->FTextWrapType != TdxFloatingObjectTextWrapType::None) return;
  info->FIsBehindDoc = AParameterValue != 0;
}

void ShapeWrapSideHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter);
  // The cast below would take any integer, so the range is checked first: "shpwrk4" is dropped and
  // the side stays as it was.
  if (info == nullptr || !AHasParameter || AParameterValue < 0 || AParameterValue > 3) return;
  info->FTextWrapSide = static_cast<TdxFloatingObjectTextWrapSide>(AParameterValue);
}

void ShapeLockAnchorHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (TdxRtfFloatingObjectImportInfo* info = CurrentShapeInfo(AImporter)) info->FLocked = true;
}

// The property group gets the shape's shared record, so what it reads outlives the group.
void ShapePropertyHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxShapeInstanceDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  AImporter.SetDestination(
      std::make_unique<TdxShapePropertyDestination>(&AImporter, destination->SharedInfo()));
}

void ShapeTextHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxShapeInstanceDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  TdxRtfFloatingObjectImportInfo& info = destination->Info();
  // The type the file named is saved before it is overwritten below, because InsertFloatingObject
  // takes the geometry of the box from it. The second condition covers a repeated "shptxt": by
  // then the property holds the text box type, which must not replace the saved one.
  if (info.FProperties.HasIntegerProperty("shapeType") && !info.FOutlineShapeType)
    info.FOutlineShapeType = info.FProperties.GetIntegerPropertyValue("shapeType");
  info.FProperties.Set("shapeType", TdxRtfShapePropertyValue(TextBoxShapeType));
  info.FIsFloatingObject = true;
  // Text boxes do not nest, and the background has no text: the text is read past.
  if (info.FInsideTextBox || info.FIsBackground || info.FTextBoxContent) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  // The record holds the content along with the destination that reads it, so the text is still
  // there when the shape is inserted after its group has ended.
  info.FTextBoxContent = std::make_shared<TdxRtfCollectedContent>();
  // Has to be set before any text is read: ShapeKeywordHandler asks the surrounding content
  // whether it is a text box, and so learns that a shape met in this text is nested.
  info.FTextBoxContent->MarkAsTextBox();
  AImporter.SetDestination(std::make_unique<TdxShapeTextDestination>(&AImporter, info.FTextBoxContent));
}

void ShapeInstanceHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* destination = dynamic_cast<TdxShapeInstanceDestination*>(AImporter.Destination());
  if (destination == nullptr) return;
  // The inner group works on the record of the outer one, so a shape's settings may stand in
  // either group. Neither destination is a clone, so both try to insert the shape; FShouldIgnore
  // lets just one of them succeed.
  AImporter.SetDestination(std::make_unique<TdxShapeInstanceDestination>(
      &AImporter, destination->AnchorContent(), destination->SharedInfo()));
}

// Used by the tables of both the outer shape group and its "shpinst" group, so a keyword added
// here works in either.
void AddInstanceKeywords(TdxKeywordTranslatorTable& ATable) {
  using I = TdxRtfFloatingObjectImportInfo;
  using H = TdxRichEditShapeRelativeHorizontalPosition;
  using V = TdxRichEditShapeRelativeVerticalPosition;
  ATable.Add("shptxt", ShapeTextHandler);
  ATable.Add("shpleft", ShapeBoundHandler<&I::FLeft>);
  ATable.Add("shpright", ShapeBoundHandler<&I::FRight>);
  ATable.Add("shptop", ShapeBoundHandler<&I::FTop>);
  ATable.Add("shpbottom", ShapeBoundHandler<&I::FBottom>);
  ATable.Add("shpz", ShapeZOrderHandler);
  ATable.Add("shplid", ShapeIdHandler);
  ATable.Add("shpbxpage", ShapeHorizontalTypeHandler<H::Page>);
  ATable.Add("shpbxmargin", ShapeHorizontalTypeHandler<H::Margin>);
  ATable.Add("shpbxcolumn", ShapeHorizontalTypeHandler<H::Column>);
  ATable.Add("shpbypage", ShapeVerticalTypeHandler<V::Page>);
  ATable.Add("shpbymargin", ShapeVerticalTypeHandler<V::Margin>);
  ATable.Add("shpbypara", ShapeVerticalTypeHandler<V::Paragraph>);
  ATable.Add("shpwr", ShapeWrapHandler);
  ATable.Add("shpfblwtxt", ShapeBehindTextHandler);
  ATable.Add("shpwrk", ShapeWrapSideHandler);
  ATable.Add("shplockanchor", ShapeLockAnchorHandler);
  ATable.Add("sp", ShapePropertyHandler);
}

// --- insertion ------------------------------------------------------------------------------

// The model value of a placement base by its number in the file: the position in this list.
constexpr std::array<int32_t, 8> PositionTypeByRtfValue = {1, 3, 2, 0, 4, 5, 6, 7};

// Searches for the file's number and returns its index, so the table is read backwards: 0 in the
// file stands at index 3 and gives model value 3, while 3 in the file gives 1. Numbers outside 0
// to 7 give no value, and the caller keeps the reference it has.
std::optional<int32_t> PositionTypeFromRtf(int32_t AValue) {
  for (size_t i = 0; i < PositionTypeByRtfValue.size(); ++i)
    if (PositionTypeByRtfValue[i] == AValue) return static_cast<int32_t>(i);
  return std::nullopt;
}

// The 64-bit parameter keeps the product exact before it is clamped: 30000000 gives 3000000000,
// which becomes 2147483647 instead of wrapping to a negative number.
int32_t Percent(int64_t AValue) { return SaturateToInt32(AValue * 100); }

}  // namespace

// --- property table -------------------------------------------------------------------------

void TdxRtfShapeProperties::Set(const std::string& AName, TdxRtfShapePropertyValue AValue) {
  // A property given twice keeps its last value. The whole value is replaced, so its kind may
  // change along with it.
  auto found = FItems.find(AName);
  if (found != FItems.end())
    found->second = std::move(AValue);
  else
    FItems.emplace(AName, std::move(AValue));
}

const TdxRtfShapePropertyValue* TdxRtfShapeProperties::Find(std::string_view AName) const {
  auto found = FItems.find(AName);
  return found != FItems.end() ? &found->second : nullptr;
}

bool TdxRtfShapeProperties::HasIntegerProperty(std::string_view AName) const {
  const TdxRtfShapePropertyValue* value = Find(AName);
  return value != nullptr && value->HasIntegerValue();
}

bool TdxRtfShapeProperties::HasStringProperty(std::string_view AName) const {
  const TdxRtfShapePropertyValue* value = Find(AName);
  return value != nullptr && value->HasStringValue();
}

// A missing property reads as 0, just like one written as 0. Where the difference matters, ask
// HasIntegerProperty first, as InsertFloatingObject does for settings that should keep the model's
// default.
int32_t TdxRtfShapeProperties::GetIntegerPropertyValue(std::string_view AName) const {
  const TdxRtfShapePropertyValue* value = Find(AName);
  return value != nullptr ? value->IntegerValue() : 0;
}

String TdxRtfShapeProperties::GetStringPropertyValue(std::string_view AName) const {
  const TdxRtfShapePropertyValue* value = Find(AName);
  return value != nullptr ? value->StringValue() : String();
}

TdxAlphaColor TdxRtfShapeProperties::GetColorPropertyValue(std::string_view AName) const {
  const auto value = static_cast<uint32_t>(GetIntegerPropertyValue(AName));
  // The file keeps red in the lowest byte, the model in the third, so the two outer colours change
  // places. 255 becomes 0xFFFF0000, opaque red, and 16711680 (0xFF0000) becomes 0xFF0000FF, opaque
  // blue. The top byte of the file's value is dropped. A missing property would come out as opaque
  // black, which is why the callers check for it first.
  const uint32_t red = value & 0xFF, green = (value >> 8) & 0xFF, blue = (value >> 16) & 0xFF;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

bool TdxRtfShapeProperties::IsIntegerProperty(std::string_view AName) {
  // Names compare exactly, case included. A property missing from this list is stored as a string,
  // HasIntegerProperty then says no, and InsertFloatingObject passes over it without notice. A new
  // integer property therefore needs an entry here, and the array size must grow with it.
  static constexpr std::array<std::string_view, 40> names = {"posh",
                                                             "lTxid",
                                                             "hspNext",
                                                             "posrelh",
                                                             "posv",
                                                             "posrelv",
                                                             "fLayoutInCell",
                                                             "fAllowOverlap",
                                                             "fBehindDocument",
                                                             "fPseudoInline",
                                                             "fHidden",
                                                             "dxWrapDistLeft",
                                                             "dxWrapDistRight",
                                                             "dyWrapDistTop",
                                                             "dyWrapDistBottom",
                                                             "dxTextLeft",
                                                             "dxTextRight",
                                                             "dyTextTop",
                                                             "dyTextBottom",
                                                             "fFitShapeToText",
                                                             "fRotateText",
                                                             "WrapText",
                                                             "fLockAspectRatio",
                                                             "fillColor",
                                                             "fLine",
                                                             "fFilled",
                                                             "lineWidth",
                                                             "lineColor",
                                                             "rotation",
                                                             "pctHoriz",
                                                             "pctVert",
                                                             "sizerelh",
                                                             "sizerelv",
                                                             "pctHorizPos",
                                                             "pctVertPos",
                                                             "shapeType",
                                                             "lineStartArrowhead",
                                                             "lineEndArrowhead",
                                                             "fFlipH",
                                                             "fFlipV"};
  return std::find(names.begin(), names.end(), AName) != names.end();
}

// --- shape utilities ------------------------------------------------------------------------

bool RtfShapeUtils::ShouldSwapSize(int64_t ARotation) {
  constexpr int64_t degree = 65536;
  // Angles are in 65536ths of a degree and may exceed a full turn. The remainder keeps the sign of
  // the angle, so a negative one is brought into 0 to 360 degrees next: -5898240 is -90 degrees,
  // becomes 270, and the sides are exchanged.
  int64_t angle = ARotation % (360 * degree);
  if (angle < 0) angle += 360 * degree;
  // Each range includes its lower end and excludes its upper one: 45 degrees exchanges the sides,
  // 135 does not.
  return (angle >= 45 * degree && angle < 135 * degree) || (angle >= 225 * degree && angle < 315 * degree);
}

TdxTextBoxFloatingObjectContent* RtfShapeUtils::InsertFloatingObject(
    TdxSimplePieceTable& APieceTable, TdxInputPosition& APosition,
    const TdxRtfFloatingObjectImportInfo& AInfo, const TdxCharacterFormattingInfo& AFormatting,
    const TdxRtfStylesAndLists* AStyles) {
  // Returns the text box content it inserted, which the anchor owns, and null for a picture, a
  // bare outline or a shape that was not inserted. The steps run from weak to strong: defaults and
  // geometry keywords first, then the named properties, which override them where both set the
  // same thing. Moving a block changes which source wins.
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  // A text box takes no floating object of its own, so nothing is inserted and the position stays
  // where it is.
  if (pieceTable == nullptr || pieceTable->ContentType()->IsTextBox()) return nullptr;
  TdxDocumentModel* model = pieceTable->DocumentModel();
  const TdxDocumentModelUnitConverter& converter = *model->UnitConverter();
  const TdxRtfShapeProperties& properties = AInfo.FProperties;
  const TdxRtfShapePropertyValue* pib = properties.Find("pib");
  const std::shared_ptr<const TdxRtfImageInfo> picture = pib != nullptr ? pib->ObjectValue() : nullptr;
  const int32_t typeRead = AInfo.FProperties.GetIntegerPropertyValue("shapeType");
  // Without text or picture: a text box whose text was left out, or a drawn outline alone.
  const bool drawnOutline = !picture && !AInfo.FTextBoxContent && DrawingShapeTypes::IsDrawnOutline(typeRead);
  if (!picture && !AInfo.FTextBoxContent && !drawnOutline && typeRead != TextBoxShapeType) return nullptr;

  TdxFloatingObjectAnchorRun* anchor =
      pieceTable->InsertFloatingObjectAnchorCore(APosition.ParagraphIndex(), APosition.LogPosition());
  // The anchor takes up one position in the text, so the input position moves past it and what
  // follows lands behind the anchor.
  APosition.SetLogPosition(APosition.LogPosition() + 1);
  anchor->CharacterProperties()->CopyFrom(
      TdxMergedCharacterProperties(AFormatting, TdxCharacterFormattingOptions::AllOptions()));
  TdxTextBoxProperties* textBox = nullptr;
  TdxTextBoxFloatingObjectContent* inserted = nullptr;
  // A picture wins over text: when a shape has both, the collected text is not inserted.
  if (picture) {
    auto content = std::make_unique<TdxPictureFloatingObjectContent>(anchor, *picture->FImage);
    content->SetOriginalSize(
        TSize{std::max(1, picture->FSizeInModelUnits.cx), std::max(1, picture->FSizeInModelUnits.cy)});
    anchor->SetContent(std::move(content));
  } else if (!drawnOutline) {
    auto part = std::make_unique<TdxTextBoxContentType>(model);
    // A box whose text was left out still gets a text part of its own, only without collected
    // content.
    if (AInfo.FTextBoxContent) {
      AInfo.FTextBoxContent->InsertInto(*part->PieceTable(), AStyles);
      if (AStyles != nullptr)
        AStyles->InsertParagraphsIntoLists(*model, *AInfo.FTextBoxContent, *part->PieceTable());
      AInfo.FTextBoxContent->InsertTables(*part->PieceTable(), AStyles);
    }
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(part));
    textBox = content->TextBoxProperties();
    // Both raw pointers are taken before the content is moved into the anchor, because the unique
    // pointer is null afterwards. They point at the object itself, which the move does not
    // relocate.
    inserted = content.get();
    // A linked box: the chain in the high word, the box's place in it in the low one.
    if (properties.HasIntegerProperty("lTxid")) {
      const int32_t link = properties.GetIntegerPropertyValue("lTxid");
      // 131073 is 0x20001: chain 2, place 1. Zero and negative values name no chain, and the test
      // also keeps the shift to positive numbers.
      if (link > 0) content->SetTextBoxChain(link >> 16, link & 0xFFFF);
    }
    anchor->SetContent(std::move(content));
  }

  TdxFloatingObjectProperties& floating = *anchor->FloatingObjectProperties();
  TdxShape& shape = *anchor->Shape();
  // What the geometry keywords set.
  if (AInfo.FZOrder) floating.SetZOrder(*AInfo.FZOrder);
  // A shape that names no reference stands from its column and its paragraph, the format's
  // defaults (not the page, the model's default); "posrelh" and "posrelv" below still win.
  floating.SetHorizontalPositionType(
      AInfo.FHorizontalPositionType.value_or(TdxRichEditShapeRelativeHorizontalPosition::Column));
  floating.SetVerticalPositionType(
      AInfo.FVerticalPositionType.value_or(TdxRichEditShapeRelativeVerticalPosition::Paragraph));
  // Without "shpwr" text wraps around the shape's square, as the format's default has it.
  if (AInfo.FTextWrapTypeSet)
    floating.SetTextWrapType(AInfo.FTextWrapType);
  else if (!AInfo.FWrapKeywordSeen)
    floating.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  if (AInfo.FIsBehindDoc) floating.SetIsBehindDoc(*AInfo.FIsBehindDoc);
  if (AInfo.FTextWrapSide) floating.SetTextWrapSide(*AInfo.FTextWrapSide);
  if (AInfo.FLocked) floating.SetLocked(true);

  auto has = [&](std::string_view AName) { return properties.HasIntegerProperty(AName); };
  auto get = [&](std::string_view AName) { return properties.GetIntegerPropertyValue(AName); };
  auto emu = [&](int32_t AValue) { return SaturateToInt32(converter.EmuToModelUnitsL(AValue)); };
  // For a shape with a "shptxt" group this can be the text box type that ShapeTextHandler put in,
  // not the type the file named; the latter is in FOutlineShapeType.
  const int32_t shapeType = get("shapeType");
  // Placement.
  if (has("posh") && get("posh") >= 0 && get("posh") <= 5)
    floating.SetHorizontalPositionAlignment(static_cast<TdxRichEditShapeHorizontalAlignment>(get("posh")));
  // The alignments are cast directly once their range is checked, but the references are numbered
  // differently in the file and the model and go through the table. An unknown number leaves the
  // reference set above.
  if (has("posrelh"))
    if (std::optional<int32_t> type = PositionTypeFromRtf(get("posrelh")))
      floating.SetHorizontalPositionType(static_cast<TdxRichEditShapeRelativeHorizontalPosition>(*type));
  // Both offsets are set in one call, so if the file gives just one, the other becomes 0.
  if (has("pctHorizPos") || has("pctVertPos"))
    floating.SetPercentOffset(TPoint{Percent(get("pctHorizPos")), Percent(get("pctVertPos"))});
  if (has("posv") && get("posv") >= 0 && get("posv") <= 5)
    floating.SetVerticalPositionAlignment(static_cast<TdxRichEditShapeVerticalAlignment>(get("posv")));
  if (has("posrelv"))
    if (std::optional<int32_t> type = PositionTypeFromRtf(get("posrelv")))
      floating.SetVerticalPositionType(static_cast<TdxRichEditShapeRelativeVerticalPosition>(*type));
  // Flags.
  if (has("fLayoutInCell")) floating.SetLayoutInTableCell(get("fLayoutInCell") != 0);
  if (has("fAllowOverlap")) floating.SetAllowOverlap(get("fAllowOverlap") != 0);
  if (has("fBehindDocument")) floating.SetIsBehindDoc(get("fBehindDocument") != 0);
  if (has("fPseudoInline")) floating.SetPseudoInline(get("fPseudoInline") != 0);
  if (has("fHidden")) floating.SetHidden(get("fHidden") != 0);
  if (has("fLockAspectRatio")) floating.SetLockAspectRatio(get("fLockAspectRatio") != 0);
  // Wrap distances.
  floating.SetLeftDistance(
      emu(has("dxWrapDistLeft") ? get("dxWrapDistLeft") : RtfShapeDefaultHorizontalWrapDistanceEmu));
  floating.SetRightDistance(
      emu(has("dxWrapDistRight") ? get("dxWrapDistRight") : RtfShapeDefaultHorizontalWrapDistanceEmu));
  // The vertical distances have no fallback here: unless the file gives them, the model keeps its
  // own. The horizontal ones above are always written.
  if (has("dyWrapDistTop")) floating.SetTopDistance(emu(get("dyWrapDistTop")));
  if (has("dyWrapDistBottom")) floating.SetBottomDistance(emu(get("dyWrapDistBottom")));
  // Read even when the property is missing: it is then 0, and ShouldSwapSize leaves the sides
  // alone.
  const int32_t rotation = get("rotation");
  if (has("rotation")) shape.SetRotation(converter.FDToModelUnits(rotation));
  // Geometry: the file gives the unturned box; a shape turned by about a right angle is laid
  // out with its sides exchanged around the same centre.
  const auto twips = [&](int64_t AValue) { return converter.TwipsToModelUnits(SaturateToInt32(AValue)); };
  // The position and size are held in 64 bits, so the shifts below cannot overflow; they are
  // clamped when handed to the model.
  int64_t x = twips(AInfo.FLeft), y = twips(AInfo.FTop);
  // The difference is also formed in 64 bits, since the bounds may lie at opposite ends of the
  // 32-bit range. A right bound at or left of the left one gives a width of 1.
  int64_t width = std::max(1, twips(int64_t{AInfo.FRight} - AInfo.FLeft));
  int64_t height = std::max(1, twips(int64_t{AInfo.FBottom} - AInfo.FTop));
  if (ShouldSwapSize(rotation)) {
    // Take a box at (100, 100), 200 wide and 400 high, with its centre at (200, 300). x drops by
    // 100 to 0, y rises by 100 to 200, and after the exchange it is 400 wide and 200 high around
    // the same centre. Both shifts need the old sides, so the exchange comes last.
    x -= (height - width) / 2;
    y -= (width - height) / 2;
    std::swap(width, height);
  }
  floating.SetOffset(TPoint{SaturateToInt32(x), SaturateToInt32(y)});
  floating.SetActualSize(TSize{SaturateToInt32(width), SaturateToInt32(height)});
  // Text box settings.
  if (textBox != nullptr) {
    if (has("dxTextLeft")) textBox->SetLeftMargin(emu(get("dxTextLeft")));
    if (has("dxTextRight")) textBox->SetRightMargin(emu(get("dxTextRight")));
    if (has("dyTextTop")) textBox->SetTopMargin(emu(get("dyTextTop")));
    if (has("dyTextBottom")) textBox->SetBottomMargin(emu(get("dyTextBottom")));
    if (has("fFitShapeToText")) textBox->SetResizeShapeToFitText(get("fFitShapeToText") != 0);
    // Only 2 turns wrapping off; any other number turns it on.
    if (has("WrapText")) textBox->SetWrapText(get("WrapText") != 2);
  }
  // Relative size.
  auto relativeFrom = [&](std::string_view AName) {
    // A missing base gives 1, but one outside 0 to 5 gives 0, so that the casts below get a number
    // in range.
    if (!has(AName)) return 1;
    const int32_t value = get(AName);
    return value >= 0 && value <= 5 ? value : 0;
  };
  if (has("pctHoriz"))
    floating.SetRelativeWidth(TdxFloatingObjectRelativeWidth::Create(
        static_cast<TdxFloatingObjectRelativeFromHorizontal>(relativeFrom("sizerelh")),
        Percent(get("pctHoriz"))));
  if (has("pctVert"))
    floating.SetRelativeHeight(TdxFloatingObjectRelativeHeight::Create(
        static_cast<TdxFloatingObjectRelativeFromVertical>(relativeFrom("sizerelv")),
        Percent(get("pctVert"))));
  // Outline and fill.
  if (!has("fLine") || get("fLine") != 0) {
    // An outline is drawn unless "fLine" is 0, so leaving the property out means yes. A picture
    // frame gets a width or colour only if the file names it, while other shapes fall back to a
    // thin black line.
    if (has("lineWidth"))
      shape.SetOutlineWidth(emu(get("lineWidth")));
    else if (shapeType != PictureFrameShapeType)
      shape.SetOutlineWidth(emu(DefaultLineWidthEmu));
    if (has("lineColor"))
      shape.SetOutlineColor(properties.GetColorPropertyValue("lineColor"));
    else if (shapeType != PictureFrameShapeType)
      shape.SetOutlineColor(OpaqueBlack);
  }
  // Leaving out "fFilled" also means yes, but without a "fillColor" the fill is not touched at
  // all.
  if ((!has("fFilled") || get("fFilled") != 0) && has("fillColor"))
    shape.SetFillColor(properties.GetColorPropertyValue("fillColor"));
  const std::optional<TdxShapeGeometryType> geometry =
      DrawingShapeTypes::GeometryOf(AInfo.FOutlineShapeType.value_or(shapeType));
  // The type saved by ShapeTextHandler comes first, because "shapeType" may by now say text box.
  // This way a box drawn as another outline keeps that outline around its text. Pictures are left
  // out, and for a rectangle the geometry is left as it is.
  if (!picture && geometry.has_value() && *geometry != TdxShapeGeometryType::Rectangle)
    shape.SetGeometry(*geometry);
  const auto arrowhead = [&](std::string_view AName) {
    const int32_t value = get(AName);
    return value >= 0 && value <= 5 ? static_cast<TdxShapeArrowheadType>(value) : TdxShapeArrowheadType::None;
  };
  if (has("lineStartArrowhead")) shape.SetStartArrowhead(arrowhead("lineStartArrowhead"));
  if (has("lineEndArrowhead")) shape.SetEndArrowhead(arrowhead("lineEndArrowhead"));
  if (has("fFlipH")) shape.SetFlipHorizontal(get("fFlipH") != 0);
  if (has("fFlipV")) shape.SetFlipVertical(get("fFlipV") != 0);
  if (properties.HasStringProperty("wzName") && !properties.GetStringPropertyValue("wzName").empty())
    anchor->SetName(properties.GetStringPropertyValue("wzName"));
  // A text that ParseWrapPolygon cannot read sets an empty polygon.
  if (properties.HasStringProperty("pWrapPolygonVertices"))
    anchor->FloatingObject()->SetWrapPolygon(
        ParseWrapPolygon(properties.GetStringPropertyValue("pWrapPolygonVertices")));
  return inserted;
}

void RtfShapeUtils::LinkTextBoxesByNextShape(const TdxSimplePieceTable& APieceTable,
                                             const std::vector<TdxRtfTextBoxLink>& ALinks) {
  // Turns links of the form "the next box is shape n" into numbered chains. It first maps ids to
  // boxes, then marks the boxes that some other box names, and finally walks from each box that is
  // not named itself. Entries without a box, and ids of 0, take no part.
  std::map<int32_t, size_t> byId;
  for (size_t i = 0; i < ALinks.size(); ++i)
    if (ALinks[i].Box != nullptr && ALinks[i].ShapeId != 0)
      byId.emplace(ALinks[i].ShapeId, i);  // the first wins
  const auto next = [&](size_t AIndex) -> std::optional<size_t> {
    const int32_t id = ALinks[AIndex].NextShapeId;
    const auto found = id != 0 ? byId.find(id) : byId.end();
    // No next box for an id of 0, an id that no box has, or a box that names itself.
    if (found == byId.end() || found->second == AIndex) return std::nullopt;
    return found->second;
  };
  // A box counts as having text of its own with anything beyond one empty paragraph.
  const auto hasOwnText = [](const TdxTextBoxFloatingObjectContent& ABox) {
    const auto* text = ABox.TextBox() != nullptr ? ABox.TextBox()->PieceTable() : nullptr;
    return text != nullptr && (text->DocumentEndLogPosition() > 0 || text->Paragraphs()->Count() > 1);
  };
  std::vector<bool> named(ALinks.size(), false);
  // This pass has to finish before any chain is started, because a box may be named by one further
  // down the list. If entry 0 has id 10 and entry 1 names 10, the chain starts at entry 1. Boxes
  // that name each other in a closed ring have no start and stay unlinked.
  for (size_t i = 0; i < ALinks.size(); ++i)
    if (ALinks[i].Box != nullptr)
      if (const std::optional<size_t> target = next(i)) named[*target] = true;
  int32_t chainId = 0;
  // New ids start above the highest one in use in this piece table, so they do not run into chains
  // already set from "lTxid".
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(APieceTable))
    if (const auto* box = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(anchor->Content()))
      chainId = std::max(chainId, box->TextBoxChainId());
  std::vector<bool> used(ALinks.size(), false);
  for (size_t head = 0; head < ALinks.size(); ++head) {
    // A chain starts at a box that names a next box and that no box names.
    TdxTextBoxFloatingObjectContent* first = ALinks[head].Box;
    if (first == nullptr || named[head] || used[head] || first->IsLinkedTextBox() || !next(head)) continue;
    std::vector<size_t> members{head};
    used[head] = true;
    for (std::optional<size_t> at = next(head); at; at = next(*at)) {
      TdxTextBoxFloatingObjectContent* box = ALinks[*at].Box;
      // The used mark also ends the walk when the links turn back: in A, B, C, B it stops at the
      // second B. A box already in a chain, or with text of its own, ends the chain before it. If
      // two boxes name the same next box, the earlier one gets it, and the other is left as a
      // chain of one, which is dropped.
      if (used[*at] || box->IsLinkedTextBox() || hasOwnText(*box)) break;
      used[*at] = true;
      members.push_back(*at);
    }
    // Ids stay within what the chain's "lTxid" can carry when written again.
    if (members.size() < 2 || chainId >= 0x7FFF || members.size() > 0xFFFF) continue;
    // An id is used up only once the chain is known to have two boxes. The highest id, 0x7FFF,
    // with the highest place, 0xFFFF, makes 2147483647, so the combined number stays positive, as
    // InsertFloatingObject requires when reading it.
    ++chainId;
    // Places count from 0 at the head, in the order the links were followed.
    for (size_t k = 0; k < members.size(); ++k)
      ALinks[members[k]].Box->SetTextBoxChain(chainId, static_cast<int32_t>(k));
  }
}

std::vector<TPoint> RtfShapeUtils::ParseWrapPolygon(const String& AText) {
  // "8;count;(x,y);(x,y)...": the element size and count first, then the points; a text that
  // does not follow it gives no outline.
  constexpr size_t MaxPoints = 4096;
  std::vector<TPoint> points;
  size_t at = 0;
  // Reads a number with an optional sign and the blanks around it, moving the shared position
  // forward. It takes 18 digits at most, which cannot overflow 64 bits; a 19th digit is left
  // standing, and the check for the next separator then fails.
  const auto number = [&](int64_t& AValue) {
    while (at < AText.size() && AText[at] == u' ') ++at;
    bool negative = false;
    if (at < AText.size() && (AText[at] == u'-' || AText[at] == u'+')) negative = AText[at++] == u'-';
    const size_t start = at;
    int64_t value = 0;
    while (at < AText.size() && AText[at] >= u'0' && AText[at] <= u'9' && at - start < 18)
      value = value * 10 + (AText[at++] - u'0');
    if (at == start) return false;
    AValue = negative ? -value : value;
    while (at < AText.size() && AText[at] == u' ') ++at;
    return true;
  };
  // Skips no blanks itself. They are accepted around numbers, but not between ";" and "(".
  const auto expect = [&](Char AChar) {
    if (at >= AText.size() || AText[at] != AChar) return false;
    ++at;
    return true;
  };
  int64_t size = 0, count = 0;
  // The element size is read only to get past it; the count drives the loop.
  if (!number(size) || !expect(u';') || !number(count) || count < 0) return {};
  // A count larger than the points present makes the whole text fail, since a point is missing
  // where one is expected. With a smaller count the points beyond it are not read. Past 4096
  // points the loop stops and keeps what it has.
  for (int64_t i = 0; i < count && points.size() < MaxPoints; ++i) {
    int64_t x = 0, y = 0;
    if (!expect(u';') || !expect(u'(') || !number(x) || !expect(u',') || !number(y) || !expect(u')'))
      return {};
    points.push_back(TPoint{platform::SaturateToInt32(x), platform::SaturateToInt32(y)});
  }
  // The outline is kept open: a last point back at the start is the writer's to add.
  if (points.size() > 1 && points.back().X == points.front().X && points.back().Y == points.front().Y)
    points.pop_back();
  // Tested after the closing point is gone. "8;4;(0,0);(10,0);(10,10);(0,0)" leaves three points
  // and is kept, whereas "8;3;(0,0);(10,0);(0,0)" leaves two and gives nothing.
  if (points.size() < 3) return {};
  return points;
}

// --- shape destinations ---------------------------------------------------------------------

TdxShapeInstanceDestination::TdxShapeInstanceDestination(
    TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfCollectedContent> AContent,
    std::shared_ptr<TdxRtfFloatingObjectImportInfo> AInfo)
    : TdxRichEditRtfDestinationBase(AImporter), FContent(std::move(AContent)), FInfo(std::move(AInfo)) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxShapeInstanceDestination::CreateClone() {
  // The clone for a nested group writes to the same record, so its keywords still reach the shape.
  // The mark keeps BeforePopRtfState from inserting the shape when that inner group ends.
  auto clone = std::make_unique<TdxShapeInstanceDestination>(Importer(), FContent, FInfo);
  clone->MarkAsClone();
  return clone;
}

const TdxKeywordTranslatorTable* TdxShapeInstanceDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddInstanceKeywords(result);
    return result;
  }();
  return &table;
}

bool TdxShapeInstanceDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                     bool AHasParameter) {
  if (AKeyword == "bin")
    return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
  TdxTranslateKeywordEvent handler = GetKeywordHT()->Find(AKeyword);
  if (handler == nullptr) return false;
  handler(*Importer(), AParameterValue, AHasParameter);
  return true;
}

void TdxShapeInstanceDestination::BeforePopRtfState() {
  // A group nested in the shape that no keyword claimed ends here too: only the shape's own
  // groups put the object in, once all of its properties were read.
  if (FIsClone || FInfo->FShouldIgnore || FInfo->FIsBackground || !FContent) return;
  // The "shpinst" group and the group around it get here with the same record. An early return
  // leaves FShouldIgnore clear, so the outer group can still insert a shape that the inner one had
  // too little for.
  TdxRtfImporter& importer = *Importer();
  TdxRtfFloatingObjectImportInfo& info = *FInfo;
  const TdxRtfShapePropertyValue* pib = info.FProperties.Find("pib");
  std::shared_ptr<const TdxRtfImageInfo> picture = pib != nullptr ? pib->ObjectValue() : nullptr;
  const int32_t shapeType = info.FProperties.GetIntegerPropertyValue("shapeType");
  // A content alone is not enough: the type must be the text box type too.
  const bool isTextBox = shapeType == TextBoxShapeType && info.FTextBoxContent;
  // A drawn outline without text keeps its fill and outline; a text box without text stays one.
  const bool isRectangle = !picture && !info.FTextBoxContent && info.FIsFloatingObject &&
                           (DrawingShapeTypes::IsDrawnOutline(shapeType) || shapeType == TextBoxShapeType);
  if (!picture && !isTextBox && !isRectangle) return;
  const TdxDocumentModel* model = importer.DocumentModel();
  // Without a model or its capabilities there is nothing to forbid floating objects, so they are
  // allowed.
  const bool floatingAllowed = model == nullptr || model->DocumentCapabilities() == nullptr ||
                               model->DocumentCapabilities()->FloatingObjectsAllowed();
  // An outline or text box that may not float is left out altogether. A picture falls back to
  // standing in the text: when it has no bounds, when floating objects are not allowed, or inside
  // a text box.
  if (isRectangle) {
    if (floatingAllowed && !info.FInsideTextBox) FContent->AppendFloatingObject(importer.Position(), FInfo);
  } else if (info.FIsFloatingObject && floatingAllowed && !info.FInsideTextBox) {
    // The content is handed the shared record itself, so keywords that follow the "shpinst" group
    // in the outer one still reach the shape.
    FContent->AppendFloatingObject(importer.Position(), FInfo);
  } else if (picture) {
    FContent->AppendPicture(importer.Position(), picture);
  }
  // A picture that could not float stands in a paragraph of its own.
  if (!info.FIsFloatingObject && picture) {
    // The index is that of the last paragraph in the list, so it has to be taken before
    // EndParagraph closes it. A picture that did have bounds but fell back into the text ends no
    // paragraph.
    FContent->TableReader().OnEndParagraph(static_cast<int32_t>(FContent->Paragraphs().size()) - 1,
                                           importer.Position().ParagraphFormattingInfo());
    FContent->EndParagraph(importer.Position(), importer.UnitConverter());
  }
  info.FShouldIgnore = true;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxShapeDestination::CreateClone() {
  // Needs a clone of its own type: "shpinst" is looked up in the table of the clone made for its
  // group, and the instance table does not have that keyword.
  auto clone = std::make_unique<TdxShapeDestination>(Importer(), AnchorContent(), SharedInfo());
  clone->MarkAsClone();
  return clone;
}

const TdxKeywordTranslatorTable* TdxShapeDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    AddInstanceKeywords(result);
    result.Add("shpinst", ShapeInstanceHandler);
    return result;
  }();
  return &table;
}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxPageBackgroundDestination::CreateClone() {
  return std::make_unique<TdxPageBackgroundDestination>(Importer());
}

const TdxKeywordTranslatorTable* TdxPageBackgroundDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("shp", [](TdxRtfImporter& AImporter, int32_t, bool) {
      auto info = std::make_shared<TdxRtfFloatingObjectImportInfo>();
      info->FIsBackground = true;
      // The null content and the background flag each keep BeforePopRtfState from inserting this
      // shape, and ShapeTextHandler skips its text. The record serves only to carry the fill
      // colour to BeforeNestedGroupFinishedCore.
      AImporter.SetDestination(std::make_unique<TdxShapeDestination>(&AImporter, nullptr, std::move(info)));
    });
    return result;
  }();
  return &table;
}

bool TdxPageBackgroundDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                                      bool AHasParameter) {
  if (AKeyword == "bin")
    return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
  TdxTranslateKeywordEvent handler = GetKeywordHT()->Find(AKeyword);
  if (handler == nullptr) return false;
  handler(*Importer(), AParameterValue, AHasParameter);
  return true;
}

void TdxPageBackgroundDestination::BeforeNestedGroupFinishedCore(TdxRichEditRtfDestinationBase*) {
  // Looks at the importer's current destination, not at the parameter, to find the shape whose
  // group is ending. Without a fill colour the document's page colour stays as it is; reading it
  // regardless would make the page black.
  auto* shape = dynamic_cast<TdxShapeInstanceDestination*>(Importer()->Destination());
  if (shape == nullptr || !shape->Info().FProperties.HasColorProperty("fillColor")) return;
  Importer()->DocumentProperties().FPageBackColor =
      shape->Info().FProperties.GetColorPropertyValue("fillColor");
}

// --- body keywords --------------------------------------------------------------------------

void TdxRtfShapeKeywords::ShapeKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  // Outside body text there is no content to anchor a shape in, so its group is read past.
  if (body == nullptr) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  // Each shape starts with a fresh record. Inside a text box the flag set next refuses text and
  // floating placement, but a picture can still go into the text.
  auto info = std::make_shared<TdxRtfFloatingObjectImportInfo>();
  info->FInsideTextBox = body->Content().IsTextBox();
  AImporter.SetDestination(
      std::make_unique<TdxShapeDestination>(&AImporter, body->SharedContent(), std::move(info)));
}

void TdxRtfShapeKeywords::BackgroundKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  // Only the document has a page background.
  if (body == nullptr || !body->Content().IsMain()) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  AImporter.SetDestination(std::make_unique<TdxPageBackgroundDestination>(&AImporter));
}

// A destination class added to this file belongs in this list too; a type the check rejects stops
// the build.
static_assert(FitsRtfDestinationObjectBytes<TdxShapeInstanceDestination, TdxShapeDestination,
                                            TdxPageBackgroundDestination, TdxShapeTextCollectorDestination,
                                            TdxShapePropertyNameDestination, TdxShapePropertyPIBDestination,
                                            TdxShapePropertyDestination, TdxShapeTextDestination>());
