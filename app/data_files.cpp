#include "app/data_files.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "gfx/image_archive.h"
#include "platform/audio_output.h"
#include "platform/segment_loader.h"

namespace qv {

namespace {

// A missing data file most often means the game was started from the wrong folder.
constexpr const char* howToStart =
    "start the game with the installed \"quorvalen\" launcher, or from the build with: cd build/bin && ./quorvalen";

bool nothingNamed(const std::string& name) {
    struct stat info {};
    return lstat(name.c_str(), &info) != 0 && errno == ENOENT;
}

std::string faultLine(const std::string& name, const std::string& fault) {
    std::error_code unknown;
    const std::filesystem::path folder = std::filesystem::current_path(unknown);
    std::string line = (unknown ? std::filesystem::path(name) : folder / name).string() + ": " + fault;
    if (nothingNamed(name)) line += "; " + std::string(howToStart);
    return line;
}

}  // namespace

std::string checkDataFiles() {
    if (const std::string fault = checkImageArchive(); !fault.empty()) return faultLine(imageArchive.fileName, fault);
    std::array<SoundData, segmentCount> sounds;
    std::string file;
    std::string fault;
    if (!loadSegments("", sounds, file, fault)) return faultLine(file, fault);
    AudioOutput::useSounds(std::move(sounds));
    return {};
}

}  // namespace qv
