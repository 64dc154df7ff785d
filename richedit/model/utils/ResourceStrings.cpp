#include "richedit/model/utils/ResourceStrings.h"

const platform::ResourceString sdxRichEditFileFilterDescription_AllFiles{
    "sdxRichEditFileFilterDescription_AllFiles", u"All Files"};
const platform::ResourceString sdxRichEditFileFilterDescription_RtfFiles{
    "sdxRichEditFileFilterDescription_RtfFiles", u"Rich Text Format"};
const platform::ResourceString sdxRichEditFileFilterDescription_OpenXmlFiles{
    "sdxRichEditFileFilterDescription_OpenXmlFiles", u"Word 2007 Document"};
const platform::ResourceString sdxRichEditFileFilterDescription_TextFiles{
    "sdxRichEditFileFilterDescription_TextFiles", u"Text Files"};
const platform::ResourceString sdxRichEditFileFilterDescription_HtmlFiles{
    "sdxRichEditFileFilterDescription_HtmlFiles", u"HyperText Markup Language Format"};
const platform::ResourceString sdxRichEditFileFilterDescription_DocFiles{
    "sdxRichEditFileFilterDescription_DocFiles", u"Microsoft Word Document"};
const platform::ResourceString sdxRichEditFileFilterDescription_BitmapFiles{
    "sdxRichEditFileFilterDescription_BitmapFiles", u"Windows Bitmap"};
const platform::ResourceString sdxRichEditFileFilterDescription_JPEGFiles{
    "sdxRichEditFileFilterDescription_JPEGFiles", u"JPEG File Interchange Format"};
const platform::ResourceString sdxRichEditFileFilterDescription_PNGFiles{
    "sdxRichEditFileFilterDescription_PNGFiles", u"Portable Network Graphics"};
const platform::ResourceString sdxRichEditFileFilterDescription_GifFiles{
    "sdxRichEditFileFilterDescription_GifFiles", u"Graphics Interchange Format"};
const platform::ResourceString sdxRichEditFileFilterDescription_TiffFiles{
    "sdxRichEditFileFilterDescription_TiffFiles", u"Tag Image File Format"};
const platform::ResourceString sdxRichEditFileFilterDescription_EmfFiles{
    "sdxRichEditFileFilterDescription_EmfFiles", u"Microsoft Enhanced Metafile"};
const platform::ResourceString sdxRichEditFileFilterDescription_WmfFiles{
    "sdxRichEditFileFilterDescription_WmfFiles", u"Windows Metafile"};
const platform::ResourceString sdxCurrentDocumentHyperlinkTooltip{"sdxCurrentDocumentHyperlinkTooltip",
                                                                  u"Current Document"};
const platform::ResourceString sdxRichEditCaption_PageHeader{"sdxRichEditCaption_PageHeader", u"Header"};
const platform::ResourceString sdxRichEditCaption_FirstPageHeader{"sdxRichEditCaption_FirstPageHeader",
                                                                  u"First Page Header"};
const platform::ResourceString sdxRichEditCaption_OddPageHeader{"sdxRichEditCaption_OddPageHeader",
                                                                u"Odd Page Header"};
const platform::ResourceString sdxRichEditCaption_EvenPageHeader{"sdxRichEditCaption_EvenPageHeader",
                                                                 u"Even Page Header"};
const platform::ResourceString sdxRichEditCaption_PageFooter{"sdxRichEditCaption_PageFooter", u"Footer"};
const platform::ResourceString sdxRichEditCaption_FirstPageFooter{"sdxRichEditCaption_FirstPageFooter",
                                                                  u"First Page Footer"};
const platform::ResourceString sdxRichEditCaption_OddPageFooter{"sdxRichEditCaption_OddPageFooter",
                                                                u"Odd Page Footer"};
const platform::ResourceString sdxRichEditCaption_EvenPageFooter{"sdxRichEditCaption_EvenPageFooter",
                                                                 u"Even Page Footer"};
const platform::ResourceString sdxRichEditCaption_SameAsPrevious{"sdxRichEditCaption_SameAsPrevious",
                                                                 u"Same as Previous"};
const platform::ResourceString sdxRichEditMsg_Loading{"sdxRichEditMsg_Loading", u"Loading..."};
const platform::ResourceString sdxRichEditMsg_Saving{"sdxRichEditMsg_Saving", u"Saving..."};
const platform::ResourceString sdxRichEditMsg_EncryptedFile{"sdxRichEditMsg_EncryptedFile",
                                                            u"Encrypted files are not currently supported"};
