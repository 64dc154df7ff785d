#include "richedit/formats/docx/TabsDestination.h"

#include <algorithm>

#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/formatting/TabFormattingInfo.h"

namespace {

// The largest tab position the format allows, 22 inches either way; the writer holds stops to
// the same bound, and it keeps a hostile position from overflowing the unit conversion.
constexpr int32_t kMaxTabPositionTwips = 31680;

}  // namespace

const TdxElementHandlerTable& TdxTabsDestination::GetElementHandlerTable() const {
  static const TdxElementHandlerTable table = {
      {"tab",
       [](TdxRichEditDestinationAndXmlBasedImporter& AImporter, platform::XmlReader&) -> TdxDestinationPtr {
         auto* parent = static_cast<TdxTabsDestination*>(AImporter.PeekDestination());
         return std::make_shared<TdxTabsLeafElementDestination>(AImporter, parent->Tabs());
       }}};
  return table;
}

void TdxTabsLeafElementDestination::ProcessElementOpen(platform::XmlReader& AReader) {
  TdxRichEditDestinationAndXmlBasedImporter& importer = GetImporter();
  const int32_t twips = importer.GetWpSTIntegerValue(AReader, u"pos");
  if (twips == TdxRichEditDestinationAndXmlBasedImporter::NotGiven) return;
  const String value = importer.ReadAttribute(AReader, u"val");
  // A bar tab draws a vertical line and moves no text; the model has no such stop, and a left
  // stop in its place would move the text after it.
  if (value == u"bar") return;
  TdxRichEditTabAlignmentType alignment =
      TabAlignmentTable().GetKeyByStringDef(value, TdxRichEditTabAlignmentType::Left);
  // Newer files name the edges by writing direction.
  if (value == u"end") alignment = TdxRichEditTabAlignmentType::Right;
  const TdxRichEditTabLeaderType leader = TabLeaderTable().GetKeyByStringDef(
      importer.ReadAttribute(AReader, u"leader"), TdxRichEditTabLeaderType::None);
  const int32_t position = DocumentModel().UnitConverter()->TwipsToModelUnits(
      std::clamp(twips, -kMaxTabPositionTwips, kMaxTabPositionTwips));
  FTabs->Add(TdxTabInfo(position, alignment, leader, value == u"clear"));
}
