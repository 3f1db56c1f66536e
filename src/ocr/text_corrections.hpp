#pragma once

#include <string>

namespace cuesift {

// Mends the confusions text recognition makes between look-alike characters where the
// neighbours leave no doubt: "|" is "I"; "l" alone, before 'm, 'll, 'd, 've, or making "lt",
// "ln", "ls", "lf" is "I"; "I" after a lower-case letter (but in "Mc") is "l"; "l", "I" and "O"
// among digits are "1" and "0"; "1" between lower-case letters is "l".
void correct_confusions(std::string& text);

}  // namespace cuesift
