// Runs vgx list, check, write and optimize on small scripts and checks what they print and
// how they exit.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_process.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using test_support::ProcessResult;
using test_support::run_program;

// The trailing slash matters, because the tests append bare file names to this path.
const std::string k_fixtures = std::string(CANVORA_TEST_DIR) + "/fixtures/script/";
// The corpus may be absent. Each test that uses it looks for it first and does without it, so the
// checks on the small scripts still count.
const std::string k_corpus = std::string(CANVORA_TEST_DIR) + "/../../shared/corpus/";

// Runs vgx and returns stdout alone, stderr being dropped.
ProcessResult vgx_out(const std::string& args) { return run_program("vgx", args + " 2>/dev/null"); }

// GoogleTest builds a new fixture object for each TEST_F, so each test has its own scratch folder
// and can reuse names such as in.vgx and out.vgx without meeting another test's files.
class VgxScripts : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running. With an empty root, paths such as root
  // + "/out.vgx" would point at the top of the file system.
  void SetUp() override { ASSERT_FALSE(root.empty()) << "no scratch folder"; }
  // Returns the path of the file written, so a call can stand right inside a vgx command line.
  std::string put(const std::string& name, const std::string& bytes) {
    return scratch.put(name, bytes);
  }
  std::string get(const std::string& name) { return scratch.get(name); }
  test_support::ScratchDir scratch;
  // Refers into scratch, so it has to be declared after it: members are initialised in the order
  // of their declaration.
  const std::string& root = scratch.root;
};

TEST_F(VgxScripts, ListDescribesValuesAndRawBytes) {
  std::string mixed = k_fixtures + "mixed.vgx";
  ProcessResult described = vgx_out("list " + mixed);
  EXPECT_EQ(described.exit_code, 0);
  // Cuts the listing after its third line. The first two lines take 20 and 40 characters with
  // their newlines, so the third starts at index 60 and the search from there finds its end.
  EXPECT_EQ(described.out.substr(0, described.out.find('\n', 60) + 1),
            "Set COLOR  : Yellow\n"
            "Font Style : Default Font HORIZ. SIZE=1\n"
            "Text (X,Y) : (010,010) - Arc at 45\u00b0\n");
  // The plain listing gives the degree sign in UTF-8, while --raw passes on the script's own byte,
  // F8. --values below keeps that byte as well.
  ProcessResult raw = vgx_out("list --raw " + mixed);
  EXPECT_NE(raw.out.find("Arc at 45\xf8\n"), std::string::npos);
  ProcessResult values = vgx_out("list --values " + mixed);
  // A line holds the object's kind, the number of its values, the values, and after a tab its text
  // if it has one. "30 2 10 10" is kind 30 with the two values 10 and 10; "46 0" has none. The ten
  // lines are the ten objects that check counts in the same file.
  EXPECT_EQ(values.out,
            "4 1 14\n"
            "9 5 0 0 1 0 0\n"
            "30 2 10 10\tArc at 45\xf8\n"
            "11 6 0 0 0 0 0 0\n"
            "13 4 0 0 10 10\n"
            "46 0\n"
            "21 1 0\n"
            "30 2 16 8\tPlain text line\n"
            "34 9 0 0 0 639 349 0 0 0 1\tGo|there\n"
            "18 3 1 0 0\n");
}

