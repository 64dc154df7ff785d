#pragma once

// One small document with the floating-object and list details that every word-processing format
// must carry through a save and a load: two linked text boxes (a story that continues from the
// first box into the second), a floating picture with a tight wrap outline, and a bulleted list
// whose bullet is a picture. DescribeFloatingExtras gives the same text for two documents that
// agree on them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/utils/OfficeImage.h"

namespace floatingextras {

inline std::unique_ptr<TdxOfficeImage> Picture(int32_t ASize, uint32_t AColor) {
  return TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(ASize, ASize, AColor), platform::PictureKind::Png));
}

inline TdxPieceTable& Main(TdxDocumentModel& AModel) {
  return static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
}

inline TdxTextBoxFloatingObjectContent* AddTextBox(TdxDocumentModel& AModel, int32_t APosition,
                                                   const String& AText, TPoint AOffset) {
  TdxFloatingObjectAnchorRun* anchor = Main(AModel).InsertFloatingObjectAnchor(APosition);
  auto box = std::make_unique<TdxTextBoxContentType>(&AModel);
  if (!AText.empty()) box->PieceTable()->InsertText(0, AText);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(anchor, std::move(box));
  TdxTextBoxFloatingObjectContent* result = content.get();
  anchor->SetContent(std::move(content));
  TdxFloatingObjectProperties& p = *anchor->FloatingObjectProperties();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  p.SetActualSize(TSize{units.TwipsToModelUnits(2160), units.TwipsToModelUnits(720)});
  p.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
  p.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Page);
  p.SetOffset(TPoint{units.TwipsToModelUnits(AOffset.X), units.TwipsToModelUnits(AOffset.Y)});
  p.SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  return result;
}

// The outline of the floating picture: a box with its lower right corner cut off.
inline std::vector<TPoint> CutCornerOutline() {
  return {{0, 0}, {0, 21600}, {10800, 21600}, {21600, 10800}, {21600, 0}};
}

// "Intro", a list paragraph, "Outro"; the two boxes and the picture anchored in the first.
inline void BuildFloatingExtrasDocument(TdxDocumentModel& AModel) {
  TdxPieceTable& main = Main(AModel);
  main.InsertPlainText(0, u"Intro\rListed item\rOutro");
  TdxTextBoxFloatingObjectContent* first =
      AddTextBox(AModel, 1, u"The story starts here and goes on in the next box", TPoint{1440, 1440});
  TdxTextBoxFloatingObjectContent* second = AddTextBox(AModel, 2, String(), TPoint{1440, 4320});
  first->SetTextBoxChain(1, 0);
  second->SetTextBoxChain(1, 1);

  TdxFloatingObjectAnchorRun* picture = main.InsertFloatingObjectAnchor(3);
  picture->SetContent(std::make_unique<TdxPictureFloatingObjectContent>(picture, *Picture(8, 0xFF2060A0u)));
  TdxFloatingObjectProperties& p = *picture->FloatingObjectProperties();
  const TdxDocumentModelUnitConverter& units = *AModel.UnitConverter();
  p.SetActualSize(TSize{units.TwipsToModelUnits(1440), units.TwipsToModelUnits(1440)});
  p.SetHorizontalPositionType(TdxRichEditShapeRelativeHorizontalPosition::Page);
  p.SetVerticalPositionType(TdxRichEditShapeRelativeVerticalPosition::Page);
  p.SetOffset(TPoint{units.TwipsToModelUnits(5760), units.TwipsToModelUnits(1440)});
  p.SetTextWrapType(TdxFloatingObjectTextWrapType::Tight);
  p.SetTextWrapSide(TdxFloatingObjectTextWrapSide::Both);
  picture->FloatingObject()->SetWrapPolygon(CutCornerOutline());

  auto abstract = std::make_unique<TdxAbstractNumberingList>(&AModel);
  abstract->SetId(11);
  for (int32_t k = 0; k < abstract->OwnLevels().Count(); ++k) {
    TdxListLevelProperties& level = *abstract->OwnLevels().GetItem(k)->ListLevelProperties();
    level.SetFormat(TdxRichEditNumberingFormat::Bullet);
    level.SetDisplayFormatString(u"\u00B7");
    abstract->OwnLevels().GetItem(k)->ParagraphProperties()->SetLeftIndent(
        units.TwipsToModelUnits(720 * (k + 1)));
    abstract->OwnLevels().GetItem(k)->CharacterProperties()->SetFontName(u"Symbol");
  }
  static_cast<TdxListLevel*>(abstract->OwnLevels().GetItem(0))
      ->SetPictureBullet(Picture(6, 0xFFD02020u).get());
  AModel.AddAbstractNumberingListUsingHistory(std::move(abstract));
  AModel.AddNumberingListUsingHistory(std::make_unique<TdxNumberingList>(&AModel, 0));
  const int32_t listIndex = AModel.NumberingLists()->Count() - 1;
  const int32_t listed = main.Paragraphs()->Count() - 2;
  main.AddNumberingListToParagraph(static_cast<TdxParagraph&>(*main.Paragraphs()->GetItem(listed)), listIndex,
                                   0);
}

