/*
 * Checks the built CANVORA.RES and the loader that reads it. The plain tests read the whole file
 * into memory and walk ui::ResourceDirectory, comparing headers, sizes and drawn pixels with the
 * directory and the art sources. The ResourceLoad tests run the loader on good, cut and altered
 * copies in a scratch directory, with its messages gathered in Capture::text. Loaded images sit in
 * the global ui::resource_images, so the fixture frees them after each test and restores the
 * working directory and message output.
 */
#include "images/resource.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/message_hook.h"
#include "scene/search_lists.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, which is why callers that go on to use
// offsets compare the size with ui::resource_file_size first.
std::vector<uint8_t> read_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces any earlier file of that name, and the stream closes on return, so the bytes are on
// file before the helpers below reopen it.
void write_bytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

const fs::path k_built = fs::path(CANVORA_DATA_DIR) / "CANVORA.RES";

// Collects what the loader reports.
struct Capture {
  // Static because the hooks are plain functions with no object behind them. Reports are appended,
  // so comparing the whole text also catches an extra or repeated message.
  static inline std::string text;
  static void error(const char* t) { text += t; }
  static void sys_error(const char* t, const char*) { text += t; }
};

class ResourceLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    Capture::text.clear();
    old_output_ = platform::set_message_output({nullptr, Capture::error, Capture::sys_error});
    // The process id keeps test programs running at the same time out of each other's directory.
    dir_ = fs::temp_directory_path() / ("canvora_res_" + std::to_string(getpid()));
    fs::create_directories(dir_);
    old_cwd_ = fs::current_path();
  }
  void TearDown() override {
    // Leave the scratch directory before it is deleted below; a test may have made it the working
    // directory.
    fs::current_path(old_cwd_);
    // Both sets are freed, since later tests expect null slots for images they did not load.
    ui::resource_free_all();
    ui::resource_free_designer();
    platform::set_message_output(old_output_);
    fs::remove_all(dir_);
  }
  // A copy of the built file with one image's header words replaced.
  FILE* open_with_header(ui::res::Id id, uint16_t w_word, uint16_t h_word) {
    // Each header word is stored low byte first at the start of the image: 299 (0x012B) becomes 2B
    // 01. The file keeps its length, so a load can fail only on what the header says. The caller
    // closes the returned file.
    std::vector<uint8_t> bytes = read_bytes(k_built);
    uint8_t* header = bytes.data() + ui::ResourceDirectory[id].offset;
    header[0] = uint8_t(w_word), header[1] = uint8_t(w_word >> 8);
    header[2] = uint8_t(h_word), header[3] = uint8_t(h_word >> 8);
    write_bytes(dir_ / "BAD.RES", bytes);
    return std::fopen((dir_ / "BAD.RES").c_str(), "rb");
  }
  FILE* open_copy(size_t drop_bytes) {
    std::vector<uint8_t> bytes = read_bytes(k_built);
    // drop_bytes must not exceed the file's size, or the unsigned subtraction wraps to a huge
    // length.
    bytes.resize(bytes.size() - drop_bytes);
    write_bytes(dir_ / "SHORT.RES", bytes);
    return std::fopen((dir_ / "SHORT.RES").c_str(), "rb");
  }
  fs::path dir_;
  fs::path old_cwd_;
  platform::MessageOutput old_output_{};
};

TEST(ResourceFile, HoldsEveryImageBackToBackInTheSurfaceLayout) {
  std::vector<uint8_t> bytes = read_bytes(k_built);
  ASSERT_EQ(bytes.size(), ui::resource_file_size);
  for (const ui::ResourceEntry& entry : ui::ResourceDirectory) {
    SCOPED_TRACE(entry.name);
    const uint8_t* image = bytes.data() + entry.offset;
    // The size checked below is four header bytes, four planes of rows rounded up to whole bytes,
    // and two closing zero bytes. CLOSEBOX, 9 x 7, takes 2 bytes a row: 6 + 4 * 7 * 2 = 62.
    int w = ui::resource_width(image), h = ui::resource_height(image);
    // The header words must describe exactly the bytes the entry holds.
    EXPECT_EQ(6 + 4 * h * ((w + 7) / 8), entry.size) << w << " x " << h;
    EXPECT_EQ(image[entry.size - 2], 0);
    EXPECT_EQ(image[entry.size - 1], 0);
  }
}

