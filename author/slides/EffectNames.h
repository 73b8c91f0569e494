#pragma once
// Names of the special effects, compared without regard to case, and the older forms of
// field 24 that slide show files may still hold.

#include <array>
#include <string>
#include <string_view>

namespace slides {

inline constexpr std::string_view ClearScreenEffect = "Clear Screen";
inline constexpr std::string_view FadeEffect = "Fade";
inline constexpr std::string_view ScrollVerticalEffect = "Scroll (Vertical)";
inline constexpr std::string_view ScrollHorizontalEffect = "Scroll (Horizontal)";
inline constexpr std::string_view SmoothScrollVerticalEffect = "Smooth Scroll (Vertical)";
inline constexpr std::string_view SmoothScrollHorizontalEffect = "Smooth Scroll (Horizontal)";
inline constexpr std::string_view TopToBottomEffect = "Top to Bottom";

// In the order the effect chooser lists them. Every name after the sixth, and every name
// not listed here, draws its blocks in the order of an effect file.
inline constexpr std::array<std::string_view, 7> BuiltInEffects = {
    ClearScreenEffect,          FadeEffect,
    ScrollVerticalEffect,       ScrollHorizontalEffect,
    SmoothScrollVerticalEffect, SmoothScrollHorizontalEffect,
    TopToBottomEffect,
};

std::string UpperCase(std::string_view text);
std::string LowerCase(std::string_view text);
bool SameName(std::string_view a, std::string_view b);

// Field 24 as a slide show file holds it: the codes 101-106 of older files become their
// names, and a text "n - name" with n of 1000 or more becomes the name; any other text
// is the name itself.
std::string EffectFromFileText(std::string_view text);

}  // namespace slides
