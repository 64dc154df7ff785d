#include "platform/ui/QtKeyMap.h"

#include <array>
#include <utility>

namespace platform {

namespace {

struct TQtKeyRow {
  int QtKey;
  uint16_t VirtualKey;
};

// Keys whose code differs between the toolkit and the tables; letters and digits map to
// themselves and are not listed.
constexpr std::array<TQtKeyRow, 40> kQtKeyRows{{
    {Qt::Key_Backspace, 8},      {Qt::Key_Tab, 9},          {Qt::Key_Backtab, 9},
    {Qt::Key_Clear, 12},         {Qt::Key_Return, 13},      {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},         {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},         {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},        {Qt::Key_PageDown, 34},    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},          {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},         {Qt::Key_Down, 40},        {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},        {Qt::Key_Semicolon, 186},  {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},         {Qt::Key_Comma, 188},      {Qt::Key_Less, 188},
    {Qt::Key_Minus, 189},        {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},      {Qt::Key_Slash, 191},      {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},  {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
    {Qt::Key_BracketRight, 221}, {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_AltGr, 165},
}};

// Shifted digits as the toolkit reports them on a US layout: the key under them is the digit.
constexpr std::array<std::pair<int, uint16_t>, 10> kShiftedDigits{{{Qt::Key_Exclam, '1'},
                                                                   {Qt::Key_At, '2'},
                                                                   {Qt::Key_NumberSign, '3'},
                                                                   {Qt::Key_Dollar, '4'},
                                                                   {Qt::Key_Percent, '5'},
                                                                   {Qt::Key_AsciiCircum, '6'},
                                                                   {Qt::Key_Ampersand, '7'},
                                                                   {Qt::Key_Asterisk, '8'},
                                                                   {Qt::Key_ParenLeft, '9'},
                                                                   {Qt::Key_ParenRight, '0'}}};

}  // namespace

uint16_t VirtualKeyOfQtKey(int AQtKey, Qt::KeyboardModifiers AModifiers) {
  if (AModifiers.testFlag(Qt::KeypadModifier)) {
    if (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9) return static_cast<uint16_t>(96 + (AQtKey - Qt::Key_0));
    switch (AQtKey) {
      case Qt::Key_Asterisk:
        return 106;
      case Qt::Key_Plus:
        return 107;
      case Qt::Key_Minus:
        return 109;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return 110;
      case Qt::Key_Slash:
        return 111;
      default:
        break;
    }
  }
  if ((AQtKey >= Qt::Key_A && AQtKey <= Qt::Key_Z) || (AQtKey >= Qt::Key_0 && AQtKey <= Qt::Key_9))
    return static_cast<uint16_t>(AQtKey);
  if (AQtKey >= Qt::Key_F1 && AQtKey <= Qt::Key_F24)
    return static_cast<uint16_t>(112 + (AQtKey - Qt::Key_F1));
  for (const TQtKeyRow& row : kQtKeyRows)
    if (row.QtKey == AQtKey) return row.VirtualKey;
  for (const auto& [qtKey, key] : kShiftedDigits)
    if (qtKey == AQtKey) return key;
  return 0;
}

TShiftState ShiftStateOfQtModifiers(Qt::KeyboardModifiers AModifiers) {
  TShiftState result;
  if (AModifiers.testFlag(Qt::ShiftModifier)) result.Include(TShiftStateItem::ssShift);
  if (AModifiers.testFlag(Qt::ControlModifier)) result.Include(TShiftStateItem::ssCtrl);
  if (AModifiers.testFlag(Qt::AltModifier)) result.Include(TShiftStateItem::ssAlt);
  return result;
}

}  // namespace platform
