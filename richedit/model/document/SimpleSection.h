#pragma once

#include "richedit/model/document/CustomPieceTable.h"

// Sections of the simple document keep no inner objects.
class TdxSimpleSection : public TdxCustomSection {
 public:
  using TdxCustomSection::TdxCustomSection;
  void SubscribeInnerObjectsEvents() override {}
  void UnsubscribeInnerObjectsEvents() override {}
  void SubscribeHeadersFootersEvents() override {}
  void UnsubscribeHeadersFootersEvents() override {}
};

class TdxSimpleSectionCollection : public TdxCustomSectionCollection {};