// The size formula cannot tell apart widths that round up to the same number of bytes: 17 to 24
// pixels all take 3 bytes a row. Exact extents therefore need this table.
TEST(ResourceFile, ImagesHaveTheExtentsTheirScreensPlaceThemBy) {
  std::vector<uint8_t> bytes = read_bytes(k_built);
  ASSERT_EQ(bytes.size(), ui::resource_file_size);
  struct Case {
    ui::res::Id id;
    int w, h;
  } cases[] = {
      {ui::res::LINE, 21, 17},     {ui::res::CLIPDISP, 21, 17}, {ui::res::CLOSEBOX, 9, 7},
      {ui::res::COL01, 24, 18},    {ui::res::PAT12, 30, 23},    {ui::res::SMBUTTON, 18, 14},
      {ui::res::BIGBUT, 39, 28},   {ui::res::LG_LEFT, 36, 27},  {ui::res::PULLPAGE, 19, 19},
      {ui::res::PULLMASK, 19, 19}, {ui::res::GRAYBRIK, 40, 14}, {ui::res::LEFTBRIK, 20, 14},
      {ui::res::BUTTON, 17, 17},   {ui::res::XBUTTON, 17, 17},  {ui::res::PICK_UP_ARROW, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ui::ResourceDirectory[c.id].name);
    const uint8_t* image = bytes.data() + ui::ResourceDirectory[c.id].offset;
    EXPECT_EQ(ui::resource_width(image), c.w);
    EXPECT_EQ(ui::resource_height(image), c.h);
  }
}

// The result is the image's index in the directory, or -1. "BA" and "BARS" lie either side of
// "BAR", so a comparison that stops at the shorter name would fail here.
TEST(ResourceDirectory, LookupIsExactAndCaseSensitive) {
  EXPECT_EQ(ui::resource_find("BAR"), ui::res::BAR);
  EXPECT_EQ(ui::resource_find("CLIPDISP"), 117);
  EXPECT_EQ(ui::resource_find("Bar"), -1);
  EXPECT_EQ(ui::resource_find("BA"), -1);
  EXPECT_EQ(ui::resource_find("BARS"), -1);
  EXPECT_EQ(ui::resource_find(""), -1);
}

