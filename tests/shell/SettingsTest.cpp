// The settings store, its import from the shared file, relative paths, the shared profile
// file, and settings that survive a restart of the transport.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <QStringList>

#include "common/SettingsPaths.h"
#include "common/SharedProfile.h"
#include "player/engine/Transport.h"
#include "player/engine/TransportHost.h"
#include "player/shell/Ini.h"
#include "tests/support/FakeAudioPlayer.h"
#include "tests/support/TestFiles.h"

namespace {

using shell::clsINI;
using testing_support::Bytes;

// Text and TextOf move between std::string and the byte vector the file helpers take and return.
Bytes Text(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
std::string TextOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SettingsTest : public ::testing::Test {
protected:
    // APPDATA is pointed at the temporary folder before CreateSettingsFolder, so the settings
    // folder is made inside it. The destructor restores the old value, or removes the variable if
    // there was none, so later tests see the environment as before.
    SettingsTest() {
        const char* old = std::getenv("APPDATA");
        if (old)
            oldAppData_ = old;
        hadAppData_ = old != nullptr;
        setenv("APPDATA", dir.Path().c_str(), 1);
        common::CreateSettingsFolder();
    }
    ~SettingsTest() override {
        if (hadAppData_) {
            setenv("APPDATA", oldAppData_.c_str(), 1);
        } else {
            unsetenv("APPDATA");
        }
    }
    std::string Folder() const { return dir.File("Glowsmith/"); }
    void WriteData(const std::string& text) {
        testing_support::WriteBytes(Folder() + "data_player.ini", Text(text));
    }
    void WriteShared(const std::string& text) {
        testing_support::WriteBytes(Folder() + "gs.ini", Text(text));
    }
    std::string SavedData() {
        return TextOf(testing_support::ReadBytes(Folder() + "data_player.ini"));
    }

    testing_support::TempDir dir;
    std::vector<std::pair<QString, QString>> warnings;
    // Warnings are collected here instead of being shown, so tests can count them and check their
    // title and text.
    clsINI ini{
        [this](const QString& title, const QString& text) { warnings.emplace_back(title, text); }};

private:
    std::string oldAppData_;
    bool hadAppData_ = false;
};

TEST_F(SettingsTest, SettingsFolderFollowsTheEnvironment) {
    EXPECT_EQ(common::SettingsFolder().toStdString(), Folder());
    EXPECT_TRUE(std::filesystem::is_directory(Folder()));
}

// Keys are matched regardless of case and of surrounding spaces, while values keep theirs (" -7
// "). A line with no tab gives an empty value. Text after a second tab is dropped, so
// "speed\t5\tx" gives 5.
TEST_F(SettingsTest, LoadsLinesByTheKeyRules) {
    // Two byte-order marks: the reader takes the first, the key rules drop the second.
    WriteData(
        "\xEF\xBB\xBF\xEF\xBB\xBFZoom\t3\r\nvolume\r\nspeed\t5\tx\r\n  Balance  \t -7 "
        "\r\n\r\nlastplayed\t/m/a b.cdg");
    ini.LoadSettings("player");
    struct Case {
        std::string key, fallback, value;
    };
    const Case cases[] = {
        {"ZOOM", "2", "3"},
        {"Volume", "100", ""},  // present but empty: not the default
        {"speed", "0", "5"},
        {" balance ", "0", " -7 "},
        {"LastPlayed", "", "/m/a b.cdg"},  // the last line needs no line end
        {"KeyPitch", "0", "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetSetting(c.key, c.fallback), c.value) << c.key;

    ini.SaveSettings();
    // Keys are saved in lower case and sorted, with CR LF after each line; the volume key, whose
    // value is empty, is not written.
    EXPECT_EQ(SavedData(), "balance\t -7 \r\nlastplayed\t/m/a b.cdg\r\nspeed\t5\r\nzoom\t3\r\n");
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsTest, KeepsKeysSortedAndDropsEmptyValues) {
    ini.LoadSettings("player");
    ini.SetSetting("b", "2");
    ini.SetSetting("a", "1");
    ini.SetSetting("c", "3");
    // "B" replaces the value of "b", since keys are matched case-insensitively. The saved key
    // stays "b" with the value "two".
    ini.SetSetting("B", "two");
    ini.SetSetting("AudioSave", "Y");
    ini.SaveSettings();
    EXPECT_EQ(SavedData(), "a\t1\r\naudiosave\tY\r\nb\ttwo\r\nc\t3\r\n");
    // Setting an empty value removes the key, so audiosave is gone from the next save.
    ini.SetSetting("AudioSave", "");
    // A tab or a line end inside a key or a value could not be read back: not kept.
    ini.SetSetting("LastPlayed", "/m/one\r\ntwo.cdg");
    ini.SetSetting("d\te", "4");
    ini.SetSetting("d", "4\t5");
    ini.SaveSettings();
    EXPECT_EQ(SavedData(), "a\t1\r\nb\ttwo\r\nc\t3\r\n");
}

// A settings file grown large (by hand, or by another program) still loads at once: the
// time follows the file's length, not its square (a quadratic load took minutes).
TEST_F(SettingsTest, AHundredThousandKeysLoadInUnderASecond) {
    std::string text;
    for (int i = 99999; i >= 0; --i)  // in reverse order, the worst case for a sorted insert
        text += "key" + std::to_string(i) + "\t" + std::to_string(i) + "\r\n";
    WriteData(text);
    const auto start = std::chrono::steady_clock::now();
    ini.LoadSettings("player");
    const auto loaded = std::chrono::steady_clock::now() - start;
    // SlowerUnderSanitizers widens the one-second bound for builds that run under sanitizers.
    EXPECT_LT(loaded, std::chrono::seconds(1) * testing_support::SlowerUnderSanitizers);
    EXPECT_EQ(ini.Entries().size(), 100000u);
    EXPECT_EQ(ini.GetSetting("KEY12345", ""), "12345");
    // Entries are ordered by key text, so "key0" comes first although the file wrote it last.
    EXPECT_EQ(ini.Entries().begin()->first, "key0");
}

TEST_F(SettingsTest, TakesOverTheSharedSectionOnlyWhenTheDataFileIsEmpty) {
    // Section names are matched case-insensitively, and only the named section is read, so Zoom=1
    // under [Other] is ignored. A line without "=" gives an empty value.
    WriteShared("[Player]\r\nZoom=4\r\nLastPlayed=/m/a=b.cdg\r\nNoValue\r\n[Other]\r\nZoom=1\r\n");
    WriteData("");
    ini.LoadSettings("player");
    EXPECT_EQ(ini.GetSetting("zoom", "2"), "4");
    EXPECT_EQ(ini.GetSetting("lastplayed", ""), "/m/a");  // the value ends at the next "="
    EXPECT_EQ(ini.GetSetting("novalue", "x"), "");

    WriteShared("[player]\nZoom=5\n");  // line ends of this system work too
    // A missing data file counts as empty, so the shared section is taken over again.
    std::filesystem::remove(Folder() + "data_player.ini");
    ini.LoadSettings("player");
    EXPECT_EQ(ini.GetSetting("zoom", "2"), "5");

    WriteData("\r\n\r\n");  // not empty: the shared file is not consulted
    ini.LoadSettings("player");
    EXPECT_EQ(ini.GetSetting("zoom", "2"), "2");
}

// A path under the settings folder is stored relative to it with forward slashes, and
// GetSettingRelative joins it back onto the folder.
TEST_F(SettingsTest, PathsInsideTheSettingsFolderAreStoredRelative) {
    ini.LoadSettings("player");
    const std::string inside = Folder() + "skins/x.png";
    ini.SetSettingRelative("skin", inside);
    EXPECT_EQ(ini.GetSetting("skin", ""), "skins/x.png");
    EXPECT_EQ(ini.GetSettingRelative("skin", ""), inside);

    // A path outside the folder, a drive path or a network path is stored as given and read back
    // unchanged.
    for (const std::string outside : {"/elsewhere/x.png", "C:\\x.png", "\\\\srv\\x.png"}) {
        ini.SetSettingRelative("skin", outside);
        EXPECT_EQ(ini.GetSettingRelative("skin", ""), outside);
    }
    ini.SetSetting("skin", "skins\\old.png");  // made on another system
    EXPECT_EQ(ini.GetSettingRelative("skin", ""), Folder() + "skins/old.png");
    // A default is resolved against the folder the same way, while an empty default stays empty.
    EXPECT_EQ(ini.GetSettingRelative("none", "d.png"), Folder() + "d.png");
    EXPECT_EQ(ini.GetSettingRelative("none", ""), "");
    // Letter case counts on this system: another folder is not ours.
    EXPECT_EQ(common::MakeRelativePath(QStringLiteral("/s/data.ini"), QStringLiteral("/S/x.png")),
              QStringLiteral("/S/x.png"));
}

// A folder at the file's path makes the save fail. There is one warning, whose text starts with
// the path and a blank line. The value stays in memory, so the next save writes it.
TEST_F(SettingsTest, AFileThatCannotBeWrittenWarnsAndKeepsTheSettings) {
    ini.LoadSettings("player");
    ini.SetSetting("zoom", "3");
    std::filesystem::create_directory(Folder() + "data_player.ini");  // in the way
    ini.SaveSettings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].first, QStringLiteral("Cannot Write to Settings File"));
    EXPECT_TRUE(warnings[0].second.startsWith(
        QString::fromStdString(Folder() + "data_player.ini\r\n\r\n")));
    std::filesystem::remove(Folder() + "data_player.ini");
    ini.SaveSettings();  // a later save tries again
    EXPECT_EQ(SavedData(), "zoom\t3\r\n");
}

TEST_F(SettingsTest, SharedProfileKeepsEverythingElse) {
    // Keys are matched case-insensitively and spaces around "=" are trimmed, while quotes stay
    // part of the value.
    WriteShared(
        "; made by hand\r\n[Classic]\r\npicFile = "
        "/p/a.png\r\nwavFile=\"/w/b.wav\"\r\n\r\n[Player]\r\nPlayerPath=/x\r\n");
    EXPECT_EQ(common::GetClassicValue(QStringLiteral("PICFILE"), QString()),
              QStringLiteral("/p/a.png"));
    EXPECT_EQ(common::GetClassicValue(QStringLiteral("wavFile"), QString()),
              QStringLiteral("/w/b.wav"));
    EXPECT_EQ(
        common::GetProfileValue(QStringLiteral("player"), QStringLiteral("PlayerPath"), QString()),
        QStringLiteral("/x"));
    EXPECT_EQ(common::GetClassicValue(QStringLiteral("none"), QStringLiteral("d")),
              QStringLiteral("d"));

    ASSERT_TRUE(common::PutClassicValue(QStringLiteral("picFile"), QStringLiteral("/p/c.png")));
    ASSERT_TRUE(common::PutClassicValue(QStringLiteral("seqFile"), QStringLiteral("/s.seq")));
    ASSERT_TRUE(
        common::PutProfileValue(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v")));
    // PutClassicValue rewrites an existing key in place as key=value and adds a new key at the end
    // of its section, before the blank line. A new section goes at the end of the file. The
    // comment line and every other line are kept.
    EXPECT_EQ(
        TextOf(testing_support::ReadBytes(Folder() + "gs.ini")),
        "; made by "
        "hand\r\n[Classic]\r\npicFile=/p/c.png\r\nwavFile=\"/w/b.wav\"\r\nseqFile=/s.seq\r\n\r\n"
        "[Player]\r\nPlayerPath=/x\r\n[New]\r\nk=v\r\n");

    // A value with a line end inside would add lines of its own: it is not written.
    const std::string before = TextOf(testing_support::ReadBytes(Folder() + "gs.ini"));
    EXPECT_FALSE(common::PutClassicValue(QStringLiteral("picFile"),
                                         QStringLiteral("/p/x.png\n[Player]\nPlayerPath=/evil")));
    EXPECT_EQ(TextOf(testing_support::ReadBytes(Folder() + "gs.ini")), before);

    const QString longValue(300, QLatin1Char('v'));
    ASSERT_TRUE(common::PutClassicValue(QStringLiteral("long"), longValue));
    // A value read back is cut to its first 254 characters.
    EXPECT_EQ(common::GetClassicValue(QStringLiteral("long"), QString()), longValue.left(254));
}

// ---- Line ends, encodings, and files that cannot be read ----

enum class Coding { Utf8, Utf8Mark, Utf16Le, Utf16Be, Latin1 };

// Builds the bytes a file in the given form would hold. Utf8Mark writes EF BB BF, then falls
// through to append the UTF-8 text. For UTF-16 the mark is followed by each character's high and
// low bytes, in the order of that endianness.
Bytes Encoded(const QString& text, Coding coding) {
    QByteArray bytes;
    switch (coding) {
        case Coding::Utf8Mark:
            bytes = "\xEF\xBB\xBF";
            [[fallthrough]];
        case Coding::Utf8:
            bytes += text.toUtf8();
            break;
        case Coding::Latin1:
            bytes = text.toLatin1();
            break;
        case Coding::Utf16Le:
        case Coding::Utf16Be: {
            const bool big = coding == Coding::Utf16Be;
            bytes = big ? "\xFE\xFF" : "\xFF\xFE";
            for (const QChar c : text) {
                const char high = static_cast<char>(c.unicode() >> 8);
                const char low = static_cast<char>(c.unicode() & 0xFF);
                bytes += big ? QByteArray{&high, 1} + low : QByteArray{&low, 1} + high;
            }
            break;
        }
    }
    return Bytes(bytes.begin(), bytes.end());
}

struct FileForm {
    const char* name;
    const char* lineEnd;
    Coding coding;
};
// Whatever wrote the file: this system's editors and scripts, Windows, old Macs.
constexpr FileForm FileForms[] = {
    {"UTF-8, CR LF", "\r\n", Coding::Utf8},
    {"UTF-8, LF", "\n", Coding::Utf8},
    {"UTF-8, CR", "\r", Coding::Utf8},
    {"UTF-8 with its mark, LF", "\n", Coding::Utf8Mark},
    {"UTF-16 little-endian, CR LF", "\r\n", Coding::Utf16Le},
    {"UTF-16 big-endian, LF", "\n", Coding::Utf16Be},
    {"one byte per character, CR", "\r", Coding::Latin1},
};

// Whatever form the files are read in, the data file is saved as UTF-8 with CR LF. A shared file
// that PutClassicValue rewrites also comes out as UTF-8 with CR LF, with its other sections kept.
TEST_F(SettingsTest, EveryLineEndAndEncodingReadsAlike) {
    const QString track = QStringLiteral("/m/caf\u00E9.cdg");
    for (const FileForm& form : FileForms) {
        const QString end = QString::fromLatin1(form.lineEnd);
        testing_support::WriteBytes(
            Folder() + "data_player.ini",
            Encoded(QStringLiteral("Zoom\t3") + end + QStringLiteral("LastPlayed\t") + track + end +
                        QStringLiteral("volume\t42"),
                    form.coding));
        ini.LoadSettings("player");
        EXPECT_EQ(ini.GetSetting("zoom", "2"), "3") << form.name;
        EXPECT_EQ(QString::fromStdString(ini.GetSetting("lastplayed", "")), track) << form.name;
        EXPECT_EQ(ini.GetSetting("volume", "100"), "42") << form.name;
        ini.SaveSettings();
        EXPECT_EQ(SavedData(), "lastplayed\t/m/caf\xC3\xA9.cdg\r\nvolume\t42\r\nzoom\t3\r\n")
            << form.name;

        const QStringList shared = {QStringLiteral("[Other]"),   QStringLiteral("kept=") + track,
                                    QStringLiteral("[Classic]"), QStringLiteral("picFile=/p/a.png"),
                                    QStringLiteral("[Player]"),  QStringLiteral("Zoom=4")};
        testing_support::WriteBytes(Folder() + "gs.ini", Encoded(shared.join(end), form.coding));
        EXPECT_EQ(common::GetClassicValue(QStringLiteral("picFile"), QString()),
                  QStringLiteral("/p/a.png"))
            << form.name;
        ASSERT_TRUE(common::PutClassicValue(QStringLiteral("wavFile"), QStringLiteral("/w.wav")));
        EXPECT_EQ(TextOf(testing_support::ReadBytes(Folder() + "gs.ini")),
                  "[Other]\r\nkept=/m/caf\xC3\xA9.cdg\r\n[Classic]\r\npicFile=/p/a.png\r\n"
                  "wavFile=/w.wav\r\n[Player]\r\nZoom=4\r\n")
            << form.name;
        // The data file is removed so the next load takes over the [Player] section of the shared
        // file just written.
        std::filesystem::remove(Folder() + "data_player.ini");
        ini.LoadSettings("player");  // takes over the shared section
        EXPECT_EQ(ini.GetSetting("zoom", "2"), "4") << form.name;
    }
    EXPECT_TRUE(warnings.empty());
}

// A file that is there but cannot be read is never saved over: it is moved aside, the user
// is told once, and the settings start from their defaults.
TEST_F(SettingsTest, AFileThatCannotBeReadIsMovedAsideNotSavedOver) {
    // Each `make` leaves something at the path that cannot be read as settings. The over-64 MiB
    // file is grown with resize_file after a valid start.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
    };
    const Case cases[] = {
        {"UTF-16 big-endian of an odd length",
         [](const std::string& path) {
             testing_support::WriteBytes(path, Bytes{0xFE, 0xFF, 0x00, 'z', 0x00});
         }},
        {"over 64 MiB",
         [](const std::string& path) {
             testing_support::WriteBytes(path, Text("zoom\t3\r\n"));
             std::filesystem::resize_file(path, (64 << 20) + 1);
         }},
        {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); }},
    };
    std::vector<std::pair<QString, QString>> profileWarnings;
    common::SetProfileWarningSink([&](const QString& title, const QString& text) {
        profileWarnings.emplace_back(title, text);
    });
    // Every case runs once for the settings store's file and once for the shared file.
    for (const auto& [file, kind] : {std::pair{"data_player.ini", "store"}, {"gs.ini", "shared"}}) {
        for (const Case& c : cases) {
            const std::string why = std::string(c.name) + " as " + file;
            // The folder is wiped each round, so only this round's moved-aside copy can be found.
            std::filesystem::remove_all(Folder());
            common::CreateSettingsFolder();
            const std::string path = Folder() + file;
            c.make(path);
            const auto status = std::filesystem::status(path);
            const bool regular = std::filesystem::is_regular_file(status);
            // Bytes are kept only for regular files under 1024 bytes; the 64 MiB file is compared
            // by size alone.
            const auto size = regular ? std::filesystem::file_size(path) : 0;
            const Bytes bytes = regular && size < 1024 ? testing_support::ReadBytes(path) : Bytes();
            warnings.clear();
            profileWarnings.clear();

            if (std::string(kind) == "store") {
                ini.LoadSettings("player");
                EXPECT_EQ(ini.GetSetting("zoom", "2"), "2") << why;
                ini.SetSetting("volume", "42");
                ini.SaveSettings();
                // The second save must neither warn again nor move anything more aside.
                ini.SaveSettings();
                EXPECT_EQ(SavedData(), "volume\t42\r\n") << why;
            } else {
                EXPECT_EQ(common::GetClassicValue(QStringLiteral("picFile"), QStringLiteral("d")),
                          QStringLiteral("d"))
                    << why;
                EXPECT_TRUE(
                    common::PutClassicValue(QStringLiteral("wavFile"), QStringLiteral("/w")))
                    << why;
                // The shared file is started over with just the new value, since nothing could be
                // read from the old one.
                EXPECT_EQ(TextOf(testing_support::ReadBytes(path)), "[Classic]\r\nwavFile=/w\r\n")
                    << why;
                // The shared file's warnings go to the profile sink, so they are copied here for
                // the checks below to serve both kinds.
                warnings = profileWarnings;
            }
            ASSERT_EQ(warnings.size(), 1u) << why << ": told once";
            EXPECT_EQ(warnings[0].first, QStringLiteral("Cannot Read Settings File")) << why;
            EXPECT_TRUE(warnings[0].second.startsWith(QString::fromStdString(path) + "\r\n"))
                << why;
            // Kept beside it, as it was.
            std::vector<std::string> aside;
            for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
                if (entry.path().filename().string().starts_with(std::string(file) +
                                                                 ".unreadable-")) {
                    aside.push_back(entry.path().string());
                }
            }
            ASSERT_EQ(aside.size(), 1u) << why;
            EXPECT_TRUE(warnings[0].second.contains(QString::fromStdString(aside[0]))) << why;
            // The moved-aside copy keeps its type: a FIFO stays a FIFO and a folder a folder.
            EXPECT_EQ(std::filesystem::status(aside[0]).type(), status.type()) << why;
            if (regular) {
                EXPECT_EQ(std::filesystem::file_size(aside[0]), size) << why;
            }
            if (!bytes.empty()) {
                EXPECT_EQ(testing_support::ReadBytes(aside[0]), bytes) << why;
            }
        }
    }
    // The sink's lambda holds a reference to profileWarnings, which ends with this test, so it is
    // cleared before returning.
    common::SetProfileWarningSink({});
}

