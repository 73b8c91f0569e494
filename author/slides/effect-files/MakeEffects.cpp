// gs_make_effects FOLDER: writes the block effects of the library into FOLDER (made when
// missing) as NAME.gsf, one file each. The build runs it into the effects folder beside the
// programs.

#include <filesystem>
#include <iostream>

#include "author/slides/effect-files/EffectLibrary.h"
#include "cdg/BinaryFile.h"
#include "cdg/ReplacingFile.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gs_make_effects FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const slides::LibraryEffect& effect : slides::LibraryEffects()) {
            const std::vector<std::uint8_t> bytes = slides::EffectFileBytes(effect.order);
            cdg::ReplacingFile file(folder / (effect.name + ".gsf"));
            file.File().Append(bytes);
            file.Commit();
        }
    } catch (const std::exception& error) {
        std::cerr << "gs_make_effects: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
