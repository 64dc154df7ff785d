// The word processor end to end on a report's later section and its pages, under the Russian locale:
// a landscape section that shows the header and footer of the section before it keeps them when
// the report is opened, saved and opened again as DOCX and as RTF (on the screen and in the saved
// file), and the PDF prints that header and footer where the screen shows them (see
// VellumoGuiTestSupport.h).
#include <QDateTime>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"

using namespace vellumo_gui;

namespace {

using THeaderFooter = TdxRichEditHeaderFooterType;

// Small pages, so that a whole page fits in the window: the first section portrait 3 by 4 inches,
// the second landscape 4 by 3, margins of 0.6 inch and the header and footer 0.3 inch from the
// edge.
constexpr int32_t kShortSideTwips = 3 * 1440;
constexpr int32_t kLongSideTwips = 4 * 1440;
constexpr int32_t kMarginTwips = 864;

const String kHeaderText = u"ОТЧЁТ";
const String kFooterText = u"Итоги года";

void SetSmallPage(TdxDocumentModel& AModel, TdxSection& ASection, bool ALandscape) {
  const auto units = [&](int32_t ATwips) { return AModel.UnitConverter()->TwipsToModelUnits(ATwips); };
  ASection.Page()->SetWidth(units(ALandscape ? kLongSideTwips : kShortSideTwips));
  ASection.Page()->SetHeight(units(ALandscape ? kShortSideTwips : kLongSideTwips));
  ASection.Page()->SetLandscape(ALandscape);
  TdxSectionMargins& margins = *ASection.Margins();
  margins.SetLeft(units(kMarginTwips));
  margins.SetRight(units(kMarginTwips));
  margins.SetTop(units(kMarginTwips));
  margins.SetBottom(units(kMarginTwips));
  margins.SetHeaderOffset(units(432));
  margins.SetFooterOffset(units(432));
}

// A title page without header and footer, a page of text with a right-aligned header and a
// centred footer, and a landscape section after a section break, which shows both: the report as
// a user makes it.
void WriteReport(const QString& APath, TdxRichEditDocumentFormat AFormat) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = static_cast<TdxPieceTable&>(*model.MainPieceTable());
  main.InsertText(0, u"Титульный лист");
  main.InsertParagraph(main.DocumentEndLogPosition());
  main.InsertText(main.DocumentEndLogPosition(), u"Основной текст отчёта");
  main.InsertParagraph(main.DocumentEndLogPosition());
  main.InsertText(main.DocumentEndLogPosition(), u"Широкая таблица");
  // Set once the paragraphs are there: a new paragraph takes the properties of the one it splits.
  main.Paragraphs()->GetItem(1)->ParagraphProperties()->SetPageBreakBefore(true);
  TdxSection& first = *model.GetSection(0);
  SetSmallPage(model, first, false);
  first.GeneralSettings()->SetDifferentFirstPage(true);
  const auto fill = [](TdxSectionHeaderFooterBase* APart, const String& AText,
                       TdxRichEditParagraphAlignment AAlignment) {
    auto& part = *static_cast<TdxPieceTable*>(APart->PieceTable());
    part.InsertText(0, AText);
    part.Paragraphs()->GetItem(0)->ParagraphProperties()->SetAlignment(AAlignment);
  };
  first.Headers()->Add(THeaderFooter::Odd);
  fill(first.Headers()->GetObject(THeaderFooter::Odd), kHeaderText, TdxRichEditParagraphAlignment::Right);
  first.Footers()->Add(THeaderFooter::Odd);
  fill(first.Footers()->GetObject(THeaderFooter::Odd), kFooterText, TdxRichEditParagraphAlignment::Center);
  // The break after the second paragraph: the new section starts linked to the first.
  model.InsertSection(main.Paragraphs()->GetItem(1)->EndLogPosition());
  TdxSection& second = *model.GetSection(1);
  SetSmallPage(model, second, true);
  second.GeneralSettings()->SetDifferentFirstPage(false);
  control.SaveDocument(FromQ(APath), AFormat);
}

