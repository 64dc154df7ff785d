#include "richedit/formats/html/HtmlExporter.h"

#include <filesystem>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTexts.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/WebSettings.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

// The page's text, encoded and written to the stream in blocks.
class TdxStreamHtmlOutput : public TdxHtmlOutput {
 public:
  TdxStreamHtmlOutput(platform::Stream& AStream, int32_t ACodePage)
      : FStream(AStream), FCodePage(ACodePage) {}
  void Write(StringView AText) override {
    FBuffer.append(AText);
    if (FBuffer.size() >= 4096) Flush();
  }
  void Write(Char AChar) override {
    FBuffer.push_back(AChar);
    if (FBuffer.size() >= 4096) Flush();
  }
  void Flush() override {
    if (FBuffer.empty()) return;
    // A surrogate pair is never cut between two blocks.
    String rest;
    if (FBuffer.back() >= 0xD800 && FBuffer.back() <= 0xDBFF) {
      rest.push_back(FBuffer.back());
      FBuffer.pop_back();
    }
    const std::vector<uint8_t> bytes = platform::text::StringToBytes(FCodePage, FBuffer);
    if (FStream.Write(bytes.data(), static_cast<int64_t>(bytes.size())) != static_cast<int64_t>(bytes.size()))
      throw platform::IOException(platform::GetResourceString(sdxRichEditExceptionHtmlPageNotWritten));
    FBuffer = std::move(rest);
  }

 private:
  platform::Stream& FStream;
  int32_t FCodePage;
  String FBuffer;
};

// The body's content, its blocks rendered while the document was walked (before the head, whose
// style element needs every class the content registers) and written out where the content
// stands. They were rendered at the indent the body's content has and at the start of a line;
// what the content writer left unwritten follows as controls.
class TdxRenderedContentControl : public TdxEmptyWebControl {
 public:
  explicit TdxRenderedContentControl(int32_t AIndent) : FIndent(AIndent), FBlockWriter(FBlocks) {
    FBlockWriter.SetIndent(AIndent);
    FBlockWriter.SetTabsPending(true);
  }
  TdxHtmlTextWriter& BlockWriter() { return FBlockWriter; }
  void Render(TdxHtmlTextWriter& AWriter) override {
    if (AWriter.Indent() != FIndent || !AWriter.TabsPending())
      throw platform::InvalidOperationException(u"The page's content was rendered at another indent");
    const String& text = FBlocks.Text();
    // In blocks, as the stream output encodes them, rather than one copy of the whole page.
    constexpr size_t Block = 4096;
    for (size_t start = 0; start < text.size(); start += Block)
      AWriter.InnerWriter().Write(StringView(text).substr(start, Block));
    if (!text.empty()) AWriter.SetTabsPending(FBlockWriter.TabsPending());
    FBlocks.MutableText() = String();
    RenderChildren(AWriter);
  }

 private:
  int32_t FIndent;
  TdxStringHtmlOutput FBlocks;
  TdxHtmlTextWriter FBlockWriter;
};

std::unique_ptr<TdxFileDialogFilter> GHtmlExportFilter;

}  // namespace

String TdxServiceBasedImageRepository::GetImageSource(const TdxOfficeImage* AImage) {
  std::shared_ptr<TdxUriProviderService> service = FDocumentModel->GetService<TdxUriProviderService>();
  if (!service) return String();
  return service->CreateImageUri(FRootUri, AImage, FRelativeUri);
}

TdxHtmlExporter::TdxHtmlExporter(TdxDocumentModel* ADocumentModel, TdxHtmlDocumentExporterOptions* AOptions)
    : TdxCustomDocumentModelExporter(ADocumentModel, AOptions), FOptions(AOptions) {
  if (FOptions == nullptr) {
    FOwnOptions = std::make_unique<TdxHtmlDocumentExporterOptions>();
    FOptions = FOwnOptions.get();
  }
  FStyleControl = std::make_unique<TdxStyleWebControl>();
  SetupFilesPath(FOptions->TargetUri(), FOptions->UriExportType() == TdxUriExportType::Absolute);
}

TdxHtmlExporter::~TdxHtmlExporter() = default;

