#pragma once

#include <QList>
#include <QPointF>
#include <QRawFont>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/String.h"
#include "platform/printing/qt/PdfFontFile.h"
#include "platform/printing/qt/PdfTextRuns.h"

// The text of a PDF export written by us beside the toolkit's writer, which shows every glyph on
// its own. While the pages are drawn, the print canvas hands each run of glyphs in an embeddable
// face over to this record instead of drawing it, and where a run follows anything else drawn it
// draws one glyph of the mark font in its place first: the toolkit writes that mark as a text
// object of its own, in the graphics state the run would have had. The finishing puts the runs of
// each group in place of its mark's text object (TPdfDirectText::PageText) and embeds the faces cut
// down to the glyphs shown (TPdfDirectText::FontObjects).
class TPdfDirectText {
 public:
  // The family of the mark font, by which the finishing knows it in the file.
  static constexpr std::string_view MarkFamily = "PdfTextGroupMark";
  TPdfDirectText() = default;
  TPdfDirectText(const TPdfDirectText&) = delete;
  TPdfDirectText& operator=(const TPdfDirectText&) = delete;
  ~TPdfDirectText();

  // The mark font at a pixel size of one, registered with the font database on first use until
  // the record goes (it must outlive the writer's document); an invalid font where it could not
  // be (the canvas then leaves all text to the toolkit).
  const QRawFont& MarkFont();

  // The face's index among the record's, registered on first use; -1 for a face whose outlines
  // cannot be embedded (no TrueType outlines) or a font that is no face of a file (invalid, or
  // without tables), whose runs the toolkit draws.
  int32_t FaceIndex(const QRawFont& AFont);
  // Whether the face can show every one of the glyphs.
  bool Accepts(int32_t AFace, const QList<quint32>& AGlyphs) const;
  // A group of runs begins on APage (0-based, as the report counts), standing for the next mark
  // drawn on that page.
  void BeginGroup(size_t APage);
  // A run of the group begun last: AGlyphs of face AFace at AOrigin + APositions (the painter's
  // logical units, which the mark's state maps to the page), filled in AColor (ARGB, opaque).
  // AText is the text the run shows (AWholeText) or a part of (the text set in several faces), for
  // the characters the file gives each glyph.
  void AddRun(int32_t AFace, double APixelSize, uint32_t AColor, const QList<quint32>& AGlyphs,
              const QList<QPointF>& APositions, const QPointF& AOrigin, const String& AText, bool AWholeText);

  bool Empty() const { return FPages.empty(); }
  size_t PageCount() const { return FPages.size(); }
  // A page's groups are recorded, or written, never both.
  size_t GroupCount(size_t APage) const {
    return APage < FPages.size() ? FPages[APage].Groups.size() + FPages[APage].Texts.size() : 0;
  }

  // Writes the text of the pages not yet written; call once all pages are drawn, before
  // FontObjects and AppendGroupText. The faces' widths are chosen from the advances the runs gave
  // their glyphs (TPdfGlyphAdvances) once enough are known or here, and every page is written as
  // the next begins once they are: the record keeps a page's text, not its glyphs.
  void Finish();
  // The resource names and objects of the faces used, numbered from AFirstNumber: each object's
  // whole text ("N 0 obj ... endobj\n"), and the entries for a page's /Font dictionary.
  struct TFontObjects {
    std::vector<std::string> Objects;
    std::string ResourceEntries;
  };
  TFontObjects FontObjects(int64_t AFirstNumber) const;
  // The text object of one group of a page, "BT" to "ET", to stand where its mark's was.
  void AppendGroupText(size_t APage, size_t AGroup, std::string& AOut) const;

 private:
  struct TFace {
    QRawFont Font;
    TPdfFontFacts Facts;
    std::vector<uint16_t> Glyphs;                       // those shown, in order of first use
    std::vector<bool> Shown;                            // by glyph
    std::vector<bool> Mapped;                           // by glyph: whether Texts has it
    std::vector<uint32_t> InRun;                        // by glyph: the stamp of the last run it was in
    std::map<uint16_t, std::u16string> Texts;           // the characters each glyph shows
    TPdfFontWidths Widths;                              // what the file gives, once chosen
    std::map<double, std::string_view> FontOperations;  // "/D0 240 Tf" by size
  };
  struct TGroup {
    std::vector<TPdfTextRun> Runs;  // their widths set as the text is written
    std::vector<int32_t> Faces;     // of each run
  };
  struct TPage {
    std::vector<TGroup> Groups;  // until the page is written
    std::vector<TPdfGlyphPlace> Glyphs;
    std::vector<std::string> Texts;  // each group's text object, once written
  };
  void ChooseWidths();
  void WritePage(TPage& APage);
  int32_t FaceIndexByName(const QRawFont& AFont);
  void MapTexts(TFace& AFace, const QList<quint32>& AGlyphs, const String& AText, bool AWholeText);
  // The operation's text, kept for the record's life.
  std::string_view Keep(std::string AOperation);

  std::vector<TFace> FFaces;
  std::map<std::string, int32_t> FFaceIndexes;          // by the face's family, style and weight
  std::vector<std::pair<QRawFont, int32_t>> FRawFonts;  // the index of each raw font met
  size_t FLastRawFont = 0;
  uint32_t FRunStamp = 0;  // MapTexts's, one a run
  std::vector<TPage> FPages;
  size_t FPage = 0;                               // of the group begun last
  std::map<uint32_t, std::string_view> FColours;  // "r g b rg" by colour
  std::deque<std::string> FOperations;            // the texts the runs' operations view
  TPdfGlyphAdvances FAdvances;
  QRawFont FMarkFont;
  int FMarkFontId = -1;  // of the font database's application font; -2 where it failed
  bool FWidthsChosen = false;
  size_t FWritten = 0;  // the pages before it are written
};
