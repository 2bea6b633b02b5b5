#pragma once
// Whether the keyboard belongs to an edit the user is typing into: an edit
// of another window holds the focus and the input method's target. A window
// that opens or comes forward meanwhile (a server's window, a box) does not
// take the focus from it, so the Enter that ends the line reaches the edit;
// a modal window still takes it.
namespace vanta {

class CCtrlBase;

bool IsTypingInAnotherWindow(CCtrlBase* ctrl);

}  // namespace vanta