void TdxHtmlExporter::SetupFilesPath(const String& ATargetUri, bool AAbsolute) {
  if (ATargetUri.find(u'\0') != String::npos)
    throw platform::ArgumentException(u"Invalid characters in file name");
  FNoTarget = platform::Trim(ATargetUri).empty();
  if (FNoTarget) {
    FFilesPath = u"_files/";
    FRelativeUri = AAbsolute ? String() : String(u"_files/");
  } else {
    const std::filesystem::path target(platform::ToUtf8(ATargetUri));
    const String stem = platform::FromUtf8(target.stem().string());
    if (stem.empty()) throw platform::ArgumentException(u"Invalid characters in file name");
    const String folder = platform::FromUtf8(target.parent_path().string());
    // A bare file name puts its pictures beside it in the working folder.
    FFilesPath = (folder.empty() ? String() : folder + u"/") + stem + u"_files/";
    if (AAbsolute && folder.empty())
      FFilesPath = platform::FromUtf8(std::filesystem::current_path().string()) + u"/" + stem + u"_files/";
    FRelativeUri = AAbsolute ? String() : stem + u"_files/";
  }
  FImageRepository =
      std::make_unique<TdxServiceBasedImageRepository>(DocumentModel(), FFilesPath, FRelativeUri);
}

bool TdxHtmlExporter::EmbedsImages() const { return FOptions->EmbedImages() || FNoTarget; }

void TdxHtmlExporter::Export(platform::Stream& AStream) {
  const int32_t codePage = FOptions->ActualEncoding();
  TdxStreamHtmlOutput output(AStream, codePage);
  if (AStream.Position() == 0) {
    const std::vector<uint8_t> preamble = platform::text::ByteOrderMarkBytes(codePage);
    if (!preamble.empty()) AStream.Write(preamble.data(), static_cast<int64_t>(preamble.size()));
  }
  ExportToTextWriter(output);
  output.Flush();
}

String TdxHtmlExporter::ExportSaveMemory() {
  TdxStringHtmlOutput output;
  ExportToTextWriter(output);
  return output.Text();
}

void TdxHtmlExporter::AddStyles(TdxWebControlBase& AParent,
                                std::vector<std::unique_ptr<TdxWebControlBase>>& AOwned) {
  switch (FOptions->CssPropertiesExportType()) {
    case TdxCssPropertiesExportType::Style:
      AParent.Controls().Add(FStyleControl.get());
      break;
    case TdxCssPropertiesExportType::Link: {
      TdxStringHtmlOutput rules;
      TdxHtmlTextWriter rulesWriter(rules);
      FStyleControl->RenderStyles(rulesWriter);
      String href;
      if (auto service = DocumentModel()->GetService<TdxUriProviderService>())
        href = service->CreateCssUri(FFilesPath, rules.Text(), FRelativeUri);
      if (href.empty())
        throw platform::IOException(
            platform::GetResourceString(sdxRichEditExceptionHtmlStyleSheetNotWritten));
      auto link = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Link);
      link->SetAttribute(u"rel", u"stylesheet");
      link->SetAttribute(u"type", u"text/css");
      link->SetAttribute(u"href", href);
      AParent.Controls().Add(link.get());
      AOwned.push_back(std::move(link));
      break;
    }
    case TdxCssPropertiesExportType::Inline:
      break;
  }
}

