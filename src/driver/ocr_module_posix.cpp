#include "driver/ocr_module.hpp"

#include <stdexcept>

#if CUESIFT_OCR
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "source/image_text_module.hpp"
#endif

namespace cuesift {

#if CUESIFT_OCR
namespace {

namespace fs = std::filesystem;

[[noreturn]] void unavailable(const std::string& reason) {
    throw std::runtime_error("OCR is not available: " + reason);
}

// The folder of the running program itself, however it was started, so that a package unpacked
// into any folder finds its own module.
fs::path program_folder() {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) unavailable("the program's own path is unknown (" + error.message() + ")");
    return program.parent_path();
}

}  // namespace

image_text_reader_maker load_ocr_module() {
    const fs::path folder = program_folder();
    const fs::path installed = (folder / CUESIFT_OCR_MODULE_FROM_PROGRAM).lexically_normal();
    for (const fs::path& module : {folder / CUESIFT_OCR_MODULE_NAME, installed / CUESIFT_OCR_MODULE_NAME}) {
        std::error_code error;
        if (!fs::exists(module, error)) continue;
        // Never closed: the module's own exit code ends its engines and Tesseract's data.
        void* const handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) unavailable(::dlerror());
        void* const entry = ::dlsym(handle, image_text_module_entry);
        if (!entry) unavailable(::dlerror());
        return reinterpret_cast<image_text_module_function>(entry)();
    }
    unavailable("no " CUESIFT_OCR_MODULE_NAME " beside the program or in " + installed.string());
}

#else

image_text_reader_maker load_ocr_module() {
    throw std::runtime_error("OCR is not available in this build");
}

#endif

}  // namespace cuesift
