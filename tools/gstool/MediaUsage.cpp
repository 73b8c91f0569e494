// The usage texts of the commands that live in the media module: help shows them without
// loading it.

#include "tools/gstool/Commands.h"

namespace gstool {

// The track forms named here (.cdg with audio beside it, an audio file with its .cdg beside it,
// .bin, .zip) are repeated in ExportUsage, so a change to one belongs in both.
const char* const InfoUsage =
    "usage: gstool info TRACK\n"
    "  Loads TRACK as the player does (.cdg with its audio beside it, an audio file with its\n"
    "  .cdg beside it, .bin or .zip) and lists the pack count, the audio segments with\n"
    "  their kind and length, and the total length.\n";

// The usage line shows --jump followed by an ellipsis because it may be given several times, each
// taking effect one second after the last in the order given; a leading + or - makes its
// milliseconds relative.
const char* const PlayUsage =
    "usage: gstool play TRACK [--key K] [--speed S] [--volume V] [--seconds N] [--jump MS]...\n"
    "                  [--frames DIR]\n"
    "  Plays TRACK as the player does, on the current audio output (set\n"
    "  SDL_AUDIODRIVER=dummy where there is no sound hardware), printing the position and\n"
    "  state once a second. Each --jump, one a second in the order given, moves to MS\n"
    "  milliseconds, or by MS when it starts with + or -. --frames writes the screen once a\n"
    "  second as DIR/frame-SSS.png. Ends after N seconds, or when the track has played.\n";

// These ranges are described as held to their limits rather than refused, and K and S share their
// ranges with the export text, so keeping the two in step means editing both.
const char* const AudioUsage =
    "usage: gstool audio render IN -o OUT.wav [--key K] [--speed S] [--volume V] [--balance B]\n"
    "  Plays IN (any audio file the player opens) through the player's pipeline as fast as\n"
    "  possible and writes what would be heard as a 44100 Hz 16-bit stereo WAV.\n"
    "  K: semitones -10 to 10; S: percent -90 to 90; V: 0 to 100 (default 100);\n"
    "  B: -50 (left only) to 50 (right only). Values outside are held to their range.\n";

// Times in this text are in packs, and the text itself gives 300 a second; that is why the
// --size-time default of 3000 is called 10 seconds, and both must be rewritten together.
const char* const ShowUsage =
    "usage: gstool show new IMAGE... -o SHOW.shw [--effect NAME] [--view PACKS]\n"
    "                       [--palette own|shared] [--effects DIR]\n"
    "       gstool show build SHOW.shw -o OUT.cdg|OUT.bin [--wav F.wav] [--leadin PACKS]\n"
    "                       [--size min|add|fixed] [--size-time PACKS] [--effects DIR]\n"
    "       gstool show effects [--effects DIR]\n"
    "  new: a slide show file with slide 0 (a black opening screen) and one slide per\n"
    "  image (bmp, gif, jpg, pcx, pic, png, tga, tif) with the defaults of a new slide;\n"
    "  --effect and --view (packs, 300 a second) set every image slide's effect and\n"
    "  viewing time. Each image slide gets its own optimised 16-colour palette, or with\n"
    "  --palette shared one palette for all slides (no colour jump while one slide\n"
    "  gives way to the next).\n"
    "  build: the show as a .cdg, or as a .bin with silence or the audio of a 44100 Hz\n"
    "  16-bit stereo WAV (then OUT must be a .bin). --leadin: empty packs before the\n"
    "  opening screen (default 0). --size: min (default), add (--size-time more packs\n"
    "  after the show) or fixed (empty packs up to --size-time packs); --size-time\n"
    "  defaults to 3000 (10 seconds).\n"
    "  effects: the names --effect takes.\n"
    "  --effects: the folder of effect files (NAME.gsf), by default FX beside gstool, or\n"
    "             share/glowsmith/FX when installed.\n";

// The size rules (even numbers, 64x64 to 3840x2160, default 1280x720) and 1 to 60 frames a second
// are stated only here; K and S take the same ranges as in AudioUsage.
const char* const ExportUsage =
    "usage: gstool export TRACK -o OUT.mp4|OUT.mkv|OUT.webm [--size WxH] [--fps N] [--key K]\n"
    "                     [--speed S] [--from T] [--to T]\n"
    "  Makes a video of TRACK (.cdg with its audio beside it, an audio file with its .cdg\n"
    "  beside it, .bin or .zip) for screens and devices that do not play CD+G: the screen\n"
    "  exactly as gstool render draws it, scaled with nearest pixel to the largest size\n"
    "  that fits W x H (even numbers, 64x64 to 3840x2160, default 1280x720), centred on the\n"
    "  border colour, N frames a second (1 to 60, default 30); and the sound through the\n"
    "  player's key and speed (K: semitones -10 to 10; S: percent -90 to 90). With a speed,\n"
    "  the picture follows the faster or slower sound, as in the player. --from and --to\n"
    "  export a part of the track, in seconds of the track. MP4 and MKV hold H.264 video\n"
    "  and AAC sound, WebM VP9 and Opus. OUT is replaced only once the video is complete.\n";

// The ranges here mirror the checks in LyricsCommand.cpp: --size 8 to 96 and --outline 0 to 4 as
// IntegerOption bounds, --lines up to lyrics::MaxLinesPerPage, and colours as #RRGGBB through
// ParseColour. Build also accepts "center", though only centre|left is shown, and the option names
// follow Build's list of options.
const char* const LyricsUsage =
    "usage: gstool lyrics build LYRICS --audio SOUND -o OUT.zip|OUT.cdg|OUT.bin [--font F]\n"
    "                     [--size PX] [--lines N] [--outline PX] [--align centre|left]\n"
    "                     [--background C] [--unsung C] [--sung C] [--sung2 C] [--sung3 C]\n"
    "                     [--outline-colour C] [--title T] [--artist A] [--credits T]\n"
    "                     [--lead-in S] [--lead S] [--break S]\n"
    "       gstool lyrics convert IN OUT.lrc|OUT.ass\n"
    "  build: a karaoke track whose syllables light up as they are sung. LYRICS is LRC or\n"
    "  enhanced LRC (.lrc), ASS or SSA with karaoke times (.ass, .ssa) or UltraStar (.txt);\n"
    "  what a file holds that cannot be taken is listed as FILE:LINE: message. SOUND is\n"
    "  any sound file the player plays. OUT.zip holds the .cdg and SOUND as it is; OUT.cdg\n"
    "  comes with SOUND copied beside it under the same name; OUT.bin carries the sound as\n"
    "  CD audio. F: a font file or an installed font's name (\"DejaVu Serif:bold\"), by\n"
    "  default DejaVu Sans Bold; PX: its size, 8 to 96 (default 20); N: lines a page, 1 to 15\n"
    "  (default 4); --outline 0 to 4 pixels (default 1). Colours C as #RRGGBB, each made the\n"
    "  nearest CD+G colour: the background, the words before and after they are sung, the\n"
    "  second singer's (--sung2) and both singers' (--sung3) sung colours, the outline.\n"
    "  --title, --artist, --credits: the title screen, shown during the lead-in (in place of\n"
    "  the file's own); --lead-in: its seconds (default: until the first page is due);\n"
    "  --lead: the seconds a page line is shown at least before it is sung (default 1);\n"
    "  --break: a pause of this many seconds (default 5) shows a countdown bar and starts a\n"
    "  new page. Prints syllables, pages, packs used and the syllables that start late.\n"
    "  convert: lyrics from any of those formats, or plain text (.txt, syllables split with\n"
    "  \"/\"), to enhanced LRC or ASS; the times read back within one pack.\n";

}  // namespace gstool
