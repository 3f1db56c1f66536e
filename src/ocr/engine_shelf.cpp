#include "ocr/engine_shelf.hpp"

#include <atomic>
#include <map>
#include <mutex>
#include <vector>

namespace cuesift {
namespace {

struct shelf {
    std::mutex lock;
    std::map<std::string, std::vector<std::unique_ptr<text_engine>>> engines;
};

// Tesseract shares its language data through a cache of its own, made by the first engine and
// torn down at exit in the reverse order of making. The shelf is made only when an engine is put
// back, after that cache, so that its engines are ended while the cache still holds their data.
std::atomic<shelf*> made_shelf{nullptr};

shelf& the_shelf() {
    static shelf engines;
    made_shelf.store(&engines);
    return engines;
}

}  // namespace

std::unique_ptr<text_engine> take_engine(const std::string& language) {
    if (shelf* const engines = made_shelf.load()) {
        const std::lock_guard guard(engines->lock);
        auto& kept = engines->engines[language];
        if (!kept.empty()) {
            std::unique_ptr<text_engine> engine = std::move(kept.back());
            kept.pop_back();
            return engine;
        }
    }
    return std::make_unique<text_engine>(language);
}

void return_engine(const std::string& language, std::unique_ptr<text_engine> engine) {
    shelf& engines = the_shelf();
    const std::lock_guard guard(engines.lock);
    engines.engines[language].push_back(std::move(engine));
}

}  // namespace cuesift
