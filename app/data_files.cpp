#include "app/data_files.h"

#include <filesystem>
#include <string_view>

#include "gfx/image_archive.h"
#include "gfx/image_ids.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "platform/audio/segment_loader.h"

namespace qv {

namespace {

// A missing data file most often means the game was started from the wrong folder.
#ifdef _WIN32
constexpr std::string_view howToStart =
    "start quorvalen.exe in the folder it was unpacked or installed to, where its data files lie";
#else
constexpr std::string_view howToStart =
    "start the game with the installed \"quorvalen\" launcher, or from the build with: cd build/release/bin && "
    "./quorvalen";
#endif

// Fails with the line that names the file with its folder and says what is wrong with it.
[[nodiscard]] bool failWithFile(const std::string& name, const std::string& fault, std::string& reason) {
    std::error_code unknown;
    const std::filesystem::path folder = std::filesystem::current_path(unknown);
    std::string line = (unknown ? std::filesystem::path(name) : folder / name).string() + ": " + fault;
    if (nameIsFree(Folder(), name)) line.append("; ").append(howToStart);
    return fail(reason, line);
}

}  // namespace

bool checkDataFiles(SegmentSounds& sounds, std::string& reason) {
    std::string fault;
    if (!imageArchive.usable(fault) || !imageArchive.holdsAll(gameImages, fault))
        return failWithFile(imageArchive.fileName, fault, reason);
    std::string file;
    if (!loadSegments("", sounds, file, fault)) return failWithFile(file, fault, reason);
    return true;
}

}  // namespace qv
