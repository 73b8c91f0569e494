#pragma once
// What the transport tells the window that shows it, and the one thing it asks. The
// transport never touches a widget.

#include <optional>
#include <string>

namespace engine {

class TrackOpening;

enum class SoundSetting { Balance, Key, Speed, Volume };

struct SoundValues {
    int balance = 0;
    int key = 0;
    std::optional<int> speed;  // absent while the speed is held during a jump or a load
    int volume = 100;
};

class TransportHost {
public:
    virtual ~TransportHost() = default;
    // The position in ms (-1 while a track loads) and whether it plays; after a track has
    // loaded, also the new range 0 .. rangeEnd.
    virtual void ShowPosition(int milliseconds, bool playing, std::optional<int> rangeEnd) = 0;
    virtual void ShowSoundValues(const SoundValues& values) = 0;
    virtual void ShowSettingText(SoundSetting setting, const std::string& text) = 0;
    // A short message for the status panel (about 3 seconds); empty hides it.
    virtual void ShowStatusText(const std::string& text) = 0;
    virtual void TrackClosed() = 0;
    // Repaint the picture from the display state; the repaint clears its `changed` flag.
    virtual void PaintDisplay() = 0;
    // The zoom step (0 full screen, 1 to 5) nearest to the window's size, to be stored.
    virtual int NearestZoom() = 0;
    // A track is loading on a thread of its own: return once it has finished. A window keeps
    // its events running meanwhile (the transport refuses a second track until then); by
    // default the host waits on the spot.
    virtual void WaitForTrack(TrackOpening& opening);
};

}  // namespace engine
