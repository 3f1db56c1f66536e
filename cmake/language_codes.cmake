# Writes the C++ table of ISO 639-2 languages that have a two-letter or a bibliographic code,
# from the iso-codes JSON table.
#   cmake -DISO_639_2_JSON=<iso_639-2.json> -DOUTPUT=<file.cpp> -P language_codes.cmake
file(READ "${ISO_639_2_JSON}" table)
string(JSON count LENGTH "${table}" "639-2")
math(EXPR last "${count} - 1")
set(rows "")
foreach(i RANGE ${last})
  string(JSON entry GET "${table}" "639-2" ${i})
  string(JSON terminology GET "${entry}" "alpha_3")
  string(JSON two_letter ERROR_VARIABLE no_two_letter GET "${entry}" "alpha_2")
  string(JSON bibliographic ERROR_VARIABLE no_bibliographic GET "${entry}" "bibliographic")
  if(no_two_letter)
    set(two_letter "")
  endif()
  if(no_bibliographic)
    set(bibliographic "")
  endif()
  if(NOT two_letter STREQUAL "" OR NOT bibliographic STREQUAL "")
    string(APPEND rows "    {\"${terminology}\", \"${two_letter}\", \"${bibliographic}\"},\n")
  endif()
endforeach()

file(WRITE "${OUTPUT}.new" "// Generated from ${ISO_639_2_JSON} by cmake/language_codes.cmake.

#include \"text/language_codes.hpp\"

namespace cuesift {
namespace {

constexpr language_codes languages[] = {
${rows}};

}  // namespace

std::span<const language_codes> iso_639_2_languages() { return languages; }

}  // namespace cuesift
")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
