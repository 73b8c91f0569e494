#pragma once

#include <string_view>

namespace slides {

// What a show build reports while it runs: a bar over the slides and a label naming
// the slide being drawn.
class ShowProgress {
public:
    virtual ~ShowProgress() = default;
    virtual void SetRange(int first, int last) = 0;
    virtual void SetValue(int value) = 0;
    virtual void ShowLabel(std::string_view label) = 0;
    // Once per slide: a good moment for windows to repaint.
    virtual void Refresh() {}
};

}  // namespace slides
