#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/formats/html/tests/HtmlExportTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/FootNote.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/tables/Table.h"
#include "richedit/testing/DocumentModelTestSupport.h"

namespace {

struct TXmlCheck {
  bool WellFormed = false;
  std::vector<std::string> Errors;
  std::vector<std::string> Elements;
  std::vector<std::pair<std::string, std::string>> Attributes;
  // Blocks where HTML allows only phrasing content, as "div in p".
  std::vector<std::string> Misplaced;
};

// Elements that hold phrasing content only, and the blocks that may never stand in them.
bool HoldsPhrasingOnly(const std::string& AName) {
  static const char* const names[] = {"p", "h1", "h2", "h3",  "h4",  "h5", "h6",     "span", "a",
                                      "b", "i",  "u",  "sup", "sub", "s",  "strong", "em",   "font"};
  return std::find(std::begin(names), std::end(names), AName) != std::end(names);
}
bool IsBlock(const std::string& AName) {
  static const char* const names[] = {"div", "p",  "table", "ul", "ol",         "li",  "h1", "h2",
                                      "h3",  "h4", "h5",    "h6", "blockquote", "pre", "hr"};
  return std::find(std::begin(names), std::end(names), AName) != std::end(names);
}

void CollectXmlError(void* AContext, xmlError* AError) {
  // Warnings (entities that the unloaded DTD declares) are not well-formedness errors.
  if (AError->level >= XML_ERR_ERROR) static_cast<TXmlCheck*>(AContext)->Errors.push_back(AError->message);
}

void Walk(xmlNode* ANode, TXmlCheck& ACheck, const std::string& APhrasingParent = std::string()) {
  for (xmlNode* node = ANode; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    const std::string name = reinterpret_cast<const char*>(node->name);
    ACheck.Elements.push_back(name);
    if (!APhrasingParent.empty() && IsBlock(name))
      ACheck.Misplaced.push_back(name + " in " + APhrasingParent);
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
      xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
      ACheck.Attributes.emplace_back(reinterpret_cast<const char*>(attribute->name),
                                     value ? reinterpret_cast<const char*>(value) : "");
      xmlFree(value);
    }
    Walk(node->children, ACheck,
         !APhrasingParent.empty()  ? APhrasingParent
         : HoldsPhrasingOnly(name) ? name
                                   : "");
  }
}

