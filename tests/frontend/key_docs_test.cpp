// The keys that the README and the manual page name are the key table's, every one of them and no other:
// a key added to the table but left out of either page (or one taken out and still described) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/key_table.h"
#include "frontend/options.h"

namespace {

std::string ReadSource(const std::string& relative) {
  std::ifstream in(std::string(ZAMPO_SOURCE_DIR) + "/" + relative);
  EXPECT_TRUE(in.good()) << relative;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The README's keys table: its rows after the header and the rule, up to the first line that is no row.
std::vector<std::string> ReadmeKeyRows(const std::string& readme) {
  const std::vector<std::string> lines = Lines(readme);
  std::vector<std::string> rows;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != "| Key | Gamepad | What it does |") continue;
    for (size_t j = i + 2; j < lines.size() && lines[j].starts_with("|"); ++j) rows.push_back(lines[j]);
    break;
  }
  return rows;
}

// The manual page's KEYS section: its tagged paragraphs (.TP, the keys in bold, the text), up to the first
// untagged one.
std::vector<std::string> ManKeyEntries(const std::string& page) {
  const std::vector<std::string> lines = Lines(page);
  std::vector<std::string> entries;
  size_t i = 0;
  while (i < lines.size() && lines[i] != ".SH KEYS") ++i;
  for (++i; i + 2 < lines.size() && lines[i] == ".TP"; i += 3) entries.push_back(lines[i + 1] + "\n" + lines[i + 2]);
  return entries;
}

TEST(KeyDocs, TheReadmeKeysTableIsTheKeyTable) {
  std::vector<std::string> expected;
  for (const KeyCommand& k : KeyCommands())
    expected.push_back(std::string("| ") + k.keys + " | " + k.pad + " | " + k.help + " |");
  EXPECT_EQ(ReadmeKeyRows(ReadSource("README.md")), expected);
}

TEST(KeyDocs, TheManualPageNamesEveryKeyOfTheTable) {
  std::vector<std::string> expected;
  for (const KeyCommand& k : KeyCommands()) {
    std::string text = k.help;
    text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    if (*k.pad) text += std::string(" (gamepad: ") + k.pad + ")";
    expected.push_back(std::string(".B ") + k.keys + "\n" + text + ".");
  }
  EXPECT_EQ(ManKeyEntries(ReadSource("packaging/zampo.6")), expected);
}

// --help's keys part: each key of the table in its order, the keys in a column of 22 (a longer name on a line
// of its own), its text after them, and the gamepad's button only for a key that has one.
TEST(KeyDocs, TheHelpNamesEveryKeyWithItsTextAndOnlyTheButtonsThatExist) {
  const std::string usage = UsageText();
  const size_t from = usage.find("\nKeys:\n"), to = usage.find("\n\nFiles:");
  ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << usage;
  std::vector<std::pair<std::string, std::string>> entries;  // the keys, the text
  const std::vector<std::string> lines = Lines(usage.substr(from + 7, to - from - 7));
  const std::string indent(24, ' ');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    ASSERT_TRUE(line.starts_with("  ") && line[2] != ' ') << line;
    if (i + 1 < lines.size() && lines[i + 1].starts_with(indent)) {
      entries.push_back({line.substr(2), lines[++i].substr(24)});
      continue;
    }
    ASSERT_GT(line.size(), 24u) << line;
    ASSERT_EQ(line[23], ' ') << line;
    std::string keys = line.substr(2, 22);
    keys.erase(keys.find_last_not_of(' ') + 1);
    entries.push_back({keys, line.substr(24)});
  }
  std::vector<std::pair<std::string, std::string>> expected;
  for (const KeyCommand& k : KeyCommands())
    expected.push_back({k.keys, std::string(k.help) + (*k.pad ? std::string(" [gamepad: ") + k.pad + "]" : "")});
  EXPECT_EQ(entries, expected);
}

// Every option of the usage text (its table in options.cpp) has its row in the README's options table and its
// paragraph in the manual page's OPTIONS section.
TEST(KeyDocs, TheReadmeAndTheManualPageNameEveryOption) {
  const std::string usage = UsageText();
  std::vector<std::string> options;
  for (const std::string& line : Lines(usage.substr(0, usage.find("\nKeys:"))))
    if (line.starts_with("  --")) options.push_back(line.substr(2, line.find(' ', 2) - 2));
  ASSERT_GE(options.size(), 6u) << usage;
  const std::string readme = ReadSource("README.md"), page = ReadSource("packaging/zampo.6");
  const size_t from = page.find(".SH OPTIONS");
  const std::string manOptions = page.substr(from, page.find(".SH KEYS") - from);
  for (const std::string& o : options) {
    EXPECT_NE(readme.find("\n| `" + o), std::string::npos) << o << " is not in the README's options table";
    std::string escaped;
    for (char c : o) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    EXPECT_TRUE(manOptions.find("\n.B " + escaped + "\n") != std::string::npos ||
                manOptions.find("\n.BI " + escaped + " ") != std::string::npos)
        << o << " is not in the manual page's OPTIONS";
  }
}

// The handler runs the first command a key belongs to: a key given to a second row would never reach it,
// and a row with keys but no action would crash the handler.
TEST(KeyDocs, EveryKeyBelongsToOneCommandThatCanRun) {
  std::vector<int16_t> seen;
  for (const KeyCommand& k : KeyCommands())
    for (int16_t code : k.codes) {
      if (code == 0) continue;
      EXPECT_TRUE(k.allowed != nullptr && k.action != nullptr) << k.keys;
      EXPECT_EQ(std::count(seen.begin(), seen.end(), code), 0) << "key " << code << " again in " << k.keys;
      seen.push_back(code);
    }
}

}  // namespace
