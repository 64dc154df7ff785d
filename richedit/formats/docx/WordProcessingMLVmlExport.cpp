// The VML picture of a floating text box (w:pict with its shape type, shape, text box and
// wrapping) and the text box content that the drawing form shares.

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/core/Math.h"
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"
#include "richedit/formats/docx/WordProcessingMLElementScope.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Writes a floating text box as VML through the document's XML writer, with scope objects whose
// destructors close the elements. ExportVmlTextBoxPicture is the way in: it writes a shape type,
// keeps the id that comes back and hands it to ExportVmlShape, which refers to it. Placement,
// size, wrap distances and rotation go into one style string built by GetVmlShapeStyle, with
// fractions formatted by FormatVmlNumber; the rest becomes attributes or child elements.
// FDrawingElementId is shared state, read for the id and then advanced. An element's attributes
// have to be written before its first child, which fixes the order of the calls.
constexpr std::string_view VmlExportVmlNamespace = "urn:schemas-microsoft-com:vml";
constexpr std::string_view VmlExportOfficeNamespace = "urn:schemas-microsoft-com:office:office";
constexpr std::string_view VmlExportWordNamespace = "urn:schemas-microsoft-com:office:word";

String VmlExportBoolean(bool AValue) { return AValue ? u"t" : u"f"; }

// The relative positions as VML names them, margin areas included.
String VmlExportHorizontalPosition(TdxRichEditShapeRelativeHorizontalPosition AValue) {
  using P = TdxRichEditShapeRelativeHorizontalPosition;
  // The switch has no default, so a compiler that warns about unhandled enumerators can point out
  // a new one. A value outside the enumeration drops out of the switch and becomes "page".
  // Character and Column are the two whose VML words, "char" and "text", differ from the model's
  // names.
  switch (AValue) {
    case P::Page:
      return u"page";
    case P::Character:
      return u"char";
    case P::Column:
      return u"text";
    case P::Margin:
      return u"margin";
    case P::LeftMargin:
      return u"left-margin-area";
    case P::RightMargin:
      return u"right-margin-area";
    case P::InsideMargin:
      return u"inner-margin-area";
    case P::OutsideMargin:
      return u"outer-margin-area";
  }
  return u"page";
}

String VmlExportVerticalPosition(TdxRichEditShapeRelativeVerticalPosition AValue) {
  using P = TdxRichEditShapeRelativeVerticalPosition;
  // "text" means Paragraph here but Column in the horizontal function, so the two mappings can't
  // be merged. The fallback differs as well: "margin" here, "page" there.
  switch (AValue) {
    case P::Page:
      return u"page";
    case P::Line:
      return u"line";
    case P::Paragraph:
      return u"text";
    case P::Margin:
      return u"margin";
    case P::TopMargin:
      return u"top-margin-area";
    case P::BottomMargin:
      return u"bottom-margin-area";
    case P::InsideMargin:
      return u"inner-margin-area";
    case P::OutsideMargin:
      return u"outer-margin-area";
  }
  return u"margin";
}

// The second form of a table's row, or AFallback when the key has none.
template <typename T>
String VmlExportSecondForm(const TdxMLDictionary<T>& ATable, T AKey, const String& AFallback) {
  // A missing row is an ordinary result, not an error. Callers pick a fallback that suits the key
  // they write, such as "absolute" for an alignment or "margin" for a relative size; ExportVmlWrap
  // passes an empty string and tests for it before it writes the side.
  const TdxWordProcessingMLValue* value = ATable.Find(AKey);
  return value ? value->FWordMLValue : AFallback;
}

// Closes a VML element on every way out.
class TdxVmlExportScope {
 public:
  // The writer is held by reference and must outlive the scope. Scopes are local variables, so
  // they end in reverse order and inner elements close before outer ones. If StartElement throws,
  // the destructor doesn't run, and no end is written for an element that was never opened.
  TdxVmlExportScope(platform::XmlWriter& AWriter, std::string_view APrefix, std::string_view AName,
                    std::string_view ANamespace)
      : FWriter(AWriter) {
    FWriter.StartElement(APrefix, AName, ANamespace);
  }
  // Destructors are noexcept by default, and a failing EndElement would then terminate the
  // program; noexcept(false) lets its exception reach the caller.
  ~TdxVmlExportScope() noexcept(false) {
    // More exceptions in flight than at construction means this scope is being unwound, and a
    // second exception leaving the destructor would terminate the program, so it is swallowed.
    // Comparing counts also works for a scope built while another exception is already unwinding:
    // 1 at the start and 1 at the end is still a normal exit.
    if (std::uncaught_exceptions() > FExceptions) {
      try {
        FWriter.EndElement();
      } catch (...) {  // the first failure is the one that goes on
      }
    } else {
      FWriter.EndElement();
    }
  }
  // A copy would end the same element a second time and close its parent too early.
  TdxVmlExportScope(const TdxVmlExportScope&) = delete;
  TdxVmlExportScope& operator=(const TdxVmlExportScope&) = delete;

