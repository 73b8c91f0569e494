#include "tools/gstool/TrackExport.h"

#include <algorithm>
#include <cmath>

#include "cdg/PackDecoder.h"
#include "platform/audio/OfflineRender.h"
#include "tools/gstool/ScreenFrame.h"
#include "tools/gstool/TrackSound.h"

namespace gstool {
namespace {

// The pack due at a track time, as the player's clock takes it: 3 t div 10 of the whole
// milliseconds. The small allowance keeps a time that is a whole millisecond in exact
// arithmetic (5 s at 30 frames a second) from falling just short of it in floating point.
std::int64_t DuePack(double trackMs) {
    const auto milliseconds = static_cast<std::int64_t>(std::floor(trackMs + 1e-6));
    return 3 * std::max<std::int64_t>(milliseconds, 0) / 10;
}

// The track's screen, decoded forward as time goes on.
class TrackScreen {
public:
    explicit TrackScreen(const engine::TrackMedia& media) : media_(media), decoder_(state_) {
        decoder_.ShowCode(0, cdg::EmptyPack);
    }
    // Decodes up to the pack due; true when a pack was decoded since the last call.
    bool DecodeTo(std::int64_t due) {
        const std::int64_t last = std::min(due, media_.PackCount());
        const bool any = last > decoded_;
        while (decoded_ < last) {
            decoder_.ShowCode(static_cast<std::int32_t>(decoded_ + 1),
                              media_.packs.At(decoded_));
            ++decoded_;
        }
        return any;
    }
    const cdg::DisplayState& State() const { return state_; }

private:
    const engine::TrackMedia& media_;
    cdg::DisplayState state_;
    cdg::PackDecoder decoder_;
    std::int64_t decoded_ = 0;
};

}  // namespace

void ExportTrack(const engine::TrackMedia& media, const ExportPart& part, int width, int height,
                 int fps, video::MovieWriter& writer, tracks::TrackProgress& progress) {
    TrackScreen screen(media);
    ScreenFrame frame(width, height);
    TrackSound sound(media, part.key, part.speed, part.fromMs, part.toMs);
    progress.SetRange(std::llround(part.fromMs), std::llround(part.toMs));

    // Frame k shows what is heard at sound frame k x rate / fps of the movie.
    const double soundPerFrame = static_cast<double>(audio::RenderRate) / fps;
    std::int64_t soundFrames = 0;  // given to the writer before the current block
    std::int64_t frames = 0;
    bool first = true;
    TrackBlock block;
    while (sound.Next(block)) {
        writer.WriteAudio(block.samples);
        const auto blockFrames = static_cast<double>(block.Frames());
        for (;;) {
            const double at =
                static_cast<double>(frames) * soundPerFrame - static_cast<double>(soundFrames);
            if (at >= blockFrames) {
                break;
            }
            const double trackMs = block.firstMs + at * block.msPerFrame;
            // Most frames show the screen as it was: nothing to take, paint or convert.
            if ((screen.DecodeTo(DuePack(trackMs)) || first) && frame.Update(screen.State())) {
                frame.Paint(writer.EditPicture());
            }
            first = false;
            writer.WriteFrame();
            ++frames;
        }
        soundFrames += static_cast<std::int64_t>(block.Frames());
        progress.SetValue(std::llround(block.firstMs + blockFrames * block.msPerFrame));
    }
}

}  // namespace gstool