// The page parsed as XML with no DTD and no network.
TXmlCheck ParseXml(const std::string& APage) {
  TXmlCheck check;
  xmlSetStructuredErrorFunc(&check, CollectXmlError);
  xmlDoc* document = xmlReadMemory(APage.data(), static_cast<int>(APage.size()), "page.html", "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlSetStructuredErrorFunc(nullptr, nullptr);
  check.WellFormed = document != nullptr && check.Errors.empty();
  if (document) {
    Walk(xmlDocGetRootElement(document), check);
    xmlFreeDoc(document);
  }
  return check;
}

bool IsScriptAddress(std::string AValue) {
  std::string scheme;
  for (char c : AValue) {
    if (static_cast<unsigned char>(c) <= 0x20) continue;
    if (c == ':') break;
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return scheme == "javascript" || scheme == "vbscript" || scheme == "data";
}

}  // namespace

class HtmlExportRoundTrip : public TdxHtmlExportTest {
 protected:
  // The text a reader sees: paragraphs and their runs, field codes and marks left out.
  std::string Text() {
    std::set<int32_t> hidden;
    for (int32_t f = 0; f < Main().Fields().Count(); ++f) {
      const TdxField& field = *Main().Fields()[f];
      for (int32_t r = field.Code().Start(); r <= field.Code().End(); ++r) hidden.insert(r);
      hidden.insert(field.Result().End());
    }
    std::string text;
    for (int32_t r = 0; r < Main().Runs()->Count(); ++r)
      if (hidden.count(r) == 0)
        text += platform::ToUtf8(
            static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(r))->GetPlainText(Main().TextBuffer()));
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
    return text;
  }

  void Reload(const std::string& APage) {
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    Load(APage);
  }

  // Per paragraph: list membership, alignment, and runs cut where bold, italic, size, font or
  // colour change; then hyperlinks and bookmarks.
  std::string Describe() {
    std::string result;
    const TdxSimpleParagraphCollection& paragraphs = *Main().Paragraphs();
    for (int32_t p = 0; p < paragraphs.Count(); ++p) {
      TdxSimpleParagraph& paragraph = *paragraphs.GetItem(p);
      result +=
          std::string(paragraph.IsInList() ? "L" + std::to_string(paragraph.GetListLevelIndex()) : "P") +
          std::to_string(static_cast<int>(paragraph.Alignment()));
      std::string last;
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r) {
        auto& run = *static_cast<TdxTextRunBase*>(Main().Runs()->GetItem(r));
        const std::string text = platform::ToUtf8(run.GetPlainText(Main().TextBuffer()));
        if (text.empty()) continue;
        const std::string signature = std::string(run.FontBold() ? "b" : "") + (run.FontItalic() ? "i" : "") +
                                      "/" + std::to_string(run.DoubleFontSize()) + "/" +
                                      platform::ToUtf8(run.FontName()) + "/" +
                                      std::to_string(run.ForeColor() & 0xFFFFFF);
        if (signature != last) result += "{" + signature + "}";
        last = signature;
        result += text;
      }
      result += "\n";
    }
    for (int32_t f = 0; f < Main().Fields().Count(); ++f) {
      const TdxField& field = *Main().Fields()[f];
      TdxHyperlinkInfo* info = nullptr;
      if (Main().HyperlinkInfos().TryGetHyperlinkInfo(field.Index(), info))
        result +=
            "H " + platform::ToUtf8(info->NavigateUri()) + "#" + platform::ToUtf8(info->Anchor()) + "\n";
    }
    for (const TdxBookmark* bookmark : FModel->GetBookmarks(true))
      result += "B " + platform::ToUtf8(bookmark->Name()) + " " +
                std::to_string(bookmark->NormalizedStart()) + "-" +
                std::to_string(bookmark->NormalizedEnd()) + "\n";
    return result;
  }
};

TEST_F(HtmlExportRoundTrip, HostileNamesGiveAWellFormedPageWithoutScript) {
  const String hostile = u"\"<&</style>javascript:\x01<script>alert(1)</script>";
  for (auto format :
       {TdxHtmlNumberingListExportFormat::HtmlFormat, TdxHtmlNumberingListExportFormat::PlainTextFormat}) {
    for (auto css : {TdxCssPropertiesExportType::Style, TdxCssPropertiesExportType::Inline}) {
      SCOPED_TRACE(static_cast<int>(format) * 10 + static_cast<int>(css));
      FModel = std::make_unique<TdxDocumentModel>();
      AddDocumentFormatServices(*FModel);
      Build(
          {{{u"text " + hostile}},
           {{u"font", [](TdxCharacterFormattingInfo& F) { F.SetFontName(u"Evil\"<&</style>{}\\;\x02 9"); }}},
           {{u"script link"}},
           {{u"quoted link"}},
           {{u"item"}}});
      AddLists();
      PutInList(4, 0);
      FModel->AbstractNumberingLists()
          ->GetItem(0)
          ->Levels()
          .GetItem(0)
          ->ListLevelProperties()
          ->SetDisplayFormatString(u"%0:s\"<&</style>\x03.");
      Main().CreateBookmark(0, 4, u"b\"<&</style>\x04 onload=x");
      TdxHyperlinkInfo script;
      script.SetNavigateUri(u" javascript:alert(\"x\")");
      script.SetToolTip(u"t\"<&\x05 onmouseover=x");
      const int32_t scriptStart = ParagraphAt(2).LogPosition();
      Main().CreateHyperlink(scriptStart, 6, script);
      TdxHyperlinkInfo quoted;
      quoted.SetNavigateUri(u"http://x/\"><script>alert(1)</script>");
      quoted.SetTarget(u"_blank\" onclick=\"x");
      quoted.SetToolTip(u"tip\"<&</style>");
      const int32_t quotedStart = ParagraphAt(3).LogPosition();
      Main().CreateHyperlink(quotedStart, 6, quoted);
      const std::string textBefore = Text();

      TdxHtmlDocumentExporterOptions options;
      options.SetHtmlNumberingListExportFormat(format);
      options.SetCssPropertiesExportType(css);
      const std::string page = Page(&options);
      const TXmlCheck xml = ParseXml(page);
      ASSERT_TRUE(xml.WellFormed) << (xml.Errors.empty() ? "" : xml.Errors[0]) << page;
      EXPECT_EQ(xml.Misplaced, std::vector<std::string>{}) << page;
      for (const std::string& element : xml.Elements) EXPECT_NE(element, "script") << page;
      for (const auto& [name, value] : xml.Attributes) {
        EXPECT_NE(name.rfind("on", 0), 0u) << name << page;
        if (name == "href" || name == "src") {
          EXPECT_FALSE(IsScriptAddress(value)) << value;
        }
      }
      EXPECT_EQ(page.find('\x01'), std::string::npos);
      EXPECT_EQ(page.find('\x02'), std::string::npos);

      if (format == TdxHtmlNumberingListExportFormat::PlainTextFormat) continue;
      Reload(page);
      std::string expected = textBefore;
      for (char control : {'\x01', '\x02', '\x03', '\x04', '\x05'}) std::erase(expected, control);
      // A number shown with more than a point around it is written as the text it shows.
      expected.replace(expected.rfind("\ritem"), 5, "\r1\"<&</style>. item");
      EXPECT_EQ(Text(), expected);
    }
  }
}

