/*
 * Keeps images under names and integer ids, and turns them into GPU textures only when a handle is
 * first asked for. An entry may start as a paint function; the first use of its pixels runs it and
 * stores the result. Handles and alpha grids are cached per entry and dropped when the name is
 * added again. Uploading and releasing go through callbacks set by setGpu; until then lookups and
 * pixels work but handles are 0. PNG reading and writing go through stb.
 */
#include "platform/render/TextureLibrary.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace platform {

// The 4 makes stb expand any file to RGBA, whatever channels it has. On failure `out` is left as
// it was and `error` holds the reason.
bool loadImage(const std::string& path, Bitmap& out, std::string& error) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = "cannot read image " + path + ": " + (why ? why : "unknown error");
        return false;
    }
    out = Bitmap(w, h);
    std::memcpy(out.rgba.data(), data, out.rgba.size());
    stbi_image_free(data);
    return true;
}

bool writePng(const std::string& path, const Bitmap& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "cannot write " + path + ": the image is empty";
        return false;
    }
    // Encoded in memory, then written with every step checked: stb's own file writer does
    // not look at fwrite's or fclose's answer, so a full disk passed for a saved picture.
    std::string bytes;
    auto append = [](void* to, void* data, int size) {
        static_cast<std::string*>(to)->append(static_cast<const char*>(data),
                                              static_cast<size_t>(size));
    };
    // The stride is width * 4 bytes: rows are packed with no padding.
    if (!stbi_write_png_to_func(append, &bytes, image.width, image.height, 4, image.rgba.data(),
                                image.width * 4)) {
        error = "cannot write " + path + ": the picture could not be encoded";
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // The call stands before `&& ok` so that it runs even after a failed write; the same order
    // below makes sure the file is closed.
    ok = std::fflush(f) == 0 && ok;
    // Saved before fclose, which may set errno itself.
    const int why = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(why ? why : errno);
        return false;
    }
    return true;
}

int TextureLibrary::add(std::string name, Bitmap image) {
    return put(std::move(name), std::move(image), nullptr);
}

int TextureLibrary::addLazy(std::string name, std::function<Bitmap()> paint) {
    return put(std::move(name), Bitmap{}, std::move(paint));
}

// Adding a known name replaces its entry in place and keeps the id, so ids held elsewhere show the
// new image. The old texture is released and its handle set to 0, which makes the next gpuHandle
// upload again; the alpha grid and any painter not yet run go too.
int TextureLibrary::put(std::string name, Bitmap image, std::function<Bitmap()> paint) {
    auto it = byName_.find(name);
    if (it != byName_.end()) {
        auto& e = entries_[static_cast<size_t>(it->second)];
        if (e.gpu && release_) release_(e.gpu);
        e.gpu = 0;
        e.image = std::move(image);
        e.cells.reset();
        e.paint = std::move(paint);
        return it->second;
    }
    entries_.push_back({std::move(image), 0, nullptr, std::move(paint)});
    byName_.emplace(std::move(name), count() - 1);
    return count() - 1;
}

// Runs a pending painter once, then drops it. Read pixels through here: before that, a lazy
// entry's image is still the empty Bitmap.
const Bitmap& TextureLibrary::imageOf(Entry& e) {
    if (e.paint) {
        e.image = e.paint();
        e.paint = nullptr;
    }
    return e.image;
}

// Each PNG is added under its file name without the extension, so one matching an existing name
// replaces that entry. The match on ".png" is case-sensitive, and subfolders are not entered. An
// unreadable image is reported and skipped.
int TextureLibrary::addFolder(const std::string& dir, std::vector<std::string>* errors) {
    namespace fs = std::filesystem;
    std::error_code ec;
    int added = 0;
    for (auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".png") continue;
        Bitmap img;
        std::string err;
        if (loadImage(entry.path().string(), img, err)) {
            add(entry.path().stem().string(), std::move(img));
            ++added;
        } else if (errors) {
            errors->push_back(err);
        }
    }
    if (ec && errors) errors->push_back("cannot list " + dir + ": " + ec.message());
    return added;
}

