#pragma once

// Takes the keyboard focus away from whatever field holds it, so that no
// caret or pending input follows the cashier to the next screen.
void dropKeyboardFocus();
