#pragma once

#include <QImage>
#include <memory>

#include "richedit/control/qt/RichEditControlGalleryAction.h"

class TdxDocumentModel;
class TdxStyleBase;
class TdxStyleCollectionBase;
class TdxTable;
class TdxTableStyle;

// The galleries of the document's styles: one item per style with a preview, brought in line
// with the document's styles at every idle state update (items added and deleted one by one, in
// one update bracket of the group). They keep no command.
class TdxRichEditControlCustomStylesGalleryAction : public TdxRichEditControlCustomGalleryAction {
 public:
  using TdxRichEditControlCustomGalleryAction::TdxRichEditControlCustomGalleryAction;

  // Adds a group to the info's container and links it; the items come with the next update.
  void FillGallery(IdxRichEditActionGalleryInfo& AInfo) override;
  // The inherited update, then the items brought in line with the styles when they differ.
  void UpdateTarget(QObject* ATarget) override;
  void AssignFrom(const TdxRichEditControlCustomStylesGalleryAction& ASource) {
    SetGalleryGroup(ASource.GalleryGroup());
  }

  // Whether the items differ from the document's styles: names and types only, linear in the
  // number of styles and items.
  virtual bool NeedsRebuild() = 0;
  // The document model of the bound control; none without one.
  TdxDocumentModel* DocumentModel() const;

  // Style types as items carry them in their tag.
  static constexpr int32_t ParagraphStyleType = 0;
  static constexpr int32_t CharacterStyleType = 1;
  static constexpr int32_t TableStyleType = 2;

 protected:
  void UpdateStateCore() override;
  void CreateKeptCommand() override {}
  void FreeKeptCommand() override {}

  void AddStyleItem(const TdxStyleBase& AStyle, int32_t AStyleType);
  // Whether the gallery shows styles like this one at all (every live style by default).
  virtual bool IsStyleOfGallery(const TdxStyleBase& AStyle, int32_t AStyleType);
  // A style of the gallery that no item shows yet.
  bool IsStyleToAdd(const TdxStyleBase& AStyle, int32_t AStyleType);
  virtual QImage CreateStylePreview(const TdxStyleBase& AStyle, int32_t AStyleType) = 0;
  bool HasStyleChanges(int32_t AStyleType);
  TdxStyleCollectionBase* GetStyleCollection(int32_t AStyleType) const;
  void SynchronizeItems(int32_t AStyleType);
  virtual void RebuildItems() = 0;
};

// Paragraph and character styles marked Primary, each previewed with its font.
class TdxRichEditControlQuickStylesGallery : public TdxRichEditControlCustomStylesGalleryAction {
 public:
  explicit TdxRichEditControlQuickStylesGallery(QObject* AOwner = nullptr);

  // The name of the selection's style (a paragraph style when every run has no character style
  // and every paragraph the same paragraph style, else the character style all runs share);
  // Null for none or without a control.
  platform::Variant GetGalleryValue() override;
  // A paragraph style of that name, else a character style of that name, applied to the runs
  // of the selection.
  void SetGalleryValue(const platform::Variant& AValue) override;
  bool NeedsRebuild() override;

  // The preview of a style: 64 x 48 pixels at 96 DPI, scaled to ADpi.
  static QImage StylePreview(const TdxStyleBase& AStyle, int32_t AStyleType, double ADpi);

 protected:
  bool IsStyleOfGallery(const TdxStyleBase& AStyle, int32_t AStyleType) override;
  QImage CreateStylePreview(const TdxStyleBase& AStyle, int32_t AStyleType) override;
  void RebuildItems() override;
};

// Every table style, previewed as a 5 by 5 table drawn with it.
class TdxRichEditControlTableStylesGallery : public TdxRichEditControlCustomStylesGalleryAction {
 public:
  explicit TdxRichEditControlTableStylesGallery(QObject* AOwner = nullptr);
  ~TdxRichEditControlTableStylesGallery() override;

  // The style shared by every styled table of the selection; Null when they differ or none has
  // one.
  platform::Variant GetGalleryValue() override;
  // Gives every table of the selection the document's table style of that name.
  void SetGalleryValue(const platform::Variant& AValue) override;
  bool NeedsRebuild() override;

  String GetActiveStyleName() const;
  void SetActiveStyleName(const String& AName);

  // The preview of a table style as the gallery draws it: 65 x 46 pixels.
  static QImage TableStylePreview(const TdxTableStyle& AStyle);

 protected:
  QImage CreateStylePreview(const TdxStyleBase& AStyle, int32_t AStyleType) override;
  void RebuildItems() override;

 private:
  // The scratch document whose 5 x 5 table the previews are drawn from; alive only while the
  // items are rebuilt.
  std::unique_ptr<TdxDocumentModel> FTempDocumentModel;
  TdxTable* FTempTable = nullptr;  // owned by FTempDocumentModel
};
