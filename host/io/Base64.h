// Base64 (RFC 4648, with padding) for image bytes in documents and data: URIs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host::io {

std::string Base64Encode(std::string_view bytes);
// Nothing for text that is not padded base64.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace host::io
