#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/graphics/Picture.h"
#include "platform/ui/Clipboard.h"
#include "richedit/commands/ClipboardCommands.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/ImportExportHelper.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfClipboardExport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/view/RichEditView.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxPictureSizeView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The open dialog of the picture commands: always the same file.
class TdxPictureFileDouble : public IdxImportExportUserInterface {
 public:
  bool ShowOpenFileDialog(TdxOpenFileDialog& ADialog, TdxWindowHandle) override {
    ADialog.FileName = FileName;
    return true;
  }
  bool ShowSaveFileDialog(TdxSaveFileDialog&, TdxWindowHandle) override { return false; }
  bool ConfirmWarning(const String&, TdxWindowHandle) override { return false; }
  void RepaintWindow(TdxWindowHandle) override {}

  String FileName;
};

// A 400 x 250 picture at 96 dpi: 6000 x 3750 twips.
std::vector<uint8_t> PictureBytes() {
  platform::Bitmap bitmap = platform::Bitmap::Filled(400, 250, 0xFF3366CC);
  return platform::EncodeBitmap(bitmap, platform::PictureKind::Png);
}

// The editor in print layout at one layout unit, with a file for the open dialog and a clipboard
// of its own, each set back on the way out.
class TdxPictureSizeTest : public ::testing::TestWithParam<TdxDocumentLayoutUnit> {
 protected:
  // Before the fixture's document is made: it takes its formats' services when it is made.
  static void SetUpTestSuite() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeHtmlFormat();
    RegisterRtfPasteImporter();
    RegisterRtfClipboardExporter();
  }
  void SetUp() override {
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    std::string pattern = (std::filesystem::temp_directory_path() / "picture-size-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    Folder = pattern;
    const std::vector<uint8_t> bytes = PictureBytes();
    std::ofstream(Folder / "picture.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    Dialog.FileName = platform::FromUtf8((Folder / "picture.png").string());
    SetImportExportUserInterface(&Dialog);
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    Model.SetLayoutUnit(GetParam());
    Model.SetFontCache(Fonts);
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    AddDocumentFormatServices(Model);
    Window.Inner = Control.get();
    Window.Model = &Model;
    View.SetBounds(TRect{0, 0, 400, 300});
    Control->SetActiveView(&View);
  }
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    SetImportExportUserInterface(nullptr);
    platform::UiThreadQueue::Default().RemoveOwner(&Model);
    Window.Inner = nullptr;
    Control.reset();
    TdxControlCommandRegistry::Clear();
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }

  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  // A paragraph whose spacing leaves ARoomTwips of its page, then a continuous section of two
  // columns: the caret in it stands in a column that short.
  void ShowShortColumnAtThePageFoot(int32_t ARoomTwips) {
    Control->SetRtfText(
        u"{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440 \\pard "
        u"First\\par\\sect\\sectd\\sbknone\\pgwsxn12240\\pghsxn15840\\marglsxn1800\\margrsxn1800"
        u"\\margtsxn1440\\margbsxn1440\\cols2\\colsx720\\pard Last\\par}");
    const int32_t spacing = 15840 - 1440 - 1440 - 600 - ARoomTwips;
    Main().Paragraphs()->GetItem(0)->ParagraphProperties()->SetSpacingAfter(
        Model.UnitConverter()->TwipsToModelUnits(spacing));
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    const int32_t end = Main().DocumentEndLogPosition();
    Model.Selection()->SetStart(end);
    Model.Selection()->SetEnd(end);
  }
  // The width of a column of the last section, in twips.
  double ColumnTwips() {
    TdxSection& section = *Model.Sections()->Last();
    const int32_t text = section.Page()->Width() - section.Margins()->Left() - section.Margins()->Right();
    const int32_t width = (text - section.Columns()->Space()) / 2;
    return Model.UnitConverter()->ModelUnitsToTwipsF(static_cast<float>(width));
  }
  // The inserted picture's width in twips, inline or floating.
  double PictureTwips() {
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      TdxTextRunBase* run = Main().Runs()->GetItem(i);
      if (auto* inline_ = dynamic_cast<TdxInlinePictureRun*>(run))
        return Model.UnitConverter()->ModelUnitsToTwipsF(static_cast<float>(inline_->ActualSize().cx));
      if (auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(run))
        return Model.UnitConverter()->ModelUnitsToTwipsF(static_cast<float>(anchor->ActualSize().cx));
    }
    return -1;
  }
  void Run(Id AId) {
    Control->CreateCommand(AId)->Execute();
    platform::UiThreadQueue::Default().Drain();
  }

  std::filesystem::path Folder;
  TdxPictureFileDouble Dialog;
  platform::MemoryClipboard Clipboard;
  TdxDocumentModel Model;
  std::shared_ptr<TdxFixedFontCache> Fonts = std::make_shared<TdxFixedFontCache>();
  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxPictureSizeView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// A picture too wide for its column comes in as wide as the column, whatever is left of the
// column below the caret and whichever unit the layout counts in: the inline picture, the
// floating one and the pasted one alike.
TEST_P(TdxPictureSizeTest, APictureFitsTheColumnsWidthNotWhatIsLeftOfIt) {
  struct TCase {
    const char* Name;
    Id Command;
  };
  for (const TCase& c : {TCase{"inline", Id::InsertPicture}, TCase{"floating", Id::InsertFloatingPicture},
                         TCase{"pasted", Id::PasteSelection}}) {
    for (const int32_t room : {1200, 600}) {
      SCOPED_TRACE(std::string(c.Name) + ", room " + std::to_string(room));
      ShowShortColumnAtThePageFoot(room);
      const std::vector<uint8_t> bytes = PictureBytes();
      Clipboard.SetData("image/png", platform::ClipboardBytes(bytes.begin(), bytes.end()));
      Run(c.Command);
      const double column = ColumnTwips();
      const double picture = PictureTwips();
      ASSERT_GT(picture, 0) << "no picture came in";
      // The scale is a whole percentage of the picture's 6000 twips.
      EXPECT_LE(picture, column + 1);
      EXPECT_GT(picture, column - 6000 / 100 - 1) << "the picture is " << picture << " twips wide";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(LayoutUnits, TdxPictureSizeTest,
                         ::testing::Values(TdxDocumentLayoutUnit::Document, TdxDocumentLayoutUnit::Twip,
                                           TdxDocumentLayoutUnit::Pixel));

}  // namespace
