/*
 * One pass over the characters, carrying the open quote and whether a word has begun.
 */
#include "cli/ctl_words.h"

namespace kvr {

SplitWords splitWords(std::string_view line) {
    SplitWords result;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            // Set here so that an empty pair of quotes still yields an empty word.
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r') {
            if (inWord) {
                result.words.push_back(std::move(word));
                // A moved-from string has unspecified contents, so it is emptied before reuse.
                word.clear();
                inWord = false;
            }
        } else if (c == '#' && !inWord) {
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote != 0) {
        result.problem = std::string("a quote (") + quote + ") is not closed";
        // An unclosed quote drops the words already split.
        result.words.clear();
        return result;
    }
    if (inWord) {
        result.words.push_back(std::move(word));
    }
    return result;
}

}  // namespace kvr