TEST_F(VgxScripts, CheckReportsDropsAndUndrawnObjects) {
  // Findings make check exit with 1. Bad arguments and unreadable files give 2, as
  // WriteRefusalsAndBadArguments shows.
  ProcessResult mixed = run_program("vgx", "check " + k_fixtures + "mixed.vgx");
  EXPECT_EQ(mixed.exit_code, 1);
  EXPECT_NE(mixed.out.find("line 3: unknown or malformed command, dropped with the rest of its "
                           "line: 0|c01\n"),
            std::string::npos)
      << mixed.out;
  EXPECT_NE(mixed.out.find("line 3: object 6: \"x\" with 0 values is not drawn by the editor\n"),
            std::string::npos);
  EXPECT_NE(mixed.out.find("10 objects; 1 commands, 0 lines and 0 mouse regions dropped; 1 "
                           "objects not drawn;"),
            std::string::npos);

  std::string regions;
  for (int i = 0; i < 129; ++i) regions += "!|1M000000HR9P0000001Go\r\n";
  regions += "!|c0F|?" + std::string(60, 'Q') + "\r\n!|c01\\\r\n" + std::string(5000, 'x') + "\r\n";
  ProcessResult many = run_program("vgx", "check " + put("regions.vgx", regions));
  EXPECT_EQ(many.exit_code, 1);
  EXPECT_NE(many.out.find("line 129: mouse region beyond 128, dropped: |1M000000HR9P0000001Go\n"),
            std::string::npos)
      << many.out;
  EXPECT_NE(many.out.find("line 130: unknown or malformed command, dropped with the rest of its "
                          "line: |?" +
                          std::string(38, 'Q') + "\n"),
            std::string::npos)
      << many.out;
  EXPECT_NE(many.out.find("line 131: continued line longer than 4095 characters, dropped\n"),
            std::string::npos)
      << many.out;

  using namespace std::string_literals;
  // The s suffix keeps the whole literal; made from a plain char pointer, the string would end at
  // the NUL. Of the four colour commands c01 and c03 remain: c02 stands behind the NUL and c04
  // behind the Ctrl-Z. Neither adds to the dropped commands, hence "2 objects; 0 commands".
  ProcessResult cut =
      run_program("vgx", "check " + put("cut.vgx", "!|c01\0|c02\r\n!|c03\r\n\x1a!|c04\r\n"s));
  EXPECT_EQ(cut.exit_code, 1);
  EXPECT_NE(cut.out.find("line 1: a NUL byte ends the line, the rest of it is dropped\n"),
            std::string::npos)
      << cut.out;
  EXPECT_NE(cut.out.find("line 3: a Ctrl-Z ends the file, the text after it is not read\n"),
            std::string::npos)
      << cut.out;
  EXPECT_NE(cut.out.find("2 objects; 0 commands"), std::string::npos) << cut.out;

  ProcessResult clean = run_program("vgx", "check " + put("clean.vgx", "!|c0F|L00000A0A\r\n"));
  EXPECT_EQ(clean.exit_code, 0) << clean.out;
  EXPECT_NE(clean.out.find("2 objects; 0 commands, 0 lines and 0 mouse regions dropped; 0 objects "
                           "not drawn; 0 hot keys"),
            std::string::npos);
}