TEST_F(ResourceLoad, LoadsAnImageByNameIntoItsOwnBlock) {
  FILE* f = std::fopen(k_built.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  uint8_t* out = nullptr;
  uint8_t* image = ui::resource_load(f, "CANVORA.RES", "CLOSEBOX", &out);
  std::fclose(f);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(out, image);
  std::vector<uint8_t> bytes = read_bytes(k_built);
  const ui::ResourceEntry& entry = ui::ResourceDirectory[ui::res::CLOSEBOX];
  EXPECT_TRUE(std::equal(image, image + entry.size, bytes.begin() + entry.offset));
  // The block belongs to the caller and is not kept in ui::resource_images, so the fixture's
  // clean-up would not release it.
  delete[] image;
}

TEST_F(ResourceLoad, WrongCaseNameIsNotFound) {
  FILE* f = std::fopen(k_built.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The out pointer may be null; the result then comes back by the return value alone.
  EXPECT_EQ(ui::resource_load(f, "CANVORA.RES", "Bar", nullptr), nullptr);
  std::fclose(f);
  EXPECT_EQ(Capture::text, "Resource \"Bar\" not found\n");
}

TEST_F(ResourceLoad, OneByteShortFileFailsOnTheLastImageReachingPastTheEnd) {
  // The byte lost is the second of the closing zeros, so the picture data is still complete. The
  // load must fail all the same, because an entry has to be read at its full size.
  FILE* f = open_copy(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ui::resource_load_all_from(f, "SHORT.RES"), ui::exit_bad_resource);
  std::fclose(f);
  // CLIPDISP ends the file; the three bricks loaded after it lie earlier in the file.
  EXPECT_EQ(Capture::text, "Could not read resource \"CLIPDISP\"!\n");
  // No partial set survives the failure.
  for (const uint8_t* image : ui::resource_images.image) EXPECT_EQ(image, nullptr);
  // The toolbox table points at the same blocks as image[], so its entries would dangle if only
  // image[] were cleared.
  for (const uint8_t* face : ui::resource_images.toolbox) EXPECT_EQ(face, nullptr);
}

// The shortened file is exactly as long as EPISLICE's offset, so not even that image's header is
// left to read.
TEST_F(ResourceLoad, ShortFileFailsOnTheFirstImageInLoadOrderThatIsCut) {
  // Cut the file just after PIESLICE: loading stops at EPISLICE with one report.
  FILE* f = open_copy(ui::resource_file_size - ui::ResourceDirectory[ui::res::EPISLICE].offset);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ui::resource_load_all_from(f, "SHORT.RES"), ui::exit_bad_resource);
  std::fclose(f);
  EXPECT_EQ(Capture::text, "Could not read resource \"EPISLICE\"!\n");
}

// Headers that describe another size than the entry's: drawing them would read past the block.
struct BadHeader {
  ui::res::Id id;
  uint16_t w_word, h_word;  // width - 1, height - 1
  // The extent as the message prints it, each word plus one. 0xFFFF must come out as 65536, where
  // 16-bit arithmetic would wrap to 0.
  const char* claim;
};
// The tall CLOSEBOX needs 6 + 4 * 65536 * 2 = 524294 bytes, which cut to 16 bits is just 6. The
// CLIPDISP case needs 2^31 + 6, more than a signed 32-bit int holds. A size check in too narrow a
// type could let either through.
constexpr BadHeader k_bad_headers[] = {
    {ui::res::BAR, 299, 16, "300 x 17"},          // wider than its 210 bytes
    {ui::res::CLOSEBOX, 8, 0xFFFF, "9 x 65536"},  // taller, beyond 16 bits of size
    {ui::res::CLIPDISP, 0xFFFF, 0xFFFF, "65536 x 65536"},
    {ui::res::GRAYBRIK, 0, 0, "1 x 1"},  // smaller: the entry's bytes are not this image
};

TEST_F(ResourceLoad, AnImageWhoseHeaderDoesNotFitItsEntryFailsTheLoadNamingFileAndImage) {
  for (const BadHeader& c : k_bad_headers) {
    std::string name = ui::ResourceDirectory[c.id].name;
    SCOPED_TRACE(name);
    Capture::text.clear();
    FILE* f = open_with_header(c.id, c.w_word, c.h_word);
    ASSERT_NE(f, nullptr);
    // The single load and the full load each check the header and report once, hence the message
    // expected twice below. The full load must also drop the images it read before the damaged
    // one.
    EXPECT_EQ(ui::resource_load(f, "BAD.RES", name.c_str(), nullptr), nullptr);
    EXPECT_EQ(ui::resource_load_all_from(f, "BAD.RES"), ui::exit_bad_resource);
    std::fclose(f);
    std::string message = "BAD.RES is damaged: image \"" + name + "\" is " +
                          std::to_string(ui::ResourceDirectory[c.id].size) +
                          " bytes, but its header gives " + c.claim + " pixels\n";
    EXPECT_EQ(Capture::text, message + message);
    for (const uint8_t* image : ui::resource_images.image) EXPECT_EQ(image, nullptr);
  }
}

// Only the altered file on disk is wanted here, so the handle is closed before the rename. The
// designer opens the file itself, by name, in the current directory.
TEST_F(ResourceLoad, DesignerRefusesADamagedImageAndKeepsNoneOfItsSet) {
  FILE* f = open_with_header(ui::res::BCOL07, 300, 300);
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  fs::rename(dir_ / "BAD.RES", dir_ / "canvora.res");
  fs::current_path(dir_);
  EXPECT_EQ(ui::resource_load_designer(), ui::exit_bad_resource);
  EXPECT_NE(Capture::text.find("canvora.res is damaged: image \"BCOL07\""), std::string::npos)
      << Capture::text;
  for (ui::res::Id id : ui::resource_designer_order)
    EXPECT_EQ(ui::resource_images.image[id], nullptr);
}

TEST_F(ResourceLoad, StartUpLoadsTheSetAndFillsTheTablesInToolboxOrder) {
  fs::copy_file(k_built, dir_ / "CANVORA.RES");
  fs::current_path(dir_);
  ASSERT_EQ(ui::resource_load_all(), 0) << Capture::text;
  for (int i = 0; i < ui::resource_count; ++i) {
    // The designer's images hold one unbroken run of ids, TOP to BCOL15. Start-up must leave
    // exactly those slots null and fill the others.
    bool designer = i >= ui::res::TOP && i <= ui::res::BCOL15;
    SCOPED_TRACE(ui::ResourceDirectory[i].name);
    EXPECT_EQ(ui::resource_images.image[i] == nullptr, designer);
  }
  // The toolbox's first row, and a chooser cell of each kind.
  EXPECT_EQ(ui::resource_images.toolbox[0], ui::resource_images.image[ui::res::LINE]);
  EXPECT_EQ(ui::resource_images.toolbox[6], ui::resource_images.image[ui::res::TEXTBUT]);
  EXPECT_EQ(ui::resource_images.toolbox[41], ui::resource_images.image[ui::res::CLIPDISP]);
  // Cells count from 0 but the image names from 1, so cell 15 shows COL16 and pattern cell 0 shows
  // PAT01.
  EXPECT_EQ(ui::resource_images.color_cell[15], ui::resource_images.image[ui::res::COL16]);
  EXPECT_EQ(ui::resource_images.pattern_cell[0], ui::resource_images.image[ui::res::PAT01]);

  // Freeing one image nulls its slot, so resource_free_all afterwards does not release the same
  // block twice.
  ui::resource_free(ui::res::GRAYBRIK);
  EXPECT_EQ(ui::resource_images.image[ui::res::GRAYBRIK], nullptr);
  ui::resource_free_all();
  for (const uint8_t* image : ui::resource_images.image) EXPECT_EQ(image, nullptr);
}

TEST_F(ResourceLoad, MissingFileAtStartUpEndsWithCode75) {
  fs::current_path(dir_);  // the test program's directory holds no CANVORA.RES either
  EXPECT_EQ(ui::resource_load_all(), ui::exit_no_resource_file);
  EXPECT_EQ(Capture::text, "Unable to open file CANVORA.RES to load resource images");
  for (const uint8_t* image : ui::resource_images.image) EXPECT_EQ(image, nullptr);
}

// One file is moved through the search: present only in the working directory, start-up fails
// while the designer succeeds; once copied to the listed directory, start-up succeeds too.
TEST_F(ResourceLoad, StartUpLooksOnlyInTheConfigurationDirectories) {
  fs::path config = dir_ / "config", work = dir_ / "work";
  fs::create_directories(config);
  fs::create_directories(work);
  fs::copy_file(k_built, work / "CANVORA.RES");
  fs::current_path(work);
  LinkedList& search = search_lists[dir_config];
  list_append(&search, strdup((config.string() + "/").c_str()));

  // The current directory holds the file, but it is not on the list.
  EXPECT_EQ(ui::resource_load_all(), ui::exit_no_resource_file);
  // The designer looks in the current directory only.
  EXPECT_EQ(ui::resource_load_designer(), 0);

  fs::copy_file(k_built, config / "CANVORA.RES");
  int code = ui::resource_load_all();
  // The search list is global, so the entry has to go before another test runs. The result is
  // saved first, and the checks above are EXPECTs, so a failure there still reaches this line.
  list_clear(&search, 1);
  EXPECT_EQ(code, 0) << Capture::text;
  EXPECT_NE(ui::resource_images.image[ui::res::CLOSEBOX], nullptr);
}

TEST_F(ResourceLoad, DesignerLoadsItsImagesFromTheCurrentDirectoryOnly) {
  fs::current_path(dir_);
  EXPECT_EQ(ui::resource_load_designer(), ui::exit_no_resource_file);
  EXPECT_EQ(Capture::text, "");  // the designer tells the user itself

  fs::copy_file(k_built, dir_ / "CANVORA.RES");  // found under its lower-case name too
  ASSERT_EQ(ui::resource_load_designer(), 0);
  for (ui::res::Id id : ui::resource_designer_order) {
    SCOPED_TRACE(ui::ResourceDirectory[id].name);
    ASSERT_NE(ui::resource_images.image[id], nullptr);
  }
  // Two widths are spot-checked to show that the slots hold the images of their own ids, not just
  // some block.
  EXPECT_EQ(ui::resource_width(ui::resource_images.image[ui::res::TOP]), 65);
  EXPECT_EQ(ui::resource_width(ui::resource_images.image[ui::res::BCOL07]), 21);
  EXPECT_EQ(ui::resource_images.image[ui::res::LINE], nullptr);  // nothing else is loaded
  ui::resource_free_designer();
  for (ui::res::Id id : ui::resource_designer_order)
    EXPECT_EQ(ui::resource_images.image[id], nullptr);
}

}  // namespace