TEST_F(HtmlExportRoundTrip, ATestBuiltDocumentReadsBackEqual) {
  Build({{{u"Plain "},
          {u"bold", [](TdxCharacterFormattingInfo& F) { F.SetFontBold(true); }},
          {u" italic red",
           [](TdxCharacterFormattingInfo& F) {
             F.SetFontItalic(true);
             F.SetForeColor(0xFFC00000u);
           }}},
         {{u"Big Arial",
           [](TdxCharacterFormattingInfo& F) {
             F.SetDoubleFontSize(36);
             F.SetFontName(u"Arial");
           }}},
         {{u"first item"}},
         {{u"second item"}},
         {{u"a link here"}},
         {{u"last"}}});
  ParagraphAt(0).ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Center);
  ParagraphAt(5).ParagraphProperties()->SetAlignment(TdxRichEditParagraphAlignment::Right);
  AddLists();
  PutInList(2, 0);
  PutInList(3, 0);
  TdxHyperlinkInfo info;
  info.SetNavigateUri(u"http://example.com/page");
  Main().CreateHyperlink(ParagraphAt(4).LogPosition() + 2, 4, info);
  Main().CreateBookmark(6, 4, u"BoldWord");
  const std::string before = Describe();
  ASSERT_NE(before.find("H http://example.com/page#"), std::string::npos) << before;

  Reload(Page());
  // The reader gives each run its own formatting from the page's classes, lists their own
  // list of the same kind, and the link and bookmark their ranges: nothing is mapped.
  EXPECT_EQ(Describe(), before);
}

// What the reader cannot hold yet comes back by these rules: a table as its cells' paragraphs in
// order. The picture, stored in the page as a data: address, comes back loaded, and the note
// comes back as a note, its reference where it stood and its text in it.
TEST_F(HtmlExportRoundTrip, TablesPicturesAndNotesReadBackAsMapped) {
  BuildText({u"before", u"a1", u"b1", u"a2", u"b2", u"after"});
  TdxTable* table = Main().ConvertParagraphsToTable(1, 2, 2);
  ASSERT_NE(table, nullptr);
  const std::unique_ptr<TdxOfficeImage> png = Png();
  InsertInlinePicture(&Main(), 3, *png);
  auto note = std::make_unique<TdxFootNote>(FModel.get());
  TdxPieceTable& text = *note->PieceTable();
  FModel->UnsafeEditor()->InsertFirstParagraph(&text);
  text.InsertText(0, u"Note text");
  text.InsertFootNoteRun(0, 0, -1);
  const int32_t index = FModel->FootNotes()->Add(std::move(note));
  Main().InsertFootNoteRun(0, 6, index);

  Reload(Page());
  std::vector<const TdxInlinePictureRun*> pictures;
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (auto* picture = dynamic_cast<const TdxInlinePictureRun*>(Main().Runs()->GetItem(i)))
      pictures.push_back(picture);
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_TRUE(pictures[0]->Image()->IsLoaded());
  EXPECT_EQ(pictures[0]->Image()->SizeInPixels().cx, png->SizeInPixels().cx);
  ASSERT_EQ(FModel->FootNotes()->Count(), 1);
  TdxPieceTable& noteBack = *FModel->FootNotes()->GetItem(0)->PieceTable();
  EXPECT_EQ(platform::ToUtf8(noteBack.GetPlainText(0, noteBack.DocumentEndLogPosition())).substr(1),
            "Note text");
  EXPECT_NE(dynamic_cast<TdxFootNoteRun*>(noteBack.Runs()->GetItem(0)), nullptr);
  int32_t references = 0;
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (auto* run = dynamic_cast<TdxFootNoteRun*>(Main().Runs()->GetItem(i))) {
      ++references;
      EXPECT_EQ(run->NoteIndex(), 0);
    }
  EXPECT_EQ(references, 1);
  const std::string described = Describe();
  EXPECT_EQ(described.find("Note text"), std::string::npos) << described;
  EXPECT_NE(described.find("after"), std::string::npos) << described;
}