const platform::ResourceString sdxRichEditCaptionUnitPercent{"sdxRichEditCaptionUnitPercent", u"Percent"};
const platform::ResourceString sdxRichEditCaptionUnitInches{"sdxRichEditCaptionUnitInches", u"Inches"};
const platform::ResourceString sdxRichEditCaptionUnitCentimeters{"sdxRichEditCaptionUnitCentimeters",
                                                                 u"Centimeters"};
const platform::ResourceString sdxRichEditCaptionUnitMillimeters{"sdxRichEditCaptionUnitMillimeters",
                                                                 u"Millimeters"};
const platform::ResourceString sdxRichEditCaptionUnitPoints{"sdxRichEditCaptionUnitPoints", u"Points"};
const platform::ResourceString sdxRichEditUnitsInches{"sdxRichEditUnitsInches", u"\""};
const platform::ResourceString sdxRichEditUnitsCentimeters{"sdxRichEditUnitsCentimeters", u" cm"};
const platform::ResourceString sdxRichEditUnitsMillimeters{"sdxRichEditUnitsMillimeters", u" mm"};
const platform::ResourceString sdxRichEditUnitsPoints{"sdxRichEditUnitsPoints", u" pt"};
const platform::ResourceString sdxRichEditUnitsPicas{"sdxRichEditUnitsPicas", u" pi"};
const platform::ResourceString sdxRichEditUnitsPercent{"sdxRichEditUnitsPercent", u"%"};
const platform::ResourceString sdxRichEditConfirmSaveDocumentWithPasswordProtection{
    "sdxRichEditConfirmSaveDocumentWithPasswordProtection",
    u"This document is password protected. Saving it in a format other than a Word document will result in "
    u"the loss of this protection. Do you want to continue?"};
const platform::ResourceString sdxRichEditExceptionThrowInternalException{
    "sdxRichEditExceptionThrowInternalException", u"An internal error occurred"};
const platform::ResourceString sdxRichEditExceptionIsNotValid{"sdxRichEditExceptionIsNotValid",
                                                              u"'%s' is not a valid value for '%s'"};
const platform::ResourceString sdxRichEditExceptionUnsupportedDocVersion{
    "sdxRichEditExceptionUnsupportedDocVersion", u"Only MS Word 97 and later versions are supported"};
const platform::ResourceString sdxRichEditExceptionEncryptedFile{
    "sdxRichEditExceptionEncryptedFile", u"Encrypted files are not currently supported"};
const platform::ResourceString sdxRichEditExceptionUseDeletedStyleError{
    "sdxRichEditExceptionUseDeletedStyleError", u"Error: using deleted style"};
const platform::ResourceString sdxRichEditExceptionUseDeletedParagraphError{
    "sdxRichEditExceptionUseDeletedParagraphError", u"Error: using deleted paragraph"};
const platform::ResourceString sdxRichEditExceptionUseDeletedFieldError{
    "sdxRichEditExceptionUseDeletedFieldError", u"Error: using field paragraph"};
const platform::ResourceString sdxRichEditExceptionUseDeletedSectionError{
    "sdxRichEditExceptionUseDeletedSectionError", u"Error: using deleted section"};
const platform::ResourceString sdxRichEditExceptionUseDeletedBookmarkError{
    "sdxRichEditExceptionUseDeletedBookmarkError", u"Error: using deleted bookmark"};
const platform::ResourceString sdxRichEditExceptionUseDeletedHyperlinkError{
    "sdxRichEditExceptionUseDeletedHyperlinkError", u"Error: using deleted hyperlink"};
const platform::ResourceString sdxRichEditExceptionUseDeletedTableError{
    "sdxRichEditExceptionUseDeletedTableError", u"Error: using deleted table"};
const platform::ResourceString sdxRichEditExceptionUseDeletedTableRowError{
    "sdxRichEditExceptionUseDeletedTableRowError", u"Error: using deleted table row"};
const platform::ResourceString sdxRichEditExceptionUseDeletedTableCellError{
    "sdxRichEditExceptionUseDeletedTableCellError", u"Error: using deleted table cell"};
const platform::ResourceString sdxRichEditExceptionDocumentPositionDoesntMatchDocument{
    "sdxRichEditExceptionDocumentPositionDoesntMatchDocument",
    u"Error: specified document position or range belongs to other document or subdocument"};
const platform::ResourceString sdxRichEditExceptionUseInvalidDocument{
    "sdxRichEditExceptionUseInvalidDocument", u"Error: this document is no longer valid"};