// The text of the landscape section's odd-page header and footer in a saved file; none when the
// file does not read (yet).
std::optional<std::pair<String, String>> SavedSecondSectionParts(const QString& APath,
                                                                 TdxRichEditDocumentFormat AFormat) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), AFormat);
    TdxDocumentModel& model = *control.DocumentModel();
    if (model.Sections()->Count() != 2) return std::make_pair(String(u"sections"), String());
    TdxSection& second = *model.GetSection(1);
    const auto text = [](TdxSectionHeaderFooterBase* APart) {
      return APart == nullptr ? String(u"(none)") : StoryText(*APart->PieceTable());
    };
    return std::make_pair(text(second.Headers()->GetObject(THeaderFooter::Odd)),
                          text(second.Footers()->GetObject(THeaderFooter::Odd)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Where the landscape page stands in a picture of the window and where the ink of its header and
// footer is, in fractions of the page's width: the page is the widest white rectangle (the
// portrait pages are narrower), its header the ink in its top margin, its footer the ink in its
// bottom margin.
struct TLandscapePage {
  QRect Page;
  QRect Header;
  QRect Footer;
  double HeaderRight() const { return double(Header.right() + 1 - Page.left()) / Page.width(); }
  double HeaderLeft() const { return double(Header.left() - Page.left()) / Page.width(); }
  double FooterCentre() const { return (Footer.center().x() + 0.5 - Page.left()) / Page.width(); }
};

TLandscapePage FindLandscapePage(const QImage& AShot) {
  TLandscapePage result;
  // The longest white run of each row, and where it starts.
  std::vector<std::pair<int, int>> runs(static_cast<size_t>(AShot.height()), {0, 0});
  int widest = 0;
  for (int y = 0; y < AShot.height(); ++y) {
    int start = -1;
    for (int x = 0; x <= AShot.width(); ++x) {
      const bool white = x < AShot.width() && qGray(AShot.pixel(x, y)) >= 250;
      if (white && start < 0) start = x;
      if (!white && start >= 0) {
        // A page's row ends at its frame or the view's grey on both sides; the ribbon's light
        // rows do not.
        const bool framed = start > 0 && x < AShot.width() && qGray(AShot.pixel(start - 1, y)) < 160 &&
                            qGray(AShot.pixel(x, y)) < 160;
        if (framed && x - start > runs[static_cast<size_t>(y)].first)
          runs[static_cast<size_t>(y)] = {x - start, start};
        start = -1;
      }
    }
    widest = std::max(widest, runs[static_cast<size_t>(y)].first);
  }
  // Less than a quarter of the window's width is no page: a panel or the ribbon.
  if (widest < AShot.width() / 4) return result;
  for (int y = 0; y < AShot.height(); ++y)
    if (runs[static_cast<size_t>(y)].first >= widest - 4)
      result.Page |= QRect(runs[static_cast<size_t>(y)].second, y, runs[static_cast<size_t>(y)].first, 1);
  // The page is 3 inches tall, its top and bottom margins 0.6 inch each: a fifth of its height.
  const int margin = result.Page.height() / 5;
  const QRect inside = result.Page.adjusted(2, 0, -2, 0);
  // The header and footer are drawn dimmed while the body is edited: a grey whose smoothed edges
  // lie around mid-grey, so ink is whatever is not the page's white.
  constexpr int kDimmedInk = 224;
  result.Header =
      InkBounds(AShot, QRect(inside.left(), inside.top(), inside.width(), margin - 2), kDimmedInk);
  result.Footer = InkBounds(
      AShot, QRect(inside.left(), inside.bottom() - margin + 3, inside.width(), margin - 2), kDimmedInk);
  return result;
}

// The page's width in the fractions of the landscape page: the right margin's edge, and the
// middle of the text between the margins.
constexpr double kRightEdge = 1.0 - double(kMarginTwips) / kLongSideTwips;

class TVellumoGuiSectionPagesTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }

  // The window at the document's end, scrolled to the bottom: the landscape page whole, its
  // header and footer found on it; the test fails when the page does not show.
  void ShowLandscapePage(const QString& AWindow, const QRect& ABounds, const char* AShotName,
                         TLandscapePage& APage) {
    Key(AWindow, {QStringLiteral("ctrl+End"), QStringLiteral("Page_Down")});
    const QImage shot = WaitForWindowShot(ABounds, [&](const QImage& AShot) {
      APage = FindLandscapePage(AShot);
      // Three by four: a landscape page whole on the screen.
      return !APage.Page.isEmpty() &&
             std::abs(APage.Page.width() * 3 - APage.Page.height() * 4) < APage.Page.width() / 10;
    });
    SaveShot(shot, AShotName);
    ASSERT_FALSE(APage.Page.isEmpty()) << "no landscape page on the screen";
    ASSERT_LT(std::abs(APage.Page.width() * 3 - APage.Page.height() * 4), APage.Page.width() / 10)
        << "the landscape page is not on the screen whole: " << APage.Page.width() << "x"
        << APage.Page.height();
  }

  // The header right-aligned at the right margin, the footer centred between the margins.
  static void ExpectHeaderAndFooterShown(const TLandscapePage& APage) {
    ASSERT_FALSE(APage.Header.isEmpty()) << "the landscape page shows no header";
    ASSERT_FALSE(APage.Footer.isEmpty()) << "the landscape page shows no footer";
    EXPECT_NEAR(APage.HeaderRight(), kRightEdge, 0.02);
    EXPECT_GT(APage.HeaderLeft(), 0.5) << "the header is not right-aligned";
    EXPECT_NEAR(APage.FooterCentre(), 0.5, 0.02);
  }
};

}  // namespace

