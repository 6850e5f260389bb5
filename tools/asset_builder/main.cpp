// Builds the game's data from the editable sources:
//   quorvalen_asset_builder ASSETS_DIR OUT_DIR          writes OUT_DIR/quorvalen.egf and the six .sgt files
//   quorvalen_asset_builder --icons ASSETS_DIR OUT_DIR NAME
//                                   writes the desktop icons as OUT_DIR/<N>x<N>/apps/NAME.png,
//                                   the layout of an icon theme
//   quorvalen_asset_builder --window-icon ASSETS_DIR OUT_FILE
//                                   writes the window icon as a C++ header, built into the game
//   quorvalen_asset_builder --windows-icon ASSETS_DIR OUT_FILE
//                                   writes the icon as a Windows icon file (.ico), for the program's
//                                   resources
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tools/asset_builder/archive_writer.h"
#include "tools/asset_builder/asset_error.h"
#include "tools/asset_builder/byte_writer.h"
#include "tools/asset_builder/game_icon.h"
#include "tools/asset_builder/game_images.h"
#include "tools/asset_builder/game_sounds.h"
#include "tools/asset_builder/icon_source.h"
#include "tools/asset_builder/windows_icon.h"

namespace {

void writeGameData(const std::string& assetsDir, const std::string& outDir) {
    qv::writeBytes(outDir + "/quorvalen.egf", qv::archiveFileBytes(qv::buildGameImages(assetsDir)));
    for (const qv::GameSound& sound : qv::buildGameSounds(assetsDir))
        qv::writeBytes(outDir + "/" + sound.fileName, sound.bytes);
}

void writeIcons(const std::string& assetsDir, const std::string& outDir, const std::string& name) {
    for (const qv::GameIcon& icon : qv::buildGameIcons(assetsDir)) {
        const std::string size = std::to_string(icon.size);
        const std::string folder = outDir + "/" + size + "x" + size + "/apps";
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/" + name + ".png";
        const std::vector<uint16_t> pixels = icon.picture.toRgb565();
        if (!qv::writePng(path, pixels.data(), icon.size, icon.size, icon.size * 2))
            throw qv::AssetError(path, 0, "cannot write the icon");
    }
}

void writeWindowIcon(const std::string& assetsDir, const std::string& outFile) {
    for (const qv::GameIcon& icon : qv::buildGameIcons(assetsDir)) {
        if (icon.size != qv::windowIconSize) continue;
        const std::string source = qv::windowIconSource(icon);
        qv::writeBytes(outFile, std::vector<uint8_t>(source.begin(), source.end()));
    }
}

void writeWindowsIcon(const std::string& assetsDir, const std::string& outFile) {
    qv::writeBytes(outFile, qv::windowsIconBytes(qv::buildGameIcons(assetsDir)));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool icons = mode == "--icons";
    const bool windowIcon = mode == "--window-icon";
    const bool windowsIcon = mode == "--windows-icon";
    if (argc != (icons ? 5 : windowIcon || windowsIcon ? 4 : 3)) {
        std::fprintf(stderr,
                     "usage: %s ASSETS_DIR OUT_DIR\n       %s --icons ASSETS_DIR OUT_DIR NAME\n"
                     "       %s --window-icon ASSETS_DIR OUT_FILE\n       %s --windows-icon ASSETS_DIR OUT_FILE\n",
                     argv[0], argv[0], argv[0], argv[0]);
        return 2;
    }
    try {
        if (icons)
            writeIcons(argv[2], argv[3], argv[4]);
        else if (windowIcon)
            writeWindowIcon(argv[2], argv[3]);
        else if (windowsIcon)
            writeWindowsIcon(argv[2], argv[3]);
        else
            writeGameData(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quorvalen_asset_builder: %s\n", error.what());
        return 1;
    }
    return 0;
}