 private:
  platform::XmlWriter& FWriter;
  int FExceptions = std::uncaught_exceptions();
};

}  // namespace

// The number counts only when the name is empty: the word "Shape" with 3 gives "Shape 3". A name
// that is present comes back unchanged, with no check that it is unique.
String TdxWordProcessingMLBaseExporter::GetDrawingObjectName(const String& AName, const String& ADefaultWord,
                                                             int32_t ANumber) {
  return AName.empty() ? ADefaultWord + u" " + platform::IntToStr(ANumber) : AName;
}

// Rounds to about eight significant digits, prints with std::to_chars, then trims zeros and tidies
// the exponent. For example 123.456789012 has n = 2, is scaled by 1E5 and rounded to 123.45679,
// printed as "123.456790000000" and trimmed to "123.45679".
String TdxWordProcessingMLBaseExporter::FormatVmlNumber(double AValue) {
  // Infinity and NaN have no form a style could hold, and the logarithms below need a finite
  // value.
  if (!std::isfinite(AValue)) return u"0";
  double value = AValue;
  // The logarithm of zero is minus infinity, so zero and values next to it skip the rounding.
  if (std::fabs(value) > 1E-16) {
    const auto n = static_cast<int32_t>(std::lround(std::log10(std::fabs(value))));
    // From n = 7 upwards the scale would be 1 or less and rounding would eat into the whole part,
    // so such values stay as they are: 12345678.9 is printed in full.
    if (n < 7) {
      const double scale = std::pow(10.0, 7 - n);
      value = std::round(value * scale) / scale;
    }
  }
  char buffer[64];
  std::to_chars_result written;
  const double magnitude = std::fabs(value);
  // Zero is named on its own because its magnitude lies below the lower limit and would otherwise
  // be printed in scientific form.
  if (value == 0 || (magnitude >= 0.00001 && magnitude < 1E15)) {
    // Fifteen significant digits in fixed notation; the characters never depend on the locale.
    const int32_t before = magnitude < 1 ? 1 : static_cast<int32_t>(std::floor(std::log10(magnitude))) + 1;
    // The digits before the point and the decimals add up to 15: 123.45679 has 3 before the point
    // and gets 12 decimals. Below 1 the leading zero counts as one digit, which leaves 14.
    const int32_t decimals = std::max(0, 15 - before);
    written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, decimals);
  } else {
    written = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::scientific, 14);
  }
  std::string text(buffer, written.ptr);
  // Mantissa and exponent are split before trimming, so that zeros belonging to the exponent, as
  // in "e+20", aren't cut off. In fixed notation there is no 'e' and the whole text is the
  // mantissa.
  const size_t exponent = text.find('e');
  std::string mantissa = text.substr(0, exponent);
  const std::string tail = exponent == std::string::npos ? std::string() : text.substr(exponent);
  // Trimming is allowed only after a decimal point; without this test "100" would shrink to "1".
  if (mantissa.find('.') != std::string::npos) {
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
  }
  // Negative zero prints with its sign, which trimming leaves as "-0".
  if (mantissa == "-0") mantissa = "0";
  std::string result = mantissa;
  if (!tail.empty()) {
    // "E-6" and "E20": a sign only when negative, no leading zeros.
    result += 'E';
    // Index 0 is the 'e' already replaced by 'E'. From 0.000001234 comes the tail "e-06": the
    // minus is kept, the zero skipped, and the result is "1.234E-6". The loop stops at the last
    // digit, so an exponent never ends up empty.
    size_t at = 1;
    if (at < tail.size() && (tail[at] == '+' || tail[at] == '-')) {
      if (tail[at] == '-') result += '-';
      ++at;
    }
    while (at + 1 < tail.size() && tail[at] == '0') ++at;
    result += tail.substr(at);
  }
  return platform::FromUtf8(result);
}

