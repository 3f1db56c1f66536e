#include "subtitle_file/text_conversion.hpp"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <string>

namespace subtitle_file {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// An iconv descriptor, closed when it goes.
class converter {
public:
    explicit converter(const std::string& encoding) : handle_(iconv_open("UTF-8", encoding.c_str())) {
        if (handle_ == reinterpret_cast<iconv_t>(-1)) {
            throw std::runtime_error("Unknown subtitle encoding: " + encoding);
        }
    }
    ~converter() { iconv_close(handle_); }
    converter(const converter&) = delete;
    converter& operator=(const converter&) = delete;

    iconv_t get() const noexcept { return handle_; }

private:
    iconv_t handle_;
};

}  // namespace

void append_converted_to_utf8(std::string_view bytes, std::string_view encoding, std::string& out) {
    const converter conversion{std::string(encoding)};
    // Every encoding read here takes at most four UTF-8 bytes per input byte; more room is made
    // when it does not suffice.
    std::size_t written = out.size();
    out.resize(written + bytes.size() + bytes.size() / 2 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t in_left = bytes.size();
    while (true) {
        char* next = out.data() + written;
        std::size_t room = out.size() - written;
        const std::size_t result = iconv(conversion.get(), in_left > 0 ? &in : nullptr, &in_left, &next, &room);
        written = next - out.data();
        if (result != static_cast<std::size_t>(-1)) break;  // all of it converted
        if (errno == E2BIG) {
            out.resize(out.size() + in_left * 4 + 16);
        } else {
            // A byte that is no text here, or a sequence cut off at the end: one replacement, and
            // the conversion goes on after that byte in its first state.
            out.resize(std::max(out.size(), written + replacement.size() + in_left * 4 + 16));
            out.replace(written, replacement.size(), replacement);
            written += replacement.size();
            ++in;
            --in_left;
            iconv(conversion.get(), nullptr, nullptr, nullptr, nullptr);
        }
    }
    out.resize(written);
}

}  // namespace subtitle_file