// The report opened as DOCX and as RTF (written by our writers, which write no header or footer
// for the linked section): its landscape page shows the header and footer of the section before;
// then typed into and saved with Ctrl+S, the saved file keeps them for the second section, and
// opened again the page shows them again.
TEST_F(TVellumoGuiSectionPagesTest, ALandscapeSectionKeepsTheHeaderAndFooterItShowsThroughDocxAndRtf) {
  struct TFormat {
    const char* Name;
    TdxRichEditDocumentFormat Format;
  };
  for (const TFormat& format : {TFormat{"docx", TdxRichEditDocumentFormat::OpenXml},
                                TFormat{"rtf", TdxRichEditDocumentFormat::Rtf}}) {
    SCOPED_TRACE(format.Name);
    const QString file = Scratch.filePath(QStringLiteral("report.") + QString::fromLatin1(format.Name));
    WriteReport(file, format.Format);
    {
      TShownDocument started;
      ASSERT_NO_FATAL_FAILURE(Show(file, started));
      QProcess& program = *Programs.back();
      TLandscapePage page;
      ASSERT_NO_FATAL_FAILURE(ShowLandscapePage(started.Window, started.Bounds,
                                                format.Format == TdxRichEditDocumentFormat::Rtf
                                                    ? "vellumo-sections-rtf-opened.png"
                                                    : "vellumo-sections-docx-opened.png",
                                                page));
      ExpectHeaderAndFooterShown(page);
      // A word typed at the end makes the document modified; Ctrl+S writes it in its format.
      Type(started.Window, QStringLiteral(" итог"));
      const QDateTime before = QFileInfo(file).lastModified();
      Key(started.Window, {QStringLiteral("ctrl+s")});
      std::optional<std::pair<String, String>> saved;
      const bool written = WaitUntil(
          [&] {
            if (QFileInfo(file).lastModified() == before) return false;
            saved = SavedSecondSectionParts(file, format.Format);
            return saved && saved->first != u"sections";
          },
          20000, 100);
      ASSERT_TRUE(written) << "the document was not saved";
      EXPECT_EQ(platform::ToUtf8(saved->first), platform::ToUtf8(kHeaderText));
      EXPECT_EQ(platform::ToUtf8(saved->second), platform::ToUtf8(kFooterText));
      QuitSaved(started.Window, program);
    }
    // The saved file opened again.
    TShownDocument reopened;
    ASSERT_NO_FATAL_FAILURE(Show(file, reopened));
    TLandscapePage page;
    ASSERT_NO_FATAL_FAILURE(ShowLandscapePage(reopened.Window, reopened.Bounds,
                                              format.Format == TdxRichEditDocumentFormat::Rtf
                                                  ? "vellumo-sections-rtf-reopened.png"
                                                  : "vellumo-sections-docx-reopened.png",
                                              page));
    ExpectHeaderAndFooterShown(page);
    QuitSaved(reopened.Window, *Programs.back());
  }
}

