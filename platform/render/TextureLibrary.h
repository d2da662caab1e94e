#pragma once
// Textures by name: images a caller adds (a game registers its art at start-up) and PNG files.
// Images live on the CPU; a GPU backend, while it exists, installs an uploader and the
// library hands out GPU handles on demand (for the renderer and, as ImTextureID, the UI).
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
    std::uint8_t* at(int x, int y) {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                      static_cast<size_t>(x)) *
                     4];
    }
};

// Reads a PNG (or any format stb reads) as RGBA; false with `error` set if it cannot.
bool loadImage(const std::string& path, Bitmap& out, std::string& error);
// Writes RGBA rows top to bottom as PNG; false with `error` set if it cannot.
bool writePng(const std::string& path, const Bitmap& image, std::string& error);

// Where a texture can be seen, on a coarse grid: each cell is empty (every pixel fully
// transparent), opaque or mixed. Lets a big overlay skip the parts that would draw nothing.
struct AlphaCells {
    enum : std::uint8_t { Empty = 0, Opaque = 1, Mixed = 2 };
    int cols = 0, rows = 0;
    std::vector<std::uint8_t> cells;  // row by row from the top
    bool anyEmpty = false;
};
AlphaCells computeAlphaCells(const Bitmap& image, int cols, int rows);

struct ModelShot;

class TextureLibrary {
  public:
    // Returns a GPU handle for an image (0 on failure); frees one.
    using Uploader = std::function<std::uintptr_t(const Bitmap&)>;
    using Releaser = std::function<void(std::uintptr_t)>;
    // Renders a picture of models; false when it cannot.
    using ShotRenderer = std::function<bool(const ModelShot&, Bitmap&)>;

    TextureLibrary() = default;

    int add(std::string name, Bitmap image);  // adds or replaces; returns the id
    // Adds (or replaces with) a texture painted on first use of its pixels (its image, its
    // GPU copy, its alpha grid): for art that is costly to make and that not every run shows.
    int addLazy(std::string name, std::function<Bitmap()> paint);
    // Loads every *.png of a folder under its file name without extension; returns how many.
    int addFolder(const std::string& dir, std::vector<std::string>* errors = nullptr);
    const Bitmap* find(std::string_view name) const;
    int idOf(std::string_view name) const;  // -1 if unknown
    const Bitmap& byId(int id) const { return imageOf(entries_[static_cast<size_t>(id)]); }
    // The alpha grid of a texture of at least 128 x 128 pixels (32 x 32 cells), made on first
    // use; null for smaller or unknown textures.
    const AlphaCells* alphaCells(std::string_view name);
    int count() const { return static_cast<int>(entries_.size()); }
    std::vector<std::string> names() const;  // sorted

    // The GPU handle of a texture, uploading it first if needed; 0 without a GPU backend.
    std::uintptr_t gpuHandle(int id);
    // For the UI: the texture as an ImTextureID (its GPU handle), null if unknown. Headless it
    // is a non-null stand-in, so UI code takes the same path with or without a GPU.
    void* imTexture(std::string_view name);

    // The GPU backend's side: install while a GL context exists, clear before it goes.
    void setGpu(Uploader upload, Releaser release, ShotRenderer shots = nullptr);
    void clearGpu();

    // A picture of models (a lazy texture's painter asks for it); false, with `out` left
    // alone, without a GPU backend: the painter then paints its picture some other way.
    bool renderShot(const ModelShot& shot, Bitmap& out) const;
    bool canRenderShots() const { return static_cast<bool>(shots_); }

  private:
    struct Entry {
        Bitmap image;
        std::uintptr_t gpu = 0;
        std::unique_ptr<AlphaCells> cells;  // null until asked for
        std::function<Bitmap()> paint;      // set until a lazy texture's image is made
    };
    static const Bitmap& imageOf(Entry& e);  // the image, painted now if it is still to be
    int put(std::string name, Bitmap image, std::function<Bitmap()> paint);
    std::unordered_map<std::string, int> byName_;
    mutable std::vector<Entry> entries_;  // mutable: a lazy image is made on a const read
    Uploader upload_;
    Releaser release_;
    ShotRenderer shots_;
};

}  // namespace platform
