#include "platform/common/fatal_text.h"

namespace platform {

namespace {

bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The folder, cut in the middle at separators where it can be, never inside a UTF-8 character.
std::string ShortFolder(const std::string& folder, size_t maxFolder) {
  static const std::string CUT = "...";
  if (folder.size() <= maxFolder || maxFolder < CUT.size() + 2) return folder;
  const size_t room = maxFolder - CUT.size();
  size_t headEnd = room / 3;
  const size_t slash = folder.rfind('/', headEnd);
  if (slash != std::string::npos && slash > 0) headEnd = slash;
  while (headEnd > 0 && Continuation(folder[headEnd])) --headEnd;
  size_t tailStart = folder.size() - (room - headEnd);
  const size_t next = folder.find('/', tailStart);
  if (next != std::string::npos) tailStart = next;
  while (tailStart < folder.size() && Continuation(folder[tailStart])) ++tailStart;
  return folder.substr(0, headEnd) + CUT + folder.substr(tailStart);
}

}  // namespace

std::string FatalBoxText(const std::string& line, size_t maxFolder) {
  size_t start = std::string::npos;
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '/' && (i == 0 || line[i - 1] == ' ')) {
      start = i;
      break;
    }
  if (start == std::string::npos) return line;
  size_t end = line.size();
  for (const char* stop : {": ", " is "}) {
    const size_t at = line.find(stop, start);
    if (at != std::string::npos && at < end) end = at;
  }
  const std::string path = line.substr(start, end - start);
  const size_t lastSlash = path.rfind('/');
  const std::string name = path.substr(lastSlash + 1);
  if (name.empty()) return line;
  const std::string folder = lastSlash == 0 ? "/" : path.substr(0, lastSlash);
  return line.substr(0, start) + name + line.substr(end) + "\nfolder: " + ShortFolder(folder, maxFolder);
}

}  // namespace platform