inline std::string Utf8Text(TdxTextBoxFloatingObjectContent& ABox) {
  auto* table = static_cast<TdxSimplePieceTable*>(ABox.TextBox()->PieceTable());
  String text = table->GetPlainText(0, table->DocumentEndLogPosition());
  while (!text.empty() && (text.back() == u'\r' || text.back() == u'\n')) text.pop_back();
  return platform::ToUtf8(text);
}

// The text boxes (their chains, as positions in the chain, and their texts), the wrap of every
// floating picture with its outline, and each list level used by a paragraph that shows a
// picture bullet with the picture's pixel size.
inline std::string DescribeFloatingExtras(TdxDocumentModel& AModel, bool AWithOutlines = true) {
  std::ostringstream out;
  TdxPieceTable& main = Main(AModel);
  std::vector<int32_t> chains;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main)) {
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      // Chains are told apart by their order of appearance: the ids of two files may differ.
      int32_t chain = -1;
      if (box->IsLinkedTextBox()) {
        for (size_t i = 0; i < chains.size(); ++i)
          if (chains[i] == box->TextBoxChainId()) chain = static_cast<int32_t>(i);
        if (chain < 0) {
          chain = static_cast<int32_t>(chains.size());
          chains.push_back(box->TextBoxChainId());
        }
      }
      out << "box chain=" << chain << " seq=" << box->TextBoxChainSequence() << " text=\"" << Utf8Text(*box)
          << "\"\n";
    } else if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr) {
      out << "picture wrap=" << static_cast<int>(anchor->FloatingObjectProperties()->TextWrapType())
          << " outline=";
      if (AWithOutlines)
        for (const TPoint& point : anchor->FloatingObject()->WrapPolygon())
          out << point.X << "," << point.Y << " ";
      out << "\n";
    }
  }
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i) {
    auto& paragraph = static_cast<TdxParagraph&>(*main.Paragraphs()->GetItem(i));
    if (!paragraph.IsInList()) continue;
    const TdxAbstractListLevel* level = AModel.NumberingLists()
                                            ->GetItem(paragraph.GetNumberingListIndex())
                                            ->Levels()
                                            .GetItem(paragraph.GetListLevelIndex());
    out << "list paragraph " << i << " bullet=";
    if (const TdxOfficeImageReference* picture = level != nullptr ? level->PictureBullet() : nullptr)
      out << "picture " << picture->SizeInPixels().cx << "x" << picture->SizeInPixels().cy;
    else
      out << "text";
    out << "\n";
  }
  return out.str();
}

// The description's lines in sorted order, for a reader that may reorder the anchors.
inline std::vector<std::string> SortedLines(const std::string& AText) {
  std::vector<std::string> lines;
  std::istringstream in(AText);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  std::sort(lines.begin(), lines.end());
  return lines;
}

// The outline of the document's first floating picture; none without one.
inline std::vector<TPoint> PictureOutline(TdxDocumentModel& AModel) {
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(Main(AModel)))
    if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr)
      return anchor->FloatingObject()->WrapPolygon();
  return {};
}

// Whether two outlines have their points within ATolerance (of 21600) of each other, in order.
inline bool OutlinesMatch(const std::vector<TPoint>& ALeft, const std::vector<TPoint>& ARight,
                          int32_t ATolerance) {
  if (ALeft.size() != ARight.size()) return false;
  for (size_t i = 0; i < ALeft.size(); ++i)
    if (std::abs(ALeft[i].X - ARight[i].X) > ATolerance || std::abs(ALeft[i].Y - ARight[i].Y) > ATolerance)
      return false;
  return true;
}

}  // namespace floatingextras
