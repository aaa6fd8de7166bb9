// The message box of a fatal error names the file in full and the folder shortened, whatever the depth.
#include <gtest/gtest.h>

#include "platform/common/fatal_text.h"

using platform::FatalBoxText;

namespace {

const std::string DEEP = "/home/player/" + std::string(40, 'd') + "/games/" + std::string(30, 'e') + "/zampo/bin";

TEST(FatalBoxText, NamesTheFileAndPutsTheFolderOnALineOfItsOwn) {
  struct Case {
    std::string line, box;
  } cases[] = {
      {"cannot open /opt/zampo/level1.bmp: No such file or directory",
       "cannot open level1.bmp: No such file or directory\nfolder: /opt/zampo"},
      {"/opt/zampo/zampopics.bmp is not a BMP file", "zampopics.bmp is not a BMP file\nfolder: /opt/zampo"},
      // A reason with a slash of its own, a folder with blanks, a file at the root.
      {"cannot read /My Games/level1.bmp: Input/output error",
       "cannot read level1.bmp: Input/output error\nfolder: /My Games"},
      {"cannot open /level1.bmp: Permission denied", "cannot open level1.bmp: Permission denied\nfolder: /"},
      // No path: the line as it is.
      {"no display: the game needs a graphical desktop (DISPLAY is not set)",
       "no display: the game needs a graphical desktop (DISPLAY is not set)"},
      {"cannot open the window: x11/y failed", "cannot open the window: x11/y failed"},
  };
  for (const Case& c : cases) EXPECT_EQ(FatalBoxText(c.line), c.box) << c.line;
}

TEST(FatalBoxText, ShortensADeepFolderInTheMiddle) {
  const std::string box = FatalBoxText("cannot open " + DEEP + "/level1.bmp: No such file or directory");
  const size_t newline = box.find('\n');
  ASSERT_NE(newline, std::string::npos);
  EXPECT_EQ(box.substr(0, newline), "cannot open level1.bmp: No such file or directory");
  const std::string folder = box.substr(newline + std::string("\nfolder: ").size());
  EXPECT_LE(folder.size(), 48u) << folder;
  EXPECT_EQ(folder.rfind("/home/", 0), 0u) << folder;  // its start and its end are kept
  EXPECT_NE(folder.find("..."), std::string::npos) << folder;
  EXPECT_EQ(folder.substr(folder.size() - 10), "/zampo/bin") << folder;
}

TEST(FatalBoxText, NeverCutsInsideAUtf8Character) {
  std::string deep = "/";
  for (int i = 0; i < 40; ++i) deep += "\xC3\xA9";  // é, two bytes each, no separator to cut at
  deep += "/zampo";
  for (size_t max : {20u, 21u, 22u, 23u}) {
    const std::string box = FatalBoxText("cannot open " + deep + "/level1.bmp: gone", max);
    const std::string folder = box.substr(box.find("folder: ") + 8);
    EXPECT_LE(folder.size(), max);
    // Every lead byte is followed by its second byte, and every second byte follows its lead.
    for (size_t i = 0; i < folder.size(); ++i) {
      const auto byte = static_cast<unsigned char>(folder[i]);
      if (byte == 0xC3) {
        EXPECT_TRUE(i + 1 < folder.size() && static_cast<unsigned char>(folder[i + 1]) == 0xA9) << folder;
      }
      if (byte == 0xA9) {
        EXPECT_TRUE(i > 0 && static_cast<unsigned char>(folder[i - 1]) == 0xC3) << folder;
      }
    }
  }
}

}  // namespace