namespace {

// The art sources as the packer reads them: name -> width, height and colour indices.
struct ArtImage {
  int w = 0, h = 0;
  // Row by row from the top, so pixel (x, y) is at y * w + x.
  std::vector<int> pixels;
};

std::map<std::string, ArtImage> read_art() {
  // A character's position is its colour index: '#' is 0, 'b' is 1, 'o' is 15. A character not
  // listed turns into -1, which no page pixel equals, so it shows up as a wrong pixel.
  const std::string palette = "#bgcrmn.+BGCRMyo";
  std::map<std::string, ArtImage> arts;
  for (const auto& file :
       fs::directory_iterator(fs::path(CANVORA_TEST_DIR) / "../assets/res/art")) {
    std::ifstream in(file.path());
    std::string line, name;
    int rows_left = 0;
    while (std::getline(in, line)) {
      // Rows are counted, not recognised by their look, so a row is taken as pixels whatever it
      // starts with. Between images, lines that do not begin with "image " are skipped.
      if (rows_left > 0) {
        for (char c : line) arts[name].pixels.push_back(int(palette.find(c)));
        --rows_left;
      } else if (line.rfind("image ", 0) == 0) {
        std::istringstream words(line.substr(6));
        ArtImage art;
        words >> name >> art.w >> art.h;
        arts[name] = art;
        rows_left = art.h;
      }
    }
  }
  return arts;
}

TEST(ResourceFile, TheSurfaceDrawsEveryImageExactlyAsItsArtSource) {
  std::vector<uint8_t> bytes = read_bytes(k_built);
  ASSERT_EQ(bytes.size(), ui::resource_file_size);
  std::map<std::string, ArtImage> arts = read_art();
  // Equal counts, together with at() throwing on an unknown name below, catch art without a
  // directory entry as well as an entry without art.
  ASSERT_EQ(arts.size(), size_t(ui::resource_count));
  gfx::initgraph();
  for (const ui::ResourceEntry& entry : ui::ResourceDirectory) {
    SCOPED_TRACE(entry.name);
    const ArtImage& art = arts.at(entry.name);
    // Blanks the page so that the remains of a larger image drawn before cannot spoil the two
    // checks outside the extent.
    gfx::setfillstyle(gfx::SOLID_FILL, 0);
    gfx::bar(0, 0, 639, 349);
    gfx::putimage(0, 0, bytes.data() + entry.offset, gfx::COPY_PUT);
    const uint8_t* page = gfx::page_pixels(0);
    // The count goes up for each differing pixel, but only the first is reported, which keeps a
    // badly drawn image from flooding the output.
    int wrong = 0;
    for (int y = 0; y < art.h; ++y)
      for (int x = 0; x < art.w; ++x)
        if (page[y * 640 + x] != art.pixels[size_t(y * art.w + x)] && wrong++ == 0)
          ADD_FAILURE() << "first wrong pixel at " << x << ", " << y;
    EXPECT_EQ(wrong, 0);
    // Nothing beyond the image's extent is touched.
    EXPECT_EQ(page[art.w], 0);
    // This is the pixel just below the left column; the check before it takes the one just right
    // of the top row. For a 9-pixel-wide image that one falls in the padding bits of the second
    // byte.
    EXPECT_EQ(page[art.h * 640], 0);
  }
}

}  // namespace

