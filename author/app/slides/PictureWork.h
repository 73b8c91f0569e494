#pragma once
// The slow part of editing a show, off the window's thread: reading and reducing images,
// optimising palettes and reading a slide show file. The window keeps painting meanwhile,
// with the progress window when there is more than one slide to do; each slide's result is
// put into the list on the window's thread as soon as it is ready, so the list fills and
// its thumbnails change while the work runs. The list is only ever written on the window's
// thread; the work reads it while nothing else writes it.

#include <QStringList>
#include <filesystem>
#include <functional>
#include <vector>

#include "author/slides/SlideList.h"

class QWidget;

namespace author {

enum class PictureRebuild {
    All,      // the image, the background, the size or the place changed: CreateAllPix
    Palette,  // only the palette or the dithering changed: CreatePalPic
};

// Called on the window's thread for each slide whose new pictures (or, after a palette
// optimisation, new palette) are in the list, or that has been added to it.
using SlideReady = std::function<void(int slide)>;

// Rebuilds the pictures of the slides.
void RebuildPictures(QWidget* owner, slides::SlideList& list, const std::vector<int>& numbers,
                     PictureRebuild kind, const SlideReady& ready);

// Appends one new slide for each image file, made as a new empty slide from the current one,
// with its image and pictures; the last becomes current. Returns the files that could not be
// read (their slides show the background only).
QStringList AddImageSlides(QWidget* owner, slides::SlideList& list, const QStringList& paths,
                           const SlideReady& ready);

// One optimised palette for every slide (all) or for the selected slides, and their reduced
// pictures in it.
void OptimisePalettes(QWidget* owner, slides::SlideList& list, bool all, const SlideReady& ready);

// Replaces the slides with those of a slide show file, as slides::LoadShow does, reporting
// each slide as it is read. A file that is not a slide show leaves the list as it was
// (cdg::Refused); one that ends early keeps the slides read so far (cdg::Refused); the last
// slide read becomes current either way.
void LoadShowFile(QWidget* owner, slides::SlideList& list, const std::filesystem::path& path,
                  const SlideReady& ready);

}  // namespace author