const platform::ResourceString sdxRichEditExceptionUnsupportedFormatException{
    "sdxRichEditExceptionUnsupportedFormatException", u"File format is not supported"};
const platform::ResourceString sdxRichEditExceptionInvalidParentStyle{
    "sdxRichEditExceptionInvalidParentStyle",
    u"Error: invalid parent style assignment caused circular reference"};
const platform::ResourceString sdxRichEditExceptionInvalidValueRange{"sdxRichEditExceptionInvalidValueRange",
                                                                     u"The value must be between %s and %s."};
const platform::ResourceString sdxRichEditExceptionInvalidDivisor{"sdxRichEditExceptionInvalidDivisor",
                                                                  u"The number must be a divisor of %s."};
const platform::ResourceString sdxRichEditExceptionInvalidTabStop{"sdxRichEditExceptionInvalidTabStop",
                                                                  u"This is not a valid tab stop."};
const platform::ResourceString sdxRichEditExceptionVariableDeletedOrMissed{
    "sdxRichEditExceptionVariableDeletedOrMissed",
    u"Error: document variable is either missing or deleted (from Variables collection)"};
const platform::ResourceString sdxRichEditExceptionTopBottomSectionMarginsTooLarge{
    "sdxRichEditExceptionTopBottomSectionMarginsTooLarge",
    u"The top/bottom margins are too large for the page height in some sections."};
const platform::ResourceString sdxRichEditExceptionLeftRightSectionMarginsTooLarge{
    "sdxRichEditExceptionLeftRightSectionMarginsTooLarge",
    u"The left/right margins are too large for the page height in some sections."};
const platform::ResourceString sdxRichEditExceptionInvalidNumberingListIndex{
    "sdxRichEditExceptionInvalidNumberingListIndex",
    u"NumberingListIndex refers to a list that does not exist."};
const platform::ResourceString sdxRichEditExceptionInvalidImageFile{"sdxRichEditExceptionInvalidImageFile",
                                                                    u"The specified image is not valid."};
const platform::ResourceString sdxRichEditExceptionSearchComplete{"sdxRichEditExceptionSearchComplete",
                                                                  u"The search is complete."};
const platform::ResourceString sdxRichEditExceptionSearchInForwardDirectionComplete{
    "sdxRichEditExceptionSearchInForwardDirectionComplete", u"The end of the document has been reached."};
const platform::ResourceString sdxRichEditExceptionSearchInBackwardDirectionComplete{
    "sdxRichEditExceptionSearchInBackwardDirectionComplete",
    u"The beginning of the document has been reached."};
const platform::ResourceString sdxRichEditExceptionSearchInSelectionComplete{
    "sdxRichEditExceptionSearchInSelectionComplete", u"The search in the selection is finished."};
const platform::ResourceString sdxRichEditExceptionContinueSearchFromBeginningQuestion{
    "sdxRichEditExceptionContinueSearchFromBeginningQuestion",
    u"Do you want to start the search from the beginning of the document?"};
const platform::ResourceString sdxRichEditExceptionContinueSearchFromEndQuestion{
    "sdxRichEditExceptionContinueSearchFromEndQuestion",
    u"Do you want to start the search from the end of the document?"};
const platform::ResourceString sdxRichEditExceptionContinueSearchInRemainderQuestion{
    "sdxRichEditExceptionContinueSearchInRemainderQuestion",
    u"Do you want to search the remainder of the document?"};
const platform::ResourceString sdxRichEditExceptionSearchItemNotFound{
    "sdxRichEditExceptionSearchItemNotFound", u"The search item was not found."};
const platform::ResourceString sdxRichEditExceptionReplacementsCount{"sdxRichEditExceptionReplacementsCount",
                                                                     u"%s replacements were made."};
const platform::ResourceString sdxRichEditExceptionErrorLinkDeletedStyle{
    "sdxRichEditExceptionErrorLinkDeletedStyle", u"Error: cannot link deleted style"};
const platform::ResourceString sdxRichEditExceptionIncorrectNumericFieldFormat{
    "sdxRichEditExceptionIncorrectNumericFieldFormat",
    u"Error: number cannot be represented in the specified format."};
const platform::ResourceString sdxRichEditExceptionSyntaxErrorInFieldPattern{
    "sdxRichEditExceptionSyntaxErrorInFieldPattern", u"Syntax Error, %s."};