namespace {

TEST(ResourceFile, EveryToolboxFaceKeepsItsRaisedEdge) {
  std::vector<uint8_t> bytes = read_bytes(k_built);
  ASSERT_EQ(bytes.size(), ui::resource_file_size);
  gfx::initgraph();
  for (ui::res::Id id : ui::toolbox_faces) {
    SCOPED_TRACE(ui::ResourceDirectory[id].name);
    // No clearing is needed between faces: COPY_PUT overwrites what was there, and the loops look
    // only at the 21 x 17 area of a face.
    gfx::putimage(0, 0, bytes.data() + ui::ResourceDirectory[id].offset, gfx::COPY_PUT);
    const uint8_t* page = gfx::page_pixels(0);
    auto at = [&](int x, int y) { return int(page[y * 640 + x]); };
    int broken = 0;
    // Top row and left column must be colour 15, bottom row and right column colour 8. The ranges
    // leave out the corners (20, 0) and (0, 16), where the light and dark edges meet.
    for (int x = 0; x < 20; ++x) broken += at(x, 0) != 15 || at(x + 1, 16) != 8;
    for (int y = 0; y < 16; ++y) broken += at(0, y) != 15 || at(20, y + 1) != 8;
    EXPECT_EQ(broken, 0) << "the picture runs over the button's edge";
  }
}

}  // namespace
