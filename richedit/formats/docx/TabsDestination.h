#pragma once

#include "richedit/formats/docx/DestinationFramework.h"

class TdxTabFormattingInfo;

// tabs: every tab child adds its stop to the tab list of the paragraph or style being read.
class TdxTabsDestination : public TdxElementDestination {
 public:
  TdxTabsDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter, TdxTabFormattingInfo* ATabs)
      : TdxElementDestination(AImporter), FTabs(ATabs) {}
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  TdxTabFormattingInfo* Tabs() const { return FTabs; }

 private:
  TdxTabFormattingInfo* FTabs;  // not owned
};

// tab: pos (twips) is required, so a stop without it is ignored; val gives the alignment, or
// "clear" for a stop that removes the inherited stop at that position; leader the fill.
class TdxTabsLeafElementDestination : public TdxLeafElementDestination {
 public:
  TdxTabsLeafElementDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                TdxTabFormattingInfo* ATabs)
      : TdxLeafElementDestination(AImporter), FTabs(ATabs) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxTabFormattingInfo* FTabs;  // not owned
};
