/*
 * Checks the texture library and the picture code around it without a GPU: handles for the user
 * interface, PNG files written and read back, the names given to an asset list, and the coarse
 * grid that tells clear, solid and mixed areas of a picture apart. Each test builds its own
 * library, so names and ids do not carry over. Failures come back as false or null, with a message
 * where the call takes one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "platform/render/RenderAssets.h"
#include "platform/render/TextureLibrary.h"

namespace platform {
namespace {

TEST(TextureLibrary, HeadlessUiHandlesAreStandInsForKnownNamesOnly) {
    TextureLibrary lib;
    lib.add("panel", Bitmap(4, 4));
    lib.add("button", Bitmap(4, 4));
    void* a = lib.imTexture("panel");
    void* b = lib.imTexture("button");
    EXPECT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(lib.imTexture("no_such_texture"), nullptr);
    // A known name gets a usable, distinct pointer above even though no GPU texture exists behind
    // it.
    EXPECT_EQ(lib.gpuHandle(lib.idOf("panel")), 0u);
}

TEST(TextureLibrary, PngRoundTripAndErrorsNameTheFile) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("kv_tex_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Bitmap img(3, 2);
    // 3 * 2 pixels of 4 bytes give 24 values, the last 23 * 11 = 253. Each byte differs and fits,
    // so a swapped channel or row would show.
    for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<std::uint8_t>(i * 11);
    std::string err;
    ASSERT_TRUE(writePng((dir / "pic.png").string(), img, err)) << err;
    Bitmap back;
    ASSERT_TRUE(loadImage((dir / "pic.png").string(), back, err)) << err;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.rgba, img.rgba);

    TextureLibrary lib;
    std::vector<std::string> errors;
    std::FILE* junk = std::fopen((dir / "broken.png").string().c_str(), "w");
    std::fputs("not a png", junk);
    std::fclose(junk);
    // Returns how many pictures were loaded. The broken file is reported and skipped without
    // stopping the rest, and names drop the extension.
    EXPECT_EQ(lib.addFolder(dir.string(), &errors), 1);
    EXPECT_NE(lib.find("pic"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken.png"), std::string::npos);

    EXPECT_FALSE(loadImage((dir / "missing.png").string(), back, err));
    EXPECT_NE(err.find("missing.png"), std::string::npos);
    // The writer does not create missing folders, and refuses a picture without pixels.
    EXPECT_FALSE(writePng((dir / "no_dir" / "x.png").string(), img, err));
    EXPECT_FALSE(writePng((dir / "empty.png").string(), Bitmap(), err));
    fs::remove_all(dir);
}

TEST(RenderAssets, ListsMeshAndTextureNames) {
    // Has just the two calls that the function under test makes on its collector. The multimap
    // keeps duplicates, so a name listed twice would spoil the counts.
    struct Names {
        std::set<AssetKind> covered;
        std::multimap<AssetKind, std::string> names;
        void cover(AssetKind k) { covered.insert(k); }
        void add(AssetKind k, std::string n) { names.emplace(k, std::move(n)); }
    } names;
    MeshLibrary meshes;
    TextureLibrary textures;
    textures.add("panel", Bitmap(4, 4));
    addRenderAssetNames(names, meshes, textures);
    EXPECT_TRUE(names.covered.count(AssetKind::Mesh) && names.covered.count(AssetKind::Texture));
    EXPECT_EQ(names.names.count(AssetKind::Mesh), static_cast<size_t>(meshes.count()));
    EXPECT_EQ(names.names.count(AssetKind::Texture), static_cast<size_t>(textures.count()));
}

TEST(TextureLibrary, AlphaCellsTellEmptyOpaqueAndMixedApart) {
    // A 128 x 128 picture: clear left half, solid right half, one dot in the clear half.
    Bitmap img(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 64; x < 128; ++x) img.at(x, y)[3] = 255;
    img.at(10, 10)[3] = 40;
    // Four by four cells of 32 pixels each; the solid half starts at x 64, which is column 2.
    const AlphaCells c = computeAlphaCells(img, 4, 4);
    ASSERT_EQ(c.cells.size(), 16u);
    // Cells are stored row by row: column i, row j is at j * 4 + i.
    auto at = [&](int i, int j) { return c.cells[static_cast<size_t>(j * 4 + i)]; };
    EXPECT_EQ(at(0, 0), AlphaCells::Mixed) << "the dot";
    EXPECT_EQ(at(0, 3), AlphaCells::Empty);
    EXPECT_EQ(at(1, 2), AlphaCells::Mixed)
        << "borders the solid half: bilinear filtering reads across";
    EXPECT_EQ(at(3, 1), AlphaCells::Opaque);
    EXPECT_TRUE(c.anyEmpty);

    TextureLibrary lib;
    lib.add("big", img);
    lib.add("small", Bitmap(64, 64));
    ASSERT_NE(lib.alphaCells("big"), nullptr);
    // Small pictures get no grid, so callers must expect null for a known name too.
    EXPECT_EQ(lib.alphaCells("small"), nullptr);
    EXPECT_EQ(lib.alphaCells("none"), nullptr);
    lib.add("big", Bitmap(128, 128));  // replaced: the grid is made again
    // This cell was Mixed because of the dot, so a stale grid would be noticed.
    EXPECT_EQ(lib.alphaCells("big")->cells[0], AlphaCells::Empty);
}

}  // namespace
}  // namespace platform