TEST_F(VgxScripts, CheckCountsButtonsBeforeAnyButtonStyleAsNotDrawn) {
  const std::string button = "!|1U0A0A1E1E0000<>Hi<>\r\n";
  const std::string style = "!|1B0000020PX4050E000F080700000000000000\r\n";
  struct Case {
    const char* name;
    std::string script;
    int undrawn;
    const char* first_line;  // of the objects reported, null when none is
  } cases[] = {
      {"alone", button, 1,
       "line 1: object 1: \"1U\" button is not drawn: no button style is defined"},
      {"style after", button + style + button, 1, "line 1: object 1: \"1U\" button"},
      {"style before", style + button + button, 0, nullptr},
      {"malformed style", "!|1B00\r\n" + button, 1, "line 2: object 1: \"1U\" button"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessResult r = run_program("vgx", "check " + put("b.vgx", c.script));
    EXPECT_EQ(r.exit_code, c.undrawn ? 1 : 0) << r.out;
    // The leading "; " ties the match to the whole number, so that a count of 11 cannot pass for
    // 1.
    EXPECT_NE(r.out.find("; " + std::to_string(c.undrawn) + " objects not drawn;"),
              std::string::npos)
        << r.out;
    // "object " with its blank occurs in findings only; the summary, which is printed even for a
    // clean script, says "objects".
    if (c.first_line)
      EXPECT_NE(r.out.find(c.first_line), std::string::npos) << r.out;
    else
      EXPECT_EQ(r.out.find("object "), std::string::npos) << r.out;
  }
  if (!fs::exists(k_corpus + "MAIN.VGX")) return;
  ProcessResult corpus = run_program("vgx", "check " + k_corpus + "MAIN.VGX");
  EXPECT_NE(corpus.out.find(": object 3: \"1U\" button is not drawn"), std::string::npos)
      << corpus.out;
}

// What only the replay shows: each finding on the smallest script that has it, and the scripts
// beside it that must not have it. Each case runs in a folder with the icon ICONS/HERE.ICN.
TEST_F(VgxScripts, CheckReportsWhatTheReplayShows) {
  const std::string mouse_style = "!|1B0000020QPC010E000F080200000000000000\r\n";
  const std::string icon_style = "!|1B00000200W0010E000F080200000000000000\r\n";
  // The length has to be given because the bytes begin with NULs; without it the file would be
  // empty.
  put("ICONS/HERE.ICN", std::string("\0\0\0\0\x80\x80\x80\x80\0\0", 10));
  // The numbers in the scripts are base 36. Hot key 29 is 2*36+9 = 81, "Q", and 35 is 113, "q", so
  // the two clash; a third such button is again compared with the first. JG is 700, past column
  // 639, and 9Q is 350, one row too low. The second region on the same rectangle gives its corners
  // as (10,50) and (50,10), so corners are put in order before they are compared. 1K removes the
  // earlier regions, so the same rectangle may return after it.
  struct Case {
    const char* name;
    std::string script;
    const char* finding;  // the line expected; null when the script is clean
    // For text, a character of font 0 is 8 pixels wide times the size. "Hi" at HC, x 624, ends at
    // 624+16-1 = 639 and just fits; at HD it ends at 640. In size 3 it takes 48 pixels, so from x
    // 612 it reaches 659.
    const char* count;    // its count in the summary
  } cases[] = {
      {"hot keys in either case",
       mouse_style + "!|1U0A0A1E1E2900<>A<>GO-A\r\n!|1U1O0A2S1E3500<>B<>GO-B\r\n",
       "line 3: object 3: \"1U\": button hot key \"q\" is also the hot key of the button of line 2 "
       "(object 2)\n",
       "1 hot keys used twice"},
      {"a third button with the hot key",
       mouse_style +
           "!|1U0A0A1E1E2900<>A<>A\r\n!|1U1O0A2S1E3500<>B<>B\r\n!|1U3C0A5K1E2900<>C<>C\r\n",
       "line 4: object 4: \"1U\": button hot key \"Q\" is also the hot key of the button of line 2 "
       "(object 2)\n",
       "2 hot keys used twice"},
      {"other hot keys", mouse_style + "!|1U0A0A1E1E2900<>A<>GO-A|1U1O0A2S1E2A00<>B<>GO-B\r\n",
       nullptr, "0 hot keys used twice"},
      {"region past the right edge", "!|1M000A0AJG0K0000000Go\r\n",
       "line 1: object 1: \"1M\": mouse region (10,10)-(700,20) is partly off the 640 x 350 "
       "screen\n",
       "1 regions off the screen"},
      {"region up to the last column and row", "!|1M000A0AHR9P0000000Go\r\n", nullptr,
       "0 regions off the screen"},
      {"region one row past the last", "!|1M000A0AHR9Q0000000Go\r\n",
       "line 1: object 1: \"1M\": mouse region (10,10)-(639,350) is partly off", "1 regions off"},
      {"region wholly off", "!|c0F\r\n!|1M00JG0AJK0K0000000Go\r\n",
       "line 2: object 2: \"1M\": mouse region (700,10)-(704,20) is off the 640 x 350 screen\n",
       "1 regions off the screen"},
      {"button whose bevel leaves the screen", mouse_style + "!|1UHI0AHZ1E0000<>X<>GO\r\n",
       "line 2: object 2: \"1U\": button region (629,9)-(647,50) is partly off", "1 regions off"},
      {"regions on the same rectangle", "!|1M000A0A1E1E0000000A\r\n!|1M010A1E1E0A0000000B\r\n",
       "line 2: object 2: \"1M\": mouse region (10,10)-(50,50) is exactly the mouse region of "
       "line 1 (object 1)\n",
       "1 regions on another"},
      {"the same rectangle on the next screen",
       "!|c0F|1M000A0A1E1E0000000A\r\n!|1K|1M000A0A1E1E0000000B\r\n", nullptr,
       "0 regions on another"},
      {"an icon found nowhere", "!|1I0A0A00000NOSUCH\r\n",
       "line 1: object 1: \"1I\": icon NOSUCH.ICN is found neither as named nor in the icon "
       "directories\n",
       "1 icons not found"},
      {"an icon button found nowhere", icon_style + "!|1U0A0A00000000MISSING<>L<>C\r\n",
       "line 2: object 2: \"1U\": icon MISSING.ICN is found", "1 icons not found"},
      {"icons in the icon directory", icon_style + "!|1I0A0A00000here|1U1E0A00000000HERE<>L<>C\r\n",
       nullptr, "0 icons not found"},
      {"text at a point", "!|@HK0AHello\r\n",
       "line 1: object 1: \"@\": text from x 632 runs past the screen's right edge to x 671 (font "
       "0, size 1)\n",
       "1 texts past the right edge"},
      {"text at the position moved to", "!|mHK0A|THello\r\n",
       "line 1: object 2: \"T\": text from x 632 runs past", "1 texts past"},
      {"text that fits in size 1", "!|@H00AHi\r\n", nullptr, "0 texts past the right edge"},
      {"text ending in the last column", "!|@HC0AHi\r\n", nullptr, "0 texts past the right edge"},
      {"text one column further", "!|@HD0AHi\r\n",
       "line 1: object 1: \"@\": text from x 625 runs past the screen's right edge to x 640",
       "1 texts past the right edge"},
      {"the same text in size 3", "!|Y00000300\r\n!|@H00AHi\r\n",
       "line 2: object 2: \"@\": text from x 612 runs past the screen's right edge to x 659 (font "
       "0, size 3)\n",
       "1 texts past the right edge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    put("case.vgx", c.script);
    // The icon directory is looked up from the current folder, so vgx has to be started inside the
    // scratch folder for ICONS/HERE.ICN to be found.
    ProcessResult r = test_support::run_command("cd " + root + " && " + CANVORA_BINARY_DIR +
                                                "/vgx check case.vgx");
    EXPECT_EQ(r.exit_code, c.finding ? 1 : 0) << r.out;
    EXPECT_NE(r.out.find(c.count), std::string::npos) << r.out;
    // A clean script must print no finding at all. Findings begin with "line " and a number, which
    // the summary's "lines" does not match.
    if (c.finding)
      EXPECT_NE(r.out.find(c.finding), std::string::npos) << r.out;
    else
      EXPECT_EQ(r.out.find("line "), std::string::npos) << r.out;
  }
  // The screens of the corpus have none of these.
  if (!fs::exists(k_corpus)) return;
  for (const auto& entry : fs::directory_iterator(k_corpus)) {
    SCOPED_TRACE(entry.path().string());
    ProcessResult r = run_program("vgx", "check " + entry.path().string());
    // The exit status is left unchecked, since a corpus screen may have findings of other kinds,
    // such as the undrawn button of MAIN.VGX.
    EXPECT_NE(r.out.find("; 0 hot keys used twice, 0 regions off the screen, 0 regions on "
                         "another, 0 icons not found, 0 texts past the right edge\n"),
              std::string::npos)
        << r.out;
  }
}

TEST_F(VgxScripts, WriteAppliesTheOutputOptions) {
  std::string in = put("in.vgx", "!|c01|c0F|L00000A0A|T" + std::string(40, 't') + "\r\n");
  // By default 1K is put in front and c01 goes, as c0F replaces it before anything is drawn. With
  // --width 20 a line has at most 20 characters including its closing backslash:
  // "!|*|c0F|L00000A0A|T" is 19 and the backslash makes 20, then the 40 letters split into 19, 19
  // and 2. Width 0 means no wrapping, and of two opposite options the last one wins. The file ends
  // with an empty line in each case.
  struct Case {
    const char* options;
    std::string file;
  } cases[] = {
      {"", "!|1K|c0F|L00000A0A|T" + std::string(40, 't') + "\r\n\r\n"},
      {"--no-kill-fields --no-optimize --one-per-line",
       "!|c01\r\n!|c0F\r\n!|L00000A0A\r\n!|T" + std::string(40, 't') + "\r\n\r\n"},
      {"--no-kill-fields --cls --leading-cr --reset-windows --width 20",
       "\f\r\n!|*|c0F|L00000A0A|T\\\r\n" + std::string(19, 't') + "\\\r\n" + std::string(19, 't') +
           "\\\r\n" + std::string(2, 't') + "\r\n\r\n"},
      {"--width=0 --kill-fields --no-kill-fields",
       "!|c0F|L00000A0A|T" + std::string(40, 't') + "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ProcessResult r = run_program("vgx", "write " + in + " " + root + "/out.vgx " + c.options);
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_EQ(get("out.vgx"), c.file);
  }
}

TEST_F(VgxScripts, WriteKeepsTheOptionsTheInputsHeadTurnedOn) {
  // The form feed stands for --cls and the * for --reset-windows. Both are carried over to the
  // output unless the matching --no- option turns them off, as the second run does.
  std::string in = put("in.vgx", "\f!|*|c0F|L00000A0A\r\n");
  ASSERT_EQ(run_program("vgx", "write " + in + " " + root + "/out.vgx").exit_code, 0);
  EXPECT_EQ(get("out.vgx"), "\f!|1K|*|c0F|L00000A0A\r\n\r\n");
  // An assertion, because after a failed run out.vgx would still hold the result of the first one.
  ASSERT_EQ(run_program("vgx", "write " + in + " " + root + "/out.vgx --no-cls --no-reset-windows")
                .exit_code,
            0);
  EXPECT_EQ(get("out.vgx"), "!|1K|c0F|L00000A0A\r\n\r\n");
}

TEST_F(VgxScripts, WriteRefusalsAndBadArguments) {
  std::string in = put("in.vgx", "!|T" + std::string(100, 'x') + "\r\n");
  put("out.vgx", "old");
  // The input has 105 bytes. The message names 49, one less than the limit given, and the size is
  // judged before OUT is touched, so the old file stays.
  ProcessResult limited = run_program("vgx", "write " + in + " " + root + "/out.vgx --max-size 50");
  EXPECT_EQ(limited.exit_code, 1);
  EXPECT_NE(limited.out.find("File is larger than 49 bytes!"), std::string::npos) << limited.out;
  EXPECT_EQ(get("out.vgx"), "old");

  // The widths 5 and 32001 lie on either side of the accepted range. "check" on the scratch folder
  // itself gives a path that exists but cannot be read as a file.
  struct Case {
    std::string args;
    const char* message;
  } cases[] = {
      {"write " + in, "write takes IN and OUT"},
      {"write " + in + " o.vgx --width 5", "--width takes 0 or 10-32000"},
      {"write " + in + " o.vgx --width 32001", "--width takes 0 or 10-32000"},
      {"write " + in + " o.vgx --max-size -1", "--max-size takes a byte count"},
      {"write " + in + " o.vgx --colour", "unknown option --colour"},
      {"write " + root + "/missing.vgx o.vgx", "cannot open"},
      {"list --raw --values " + in, "exclude each other"},
      {"list", "list takes one FILE"},
      {"check " + root, "Error reading file"},
      {"optimize " + in + " -o", "needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ProcessResult r = run_program("vgx", c.args);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
  }
  EXPECT_FALSE(fs::exists(root + "/o.vgx"));
}

TEST_F(VgxScripts, OptimizePrintsTheEditorsMessage) {
  // A colour goes when another replaces it before anything is drawn, or when nothing is drawn
  // after it: in the third case c01 and c02 for the first reason and c03 for the second. A scene
  // with nothing to remove, or no scene at all, is still a success with exit status 0.
  struct Case {
    std::string file;
    std::string message;
  } cases[] = {
      {"", "There is no Scene to optimize\n"},
      {"!|c0F|L00000A0A\r\n", "The scene is already optimized\n"},
      {"!|c01|c02|c0F|L00000A0A|c03\r\n", "3 commands were removed in 3 passes\n"},
      {"!|L00000A0A|c03\r\n", "1 command was removed in 3 passes\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    ProcessResult r = vgx_out("optimize " + put("o.vgx", c.file));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, c.message);
  }
  // With -o the result is saved with the usual output options, hence the 1K in front.
  ProcessResult saved =
      vgx_out("optimize " + put("o.vgx", "!|c01|c02|L00000A0A\r\n") + " -o " + root + "/opt.vgx");
  EXPECT_EQ(saved.exit_code, 0);
  EXPECT_EQ(get("opt.vgx"), "!|1K|c02|L00000A0A\r\n\r\n");
}

// Writing any script and listing the result gives the listing of the original.
TEST_F(VgxScripts, WriteThenListGivesTheSameValues) {
  std::vector<std::string> inputs = {k_fixtures + "mixed.vgx", k_fixtures + "CHAT.VGX"};
  if (fs::exists(k_corpus))
    for (const auto& e : fs::directory_iterator(k_corpus)) inputs.push_back(e.path());
  // Optimizing would remove objects and change the listing, so it is off in each set. The 1K, the
  // * and the form feed that write adds do not show up in the listing. Width 10 is the smallest
  // allowed and breaks nearly all commands over several lines, which reading has to join again.
  const char* option_sets[] = {"--no-optimize", "--no-optimize --width 10 --one-per-line",
                               "--no-optimize --no-kill-fields --reset-windows --cls"};
  for (const std::string& in : inputs) {
    ProcessResult original = vgx_out("list --values " + in);
    ASSERT_EQ(original.exit_code, 0) << in;
    for (const char* options : option_sets) {
      SCOPED_TRACE(in + " " + options);
      // Stops the test on failure, since rt.vgx would still hold the output of the previous
      // options or script.
      ASSERT_EQ(run_program("vgx", "write " + in + " " + root + "/rt.vgx " + options).exit_code, 0);
      ProcessResult again = vgx_out("list --values " + root + "/rt.vgx");
      EXPECT_EQ(again.out, original.out);
    }
  }
}

TEST_F(VgxScripts, CorpusScreensWriteBackAsTheyWereSaved) {
  const std::string chat = k_fixtures + "CHAT.VGX";
  // These options reproduce the form in which CHAT.VGX was saved; with others the bytes would
  // differ although the objects were the same.
  ASSERT_EQ(run_program("vgx", "write " + chat + " " + root +
                                   "/CHAT.VGX --leading-cr --width 80 "
                                   "--no-optimize")
                .exit_code,
            0);
  std::string original;
  {
    // Binary mode keeps the CR LF pairs and the bytes above 127 as they are, for a comparison byte
    // by byte.
    std::ifstream in(chat, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    original = s.str();
  }
  // The host's own command that the editor does not know is the only difference.
  std::string without_unknown = original;
  size_t unknown = without_unknown.find("!|10000$ETW$|#|#|#\r\n");
  // Has to be fatal: erase with npos as its position would throw.
  ASSERT_NE(unknown, std::string::npos);
  without_unknown.erase(unknown, std::string("!|10000$ETW$|#|#|#\r\n").size());
  EXPECT_EQ(get("CHAT.VGX"), without_unknown);
}

}  // namespace