const platform::ResourceString sdxRichEditExceptionUnmatchedQuotesInFieldPattern{
    "sdxRichEditExceptionUnmatchedQuotesInFieldPattern", u"Error: pattern string contains unmatched quotes."};
const platform::ResourceString sdxRichEditExceptionUnknownSwitchArgument{
    "sdxRichEditExceptionUnknownSwitchArgument", u"Error! Unknown switch argument."};
const platform::ResourceString sdxRichEditExceptionUnexpectedEndOfFormula{
    "sdxRichEditExceptionUnexpectedEndOfFormula", u"!Unexpected end of formula."};
const platform::ResourceString sdxRichEditExceptionMissingOperator{"sdxRichEditExceptionMissingOperator",
                                                                   u"!Missing operator."};
const platform::ResourceString sdxRichEditExceptionZeroDivide{"sdxRichEditExceptionZeroDivide",
                                                              u"!Zero divide."};
const platform::ResourceString sdxRichEditExceptionBookmarkCreationFailing{
    "sdxRichEditExceptionBookmarkCreationFailing", u"Bookmark with the same name already exists. Replace?"};
const platform::ResourceString sdxRichEditExceptionDuplicateBookmark{
    "sdxRichEditExceptionDuplicateBookmark", u"Bookmark with that name already exists in the document"};
const platform::ResourceString sdxRichEditExceptionIncorrectPattern{"sdxRichEditExceptionIncorrectPattern",
                                                                    u"Incorrect pattern."};
const platform::ResourceString sdxRichEditExceptionDocumentProtectionInvalidPassword{
    "sdxRichEditExceptionDocumentProtectionInvalidPassword", u"The password is incorrect!"};
const platform::ResourceString sdxRichEditExceptionSelectBookmarkError{
    "sdxRichEditExceptionSelectBookmarkError", u"Cannot select a bookmark of inactive SubDocument."};
const platform::ResourceString sdxRichEditExceptionCantResetDefaultProperties{
    "sdxRichEditExceptionCantResetDefaultProperties", u"Can not reset default style settings."};
const platform::ResourceString sdxRichEditExceptionNoTocEntriesFound{"sdxRichEditExceptionNoTocEntriesFound",
                                                                     u"No table of contents entries found."};
const platform::ResourceString sdxRichEditExceptionNumberingListNotInListCollection{
    "sdxRichEditExceptionNumberingListNotInListCollection",
    u"Cannot use a numbering List. The numbering list must be added to Document.NumberingLists collection"};
const platform::ResourceString sdxRichEditExceptionParagraphStyleNameAlreadyExists{
    "sdxRichEditExceptionParagraphStyleNameAlreadyExists", u"This style name already exists."};
const platform::ResourceString sdxRichEditExceptionCannotInsertShapeIntoTextBox{
    "sdxRichEditExceptionCannotInsertShapeIntoTextBox", u"Shape can't be inserted into TextBox.Document."};
const platform::ResourceString sdxRichEditExceptionSelectionShouldContainAtLeastOneCharacter{
    "sdxRichEditExceptionSelectionShouldContainAtLeastOneCharacter",
    u"The selection should contain at least one character."};
const platform::ResourceString sdxRichEditExceptionCurrentSelectionAndSpecifiedSelectionIntersect{
    "sdxRichEditExceptionCurrentSelectionAndSpecifiedSelectionIntersect",
    u"Current selection and the specified selection intersect."};
const platform::ResourceString sdxRichEditExceptionSelectionShouldIncludeNotMoreThanOneRow{
    "sdxRichEditExceptionSelectionShouldIncludeNotMoreThanOneRow",
    u"A selection range should include not more than one row"};
const platform::ResourceString sdxRichEditExceptionFirstCellContinuesVerticalMerge{
    "sdxRichEditExceptionFirstCellContinuesVerticalMerge",
    u"The first cell in the selected range continues the vertical merge, which is not allowed in a selection "
    u"collection."};
const platform::ResourceString sdxRichEditExceptionPartiallySelectedCells{
    "sdxRichEditExceptionPartiallySelectedCells", u"Partially selected cells are not allowed."};
const platform::ResourceString sdxRichEditExceptionLastCellContinuesVerticalMerge{
    "sdxRichEditExceptionLastCellContinuesVerticalMerge",
    u"The last cell in the selected range continues the vertical merge, which is not allowed in a selection "
    u"collection."};
const platform::ResourceString sdxRichEditExceptionSelectionExtendsOutsideTable{
    "sdxRichEditExceptionSelectionExtendsOutsideTable",
    u"The selection extends outside the table, so the entire row must be selected."};