// HTML leaves out the cells that continue a merge; what they hold (text, a nested table) comes
// after the merge's first cell's own text, top down, as the merged cell shows it; blanks alone (a
// page's spaces between its tags read into the cells a row span covers) add no lines to it.
TEST_F(HtmlExportRoundTrip, WhatCoveredCellsHoldFollowsTheMergesFirstCell) {
  struct TCase {
    const char* Name;
    std::string Rows;  // the table's rows in RTF
    // The read-back paragraphs of the table's first cell, then those of the whole table (where the
    // reader gives each cell a row span covers a space).
    std::string FirstCell;
    std::string Text;
  };
  const std::string merged = "\\trowd\\clvmgf\\cellx1000\\cellx2000";
  const std::string covered = "\\trowd\\clvmrg\\cellx1000\\cellx2000";
  const TCase cases[] = {
      {"text in the covered cell",
       merged + "\\pard\\intbl a1\\cell b1\\cell\\row " + covered + "\\pard\\intbl a2\\cell b2\\cell\\row ",
       "a1|a2", "a1|a2|b1| |b2"},
      {"an empty covered cell",
       merged + "\\pard\\intbl a1\\cell b1\\cell\\row " + covered + "\\pard\\intbl \\cell b2\\cell\\row ",
       "a1", "a1|b1| |b2"},
      {"a covered cell of blanks",
       merged + "\\pard\\intbl a1\\cell b1\\cell\\row " + covered +
           "\\pard\\intbl\\~ \\tab\\cell b2\\cell\\row ",
       "a1", "a1|b1| |b2"},
      {"two covered cells, the first empty",
       merged + "\\pard\\intbl a1\\cell b1\\cell\\row " + covered + "\\pard\\intbl \\cell b2\\cell\\row " +
           covered + "\\pard\\intbl a3\\par a4\\cell b3\\cell\\row ",
       "a1|a3|a4", "a1|a3|a4|b1| |b2| |b3"},
      {"a nested table in the covered cell",
       merged + "\\pard\\intbl a1\\cell b1\\cell\\row " + covered +
           "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx900"
           "\\nestrow}\\pard\\intbl\\cell b2\\cell\\row ",
       "a1|n1|n2|", "a1|n1|n2||b1| |b2"},
  };
  const auto paragraphs = [this](int32_t AFirst, int32_t ALast) {
    std::string result;
    for (int32_t p = AFirst; p <= ALast; ++p) {
      const TdxSimpleParagraph& paragraph = *Main().Paragraphs()->GetItem(p);
      if (p > AFirst) result += "|";
      for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
        result += platform::ToUtf8(Main().GetRunText(r));
    }
    return result;
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    const std::string rtf = "{\\rtf1\\ansi " + c.Rows + "\\pard end\\par}";
    platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocumentRtfContent(*FModel, stream);
    const std::string page = Page();
    Reload(page);
    ASSERT_GE(Main().Tables()->Count(), 1) << page;
    const TdxTable& table = *Main().Tables()->GetTable(0);
    const TdxTableCell& first = *table.Rows()->Items(0)->FirstCell();
    EXPECT_EQ(paragraphs(first.StartParagraphIndex(), first.EndParagraphIndex()), c.FirstCell) << page;
    EXPECT_EQ(paragraphs(table.StartParagraphIndex(), table.EndParagraphIndex()), c.Text) << page;
  }
  // A page's row span saved and read again, twice: its merged cell keeps its one line.
  Reload("<table><tr><td rowspan=2>a1</td><td>b1</td></tr>\n  <tr>\n  <td>b2</td></tr></table>");
  for (int32_t save = 0; save < 2; ++save) {
    SCOPED_TRACE(save);
    const std::string page = Page();
    Reload(page);
    ASSERT_GE(Main().Tables()->Count(), 1) << page;
    const TdxTableCell& first = *Main().Tables()->GetTable(0)->Rows()->Items(0)->FirstCell();
    EXPECT_EQ(paragraphs(first.StartParagraphIndex(), first.EndParagraphIndex()), "a1") << page;
  }
}

