#pragma once
// Qt takes a mnemonic on "İ" ("&İptal", "&İndeks") for Alt+İ, a key that no
// keyboard sends: the "i" key gives Qt::Key_I with the text "i" on US and
// Turkish layouts alike, so Alt+i would type an "i" into the focused field
// instead of pressing the button. Once answerDottedIMnemonics() has run, the
// "i" key presses what shows an underlined "İ": with Alt, the button of the
// window that has the keyboard; with or without Alt, the item of the menu
// that is open. A Turkish reader pairs "i" with "İ" and "ı" with "I", so
// "i" goes to "İ" before a mnemonic on the Latin "I", which the dotless
// "ı" key (text "ı") still reaches as before; where the window has no "İ",
// "i" reaches the "I" too, as it always did.
//
// Every window that shows such a text calls it; calling it again does
// nothing. It needs a QApplication.

namespace vz {

void answerDottedIMnemonics();

} // namespace vz
