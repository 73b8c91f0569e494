#pragma once

#include <cstdint>
#include <string_view>

namespace lyrics {

// What a lyrics build reports while it runs: the stage it is at and a bar through it.
class BuildProgress {
public:
    virtual ~BuildProgress() = default;
    virtual void Stage(std::string_view label) = 0;
    virtual void SetRange(std::int64_t first, std::int64_t last) = 0;
    virtual void SetValue(std::int64_t value) = 0;
};

}  // namespace lyrics