void TdxWordProcessingMLBaseExporter::ExportVmlTextBoxPicture(const TdxFloatingObjectProperties& AProperties,
                                                              const TdxTextBoxFloatingObjectContent& AContent,
                                                              const String& AShapeName,
                                                              const TdxShape* AShape) {
  TdxWordProcessingMLElementScope picture(*this, "pict");
  // The type comes first because the shape names it by the returned id. Both are children of the
  // same pict element, which closes when this method returns.
  const String shapeType = ExportVmlShapeType();
  ExportVmlShape(AProperties, &AContent, AShapeName, AShape, shapeType);
}

String TdxWordProcessingMLBaseExporter::ExportVmlShapeType() {
  // Read before the increment, since the same id is written here and returned: with a counter of 7
  // the type gets id "7", the shape refers to "#7" and the counter moves on to 8.
  const String id = platform::IntToStr(FDrawingElementId);
  {
    TdxVmlExportScope shapeType(*FDocumentContentWriter, "v", "shapetype", VmlExportVmlNamespace);
    WritePlainAttribute("id", id);
    WritePlainAttribute("path", u"m,l,21600r21600,l21600,xe");
  }
  IncrementDrawingElementId();
  return id;
}

// AContent and AShape may be null. Without content there is no text box element and no text box
// key in the style; without a shape there is no fill, outline or rotation. AShapeTypeId comes
// without the "#", which is added here.
void TdxWordProcessingMLBaseExporter::ExportVmlShape(const TdxFloatingObjectProperties& AProperties,
                                                     const TdxTextBoxFloatingObjectContent* AContent,
                                                     const String& AShapeName, const TdxShape* AShape,
                                                     const String& AShapeTypeId) {
  TdxVmlExportScope shape(*FDocumentContentWriter, "v", "shape", VmlExportVmlNamespace);
  const String style = GetVmlShapeStyle(AProperties, AContent, AShape);
  WritePlainAttribute("type", u"#" + AShapeTypeId);
  WritePlainAttribute("id", AShapeName);
  WritePlainAttribute("style", style);
  // Still within the start tag: these calls add attributes to the shape element and must stay
  // ahead of the child elements below.
  if (AShape) ExportVmlFillAndStroke(*AShape);
  // Written only when the property was set, so an unset one leaves the choice to the reader's
  // default; a value set to false is written as "f".
  if (AProperties.UseLayoutInTableCell())
    WriteQualifiedAttribute("o", "allowincell", VmlExportBoolean(AProperties.LayoutInTableCell()),
                            VmlExportOfficeNamespace);
  if (AProperties.UseAllowOverlap())
    WriteQualifiedAttribute("o", "allowoverlap", VmlExportBoolean(AProperties.AllowOverlap()),
                            VmlExportOfficeNamespace);
  // From here on child elements are written, so no further attribute of the shape can follow.
  if (AContent) ExportVmlTextBox(*AContent);
  ExportVmlAnchorLock(AProperties);
  ExportVmlLock(AProperties);
  ExportVmlWrap(AProperties);
}