const platform::ResourceString sdxRichEditExceptionEmptyCollection{"sdxRichEditExceptionEmptyCollection",
                                                                   u"Cannot add an empty collection."};
const platform::ResourceString sdxRichEditExceptionSpecifiedSelectionsIntersect{
    "sdxRichEditExceptionSpecifiedSelectionsIntersect", u"Specified selections intersect."};
const platform::ResourceString sdxRichEditExceptionRangeCannotBeEmpty{
    "sdxRichEditExceptionRangeCannotBeEmpty", u"Range cannot be empty."};
const platform::ResourceString sdxRichEditExceptionOutOfRange{
    "sdxRichEditExceptionOutOfRange",
    u"Index was out of range. Must be non-negative and less than the size of the selection collection."};
const platform::ResourceString sdxRichEditExceptionCannotRemoveCaret{"sdxRichEditExceptionCannotRemoveCaret",
                                                                     u"Cannot remove caret."};
const platform::ResourceString sdxRichEditExceptionDeleteDefaultStyle{
    "sdxRichEditExceptionDeleteDefaultStyle", u"Error: cannot delete the default style"};

const Char* const dxRichEditProductName = u"dxRichEditControl";

void RegisterRichEditResourceStrings() {
  platform::Localizer::Instance().RegisterProduct(
      dxRichEditProductName, {
                                 &sdxRichEditFileFilterDescription_AllFiles,
                                 &sdxRichEditFileFilterDescription_RtfFiles,
                                 &sdxRichEditFileFilterDescription_OpenXmlFiles,
                                 &sdxRichEditFileFilterDescription_TextFiles,
                                 &sdxRichEditFileFilterDescription_HtmlFiles,
                                 &sdxRichEditFileFilterDescription_DocFiles,
                                 &sdxRichEditFileFilterDescription_BitmapFiles,
                                 &sdxRichEditFileFilterDescription_JPEGFiles,
                                 &sdxRichEditFileFilterDescription_PNGFiles,
                                 &sdxRichEditFileFilterDescription_GifFiles,
                                 &sdxRichEditFileFilterDescription_TiffFiles,
                                 &sdxRichEditFileFilterDescription_EmfFiles,
                                 &sdxRichEditFileFilterDescription_WmfFiles,
                                 &sdxCurrentDocumentHyperlinkTooltip,
                                 &sdxRichEditCaption_PageHeader,
                                 &sdxRichEditCaption_FirstPageHeader,
                                 &sdxRichEditCaption_OddPageHeader,
                                 &sdxRichEditCaption_EvenPageHeader,
                                 &sdxRichEditCaption_PageFooter,
                                 &sdxRichEditCaption_FirstPageFooter,
                                 &sdxRichEditCaption_OddPageFooter,
                                 &sdxRichEditCaption_EvenPageFooter,
                                 &sdxRichEditCaption_SameAsPrevious,
                                 &sdxRichEditMsg_Loading,
                                 &sdxRichEditMsg_Saving,
                                 &sdxRichEditMsg_EncryptedFile,
                                 &sdxRichEditCaptionUnitPercent,
                                 &sdxRichEditCaptionUnitInches,
                                 &sdxRichEditCaptionUnitCentimeters,
                                 &sdxRichEditCaptionUnitMillimeters,
                                 &sdxRichEditCaptionUnitPoints,
                                 &sdxRichEditUnitsInches,
                                 &sdxRichEditUnitsCentimeters,
                                 &sdxRichEditUnitsMillimeters,
                                 &sdxRichEditUnitsPoints,
                                 &sdxRichEditUnitsPicas,
                                 &sdxRichEditUnitsPercent,
                                 &sdxRichEditConfirmSaveDocumentWithPasswordProtection,
                                 &sdxRichEditExceptionThrowInternalException,
                                 &sdxRichEditExceptionIsNotValid,
                                 &sdxRichEditExceptionUnsupportedDocVersion,
                                 &sdxRichEditExceptionEncryptedFile,
                                 &sdxRichEditExceptionUseDeletedStyleError,
                                 &sdxRichEditExceptionUseDeletedParagraphError,
                                 &sdxRichEditExceptionUseDeletedFieldError,
                                 &sdxRichEditExceptionUseDeletedSectionError,
                                 &sdxRichEditExceptionUseDeletedBookmarkError,
                                 &sdxRichEditExceptionUseDeletedHyperlinkError,
                                 &sdxRichEditExceptionUseDeletedTableError,
                                 &sdxRichEditExceptionUseDeletedTableRowError,
                                 &sdxRichEditExceptionUseDeletedTableCellError,
                                 &sdxRichEditExceptionDocumentPositionDoesntMatchDocument,
                                 &sdxRichEditExceptionUseInvalidDocument,
                                 &sdxRichEditExceptionUnsupportedFormatException,
                                 &sdxRichEditExceptionInvalidParentStyle,
                                 &sdxRichEditExceptionInvalidValueRange,
                                 &sdxRichEditExceptionInvalidDivisor,
                                 &sdxRichEditExceptionInvalidTabStop,
                                 &sdxRichEditExceptionVariableDeletedOrMissed,
                                 &sdxRichEditExceptionTopBottomSectionMarginsTooLarge,
                                 &sdxRichEditExceptionLeftRightSectionMarginsTooLarge,
                                 &sdxRichEditExceptionInvalidNumberingListIndex,
                                 &sdxRichEditExceptionInvalidImageFile,
                                 &sdxRichEditExceptionSearchComplete,
                                 &sdxRichEditExceptionSearchInForwardDirectionComplete,
                                 &sdxRichEditExceptionSearchInBackwardDirectionComplete,
                                 &sdxRichEditExceptionSearchInSelectionComplete,
                                 &sdxRichEditExceptionContinueSearchFromBeginningQuestion,
                                 &sdxRichEditExceptionContinueSearchFromEndQuestion,
                                 &sdxRichEditExceptionContinueSearchInRemainderQuestion,
                                 &sdxRichEditExceptionSearchItemNotFound,
                                 &sdxRichEditExceptionReplacementsCount,
                                 &sdxRichEditExceptionErrorLinkDeletedStyle,
                                 &sdxRichEditExceptionIncorrectNumericFieldFormat,
                                 &sdxRichEditExceptionSyntaxErrorInFieldPattern,
                                 &sdxRichEditExceptionUnmatchedQuotesInFieldPattern,
                                 &sdxRichEditExceptionUnknownSwitchArgument,
                                 &sdxRichEditExceptionUnexpectedEndOfFormula,
                                 &sdxRichEditExceptionMissingOperator,
                                 &sdxRichEditExceptionZeroDivide,
                                 &sdxRichEditExceptionBookmarkCreationFailing,
                                 &sdxRichEditExceptionDuplicateBookmark,
                                 &sdxRichEditExceptionIncorrectPattern,
                                 &sdxRichEditExceptionDocumentProtectionInvalidPassword,
                                 &sdxRichEditExceptionSelectBookmarkError,
                                 &sdxRichEditExceptionCantResetDefaultProperties,
                                 &sdxRichEditExceptionNoTocEntriesFound,
                                 &sdxRichEditExceptionNumberingListNotInListCollection,
                                 &sdxRichEditExceptionParagraphStyleNameAlreadyExists,
                                 &sdxRichEditExceptionCannotInsertShapeIntoTextBox,
                                 &sdxRichEditExceptionSelectionShouldContainAtLeastOneCharacter,
                                 &sdxRichEditExceptionCurrentSelectionAndSpecifiedSelectionIntersect,
                                 &sdxRichEditExceptionSelectionShouldIncludeNotMoreThanOneRow,
                                 &sdxRichEditExceptionFirstCellContinuesVerticalMerge,
                                 &sdxRichEditExceptionPartiallySelectedCells,
                                 &sdxRichEditExceptionLastCellContinuesVerticalMerge,
                                 &sdxRichEditExceptionSelectionExtendsOutsideTable,
                                 &sdxRichEditExceptionEmptyCollection,
                                 &sdxRichEditExceptionSpecifiedSelectionsIntersect,
                                 &sdxRichEditExceptionRangeCannotBeEmpty,
                                 &sdxRichEditExceptionOutOfRange,
                                 &sdxRichEditExceptionCannotRemoveCaret,
                                 &sdxRichEditExceptionDeleteDefaultStyle,
                             });
}

void UnregisterRichEditResourceStrings() {
  platform::Localizer::Instance().UnregisterProduct(dxRichEditProductName);
}

namespace {

// Registration at start-up: this object lives in the same file as the strings, so any program
// that reads one of them links it in.
struct TdxRichEditResourceStringsRegistrar {
  TdxRichEditResourceStringsRegistrar() { RegisterRichEditResourceStrings(); }
};
const TdxRichEditResourceStringsRegistrar GRegistrar;

}  // namespace