// Though const, this may paint a lazy entry.
const Bitmap* TextureLibrary::find(std::string_view name) const {
    int id = idOf(name);
    return id < 0 ? nullptr : &imageOf(entries_[static_cast<size_t>(id)]);
}

int TextureLibrary::idOf(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? -1 : it->second;
}

std::vector<std::string> TextureLibrary::names() const {
    std::vector<std::string> out;
    for (auto& [n, id] : byName_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

// Uploads on first request and caches the handle. 0 means no texture: a bad id, no uploader, or an
// upload that returned 0, which is tried again next time.
std::uintptr_t TextureLibrary::gpuHandle(int id) {
    if (id < 0 || id >= count() || !upload_) return 0;
    auto& e = entries_[static_cast<size_t>(id)];
    if (!e.gpu) e.gpu = upload_(imageOf(e));
    return e.gpu;
}

// Sorts a cols x rows grid of cells by alpha: Empty if every pixel is 0, Opaque if every pixel is
// 255, otherwise Mixed. An empty image or grid gives the default result.
AlphaCells computeAlphaCells(const Bitmap& image, int cols, int rows) {
    AlphaCells out;
    if (image.width <= 0 || image.height <= 0 || cols <= 0 || rows <= 0) return out;
    out.cols = cols;
    out.rows = rows;
    out.cells.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), AlphaCells::Empty);
    for (int j = 0; j < rows; ++j) {
        // Cells meet on shared pixel rows and columns, so a pixel on an edge counts for both
        // cells: bilinear filtering at a seam reads both sides.
        const int y0 = std::max(0, j * image.height / rows - 1),
                  y1 = std::min(image.height, (j + 1) * image.height / rows + 1);
        for (int i = 0; i < cols; ++i) {
            const int x0 = std::max(0, i * image.width / cols - 1),
                      x1 = std::min(image.width, (i + 1) * image.width / cols + 1);
            bool seen = false, clear = false;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) {
                    const std::uint8_t a = image.at(x, y)[3];
                    seen |= a != 0;
                    clear |= a != 255;
                }
            auto& c = out.cells[static_cast<size_t>(j) * static_cast<size_t>(cols) +
                                static_cast<size_t>(i)];
            c = !seen ? AlphaCells::Empty : clear ? AlphaCells::Mixed : AlphaCells::Opaque;
            out.anyEmpty |= c == AlphaCells::Empty;
        }
    }
    return out;
}

// Null for an unknown name or an image under 128 pixels on either side. The size is known only
// once a lazy entry is painted, hence imageOf first.
const AlphaCells* TextureLibrary::alphaCells(std::string_view name) {
    const int id = idOf(name);
    if (id < 0) return nullptr;
    auto& e = entries_[static_cast<size_t>(id)];
    imageOf(e);
    if (e.image.width < 128 || e.image.height < 128) return nullptr;
    if (!e.cells) e.cells = std::make_unique<AlphaCells>(computeAlphaCells(e.image, 32, 32));
    return e.cells.get();
}

void* TextureLibrary::imTexture(std::string_view name) {
    const int id = idOf(name);
    if (id < 0) return nullptr;
    // Headless, a stand-in that is never drawn keeps the UI's "known texture" path the same.
    if (!upload_) return reinterpret_cast<void*>(static_cast<std::uintptr_t>(id) + 1);
    return reinterpret_cast<void*>(gpuHandle(id));
}

// Old handles must go back through the releaser that came with them, so clearing precedes the
// swap.
void TextureLibrary::setGpu(Uploader upload, Releaser release, ShotRenderer shots) {
    clearGpu();
    upload_ = std::move(upload);
    release_ = std::move(release);
    shots_ = std::move(shots);
}

bool TextureLibrary::renderShot(const ModelShot& shot, Bitmap& out) const {
    return shots_ && shots_(shot, out);
}

// Images stay, so a later setGpu can upload them again on demand. Handles are released before the
// callbacks are dropped.
void TextureLibrary::clearGpu() {
    for (auto& e : entries_) {
        if (e.gpu && release_) release_(e.gpu);
        e.gpu = 0;
    }
    upload_ = nullptr;
    release_ = nullptr;
    shots_ = nullptr;
}

}  // namespace platform
