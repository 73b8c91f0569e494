#pragma once
// The slides of a show, in order from slide 0, with the selection and the current slide
// the Slides tab works on. Slide 0 is the opening screen: always there, always first,
// never given an image, deleted or moved.

#include <filesystem>
#include <vector>

#include "author/slides/Slide.h"

namespace slides {

// The palette a new show starts with, before the low four bits of each component are
// set (DefaultPalette() has them set).
inline constexpr Palette StartPalette = {
    0,        128, 32768, 32896, 8388608,  8388736,  8421376,  8421504,
    12632256, 255, 65280, 65535, 16711680, 16711935, 16776960, 16777215,
};

// Sets the low four bits of every component, as every palette of a slide is stored.
cdg::ColourValue WithLowBits(cdg::ColourValue colour);
Palette DefaultPalette();

// The most slides a show holds, slide 0 included: far more than any real show, and few
// enough that their pictures fit in memory.
inline constexpr int MaxSlides = 5000;

inline constexpr std::int32_t DefaultViewingTime = 600;
inline constexpr std::int32_t DefaultFadeDuration = 150;

class SlideList {
public:
    // Slide 0 alone, with the default palette, a black background and no dithering; it
    // is current and selected. The effects folder decides the effect of new slides.
    explicit SlideList(std::filesystem::path effectsFolder = {});

    int Count() const { return static_cast<int>(slides_.size()); }
    int Last() const { return Count() - 1; }
    Slide& operator[](int n) { return slides_[static_cast<std::size_t>(n)]; }
    const Slide& operator[](int n) const { return slides_[static_cast<std::size_t>(n)]; }
    const std::filesystem::path& EffectsFolder() const { return effectsFolder_; }

    int Current() const { return current_; }
    // Makes n current and the only selected slide, as a click on the list does.
    void SetCurrent(int n);
    bool IsSelected(int n) const { return selected_[static_cast<std::size_t>(n)]; }
    void Select(int n, bool on) { selected_[static_cast<std::size_t>(n)] = on; }
    void SelectAll();
    // The selected slides from `first` on, in list order.
    std::vector<int> SelectedFrom(int first) const;

    // The selection, one flag a slide, and a selection put back with its current slide (an
    // edit taken back): one flag for each slide of the list as it is now.
    const std::vector<bool>& Selection() const { return selected_; }
    void RestoreSelection(std::vector<bool> selection, int current);
    // Replaces the `count` slides from `first` with `slides` and returns the slides it
    // replaced, so that an edit can be taken back and made again. Slide 0 stays first: a
    // replacement that would leave no slide is not made.
    std::vector<Slide> SwapSlides(int first, int count, std::vector<Slide> slides);

    // Appends a new slide with the defaults (empty) or a copy of the current slide with
    // its pictures; it becomes current. Returns its number.
    int AddSlide(bool empty);
    // Appends the slide as it is, pictures and all; it becomes current.
    int AppendSlide(Slide slide);
    // The fields a new empty slide gets while `current` is the current slide.
    Slide NewSlide(const Slide& current) const;
    // The fields slide 0 of a new list starts with: the default palette, a black
    // background, no dithering. Its pictures are not built.
    Slide OpeningSlide() const;

    // Removes every selected slide from 1; the highest of them, or the new last slide,
    // becomes current.
    void RemoveSelected();
    // Clears the image of every selected slide from 1 and rebuilds its pictures.
    void RemoveSelectedImages();
    // Move the current slide one place; false (and nothing moves) for slide 0, for slide
    // 1 upwards and for the last slide downwards.
    bool MoveCurrentUp();
    bool MoveCurrentDown();

private:
    std::filesystem::path effectsFolder_;
    std::vector<Slide> slides_;
    std::vector<bool> selected_;
    int current_ = 0;
};

}  // namespace slides
