#pragma once

#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/model/formatting/CharacterFormatting.h"

// An rPr-like element whose children each set one character property. The properties belong to
// the caller (a run's input position, a style, a list level, the document defaults) and outlive
// the destination.
class TdxRunPropertiesBaseDestination : public TdxElementDestination {
 public:
  TdxRunPropertiesBaseDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                  IdxCharacterProperties* ACharacterProperties)
      : TdxElementDestination(AImporter), FCharacterProperties(ACharacterProperties) {}

  IdxCharacterProperties* CharacterProperties() const { return FCharacterProperties; }
  const TdxElementHandlerTable& GetElementHandlerTable() const override { return BaseHandlerTable(); }
  // The 15 property entries, for the tables of the destinations built on this one.
  static void AddBaseHandlers(TdxElementHandlerTable& ATable);
  static const TdxElementHandlerTable& BaseHandlerTable();

 protected:
  void SetCharacterProperties(IdxCharacterProperties* AValue) { FCharacterProperties = AValue; }

 private:
  IdxCharacterProperties* FCharacterProperties;  // not owned
};

// The rPr of a run: writes into the input position's formatting and reads rStyle.
class TdxRunPropertiesDestination : public TdxRunPropertiesBaseDestination {
 public:
  TdxRunPropertiesDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                              TdxCharacterFormattingBase* ACharacterFormatting);
  // Made ready for the next rPr of a run, as a new one would be.
  void Restart(TdxCharacterFormattingBase* ACharacterFormatting);
  TdxCharacterFormattingBase* CharacterFormatting() const { return FCharacterFormatting; }
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  TdxCharacterFormattingBase* FCharacterFormatting;  // not owned
};

// The base of the leaves that set one property.
class TdxCharacterFormattingLeafElementDestination : public TdxLeafElementDestination {
 public:
  TdxCharacterFormattingLeafElementDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                               IdxCharacterProperties* ACharacterProperties)
      : TdxLeafElementDestination(AImporter), FCharacterProperties(ACharacterProperties) {}

 protected:
  IdxCharacterProperties& Properties() const { return *FCharacterProperties; }
  String Value(platform::XmlReader& AReader) const { return GetImporter().ReadAttribute(AReader, u"val"); }
  bool OnOff(platform::XmlReader& AReader) const { return GetImporter().GetWpSTOnOffValue(AReader, u"val"); }

 private:
  IdxCharacterProperties* FCharacterProperties;  // not owned
};

#define DX_CHARACTER_LEAF(Name)                                                                       \
  class Name : public TdxCharacterFormattingLeafElementDestination {                                  \
   public:                                                                                            \
    using TdxCharacterFormattingLeafElementDestination::TdxCharacterFormattingLeafElementDestination; \
    void ProcessElementOpen(platform::XmlReader& AReader) override;                                   \
  }
DX_CHARACTER_LEAF(TdxBoldDestination);
DX_CHARACTER_LEAF(TdxItalicDestination);
DX_CHARACTER_LEAF(TdxAllCapsDestination);
DX_CHARACTER_LEAF(TdxHiddenTextDestination);
DX_CHARACTER_LEAF(TdxUnderlineDestination);
DX_CHARACTER_LEAF(TdxSingleStrikeThroughDestination);
DX_CHARACTER_LEAF(TdxDoubleStrikeThroughDestination);
DX_CHARACTER_LEAF(TdxForeColorDestination);
DX_CHARACTER_LEAF(TdxBackColorDestination);
DX_CHARACTER_LEAF(TdxShadingDestination);
DX_CHARACTER_LEAF(TdxFontSizeDestination);
DX_CHARACTER_LEAF(TdxFontScriptDestination);
DX_CHARACTER_LEAF(TdxLanguageDestination);
DX_CHARACTER_LEAF(TdxNoProofDestination);
#undef DX_CHARACTER_LEAF

class TdxFontNameDestination : public TdxCharacterFormattingLeafElementDestination {
 public:
  using TdxCharacterFormattingLeafElementDestination::TdxCharacterFormattingLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  virtual String ReadFontName(platform::XmlReader& AReader);
};

// rFonts of the document defaults: without a name the engine's default font of new documents.
class TdxDefaultFontNameDestination : public TdxFontNameDestination {
 public:
  using TdxFontNameDestination::TdxFontNameDestination;
  String ReadFontName(platform::XmlReader& AReader) override;
};

class TdxRunStyleReferenceBaseDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  virtual void AssignStyleIndex(int32_t AIndex) = 0;
  int32_t LookupStyleIndex(const String& AStyleId) const {
    return GetImporter().LookupCharacterStyleIndex(AStyleId);
  }
};

class TdxRunStyleReferenceDestination : public TdxRunStyleReferenceBaseDestination {
 public:
  using TdxRunStyleReferenceBaseDestination::TdxRunStyleReferenceBaseDestination;
  void AssignStyleIndex(int32_t AIndex) override;
};
