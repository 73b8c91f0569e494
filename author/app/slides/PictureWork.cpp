#include "author/app/slides/PictureWork.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>
#include <memory>

#include "author/app/progress/LongWork.h"
#include "author/slides/ImagePreparation.h"
#include "author/slides/PaletteOptimiser.h"
#include "author/slides/ShowCompiler.h"
#include "author/slides/ShowFile.h"

namespace author {
namespace {

// Runs `ready` with the window's thread; the work's thread goes on at once.
void OnWindowThread(QWidget* owner, std::function<void()> ready) {
    QMetaObject::invokeMethod(owner, std::move(ready), Qt::QueuedConnection);
}

// The work, then whatever it handed to the window's thread and has not run yet: results
// are all in the list when this returns, also when the work failed half-way.
void Run(QWidget* owner, bool showWindow, const std::function<void(WorkProgress&)>& work) {
    try {
        RunLongWork(owner, work, showWindow);
    } catch (...) {
        QCoreApplication::sendPostedEvents(owner, QEvent::MetaCall);
        throw;
    }
    QCoreApplication::sendPostedEvents(owner, QEvent::MetaCall);
}

// Before slide i (from 0) of `count`: the bar counts the slides done, the label names the
// one being prepared.
void Report(WorkProgress& progress, int i, int count, const slides::Slide& slide) {
    progress.SetValue(i);
    progress.ShowSource(slides::ProgressLabel(i + 1, count, slide));
}

}  // namespace

void RebuildPictures(QWidget* owner, slides::SlideList& list, const std::vector<int>& numbers,
                     PictureRebuild kind, const SlideReady& ready) {
    if (numbers.empty()) {
        return;
    }
    const int count = static_cast<int>(numbers.size());
    Run(owner, count > 1, [&](WorkProgress& progress) {
        progress.SetRange(0, count);
        for (int i = 0; i < count; ++i) {
            const int n = numbers[static_cast<std::size_t>(i)];
            auto slide = std::make_shared<slides::Slide>(list[n]);
            Report(progress, i, count, *slide);
            if (kind == PictureRebuild::All) {
                slides::CreateAllPix(*slide);
            } else {
                slides::CreatePalPic(*slide);
            }
            OnWindowThread(owner, [&list, &ready, n, slide] {
                list[n].pictures = std::move(slide->pictures);
                ready(n);
            });
        }
    });
}

QStringList AddImageSlides(QWidget* owner, slides::SlideList& list, const QStringList& paths,
                           const SlideReady& ready) {
    QStringList unreadable;
    if (paths.isEmpty()) {
        return unreadable;
    }
    // Every new slide copies the one added before it, which copied its own from the current
    // slide: they are all made alike.
    const slides::Slide model = list.NewSlide(list[list.Current()]);
    const int count = static_cast<int>(paths.size());
    Run(owner, count > 1, [&](WorkProgress& progress) {
        progress.SetRange(0, count);
        for (int i = 0; i < count; ++i) {
            auto slide = std::make_shared<slides::Slide>(model);
            slide->SetImagePath(paths[i].toStdString());
            Report(progress, i, count, *slide);
            slides::CreateAllPix(*slide);
            OnWindowThread(owner, [&list, &ready, &unreadable, slide] {
                if (!slide->pictures.imageRead) {
                    unreadable << QString::fromStdString(slide->ImagePath());
                }
                ready(list.AppendSlide(std::move(*slide)));
            });
        }
    });
    return unreadable;
}

void OptimisePalettes(QWidget* owner, slides::SlideList& list, bool all, const SlideReady& ready) {
    std::vector<int> chosen;
    for (int n = 0; n < list.Count(); ++n) {
        if (all || list.IsSelected(n)) {
            chosen.push_back(n);
        }
    }
    if (chosen.empty()) {
        return;
    }
    const int count = static_cast<int>(chosen.size());
    Run(owner, count > 1, [&](WorkProgress& progress) {
        std::vector<const slides::Slide*> pictures;
        for (const int n : chosen) {
            pictures.push_back(&list[n]);
        }
        progress.ShowSource("Optimising the palette");
        const slides::Palette palette = slides::OptimisedPalette(pictures);
        progress.SetRange(0, count);
        for (int i = 0; i < count; ++i) {
            const int n = chosen[static_cast<std::size_t>(i)];
            auto slide = std::make_shared<slides::Slide>(list[n]);
            Report(progress, i, count, *slide);
            slide->SetPalette(palette);
            slides::CreatePalPic(*slide);
            OnWindowThread(owner, [&list, &ready, n, slide, palette] {
                list[n].SetPalette(palette);
                list[n].pictures = std::move(slide->pictures);
                ready(n);
            });
        }
    });
}

void LoadShowFile(QWidget* owner, slides::SlideList& list, const std::filesystem::path& path,
                  const SlideReady& ready) {
    // The header first: a file that is not a slide show changes nothing.
    auto reader = std::make_shared<slides::ShowReader>(path);
    list.SelectAll();
    list.RemoveSelected();
    // Slide 0 starts afresh, so nothing of the previous show stays in it, also when the
    // file ends before slide 0 is whole. Each later slide is read over a new empty slide
    // made from the slide read before it, so that fields the file does not carry keep its
    // values; only whole slides join the list.
    list[0] = list.OpeningSlide();
    slides::CreateAllPix(list[0]);
    ready(0);
    const auto finish = [&] { list.SetCurrent(list.Last()); };
    try {
        Run(owner, true, [&](WorkProgress& progress) {
            reader->ReadCounts();
            const int count = reader->SlideCount();
            progress.SetRange(0, count);
            slides::Slide previous = list.OpeningSlide();
            for (int i = 0; i < count; ++i) {
                auto slide =
                    std::make_shared<slides::Slide>(i == 0 ? previous : list.NewSlide(previous));
                reader->ReadSlide(*slide);  // a slide the file ends inside stays out
                Report(progress, i, count, *slide);
                previous = *slide;  // its fields are what the next slide starts from
                slides::CreateAllPix(*slide);
                OnWindowThread(owner, [&list, &ready, slide, i] {
                    if (i == 0) {
                        list[0] = std::move(*slide);
                        ready(0);
                    } else {
                        ready(list.AppendSlide(std::move(*slide)));
                    }
                });
            }
        });
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace author
