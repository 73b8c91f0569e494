/*
 * Keeps the ordered slides of a show beside a parallel vector of selection flags and a current
 * index, and every change keeps slides_ and selected_ the same length. NewSlide builds a slide
 * from the current one, copying only its palette, background and border; AppendSlide then adds it
 * and makes it current. RemoveSelected and the moves never touch slide 0, and SwapSlides refuses
 * to leave the list empty.
 */
#include "author/slides/SlideList.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "author/slides/BlockOrder.h"
#include "author/slides/EffectNames.h"
#include "author/slides/ImagePreparation.h"

namespace slides {

// Sets the low four bits of each channel, so 0x102030 becomes 0x1F2F3F. The final mask drops
// anything above 24 bits.
cdg::ColourValue WithLowBits(cdg::ColourValue colour) {
    return (colour | 0x0F0F0F) & 0xFFFFFF;
}

Palette DefaultPalette() {
    Palette palette = StartPalette;
    for (auto& colour : palette) {
        colour = WithLowBits(colour);
    }
    return palette;
}

SlideList::SlideList(std::filesystem::path effectsFolder)
    : effectsFolder_(std::move(effectsFolder)) {
    Slide first = OpeningSlide();
    CreateAllPix(first);
    slides_.push_back(std::move(first));
    selected_.push_back(true);
}

void SlideList::SetCurrent(int n) {
    current_ = n;
    std::fill(selected_.begin(), selected_.end(), false);
    // Only the current slide stays selected. n must lie in 0 to Last(), since it indexes selected_
    // directly.
    selected_[static_cast<std::size_t>(n)] = true;
}

void SlideList::SelectAll() {
    std::fill(selected_.begin(), selected_.end(), true);
}

std::vector<int> SlideList::SelectedFrom(int first) const {
    std::vector<int> chosen;
    for (int n = std::max(first, 0); n < Count(); ++n) {
        if (IsSelected(n)) {
            chosen.push_back(n);
        }
    }
    return chosen;
}

void SlideList::RestoreSelection(std::vector<bool> selection, int current) {
    // A selection whose size no longer matches the list, or a current index outside it, is ignored
    // and the present selection stays.
    if (selection.size() != slides_.size() || current < 0 || current > Last()) {
        return;
    }
    selected_ = std::move(selection);
    current_ = current;
}

std::vector<Slide> SlideList::SwapSlides(int first, int count, std::vector<Slide> slides) {
    // On refused arguments the slides are handed back so the caller keeps them; the last test
    // keeps at least one slide. Example: with Count 3, first 1, count 2 and no slides, 1 slide is
    // left and the call is accepted; first 0, count 3 and no slides is refused.
    if (first < 0 || count < 0 || first + count > Count() ||
        Count() - count + static_cast<int>(slides.size()) < 1) {
        return slides;
    }
    const auto from = slides_.begin() + first;
    std::vector<Slide> replaced(std::make_move_iterator(from),
                                std::make_move_iterator(from + count));
    slides_.erase(from, from + count);
    selected_.erase(selected_.begin() + first, selected_.begin() + first + count);
    // The inserted slides start unselected, spliced at the same position as the slides, so the two
    // vectors stay aligned.
    selected_.insert(selected_.begin() + first, slides.size(), false);
    slides_.insert(slides_.begin() + first, std::make_move_iterator(slides.begin()),
                   std::make_move_iterator(slides.end()));
    current_ = std::min(current_, Last());
    return replaced;
}

Slide SlideList::NewSlide(const Slide& current) const {
    Slide slide;
    for (int i = 0; i < 16; ++i) {
        slide.SetNumber(PaletteField + i, current.Number(PaletteField + i));
    }
    slide.SetNumber(BackgroundField, current.Number(BackgroundField));
    slide.SetNumber(BorderField, current.Number(BorderField));
    // The top-to-bottom effect is chosen only when its effect file is found in effectsFolder_.
    slide.SetEffect(std::string(FindEffectFile(effectsFolder_, TopToBottomEffect).empty()
                                    ? ScrollVerticalEffect
                                    : TopToBottomEffect));
    slide.SetNumber(ReverseField, 0);
    slide.SetNumber(ViewingTimeField, DefaultViewingTime);
    slide.SetNumber(DitherField, 1);
    slide.SetNumber(ResizeField, static_cast<std::int32_t>(ResizeMode::Fit));
    slide.SetNumber(AlignField, 5);
    slide.SetNumber(CropField, 1);
    slide.SetNumber(FadeDurationField, DefaultFadeDuration);
    return slide;
}

Slide SlideList::OpeningSlide() const {
    Slide first = NewSlide(Slide());
    first.SetPalette(DefaultPalette());
    first.SetNumber(DitherField, 0);
    return first;
}

int SlideList::AddSlide(bool empty) {
    if (!empty) {
        // Copies the whole current slide, pictures included, so no pictures are rebuilt.
        return AppendSlide(slides_[static_cast<std::size_t>(current_)]);
    }
    Slide slide = NewSlide(slides_[static_cast<std::size_t>(current_)]);
    CreateAllPix(slide);
    return AppendSlide(std::move(slide));
}

int SlideList::AppendSlide(Slide slide) {
    slides_.push_back(std::move(slide));
    selected_.push_back(false);
    SetCurrent(Last());
    return Last();
}

void SlideList::RemoveSelected() {
    int highest = 0;
    // Walking from the end keeps the indices still to be checked valid after each erase. Example:
    // removing 2 and 3 of slides 0-4 gives highest 3 and current min(3, 2) = 2, the former slide
    // 4.
    for (int n = Last(); n >= 1; --n) {
        if (IsSelected(n)) {
            highest = std::max(highest, n);
            slides_.erase(slides_.begin() + n);
            selected_.erase(selected_.begin() + n);
        }
    }
    SetCurrent(std::min(highest, Last()));
}

void SlideList::RemoveSelectedImages() {
    for (const int n : SelectedFrom(1)) {
        Slide& slide = slides_[static_cast<std::size_t>(n)];
        slide.SetImagePath({});
        CreateAllPix(slide);
    }
}

bool SlideList::MoveCurrentUp() {
    // Only slides from 2 up can move up, so slide 0 stays first.
    if (current_ < 2) {
        return false;
    }
    std::swap(slides_[static_cast<std::size_t>(current_)],
              slides_[static_cast<std::size_t>(current_ - 1)]);
    SetCurrent(current_ - 1);
    return true;
}

bool SlideList::MoveCurrentDown() {
    if (current_ < 1 || current_ > Last() - 1) {
        return false;
    }
    std::swap(slides_[static_cast<std::size_t>(current_)],
              slides_[static_cast<std::size_t>(current_ + 1)]);
    SetCurrent(current_ + 1);
    return true;
}

}  // namespace slides