void TdxHtmlExporter::ExportToTextWriter(TdxHtmlOutput& AWriter) {
  TdxDocumentModel& model = *DocumentModel();
  std::shared_ptr<TdxUriProviderService> uris = model.GetService<TdxUriProviderService>();
  std::shared_ptr<TdxDataStringUriProvider> dataProvider;
  if (EmbedsImages() && uris) {
    dataProvider = std::make_shared<TdxDataStringUriProvider>();
    uris->RegisterProvider(dataProvider);
  }
  std::vector<std::unique_ptr<TdxWebControlBase>> frame;
  platform::TryFinally(
      [&] {
        TdxHtmlContentExporter content(&model, FOptions, FImageRepository.get(), FStyleControl.get());
        // The body's content sits inside body alone, or inside html and body.
        const int32_t contentIndent = FOptions->ExportRootTag() == TdxExportRootTag::Body ? 1 : 2;
        auto data = std::make_unique<TdxRenderedContentControl>(contentIndent);
        content.Export(data.get(), &data->BlockWriter());
        TdxEmptyWebControl* dataControl = data.get();
        auto body = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Body, std::move(data));
        if (const TdxAlphaColor color = model.DocumentProperties()->PageBackColor(); color != 0)
          body->SetAttribute(u"bgcolor", htmlexport::GetCssColor(color));
        const TdxWebSettings& web = model.WebSettings();
        auto margin = [&](const char16_t* AName, int32_t AValue) {
          if (AValue != 0)
            body->Style().Add(AName,
                              platform::IntToStr(static_cast<int64_t>(AValue * 96.0 / 1440.0)) + u"px");
        };
        margin(u"margin-left", web.LeftMargin);
        margin(u"margin-top", web.TopMargin);
        margin(u"margin-right", web.RightMargin);
        margin(u"margin-bottom", web.BottomMargin);
        TdxHtmlTextWriter writer(AWriter);
        if (FOptions->ExportRootTag() == TdxExportRootTag::Body) {
          if (HasStyles()) AddStyles(*body, frame);
          body->Controls().Add(dataControl);
          body->RenderControl(writer);
        } else {
          auto html = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Html);
          if (!FOptions->UseHtml5()) {
            html->SetAttribute(u"xmlns", u"http://www.w3.org/1999/xhtml");
            html->SetAttribute(u"xmlns:v", u"urn:schemas-microsoft-com:vml");
            html->SetAttribute(u"xmlns:o", u"urn:schemas-microsoft-com:office:office");
          }
          auto head = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Head);
          auto meta = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Meta);
          meta->SetAttribute(u"http-equiv", u"Content-Type");
          String charset = platform::text::CodePageWebName(FOptions->ActualEncoding());
          for (Char& c : charset) c = platform::AsciiLowerCase(c);
          meta->SetAttribute(u"content", platform::Format(u"text/html; charset=%s", {charset}));
          auto title = std::make_unique<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Title);
          head->Controls().Add(meta.get());
          head->Controls().Add(title.get());
          if (HasStyles()) AddStyles(*head, frame);
          html->Controls().Add(head.get());
          body->Controls().Add(dataControl);
          html->Controls().Add(body.get());
          if (FOptions->UseHtml5())
            writer.Write(u"<!DOCTYPE html>");
          else
            writer.Write(
                u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
                u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">");
          writer.WriteLine();
          html->RenderControl(writer);
          frame.push_back(std::move(title));
          frame.push_back(std::move(meta));
          frame.push_back(std::move(head));
          frame.push_back(std::move(html));
        }
        AWriter.Flush();
        // The controls of the content go with the content writer; the frame is let go first,
        // while the body still owns its data control.
        body->Controls().Clear();
        frame.push_back(std::move(body));
        for (auto it = frame.rbegin(); it != frame.rend(); ++it) it->reset();
      },
      [&] {
        if (dataProvider && uris) uris->UnregisterProvider(dataProvider.get());
        // The style element is shared by the pages of this writer; it leaves every frame.
        if (FStyleControl->Parent() && FStyleControl->Parent()->HasControls())
          FStyleControl->Parent()->Controls().Remove(FStyleControl.get());
      });
}

std::unique_ptr<TdxCustomDocumentModelExporter> TdxExportHtmlFormat::GetExporter(
    TdxDocumentModel* ADocumentModel, IdxExporterOptions* AOptions) const {
  auto* options = AOptions ? &dynamic_cast<TdxHtmlDocumentExporterOptions&>(*AOptions) : nullptr;
  return std::make_unique<TdxHtmlExporter>(ADocumentModel, options);
}

std::shared_ptr<IdxExporter> TdxExportHtmlFormat::GetDocumentExporter() const {
  return std::make_shared<TdxHtmlDocumentExporter>();
}

const TdxFileDialogFilter* TdxHtmlDocumentExporter::Filter() const { return HtmlFileDialogFilter(); }

bool TdxHtmlDocumentExporter::SaveDocument(TdxDocumentModel* ADocumentModel, platform::Stream& AStream,
                                           IdxExporterOptions* AOptions) {
  if (ADocumentModel == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"ADocumentModel", nullptr);
  TdxHtmlDocumentExporterOptions defaults;
  TdxHtmlDocumentExporterOptions& options =
      AOptions ? dynamic_cast<TdxHtmlDocumentExporterOptions&>(*AOptions) : defaults;
  if (TdxInternalAPI* api = TdxInternalAPI::Of(*ADocumentModel)) {
    api->SaveDocumentHtmlContent(AStream, options);
  } else {
    TdxHtmlExporter(ADocumentModel, &options).Export(AStream);
  }
  return true;
}

void RegisterHtmlExportFormat() { TdxExportFileFormats::RegisterFileFormat<TdxExportHtmlFormat>(); }
void UnregisterHtmlExportFormat() { TdxExportFileFormats::UnRegisterFileFormat<TdxExportHtmlFormat>(); }
