/*
 * Turns the search's events into JSON messages while keeping totals at two levels. begin_file
 * resets the state of one file, match and context write through write_subtitle, which puts out
 * "begin" only when the first subtitle needs it, and end_file folds the file's count and time into
 * the run's totals, which finish reports. When only totals are wanted, matches are still counted
 * but no subtitle is written, so begun_ stays false.
 */
#include "output/json_action.hpp"

#include <string>
#include <utility>

#include "output/output.hpp"

namespace cuesift {
namespace {

json stats_data(std::chrono::nanoseconds elapsed, std::uint64_t searches,
                std::uint64_t searches_with_match, std::uint64_t matches) {
    json data = json::object();
    data["elapsed"] = duration_data(elapsed);
    data["searches"] = searches;
    data["searches_with_match"] = searches_with_match;
    data["matches"] = matches;
    return data;
}

}  // namespace

json_action::json_action(messages written) : written_(written), run_start_(clock::now()) {}

void json_action::begin_file(const searched_file& file) {
    file_start_ = clock::now();
    path_ = arbitrary_data(file.path);
    begun_ = false;
    file_matches_ = 0;
}

void json_action::write_subtitle(const char* type, const subtitle_event& event,
                                 const match_span* match) {
    if (!begun_) {
        json data = json::object();
        data["path"] = path_;
        write_output(json_line(json_message("begin", std::move(data))));
        begun_ = true;
    }
    json time = json::object();
    time["start"] = time_data(event.time);
    // An unknown end time becomes null, so the key is present either way.
    time["end"] = event.end_time ? time_data(*event.end_time) : json();

    json submatches = json::array();
    if (match) {
        json submatch = json::object();
        submatch["match"] = arbitrary_data(matched_bytes(event.text, *match));
        submatch["start"] = match->position;
        // The end is exclusive: position 4 and length 3 give end 7.
        submatch["end"] = match->position + match->length;
        submatches.push_back(std::move(submatch));
    }

    json data = json::object();
    data["path"] = path_;
    data["track"] = track_data(*event.track);
    data["time"] = std::move(time);
    data["lines"] = arbitrary_data(event.text);
    data["submatches"] = std::move(submatches);
    write_output(json_line(json_message(type, std::move(data))));
}

void json_action::match(const subtitle_event& event) {
    ++file_matches_;
    if (written_ == messages::all) write_subtitle("match", event, &event.span);
}

void json_action::context(const subtitle_event& event) {
    if (written_ == messages::all) write_subtitle("context", event, nullptr);
}

void json_action::end_file(const searched_file&, const file_outcome& outcome) {
    const std::chrono::nanoseconds elapsed = clock::now() - file_start_;
    searching_ += elapsed;
    ++searches_;
    if (file_matches_ > 0) ++searches_with_match_;
    matches_ += file_matches_;

    if (outcome.error) write_output(json_line(error_message(path_, *outcome.error)));
    // With all messages wanted, a file that never got its "begin" gets no "end" either, though its
    // error has been written by now; with totals only, "end" is written even for a file without
    // matches.
    if (!begun_ && written_ == messages::all) return;
    json data = json::object();
    data["path"] = path_;
    data["stats"] = stats_data(elapsed, 1, file_matches_ > 0 ? 1 : 0, file_matches_);
    write_output(json_line(json_message("end", std::move(data))));
}

void json_action::finish() {
    json data = json::object();
    // This runs from construction, while the stats carry the files' own times added up: two files
    // of 2 s each with 1 s spent outside them give 5 s here and 4 s there.
    data["elapsed_total"] = duration_data(clock::now() - run_start_);
    data["stats"] = stats_data(searching_, searches_, searches_with_match_, matches_);
    write_output(json_line(json_message("summary", std::move(data))));
}

}  // namespace cuesift
