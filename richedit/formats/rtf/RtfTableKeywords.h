#pragma once

#include <cstdint>
#include <functional>

#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ShadingPattern.h"

class TdxBorderInfo;
class TdxKeywordTranslatorTable;
class TdxRtfImporter;
class TdxRtfTableReader;

// A destination whose text goes into a piece table with tables: the table keywords fill the
// property objects of its reader.
class IdxRtfTableReaderOwner {
 public:
  virtual ~IdxRtfTableReaderOwner() = default;
  virtual TdxRtfTableReader& TableReader() = 0;
};

// The table reader of the importer's current destination; none when the destination has none.
TdxRtfTableReader* CurrentTableReader(TdxRtfImporter& AImporter);

// The table structure keywords ("intbl", "cell", "row", "nestcell", ...) and then
// AppendTablePropertiesKeywords.
void AppendTableKeywords(TdxKeywordTranslatorTable& ATable);
// The table, row and cell formatting keywords with the border selection and description ones;
// the description keywords that the table already holds (from the paragraph keywords, which
// share them) are not added again.
void AppendTablePropertiesKeywords(TdxKeywordTranslatorTable& ATable);

// Cell shading in hundredths of a percent against the patterns; a value without a pattern gives
// Clear, a pattern without a value 0.
TdxShadingPattern GetShadingPattern(int32_t AValue);
int32_t GetShadingValue(TdxShadingPattern APattern);
// "brdrart" N: the art border of that number, None outside 1 to 164.
TdxBorderLineStyle BorderArtToLineStyle(int32_t AValue);
// The RTF number of an art border style; 0 for a line style.
int32_t LineStyleToBorderArt(TdxBorderLineStyle AStyle);

// The border description keywords act on the table border a selection keyword chose as well as
// on the paragraph border: these apply a change to the table's one, and empty its slot.
void ChangeProcessedTableBorder(TdxRtfImporter& AImporter,
                                const std::function<void(TdxBorderInfo&)>& AChange);
void ClearProcessedTableBorder(TdxRtfImporter& AImporter);