// Builds the string only and writes nothing, so it can run while the shape's start tag is open.
// The keys in the first statement are always present; those after it depend on Use flags or on the
// two optional arguments.
String TdxWordProcessingMLBaseExporter::GetVmlShapeStyle(const TdxFloatingObjectProperties& AProperties,
                                                         const TdxTextBoxFloatingObjectContent* AContent,
                                                         const TdxShape* AShape) {
  const TdxDocumentModelUnitConverter& units = UnitConverter();
  const auto points = [&](int32_t AValue) {
    return FormatVmlNumber(static_cast<double>(units.ModelUnitsToPointsF(static_cast<float>(AValue))));
  };
  const TSize size = AProperties.ActualSize();
  const TPoint offset = AProperties.Offset();
  String style =
      u"position:absolute;width:" + points(size.cx) + u"pt;height:" + points(size.cy) + u"pt;z-index:" +
      platform::IntToStr(AProperties.ZOrder()) + u";mso-wrap-distance-left:" +
      points(AProperties.LeftDistance()) + u"pt;mso-wrap-distance-top:" + points(AProperties.TopDistance()) +
      u"pt;mso-wrap-distance-right:" + points(AProperties.RightDistance()) + u"pt;mso-wrap-distance-bottom:" +
      points(AProperties.BottomDistance()) + u"pt;margin-left:" + points(offset.X) + u"pt;margin-top:" +
      points(offset.Y) + u"pt;mso-position-horizontal:" +
      VmlExportSecondForm(ShapeHorizontalAlignmentTable(), AProperties.HorizontalPositionAlignment(),
                          u"absolute") +
      u";mso-position-horizontal-relative:" +
      VmlExportHorizontalPosition(AProperties.HorizontalPositionType()) + u";mso-position-vertical:" +
      VmlExportSecondForm(ShapeVerticalAlignmentTable(), AProperties.VerticalPositionAlignment(),
                          u"absolute") +
      u";mso-position-vertical-relative:" + VmlExportVerticalPosition(AProperties.VerticalPositionType());
  if (AProperties.UseRelativeWidth()) {
    const TdxFloatingObjectRelativeWidth width = AProperties.RelativeWidth();
    // Integer division drops the remainder: 40050 gives 400. Measured from the page, the
    // percentage stands alone; measured from elsewhere, the key naming the base goes in front of
    // it.
    const String percent = platform::IntToStr(width.FWidth / 100);
    if (width.FFrom == TdxFloatingObjectRelativeFromHorizontal::Page)
      style += u";mso-width-percent:" + percent;
    else
      style += u";mso-width-relative:" +
               VmlExportSecondForm(VmlHorizontalRelativeFromTable(), width.FFrom, u"margin") +
               u";mso-width-percent:" + percent;
  }
  if (AProperties.UseRelativeHeight()) {
    const TdxFloatingObjectRelativeHeight height = AProperties.RelativeHeight();
    const String percent = platform::IntToStr(height.FHeight / 100);
    if (height.FFrom == TdxFloatingObjectRelativeFromVertical::Page)
      style += u";mso-height-percent:" + percent;
    else
      style += u";mso-height-relative:" +
               VmlExportSecondForm(VmlVerticalRelativeFromTable(), height.FFrom, u"margin") +
               u";mso-height-percent:" + percent;
  }
  if (AProperties.UsePercentOffset()) {
    const TPoint percent = AProperties.PercentOffset();
    // Each axis is left out on its own when it is zero. The division is in floating point, unlike
    // the one for sizes, so 1250 gives "12.5".
    if (percent.X != 0) style += u";mso-left-percent:" + FormatVmlNumber(percent.X / 100.0);
    if (percent.Y != 0) style += u";mso-top-percent:" + FormatVmlNumber(percent.Y / 100.0);
  }
  if (AContent) {
    const TdxTextBoxProperties& box = *AContent->TextBoxProperties();
    if (box.UseWrapText()) style += u";mso-wrap-style:" + String(box.WrapText() ? u"square" : u"none");
    if (box.UseVerticalAlignment()) {
      const TdxVerticalAlignment alignment = box.VerticalAlignment();
      // "just" is no anchor VML knows: a justified box is anchored at the top.
      style += u";v-text-anchor:" +
               (alignment == TdxVerticalAlignment::Both
                    ? String(u"top")
                    : VmlExportSecondForm(DrawingVerticalAlignmentTable(), alignment, u"top"));
    }
  }
  if (AShape && AShape->UseRotation()) {
    // A multiple of 60000, such as 2700000, is written as whole degrees. Others, such as 2730000,
    // would lose their fraction in an integer, so they use fd, VML's unit of 1/65536 degree.
    const int32_t rotation = AShape->Rotation();
    style += rotation % 60000 == 0
                 ? u";rotation:" + platform::IntToStr(units.ModelUnitsToDegree(rotation))
                 : u";rotation:" + platform::IntToStr(units.ModelUnitsToFD(rotation)) + u"fd";
  }
  return style;
}

