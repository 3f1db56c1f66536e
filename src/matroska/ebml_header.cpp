/*
 * Walks the direct children of the EBML header once, in stored order, and throws at the first
 * value it refuses. Other ids pass unexamined, and a repeated element is checked at each
 * occurrence.
 */
#include "matroska/ebml_header.hpp"

#include <stdexcept>
#include <string_view>

namespace matroska {

void check_ebml_header(const element& ebml_header) {
    for (const element& child : children(ebml_header)) {
        switch (child.id) {
            case doc_type_id: {
                // Data that is empty or all zeros is refused: find_last_not_of gives npos, adding
                // 1 wraps to 0, and the empty string matches neither name.
                std::string_view doc_type = child.data.chars();
                // EBML pads strings with zero bytes; GStreamer writes "webm" that way.
                doc_type = doc_type.substr(0, doc_type.find_last_not_of('\0') + 1);
                if (doc_type != "matroska" && doc_type != "webm") {
                    throw std::runtime_error("DocType MUST be \"matroska\" or \"webm\"");
                }
                break;
            }
            case doc_type_read_version_id:
                if (uint_value(child) > 4) {
                    throw std::runtime_error("Unable to read Matroska files newer than 4.");
                }
                break;
            case ebml_max_id_length_id:
                // Present but empty data reads as 0 and is refused here, while the version check
                // above lets 0 through.
                if (uint_value(child) != 4) throw std::runtime_error("EBMLMaxIDLength MUST be 4");
                break;
            case ebml_max_size_length_id: {
                const std::uint64_t length = uint_value(child);
                if (length < 1 || length > 8) {
                    throw std::runtime_error("EBMLMaxSizeLength MUST be between 1 and 8 inclusive");
                }
                break;
            }
        }
    }
}

}  // namespace matroska
