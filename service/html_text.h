// Text put into HTML: every character that could end a text or an attribute value is escaped.
#pragma once

#include <string>
#include <string_view>

namespace lotto::service {

// `text` with &, <, >, " and ' replaced by character references; safe in element content and in
// quoted attribute values.
std::string escapeHtml(std::string_view text);

}  // namespace lotto::service