// A host that ignores every display call. NearestZoom always answers 4, the zoom the restart test
// expects.
class NullHost final : public engine::TransportHost {
public:
    void ShowPosition(int, bool, std::optional<int>) override {}
    void ShowSoundValues(const engine::SoundValues&) override {}
    void ShowSettingText(engine::SoundSetting, const std::string&) override {}
    void ShowStatusText(const std::string&) override {}
    void TrackClosed() override {}
    void PaintDisplay() override {}
    int NearestZoom() override { return 4; }
};

// The first block's objects are all destroyed before the second set is made, so only the file in
// the temporary folder carries the settings across.
TEST_F(SettingsTest, PlayerSettingsSurviveARestart) {
    {
        testing_support::FakeAudioPlayer player;
        NullHost host;
        clsINI store;
        store.LoadSettings("player");
        engine::Transport transport(player, host, &store);
        transport.LoadSettings();
        transport.SetVolume(42, true);
        transport.SetPitch(-3, true);
        transport.ToggleDeviceSave(true);
        transport.SaveSettings();
    }
    testing_support::FakeAudioPlayer player;
    NullHost host;
    clsINI store;
    store.LoadSettings("player");
    engine::Transport transport(player, host, &store);
    transport.LoadSettings();
    EXPECT_EQ(player.Volume(), 42);
    EXPECT_EQ(player.Key(), -3);
    EXPECT_EQ(transport.Zoom(), 4);
    EXPECT_TRUE(transport.RememberDevice());
}

}  // namespace