// The report exported to PDF from the backstage view: on the landscape page the header ends at
// the right margin and the footer stands in the middle, where the screen shows them (fractions of
// the page's width, read through pdftotext).
TEST_F(TVellumoGuiSectionPagesTest, ThePdfPrintsTheHeaderAndFooterWhereTheScreenShowsThem) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  const QString file = Scratch.filePath(QStringLiteral("printed.docx"));
  WriteReport(file, TdxRichEditDocumentFormat::OpenXml);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  TLandscapePage screen;
  ASSERT_NO_FATAL_FAILURE(ShowLandscapePage(window, bounds, "vellumo-sections-printed.png", screen));
  ASSERT_NO_FATAL_FAILURE(ExpectHeaderAndFooterShown(screen));

  const QString pdf = Scratch.filePath(QStringLiteral("printed.pdf"));
  ASSERT_NO_FATAL_FAILURE(ExportToPdfFromBackstage(program, window, bounds, pdf));
  ASSERT_TRUE(WaitForFile(
      pdf, [&](const QString&) { return pdftools::PageCount(pdf.toStdString()) == 3; }, 30000))
      << "no PDF of three pages was written";
  const std::vector<std::pair<int, int>> sizes = pdftools::PageSizes(pdf.toStdString());
  ASSERT_EQ(sizes.size(), 3u);
  EXPECT_GT(sizes[2].first, sizes[2].second) << "the last page is not landscape";
  const double width = sizes[2].first;
  const std::vector<pdftools::TextWordBox> words = pdftools::TextWordBoxes(pdf.toStdString(), 3);
  const auto find = [&](const String& AText) -> const pdftools::TextWordBox* {
    for (const pdftools::TextWordBox& word : words)
      if (word.Text == platform::ToUtf8(AText)) return &word;
    return nullptr;
  };
  const pdftools::TextWordBox* header = find(kHeaderText);
  const pdftools::TextWordBox* footerFirst = find(u"Итоги");
  const pdftools::TextWordBox* footerLast = find(u"года");
  ASSERT_TRUE(header && footerFirst && footerLast) << pdftools::PageText(pdf.toStdString(), 3);
  EXPECT_NEAR(header->Box.Right / width, screen.HeaderRight(), 0.02);
  EXPECT_NEAR((footerFirst->Box.Left + footerLast->Box.Right) / 2 / width, screen.FooterCentre(), 0.02);
  // The title page still prints neither.
  const std::string title = pdftools::PageText(pdf.toStdString(), 1);
  EXPECT_EQ(title.find(platform::ToUtf8(kHeaderText)), std::string::npos) << title;
  Key(window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "exporting left the document modified";
}

// A long report of about 150 pages with a landscape section every few pages (a wide table's),
// opened, and Page Down pressed as a reader pages through it: the caret goes on past every change
// of page size to the document's end (a letter typed then lands after the last word), while the
// background formatter is still laying the later pages out.
TEST_F(TVellumoGuiSectionPagesTest, PageDownGoesOnToTheEndOfALongDocument) {
  const QString file = Scratch.filePath(QStringLiteral("long.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    String text;
    for (int32_t i = 1; i <= 1900; ++i) {
      if (i > 1) text += u"\r\n";
      text += u"Абзац " + platform::FromUtf8(std::to_string(i)) +
              u" длинного отчёта, написанный так, чтобы занять на странице около трёх строк, как "
              u"обычный текст, который читают страница за страницей.";
    }
    control.InnerControl()->SetText(text);
    // Every 60 paragraphs a landscape section of 15: pages of two sizes, as a report's wide tables.
    TdxDocumentModel& model = *control.DocumentModel();
    for (int32_t at = 1800; at >= 60; at -= 60) {
      model.InsertSection(main.Paragraphs()->GetItem(at + 15)->LogPosition());
      model.InsertSection(main.Paragraphs()->GetItem(at)->LogPosition());
    }
    for (int32_t i = 1; i < model.Sections()->Count(); i += 2) {
      TdxSection& section = *model.GetSection(i);
      const int32_t width = section.Page()->Width();
      section.Page()->SetWidth(section.Page()->Height());
      section.Page()->SetHeight(width);
      section.Page()->SetLandscape(true);
    }
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  for (int i = 0; i < 60; ++i)
    Key(started.Window,
        {QStringLiteral("Page_Down"), QStringLiteral("Page_Down"), QStringLiteral("Page_Down"),
         QStringLiteral("Page_Down"), QStringLiteral("Page_Down")});
  const QImage shot = WindowShot(started.Bounds);
  SaveShot(shot, "vellumo-long-paged.png");
  Type(started.Window, QStringLiteral("Ж"));
  const QDateTime before = QFileInfo(file).lastModified();
  Key(started.Window, {QStringLiteral("ctrl+s")});
  std::optional<String> saved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = ReadDocumentText(file);
        return saved.has_value();
      },
      30000, 200))
      << "the document was not saved";
  const std::string tail = platform::ToUtf8(saved->substr(saved->size() > 40 ? saved->size() - 40 : 0));
  EXPECT_EQ(saved->back(), u'Ж') << "the letter went elsewhere; the text ends with: " << tail;
  QuitSaved(started.Window, program);
}
