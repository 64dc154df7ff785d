#pragma once

#include <map>

#include "platform/core/AlphaColor.h"
#include "platform/core/String.h"
#include "richedit/formats/docx/MLDictionary.h"
#include "richedit/formats/docx/WordProcessingMLValue.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterFormatting.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberConverter.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/SectionFootNote.h"
#include "richedit/model/formatting/SectionGeneralSettings.h"
#include "richedit/model/formatting/ShadingPattern.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/TableFormattingInfos.h"

// The WordprocessingML words of the model's enumerated values, shared by the DOCX writer and
// reader. Each table is built on its first use (thread-safe) and never changed afterwards, so
// the writer and the reader on any thread read them without locks.

using TdxCharValueTable = std::map<Char, TdxWordProcessingMLValue>;
using TdxColorValueTable = std::map<TdxAlphaColor, TdxWordProcessingMLValue>;
using TdxStringToColorTable = std::map<String, TdxAlphaColor, std::less<>>;
using TdxStringToStringTable = std::map<String, String, std::less<>>;

const TdxMLDictionary<TdxBorderLineStyle>& BorderLineStyleTable();                    // default None
const TdxMLDictionary<TdxRichEditNumberingFormat>& NumberingFormatTable();            // default Decimal
const TdxMLDictionary<TdxFootNotePosition>& FootNotePositionTable();                  // default BottomOfPage
const TdxMLDictionary<TdxHeightUnitType>& HeightUnitTypeTable();                      // default Auto
const TdxMLDictionary<TdxRichEditLineNumberingRestart>& LineNumberingRestartTable();  // default NewPage
const TdxMLDictionary<TdxListNumberAlignment>& ListNumberAlignmentTable();            // default Left
const TdxMLDictionary<TdxRichEditNumberingType>& NumberingTypeTable();                // default Bullet
const TdxMLDictionary<TdxRichEditParagraphAlignment>& ParagraphAlignmentTable();      // default Left
const TdxMLDictionary<TdxRichEditParagraphLineSpacing>& LineSpacingTable();           // default Single
const TdxMLDictionary<TdxRichEditSectionStartType>& SectionStartTypeTable();          // default NextPage
const TdxMLDictionary<TdxShadingPattern>& ShadingPatternTable();                      // default Clear
const TdxMLDictionary<TdxRichEditTabAlignmentType>& TabAlignmentTable();              // default Left
const TdxMLDictionary<TdxRichEditTabLeaderType>& TabLeaderTable();                    // default None
const TdxMLDictionary<TdxVerticalAlignment>& DrawingVerticalAlignmentTable();         // no default
const TdxMLDictionary<TdxTextDirection>& TextDirectionTable();          // default LeftToRightTopToBottom
const TdxMLDictionary<TdxRichEditUnderlineType>& UnderlineTypeTable();  // default Single
const TdxMLDictionary<TdxVerticalAlignment>& VerticalAlignmentTable();  // default Top
const TdxMLDictionary<TdxWidthUnitType>& WidthUnitTypeTable();          // default ModelUnits

// Tables, rows and cells.
const TdxMLDictionary<TdxRichEditConditionalTableStyleFormattingType>&
ConditionalTableStyleTypeTable();                                               // default WholeTable
const TdxMLDictionary<TdxHorizontalAlignMode>& HorizontalAlignModeTable();      // default Left
const TdxMLDictionary<TdxHorizontalAnchorTypes>& HorizontalAnchorTypeTable();   // default Column
const TdxMLDictionary<TdxMergingState>& MergingStateTable();                    // default Restart
const TdxMLDictionary<TdxRichEditTableLayoutType>& TableLayoutTypeTable();      // default Autofit
const TdxMLDictionary<TdxRichEditTableRowAlignment>& TableRowAlignmentTable();  // default Left
const TdxMLDictionary<TdxVerticalAlignMode>& VerticalAlignModeTable();          // default Bottom
const TdxMLDictionary<TdxVerticalAnchorTypes>& VerticalAnchorTypeTable();       // default Margin

// Floating objects and shapes. The VML tables and the alignment, wrap and anchoring tables are
// written in their second form inside VML markup.
const TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal>& VmlHorizontalRelativeFromTable();
const TdxMLDictionary<TdxFloatingObjectRelativeFromVertical>& VmlVerticalRelativeFromTable();
const TdxMLDictionary<TdxFloatingObjectRelativeFromHorizontal>& HorizontalRelativeFromTable();
const TdxMLDictionary<TdxFloatingObjectRelativeFromVertical>& VerticalRelativeFromTable();
const TdxMLDictionary<TdxRichEditShapeHorizontalAlignment>& ShapeHorizontalAlignmentTable();
const TdxMLDictionary<TdxRichEditShapeVerticalAlignment>& ShapeVerticalAlignmentTable();
const TdxMLDictionary<TdxRichEditShapeRelativeHorizontalPosition>& ShapeRelativeHorizontalPositionTable();
const TdxMLDictionary<TdxRichEditShapeRelativeVerticalPosition>& ShapeRelativeVerticalPositionTable();
const TdxMLDictionary<TdxFloatingObjectTextWrapSide>& TextWrapSideTable();
const TdxMLDictionary<TdxFloatingObjectTextWrapType>& TextWrapTypeTable();
// `prst` of `a:prstGeom` (the reader takes a straight connector as a line); default Rectangle.
const TdxMLDictionary<TdxShapeGeometryType>& ShapeGeometryTable();
// `type` of `a:headEnd` and `a:tailEnd`; default None.
const TdxMLDictionary<TdxShapeArrowheadType>& ShapeArrowheadTable();

// `chapSep` of page numbering; a character without a row is written as ".".
const TdxCharValueTable& ChapterSeparatorTable();
// `suff` of list levels; a character without a row is written "nothing".
const TdxCharValueTable& ListLevelSeparatorTable();
// `type` of `br`: text wrapping (11), page (12) and column (14) breaks.
const TdxCharValueTable& BreakCharacterTable();
// The reader's lookup of a keyed-by-character table: the character whose word, in either
// spelling, is AWord (exact comparison); ADefault when none is.
Char GetCharByStringDef(const TdxCharValueTable& ATable, StringView AWord, Char ADefault);
// The highlight colour names; 0 (no colour) is "none", every other key an opaque colour.
const TdxColorValueTable& HighlightColorTable();
// DrawingML preset colour names, as opaque colours.
const TdxStringToColorTable& PresetColorTable();
// Editor group names of range permissions to the words of `edGrp`; other names pass unchanged.
const TdxStringToStringTable& PermissionGroupTable();