// Text boxes go out as positioned blocks and come back as text boxes with their text, size,
// margins, colours and placement; a floating picture comes back a floating picture.
TEST_F(HtmlExportRoundTrip, TextBoxesAndFloatingPicturesReadBackInPlace) {
  BuildText({u"first", u"second"});
  const auto addBox = [this](int32_t AAt, const String& AText) {
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(AAt);
    auto story = std::make_unique<TdxTextBoxContentType>(FModel.get());
    story->PieceTable()->InsertPlainText(0, AText);
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(story));
    TdxTextBoxProperties& margins = *content->TextBoxProperties();
    margins.SetLeftMargin(100);
    margins.SetRightMargin(60);
    margins.SetTopMargin(20);
    margins.SetBottomMargin(40);
    anchor->SetContent(std::move(content));
    anchor->Shape()->SetOutlineWidth(20);
    anchor->Shape()->SetOutlineColor(0xFFFF0000);
    anchor->Shape()->SetFillColor(0xFF123456);
    anchor->FloatingObjectProperties()->SetActualSize(TSize{2000, 1000});
    anchor->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
    return anchor;
  };
  TdxFloatingObjectProperties& side = *addBox(0, u"Side box")->FloatingObjectProperties();
  side.SetHorizontalPositionAlignment(TdxRichEditShapeHorizontalAlignment::Right);
  TdxFloatingObjectProperties& placed =
      *addBox(ParagraphAt(1).LogPosition(), u"Placed box")->FloatingObjectProperties();
  placed.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
  placed.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Margin);
  placed.SetOffset(TPoint{1440, 2880});
  TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(ParagraphAt(1).LogPosition() + 3);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *Png()));
  picture->FloatingObjectProperties()->SetActualSize(TSize{300, 300});
  picture->FloatingObjectProperties()->SetHorizontalPositionAlignment(
      TdxRichEditShapeHorizontalAlignment::Left);
  picture->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);

  TdxHtmlDocumentExporterOptions options;
  options.SetCssPropertiesExportType(TdxCssPropertiesExportType::Inline);
  const std::string page = Page(&options);
  EXPECT_NE(page.find("position:absolute;left:72pt;top:144pt;mso-position-horizontal-relative:page;"
                      "mso-position-vertical-relative:margin;"),
            std::string::npos)
      << page;
  Reload(page);
  std::vector<TdxFloatingObjectAnchorRun*> anchors;
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(Main().Runs()->GetItem(i)))
      anchors.push_back(anchor);
  ASSERT_EQ(anchors.size(), 3u) << page;
  // Each object's block stands before its paragraph, so the objects anchor at its start; the
  // picture's frame is a block of its own.
  EXPECT_EQ(Text(), "\bfirst\r\b\b\rsecond") << page;
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchors[i]->Content());
    ASSERT_NE(box, nullptr);
    TdxPieceTable& story = *static_cast<TdxPieceTable*>(box->TextBox()->PieceTable());
    EXPECT_EQ(platform::ToUtf8(story.GetPlainText(0, story.DocumentEndLogPosition())),
              i == 0 ? "Side box" : "Placed box");
    EXPECT_EQ(anchors[i]->ActualSize(), (TSize{2000, 1000}));
    const TdxTextBoxProperties& margins = *box->TextBoxProperties();
    EXPECT_EQ(std::vector<int32_t>(
                  {margins.LeftMargin(), margins.RightMargin(), margins.TopMargin(), margins.BottomMargin()}),
              std::vector<int32_t>({100, 60, 20, 40}));
    EXPECT_EQ(anchors[i]->Shape()->OutlineWidth(), 20);
    EXPECT_EQ(anchors[i]->Shape()->OutlineColor(), 0xFFFF0000u);
    EXPECT_EQ(anchors[i]->Shape()->FillColor(), 0xFF123456u);
  }
  EXPECT_EQ(anchors[0]->FloatingObjectProperties()->HorizontalPositionAlignment(),
            TdxRichEditShapeHorizontalAlignment::Right);
  const TdxFloatingObjectProperties& back = *anchors[1]->FloatingObjectProperties();
  EXPECT_EQ(back.Offset(), (TPoint{1440, 2880}));
  EXPECT_EQ(back.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Page);
  EXPECT_EQ(back.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Margin);
  ASSERT_NE(dynamic_cast<TdxPictureFloatingObjectContent*>(anchors[2]->Content()), nullptr);
  EXPECT_EQ(anchors[2]->FloatingObjectProperties()->HorizontalPositionAlignment(),
            TdxRichEditShapeHorizontalAlignment::Left);
}

