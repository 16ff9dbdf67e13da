#pragma once

#include <string>
#include <string_view>

// UTF-8 <-> UTF-16 for the spooler's wide-character names, without a toolkit.
// Malformed input becomes U+FFFD rather than failing.
std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
