#pragma once

// What the view tests share: a control that owns nothing, and documents read from RTF text and
// laid out by a document printer, as a view shows them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Font.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/RichEditControlInterfaces.h"

// The control a view is made for: the model, the inner control and the read-only state are the
// test's to set; the screen has 96 dots per inch.
class TdxRichEditControlDouble : public IdxRichEditControl {
 public:
  IdxInnerControl* GetInnerControl() const override { return Inner; }
  TdxDocumentModel* DocumentModel() const override { return Model; }
  bool ReadOnly() const override { return IsReadOnly; }
  void SetReadOnly(bool AValue) override { IsReadOnly = AValue; }
  float DpiX() const override { return 96; }
  float DpiY() const override { return 96; }
  bool IsDestroying() const override { return Destroying; }
  void ShowWarningMessage(const String& AText) override { Warnings.push_back(AText); }

  IdxInnerControl* Inner = nullptr;   // not owned
  TdxDocumentModel* Model = nullptr;  // not owned
  bool IsReadOnly = false;
  bool Destroying = false;
  std::vector<String> Warnings;  // the messages shown, in order
};

// A fixture whose documents come from RTF text: the formats and a toolkit application (for the
// fonts) are started once per suite.
class TdxRtfDocumentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    platform::EnsureGuiApplication();
    InitializeDocumentFormats();
    InitializeRtfFormat();
  }
  static void TearDownTestSuite() { platform::ReleaseGuiApplication(); }

  // A new document read from ARtf, measured in layout units of 1/300 inch; empty when the text
  // does not load (the failure is reported).
  static std::unique_ptr<TdxDocumentModel> LoadRtf(const std::string& ARtf) {
    auto model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*model);
    platform::MemoryStream stream(std::vector<uint8_t>(ARtf.begin(), ARtf.end()));
    if (!LoadDocument(*model, stream, TdxRichEditDocumentFormat::Rtf)) {
      ADD_FAILURE() << "the RTF text did not load";
      return nullptr;
    }
    model->SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    return model;
  }

  // AModel laid out by a printer of type TPrinter (the document printer unless a test lays out
  // as another view does).
  template <typename TPrinter = TdxBrickDocumentPrinter>
  static std::unique_ptr<TdxPrintedDocumentLayout> PrintLayout(TdxDocumentModel& AModel) {
    TPrinter printer(&AModel);
    printer.Format();
    return printer.TakeDocumentLayout();
  }
};

// The first floating object of APage with a layout of its own: a text box.
inline TdxFloatingObjectBox* FirstTextBoxOf(TdxPage& APage) {
  for (TdxPageFloatingObjectList* list :
       {&APage.FloatingObjects(), &APage.ForegroundFloatingObjects(), &APage.BackgroundFloatingObjects()})
    for (int32_t i = 0; i < list->Count(); ++i)
      if ((*list)[i] && (*list)[i]->DocumentLayout()) return (*list)[i];
  return nullptr;
}
