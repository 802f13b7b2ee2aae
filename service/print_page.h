// The printable page of the print endpoint, and its error page.
#pragma once

#include <string>
#include <string_view>

#include "service/print_form.h"

namespace lotto::service {

// A complete HTML document (UTF-8): the title "星衡彩坊列印" + the game's name, a header line with
// the ticket count, periods and cost as the program shows it, a 列印 button, and for each group its
// QR code (error correction L, quiet zone 4, SVG) beside its numbered ticket lines. The print
// style sheet hides the button and keeps each code with its tickets on one sheet. The only
// script is printPageScript(); every text from the form is escaped.
std::string renderPrintPage(const PrintSet& set);

// A readable HTML error page for a refused post, the message escaped.
std::string renderPrintErrorPage(std::string_view message);

// The page's one script (it wires the 列印 button), for the content security policy.
std::string_view printPageScript();

}  // namespace lotto::service
