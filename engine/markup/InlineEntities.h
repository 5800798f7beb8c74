// Character entities of the inline side: &quot; &amp; &lt; &gt; &hat; &nbsp; and &#N;.
#pragma once

#include <string>

// Characters that may follow '&' before the ';' of an entity.
inline constexpr int kEntityMaxChars = 7;

// Decodes the name between '&' and ';' into the character it stands for, in the engine charset.
// False when the name is no entity (the '&' is then written as it is). An entity may decode to
// no character: &#N; with a code point that the engine charset cannot hold.
bool DecodeInlineEntity(const std::string& name, std::string& out);

// The character of a Unicode code point in the engine charset; empty when it has none.
std::string EncodeCodePoint(unsigned long code_point);
