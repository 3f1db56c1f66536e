#pragma once

#include "matroska/ebml.hpp"

namespace matroska {

// Checks the EBML header's DocType and limits in stored order; throws std::runtime_error with the
// message of the first value this reader cannot accept. Absent values are not checked.
void check_ebml_header(const element& ebml_header);

}  // namespace matroska
