// Builds the game's data from the editable sources: quorvalen_asset_builder ASSETS_DIR OUT_DIR
// writes OUT_DIR/quorvalen.egf and the six .sgt sound files.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/asset_builder/archive_writer.h"
#include "tools/asset_builder/byte_writer.h"
#include "tools/asset_builder/game_images.h"
#include "tools/asset_builder/game_sounds.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string assetsDir = argv[1];
    const std::string outDir = argv[2];
    try {
        qv::writeBytes(outDir + "/quorvalen.egf", qv::archiveFileBytes(qv::buildGameImages(assetsDir)));
        for (const qv::GameSound& sound : qv::buildGameSounds(assetsDir))
            qv::writeBytes(outDir + "/" + sound.fileName, qv::wavFileBytes(sound.clip));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvalen_asset_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
