/*
 * Writes a line for each track as it is reported, and an error line at the end if the file failed.
 * begin_file must come first, since it stores the path the other messages repeat.
 */
#include "output/json_track_list_action.hpp"

#include <utility>

#include "output/output.hpp"
#include "source/listed_track.hpp"

namespace cuesift {

void json_track_list_action::begin_file(const searched_file& file) {
    path_ = arbitrary_data(file.path);
}

void json_track_list_action::track(const listed_track& listed) {
    json data = json::object();
    data["path"] = path_;
    data["track"] = track_data(*listed.track);
    data["kind"] = track_kind(listed.type);
    data["searched"] = searched(listed.treatment);
    data["chosen"] = listed.chosen;
    data["search"] = treatment_text(listed.treatment, false);
    write_output(json_line(json_message("track", std::move(data))));
}

// Tracks listed before a failure stay in the output; success adds no closing message.
void json_track_list_action::end_file(const searched_file&, const file_outcome& outcome) {
    if (outcome.error) write_output(json_line(error_message(path_, *outcome.error)));
}

}  // namespace cuesift
