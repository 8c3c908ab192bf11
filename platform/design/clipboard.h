// The system clipboard as text: how a designer hands components to another
// form, another designer or a text editor.
#pragma once

#include <string>

void SetClipboardText(const std::string& Text);
// Empty when the clipboard holds no text.
std::string GetClipboardText();
