// Section property modifiers executed into the section settings of a container, and the
// settings that reach the model's section.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "richedit/formats/doc/DocCommands.h"
#include "richedit/formats/doc/DocSectionProperties.h"
#include "richedit/formats/doc/FormattedDiskPages.h"
#include "richedit/formats/doc/tests/DocTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

using namespace doctest;

class DocSectionModifiers : public testing::Test {
 protected:
  std::unique_ptr<TdxDocPropertyContainer> Read(const Bytes& AGrpprl) {
    return TdxFormattedDiskPageHelper::CreatePropertyContainerFromGrpprl(AGrpprl, FFactory, nullptr);
  }
  TdxDocumentModelUnitTwipsConverter FConverter;
  TdxDocCommandFactory FFactory{FConverter};
};

TEST_F(DocSectionModifiers, EachModifierSetsItsSetting) {
  using Start = TdxRichEditSectionStartType;
  struct Case {
    const char* Name;
    Bytes Grpprl;
    std::function<int64_t(const TdxSectionInfo&)> Value;
    int64_t Expected;
  };
  const std::vector<Case> cases = {
      {"left margin", Sprm(0xB021, Short(1000)),
       [](const TdxSectionInfo& S) { return S.SectionMargins.Left(); }, 1000},
      {"a negative top margin", Sprm(0x9023, Short(-1440)),
       [](const TdxSectionInfo& S) { return S.SectionMargins.Top(); }, -1440},
      {"page width past 32767", Sprm(0xB01F, Short(0xFFFF)),
       [](const TdxSectionInfo& S) { return S.SectionPage.Width(); }, 65535},
      {"landscape", Sprm(0x301D, {2}), [](const TdxSectionInfo& S) { return S.SectionPage.Landscape(); }, 1},
      {"portrait", Sprm(0x301D, {1}), [](const TdxSectionInfo& S) { return S.SectionPage.Landscape(); }, 0},
      {"two columns", Sprm(0x500B, Short(1)),
       [](const TdxSectionInfo& S) { return S.SectionColumns.ColumnCount(); }, 2},
      {"a huge column count", Sprm(0x500B, Short(30000)),
       [](const TdxSectionInfo& S) {
         return S.SectionColumns.ColumnCount() * 1000 + S.SectionColumns.Columns().Count();
       },
       64064},
      {"the column count given twice", Join({Sprm(0x500B, Short(40)), Sprm(0x500B, Short(2))}),
       [](const TdxSectionInfo& S) {
         return S.SectionColumns.ColumnCount() * 1000 + S.SectionColumns.Columns().Count();
       },
       3003},
      {"next page", Sprm(0x3009, {2}),
       [](const TdxSectionInfo& S) { return static_cast<int64_t>(S.SectionGeneralSettings.StartType()); },
       static_cast<int64_t>(Start::NextPage)},
      {"continuous", Sprm(0x3009, {0}),
       [](const TdxSectionInfo& S) { return static_cast<int64_t>(S.SectionGeneralSettings.StartType()); },
       static_cast<int64_t>(Start::Continuous)},
      {"odd page", Sprm(0x3009, {4}),
       [](const TdxSectionInfo& S) { return static_cast<int64_t>(S.SectionGeneralSettings.StartType()); },
       static_cast<int64_t>(Start::OddPage)},
      {"a start code past the list", Sprm(0x3009, {200}),
       [](const TdxSectionInfo& S) { return static_cast<int64_t>(S.SectionGeneralSettings.StartType()); },
       static_cast<int64_t>(Start::OddPage)},
      {"a title page", Sprm(0x300A, {1}),
       [](const TdxSectionInfo& S) { return S.SectionGeneralSettings.DifferentFirstPage(); }, 1},
      {"a first page number", Join({Sprm(0x3011, {1}), Sprm(0x501C, Short(7))}),
       [](const TdxSectionInfo& S) { return S.SectionPageNumbering.FirstPageNumber(); }, 7},
      {"line numbers every third line", Sprm(0x5015, Short(3)),
       [](const TdxSectionInfo& S) { return S.SectionLineNumbering.Step(); }, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto container = Read(c.Grpprl);
    ASSERT_NE(container->SectionInfo, nullptr);
    EXPECT_EQ(c.Value(*container->SectionInfo), c.Expected);
  }
}

TEST_F(DocSectionModifiers, SettingsTheModelCannotHoldAreHeldToItsLimits) {
  struct Case {
    const char* Name;
    Bytes Grpprl;
    std::function<int32_t(TdxSection&)> Value;
    int32_t Expected;
  };
  const std::vector<Case> cases = {
      {"no columns", Sprm(0x500B, Short(-1)), [](TdxSection& S) { return S.Columns()->ColumnCount(); }, 1},
      {"a negative column count", Sprm(0x500B, Short(-20)),
       [](TdxSection& S) { return S.Columns()->ColumnCount(); }, 1},
      {"a page width of 0", Sprm(0xB01F, Short(0)),
       [](TdxSection& S) { return S.Page()->Width() > 0 ? 1 : 0; }, 1},
      {"a page height of 0", Sprm(0xB020, Short(0)),
       [](TdxSection& S) { return S.Page()->Height() > 0 ? 1 : 0; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    const auto container = Read(c.Grpprl);
    ASSERT_NE(container->SectionInfo, nullptr);
    TdxSection& section = *model.GetSection(0);
    DocApplySectionInfo(*container->SectionInfo, section, false, *model.UnitConverter());
    EXPECT_EQ(c.Value(section), c.Expected);
  }
}

}  // namespace