void TdxWordProcessingMLBaseExporter::ExportVmlFillAndStroke(const TdxShape& AShape) {
  if (AShape.UseFillColor()) WritePlainAttribute("fillcolor", u"#" + ConvertColor(AShape.FillColor()));
  if (AShape.UseOutlineColor())
    WritePlainAttribute("strokecolor", u"#" + ConvertColor(AShape.OutlineColor()));
  if (AShape.UseOutlineWidth())
    WritePlainAttribute("strokeweight",
                        platform::IntToStr(static_cast<int32_t>(
                            UnitConverter().ModelUnitsToPointsF(static_cast<float>(AShape.OutlineWidth())))) +
                            u"pt");
  // Tested without UseOutlineColor, so an automatic outline colour switches the outline off
  // whether it was set or is just the default.
  if (IsAutoColor(AShape.OutlineColor())) WritePlainAttribute("stroked", u"f");
}

void TdxWordProcessingMLBaseExporter::ExportVmlTextBox(const TdxTextBoxFloatingObjectContent& AContent) {
  TdxVmlExportScope textBox(*FDocumentContentWriter, "v", "textbox", VmlExportVmlNamespace);
  const TdxTextBoxProperties& box = *AContent.TextBoxProperties();
  if (box.UseResizeShapeToFitText())
    WritePlainAttribute("style", u"mso-fit-shape-to-text:" + VmlExportBoolean(box.ResizeShapeToFitText()));
  // The inset lists its values by position as left, top, right, bottom, so one margin that is set
  // makes all four appear, the others with the values their getters return.
  if (box.UseLeftMargin() || box.UseTopMargin() || box.UseRightMargin() || box.UseBottomMargin()) {
    const auto millimetres = [&](int32_t AValue) {
      // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
      return platform::IntToStr(platform::RoundHalfEven(
                 static_cast<double>(UnitConverter().ModelUnitsToMillimetersF(static_cast<float>(AValue))))) +
             u"mm";
    };
    WritePlainAttribute("inset", millimetres(box.LeftMargin()) + u"," + millimetres(box.TopMargin()) + u"," +
                                     millimetres(box.RightMargin()) + u"," + millimetres(box.BottomMargin()));
  }
  ExportTextBoxContent(AContent);
}

void TdxWordProcessingMLBaseExporter::ExportTextBoxContent(const TdxTextBoxFloatingObjectContent& AContent) {
  TdxWordProcessingMLElementScope content(*this, "txbxContent");
  // With no text box or no piece table the element is still written, only empty.
  if (TdxPieceTable* table = AContent.TextBox() ? AContent.TextBox()->PieceTable() : nullptr)
    ExportNestedPieceTable(*table);
}

void TdxWordProcessingMLBaseExporter::ExportVmlAnchorLock(const TdxFloatingObjectProperties& AProperties) {
  // The element has no attributes: its presence is the lock. The return comes before the scope, as
  // building the scope would already write the element.
  if (!AProperties.Locked()) return;
  TdxVmlExportScope lock(*FDocumentContentWriter, "w10", "anchorlock", VmlExportWordNamespace);
}

void TdxWordProcessingMLBaseExporter::ExportVmlLock(const TdxFloatingObjectProperties& AProperties) {
  // Asks whether the property was set, not its value, so a ratio explicitly left free is written
  // as "f".
  if (!AProperties.UseLockAspectRatio()) return;
  TdxVmlExportScope lock(*FDocumentContentWriter, "o", "lock", VmlExportOfficeNamespace);
  WritePlainAttribute("aspectratio", VmlExportBoolean(AProperties.LockAspectRatio()));
}

void TdxWordProcessingMLBaseExporter::ExportVmlWrap(const TdxFloatingObjectProperties& AProperties) {
  const TdxFloatingObjectTextWrapType type = AProperties.TextWrapType();
  const String text = VmlExportSecondForm(TextWrapTypeTable(), type, String());
  // For "none" the wrap element is left out altogether.
  if (text == u"none") return;
  TdxVmlExportScope wrap(*FDocumentContentWriter, "w10", "wrap", VmlExportWordNamespace);
  WritePlainAttribute("type", text);
  if (type == TdxFloatingObjectTextWrapType::Tight || type == TdxFloatingObjectTextWrapType::Through)
    WritePlainAttribute("anchory", u"line");
  if (AProperties.UseTextWrapSide()) {
    const TdxFloatingObjectTextWrapSide side = AProperties.TextWrapSide();
    // Both is expressed by leaving the attribute out, and so is a side the table has no word for.
    if (side != TdxFloatingObjectTextWrapSide::Both) {
      const String value = VmlExportSecondForm(TextWrapSideTable(), side, String());
      if (!value.empty()) WritePlainAttribute("side", value);
    }
  }
}