TEST_F(HtmlExportRoundTrip, APositionedBoxReadsBackWithItsWrap) {
  using W = TdxFloatingObjectTextWrapType;
  struct TCase {
    W Wrap;
    bool Behind;
    const char* Attribute;  // none for the square wrap a positioned box reads back as anyway
  };
  const TCase cases[] = {{W::Square, false, nullptr},
                         {W::Tight, false, "data-wrap=\"tight\""},
                         {W::Through, false, "data-wrap=\"through\""},
                         {W::TopAndBottom, false, "data-wrap=\"top-and-bottom\""},
                         {W::None, true, "data-wrap=\"behind\""},
                         {W::None, false, "data-wrap=\"in-front\""}};
  for (const TCase& item : cases) {
    SCOPED_TRACE(item.Attribute != nullptr ? item.Attribute : "square");
    FModel = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*FModel);
    BuildText({u"text"});
    TdxFloatingObjectAnchorRun* anchor = Main().InsertFloatingObjectAnchor(0);
    auto story = std::make_unique<TdxTextBoxContentType>(FModel.get());
    story->PieceTable()->InsertPlainText(0, u"Boxed");
    anchor->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(story)));
    TdxFloatingObjectProperties& placement = *anchor->FloatingObjectProperties();
    placement.SetActualSize(TSize{2000, 1000});
    placement.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
    placement.SetOffset(TPoint{1440, 1440});
    placement.SetTextWrapType(item.Wrap);
    placement.SetIsBehindDoc(item.Behind);
    const std::string page = Page();
    EXPECT_NE(page.find("position:absolute"), std::string::npos) << page;
    if (item.Attribute != nullptr)
      EXPECT_NE(page.find(item.Attribute), std::string::npos) << page;
    else
      EXPECT_EQ(page.find("data-wrap"), std::string::npos) << page;
    Reload(page);
    TdxFloatingObjectAnchorRun* back = nullptr;
    for (int32_t i = 0; i < Main().Runs()->Count() && back == nullptr; ++i)
      back = dynamic_cast<TdxFloatingObjectAnchorRun*>(Main().Runs()->GetItem(i));
    ASSERT_NE(back, nullptr) << page;
    ASSERT_NE(dynamic_cast<TdxTextBoxFloatingObjectContent*>(back->Content()), nullptr);
    EXPECT_EQ(back->FloatingObjectProperties()->TextWrapType(), item.Wrap);
    EXPECT_EQ(back->FloatingObjectProperties()->IsBehindDoc(), item.Behind);
  }
}

