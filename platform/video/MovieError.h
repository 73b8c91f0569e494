#pragma once

#include <stdexcept>

namespace video {

// A movie that could not be encoded or written: an encoder this FFmpeg lacks, settings
// it refuses, or a failure while encoding. The text says which, for the user.
class MovieError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace video
