/*
 * Reads a whole picture file, decodes it, crops it, resizes it and writes the result as a new PNG,
 * returning its path. The first step that fails ends the run with a "crop:" error.
 */
#include "engine/render/ImageCropFile.h"

#include "engine/render/ImageCodec.h"
#include "engine/render/ImageOps.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

Result<std::string> cropImageFile(const CropRequest& request) {
    if (request.width < 1 || request.height < 1 || request.aspectWidth <= 0 || request.aspectHeight <= 0)
        return fail("crop: no size");
    std::ifstream in(request.sourcePath, std::ios::binary);
    if (!in) return fail("crop: cannot read the source");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pixels = decodeImage(bytes);
    if (!pixels) return fail("crop: " + pixels.error());
    // The crop follows the aspect fields and the resize follows width and height, so the picture
    // is stretched if the two disagree.
    PixelBuffer cropped = cropToAspect(*pixels, request.aspectWidth / request.aspectHeight);
    PixelBuffer sized = resizePointSampled(cropped, request.width, request.height);
    auto png = encodePng(sized);
    if (!png) return fail("crop: " + png.error());
    // Process id and counter together keep names apart between running processes and between
    // calls, even concurrent ones.
    static std::atomic<int> counter{0};
    std::error_code ec;
    const auto folder =
        std::filesystem::temp_directory_path(ec) / ("stories-crops-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder, ec);
    const auto file = folder / ("crop-" + std::to_string(counter++) + ".png");
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) return fail("crop: cannot write the result");
    return file.string();
}

} // namespace engine