namespace {

// Every block of the page stands where HTML allows one: floating objects, notes, the header and
// footer, lists and tables never put a block inside a paragraph.
TEST_F(HtmlExportRoundTrip, BlocksNeverStandInsideParagraphs) {
  BuildText({u"first words", u"a1", u"b1", u"after"});
  ASSERT_NE(Main().ConvertParagraphsToTable(1, 1, 2), nullptr);
  TdxFloatingObjectAnchorRun* box = Main().InsertFloatingObjectAnchor(3);
  auto story = std::make_unique<TdxTextBoxContentType>(FModel.get());
  story->PieceTable()->InsertPlainText(0, u"Boxed");
  box->SetContent(std::make_unique<TdxTextBoxFloatingObjectContent>(box, std::move(story)));
  box->FloatingObjectProperties()->SetActualSize(TSize{1440, 720});
  TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(ParagraphAt(3).LogPosition() + 2);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *Png()));
  auto note = std::make_unique<TdxFootNote>(FModel.get());
  FModel->UnsafeEditor()->InsertFirstParagraph(note->PieceTable());
  note->PieceTable()->InsertText(0, u"Note");
  const int32_t index = FModel->FootNotes()->Add(std::move(note));
  Main().InsertFootNoteRun(0, 1, index);
  auto* section = static_cast<TdxSection*>(FModel->Sections()->First());
  section->Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable*>(section->Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertText(0, u"Head");
  const std::string page = Page();
  const TXmlCheck xml = ParseXml(page);
  ASSERT_TRUE(xml.WellFormed) << (xml.Errors.empty() ? "" : xml.Errors[0]) << page;
  EXPECT_EQ(xml.Misplaced, std::vector<std::string>{}) << page;
  EXPECT_NE(std::find(xml.Elements.begin(), xml.Elements.end(), "div"), xml.Elements.end()) << page;
  // The box's division comes before the paragraph that anchors it.
  EXPECT_LT(page.find("Boxed"), page.find("first")) << page;
}

// Runs of one shared font name that differ in one property each: the writer, which keeps the
// class of each formatting it has met, gives each run its own and the page reads back alike.
void NameLongFont(TdxCharacterFormattingInfo& AInfo) {
  static const TdxSharedFontName name = TdxFontName::Create(String(2000, u'F'));
  AInfo.SetSharedFontName(name);
}

TEST_F(HtmlExportRoundTrip, RunsOfOneFontNameKeepWhatEachSetsApart) {
  using TInfo = TdxCharacterFormattingInfo;
  const struct {
    const char16_t* Text;
    TCharSetter Set;
    bool (*Check)(const TInfo&);
  } cases[] = {
      {u"plain", [](TInfo& I) { NameLongFont(I); },
       [](const TInfo& I) { return !I.FontBold() && !I.FontItalic(); }},
      {u"under",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetFontUnderlineType(TdxRichEditUnderlineType::Single);
       },
       [](const TInfo& I) { return I.FontUnderlineType() != TdxRichEditUnderlineType::None; }},
      {u"strike",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetFontStrikeoutType(TdxRichEditStrikeoutType::Single);
       },
       [](const TInfo& I) { return I.FontStrikeoutType() != TdxRichEditStrikeoutType::None; }},
      {u"bold",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetFontBold(true);
       },
       [](const TInfo& I) { return I.FontBold(); }},
      {u"italic",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetFontItalic(true);
       },
       [](const TInfo& I) { return I.FontItalic(); }},
      {u"red",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetForeColor(0xFFFF0000);
       },
       [](const TInfo& I) { return I.ForeColor() == 0xFFFF0000; }},
      {u"back",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetBackColor(0xFF00FF00);
       },
       [](const TInfo& I) { return I.BackColor() == 0xFF00FF00; }},
      {u"big",
       [](TInfo& I) {
         NameLongFont(I);
         I.SetDoubleFontSize(40);
       },
       [](const TInfo& I) { return I.DoubleFontSize() == 40; }},
  };
  std::vector<TRun> runs;
  for (const auto& c : cases) runs.push_back({String(c.Text) + u" ", c.Set});
  Build({runs});
  Load(Page());
  const TdxSimplePieceTable& table = *FModel->MainPieceTable();
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Text));
    bool found = false;
    for (int32_t i = 0; i < table.Runs()->Count() && !found; ++i) {
      if (table.GetRunText(i).find(c.Text) == String::npos) continue;
      found = true;
      const TInfo& info = static_cast<TdxTextRunBase*>(table.Runs()->GetItem(i))->MergedCharacterFormatting();
      EXPECT_TRUE(c.Check(info));
      EXPECT_EQ(info.FontNameRef(), String(2000, u'F'));
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
