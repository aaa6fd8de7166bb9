// Files that are no recording by their kind, on Linux: FIFOs, devices, folders, and a pipe handed over
// open, which is read with the bound of a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <future>
#include <string>
#include <thread>

#include "tests/replay/replay_run.h"

namespace replay_test {

// Runs the program on its own thread, so that one that waits on a FIFO fails instead of hanging: the FIFO
// is then opened for writing and closed, which frees it.
Ran RunWithoutWaitingOn(const std::string& fifo, const std::string& path) {
  auto done = std::async(std::launch::async, [&] { return RunProgram(path); });
  // Nothing is ever waited on: the deadline only bounds a failure.
  if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << path << ": the program waited on the FIFO";
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) close(fd);
    }
  }
  return done.get();
}

// Files that cannot be recordings by their kind or their size, refused before they are read (a FIFO
// without a writer before it is waited on), with the picture loader's reasons.
TEST(Replay, AFileThatIsNoRecordingByItsKindOrSizeIsRefusedUnread) {
  const std::string fifo = Folder() + "/fifo.zrp", fifoLink = Folder() + "/fifo-link.zrp";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, fifoLink);
  const std::string largest = WriteFile("largest.zrp", ""), larger = WriteFile("larger.zrp", "");
  const std::string huge = WriteFile("huge.zrp", "");
  fs::resize_file(largest, platform::MAX_RECORDING_BYTES);
  fs::resize_file(larger, platform::MAX_RECORDING_BYTES + 1);
  fs::resize_file(huge, int64_t(1) << 36);  // sparse: a reader that read it whole would take minutes
  const std::string tooLarge = ": more than 16777216 bytes, larger than any recording (ten hours of the busiest "
                               "play take less)";
  const struct {
    std::string path, says;
  } cases[] = {
      {Folder(), "cannot read " + Folder() + ": a folder, not a regular file"},
      {"/dev/zero", "cannot read /dev/zero: a character device, not a regular file"},
      {fifo, "cannot read " + fifo + ": a FIFO, not a regular file"},
      {fifoLink, "cannot read " + fifoLink + ": a FIFO, not a regular file"},
      {Folder() + "/none.zrp", "cannot read " + Folder() + "/none.zrp: No such file or directory"},
      {largest, largest + " is not a Zampo recording"},  // as large as may be: read, and found wanting
      {larger, "cannot read " + larger + tooLarge},
      {huge, "cannot read " + huge + tooLarge},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Ran ran = RunWithoutWaitingOn(fifo, c.path);
    EXPECT_EQ(ran.exitCode, 2);
    EXPECT_EQ(ran.err, "zampo: " + c.says + "\n");
  }
  for (const std::string& f : {fifo, fifoLink, largest, larger, huge}) fs::remove(f);
}

// A pipe opened by whoever started the program, as `zampo --replay <(zcat game.zrp.gz)` hands one over:
// taken, and read with the same bound as a file.
struct PipeCase {
  const char* name;
  std::string bytes;
  bool endless;  // the recording is followed by bytes until the reader is gone (or 4 times the bound)
  int exitCode;
  std::string before, after;  // the line on stderr: "zampo: " before "/dev/fd/N" after
};

TEST(Replay, ARecordingThroughAPipeIsReadWithTheBoundOfAFile) {
  std::signal(SIGPIPE, SIG_IGN);  // a writer left alone learns of the reader's end from write's EPIPE
  const Recorded& game = Game();
  const PipeCase cases[] = {
      {"a recording", game.bytes, false, 0, "", ""},
      {"nothing", "", false, 2, "", " is not a Zampo recording"},
      {"a recording without end", game.bytes, true, 2, "cannot read ",
       ": more than 16777216 bytes, larger than any recording (ten hours of the busiest play take less)"},
  };
  for (const PipeCase& c : cases) {
    SCOPED_TRACE(c.name);
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    int64_t written = 0;
    std::thread writer([&c, &written, fd = ends[1]] {
      const std::string chunk = c.endless ? std::string(65536, '\x03') : std::string();
      bool ok = ::write(fd, c.bytes.data(), c.bytes.size()) == ssize_t(c.bytes.size());
      for (; ok && c.endless && written < 4 * platform::MAX_RECORDING_BYTES; written += int64_t(chunk.size()))
        ok = ::write(fd, chunk.data(), chunk.size()) == ssize_t(chunk.size());
      close(fd);
    });
    const std::string path = "/dev/fd/" + std::to_string(ends[0]);
    const Ran ran = RunProgram(path);
    close(ends[0]);  // the last reader gone: a writer still writing stops
    writer.join();
    EXPECT_EQ(ran.exitCode, c.exitCode);
    EXPECT_EQ(ran.err, c.exitCode == 0 ? "" : "zampo: " + c.before + path + c.after + "\n");
    if (c.exitCode == 0) {
      EXPECT_EQ(ran.endMs, game.lastEventMs);
    }
    // The reader stopped at the bound: past it, only what the pipe holds was written.
    if (c.endless) {
      EXPECT_LT(written, platform::MAX_RECORDING_BYTES + (1 << 20));
    }
  }
}

}  // namespace replay_test
