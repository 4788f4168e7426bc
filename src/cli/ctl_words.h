// One script line split into words as a shell would for these commands: spaces separate words,
// double or single quotes keep spaces in one word, and an unquoted '#' starts a comment.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kvr {

struct SplitWords {
    std::vector<std::string> words;
    std::string problem;  // an unclosed quote
};

SplitWords splitWords(std::string_view line);

}  // namespace kvr
