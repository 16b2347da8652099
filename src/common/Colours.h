#pragma once

#include <QColor>

// The colours the windows share, each in one place.
namespace Colours {

inline const QColor listYellow{0xFF, 0xFF, 0xC0}; // numbers, names and amounts
inline const QColor listOrange{0xFF, 0xE0, 0xC0}; // descriptions
inline const QColor totalGrey{0xC0, 0xC0, 0xC0};  // read-only totals
inline const QColor differenceDark{0x40, 0x40, 0x40};
inline const QColor recordedMonths{0xE0, 0xE0, 0xE0};
inline const QColor cardBox{0xFF, 0xC0, 0x80}; // the boxes of the printed card sheet
inline const QColor bracket{0xC0, 0x40, 0x00}; // the group brackets over the printed installment table
inline const QColor link{0x00, 0x80, 0x80};    // an address to click

} // namespace Colours
