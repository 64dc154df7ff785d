/*
 * Loads short RTF strings into a document model, compares the mail merge settings and the
 * update-before-print policy with what the text holds, then writes the model out and loads that
 * output into a second model, which must agree with the first. The output is judged mainly by
 * reading it again, with a few text searches for what must or must not be written. Two tests cover
 * the edges: a document without settings, and a load that throws partway and must leave the
 * existing settings alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfExporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/tests/RtfTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/MailMergeProperties.h"

namespace {

class RtfMailMergeTest : public TdxRtfRoundTripTest {
 protected:
  static std::string Utf8(const String& AText) { return platform::ToUtf8(AText); }
};

// The settings are read as text (quotes at the ends taken off), kept and written back; the
// field maps come back one by one; other merge keywords and the group's text are ignored.
TEST_F(RtfMailMergeTest, SettingsAreReadKeptAndWrittenBack) {
  TdxDocumentModel model;
  Load(
      model,
      "{\\rtf1\\ansi{\\*\\mailmerge\\mmmaintypeCatalog{\\*\\mmconnectstr \"Provider=X\"}"
      "{\\*\\mmquery \"\"SELECT \\\\ * FROM \"\"Clients\"\"\"\"}{\\*\\mmdatasource C:\\\\data\\\\clients.csv}"
      "{\\*\\mmodsoudldata 0102}"
      "{\\*\\mmodsofldmpdata\\mmfttypedbcolumn{\\*\\mmodsoname City}{\\*\\mmodsomappedname "
      "Town}\\mmodsofmcolumn3"
      "\\mmodsodynaddr0\\mmodsolid-5}"
      "{\\*\\mmodsofldmpdata\\mmfttypenull{\\*\\mmodsoname "
      "Name}\\mmodsofmcolumn\\mmodsodynaddr\\mmodsolid1049}"
      "ignored}body}");
  const TdxMailMergeProperties& properties = *model.MailMergeProperties();
  EXPECT_EQ(Utf8(properties.ConnectionString()), "Provider=X");
  EXPECT_EQ(Utf8(properties.Query()), "SELECT \\ * FROM \"\"Clients");
  EXPECT_EQ(Utf8(properties.DataSource()), "C:\\data\\clients.csv");
  const TdxFieldMapDataList& maps = properties.DataSourceObjectProperties().FieldsMapData();
  ASSERT_EQ(maps.Count(), 2);
  EXPECT_EQ(maps.GetItem(0)->FieldType(), TdxMailMergeFieldType::DbColumn);
  EXPECT_EQ(Utf8(maps.GetItem(0)->ColumnName()), "City");
  EXPECT_EQ(Utf8(maps.GetItem(0)->MappedName()), "Town");
  EXPECT_EQ(maps.GetItem(0)->ColumnIndex(), 3);
  EXPECT_FALSE(maps.GetItem(0)->DynamicAddress());
  // The file says -5 here; a negative language number comes back as 0.
  EXPECT_EQ(maps.GetItem(0)->MergeFieldNameLanguageId(), 0);
  EXPECT_EQ(maps.GetItem(1)->FieldType(), TdxMailMergeFieldType::Null);
  // The keywords of the second map carry no number: the column is then -1 and the dynamic address
  // is on, whereas the explicit 0 in the first map turns it off.
  EXPECT_EQ(maps.GetItem(1)->ColumnIndex(), -1);
  EXPECT_TRUE(maps.GetItem(1)->DynamicAddress());
  EXPECT_EQ(maps.GetItem(1)->MergeFieldNameLanguageId(), 1049);

  const std::string rtf = Write(model);
  TdxDocumentModel reopened;
  Load(reopened, rtf);
  const TdxMailMergeProperties& again = *reopened.MailMergeProperties();
  EXPECT_EQ(again.ConnectionString(), properties.ConnectionString()) << rtf;
  EXPECT_EQ(again.Query(), properties.Query()) << rtf;
  EXPECT_EQ(again.DataSource(), properties.DataSource()) << rtf;
  const TdxFieldMapDataList& mapsAgain = again.DataSourceObjectProperties().FieldsMapData();
  ASSERT_EQ(mapsAgain.Count(), 2) << rtf;
  // Whole maps are compared with their own equality; the count asserted above keeps both indexes
  // in range.
  for (int32_t i = 0; i < 2; ++i) EXPECT_TRUE(*mapsAgain.GetItem(i) == *maps.GetItem(i)) << i << rtf;
  // The word stood directly in the merge group, so finding it here would mean it had leaked into a
  // setting or the body.
  EXPECT_EQ(rtf.find("ignored"), std::string::npos);
}

// A query longer than 65,536 characters came back cut there; it is read and written whole.
TEST_F(RtfMailMergeTest, ALongQueryComesBackWhole) {
  String query = u"SELECT * FROM Clients WHERE Id IN (0";
  // Length ends the loop, not a count, so the query passes 100,000 characters. The numbers keep
  // rising, so a lost or repeated stretch makes the comparison fail.
  for (int32_t i = 1; query.size() <= 100000; ++i) query += u", " + platform::FromUtf8(std::to_string(i));
  query += u")";
  TdxDocumentModel model;
  Load(model, "{\\rtf1\\ansi{\\*\\mailmerge{\\*\\mmquery " + Utf8(query) + "}}body}");
  EXPECT_EQ(model.MailMergeProperties()->Query(), query);
  TdxDocumentModel reopened;
  Load(reopened, Write(model));
  EXPECT_EQ(reopened.MailMergeProperties()->Query(), query);
}

TEST_F(RtfMailMergeTest, DocumentWithoutSettingsWritesNoGroup) {
  TdxDocumentModel model;
  Load(model, "{\\rtf1\\ansi text}");
  // The properties object is there even when the file sets nothing, so this flag is what tells the
  // two states apart.
  EXPECT_FALSE(model.MailMergeProperties()->HasStoredSettings());
  EXPECT_EQ(Write(model).find("mailmerge"), std::string::npos);
}

// A file that fails to load gives the document none of its settings.
TEST_F(RtfMailMergeTest, FailedLoadKeepsTheDocumentsSettings) {
  TdxDocumentModel model;
  model.MailMergeProperties()->SetQuery(u"mine");
  // The merge group is complete by the time the load fails, at a \fldinst standing directly in the
  // field group instead of in a group of its own. Settings already read must therefore not remain
  // in the model after the throw.
  EXPECT_ANY_THROW(Load(model, "{\\rtf1{\\*\\mailmerge{\\*\\mmquery theirs}}{\\field\\fldinst x}}"));
  EXPECT_EQ(Utf8(model.MailMergeProperties()->Query()), "mine");
}

// The update-before-print policy travels as a reserved variable: read into the setting (exact
// words only), written only when it is not Auto, never a variable of its own.
TEST_F(RtfMailMergeTest, UpdateBeforePrintPolicyIsAReservedVariable) {
  struct TCase {
    const char* Value;
    TdxUpdateDocVariablesBeforePrint Policy;
  };
  // The third word differs from the first only in its capital letter, so it is not recognised and
  // the policy is Auto.
  for (const TCase& c : {TCase{"always", TdxUpdateDocVariablesBeforePrint::Always},
                         TCase{"never", TdxUpdateDocVariablesBeforePrint::Never},
                         TCase{"Always", TdxUpdateDocVariablesBeforePrint::Auto}}) {
    SCOPED_TRACE(c.Value);
    TdxDocumentModel model;
    Load(model, std::string("{\\rtf1{\\*\\docvar {__dx_updateDocVarBeforePrint}{") + c.Value + "}}text}");
    EXPECT_EQ(model.DocumentProperties()->UpdateDocVariablesBeforePrint(), c.Policy);
    // The reserved name is taken out of the variables even when its value is not recognised, as
    // with "Always".
    EXPECT_EQ(model.Variables()->Count(), 0);
    const std::string rtf = Write(model);
    // Compares two truth values: the name must be in the output for Always and Never, and absent
    // for Auto.
    EXPECT_EQ(rtf.find("__dx_updateDocVarBeforePrint") != std::string::npos,
              c.Policy != TdxUpdateDocVariablesBeforePrint::Auto)
        << rtf;
    TdxDocumentModel reopened;
    Load(reopened, rtf);
    // For Auto nothing was written, so the reopened model has to arrive at it without the
    // variable.
    EXPECT_EQ(reopened.DocumentProperties()->UpdateDocVariablesBeforePrint(), c.Policy) << rtf;
    EXPECT_EQ(reopened.Variables()->Count(), 0);
  }
}

}  // namespace
