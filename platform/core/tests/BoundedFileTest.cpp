#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/BoundedFile.h"

namespace {

class BoundedFileTest : public testing::Test {
 protected:
  void SetUp() override {
    Folder = std::filesystem::temp_directory_path() /
             ("bounded-file-" + std::to_string(::getpid()) + "-" +
              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  std::string Write(const char* AName, size_t ASize) const {
    const std::string path = (Folder / AName).string();
    std::ofstream(path, std::ios::binary) << std::string(ASize, 'x');
    return path;
  }

  std::filesystem::path Folder;
};

// What the read function of the tests below does on its next calls.
int gInterruptions = 0;
int gFailAfter = -1;
std::string gGrowPath;
int gCalls = 0;

ssize_t TestRead(int AHandle, void* ABuffer, size_t ACount) {
  ++gCalls;
  if (gInterruptions > 0) {
    --gInterruptions;
    errno = EINTR;
    return -1;
  }
  if (gFailAfter == 0) {
    errno = EIO;
    return -1;
  }
  if (gFailAfter > 0) --gFailAfter;
  if (!gGrowPath.empty()) {  // another writer appends while the file is read
    std::ofstream(gGrowPath, std::ios::binary | std::ios::app) << std::string(100, 'y');
    gGrowPath.clear();
  }
  return ::read(AHandle, ABuffer, std::min<size_t>(ACount, 64));
}

constexpr auto Read = platform::BoundedRead::Read;
constexpr auto NotReadable = platform::BoundedRead::NotReadable;
constexpr auto TooLarge = platform::BoundedRead::TooLarge;

void ResetTestRead() {
  gInterruptions = 0;
  gFailAfter = -1;
  gGrowPath.clear();
  gCalls = 0;
}

}  // namespace

TEST_F(BoundedFileTest, ReadsARegularFileWithinItsCapWhole) {
  struct Case {
    size_t Size;
    int64_t Cap;
    bool Read;
  };
  for (const Case& c :
       {Case{0, 0, true}, Case{100, 100, true}, Case{100, 99, false}, Case{200000, 300000, true}}) {
    SCOPED_TRACE(std::to_string(c.Size) + " bytes, cap " + std::to_string(c.Cap));
    const std::string path = Write("file.bin", c.Size);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::ReadBoundedFile(path, {c.Cap}, bytes), c.Read ? Read : TooLarge);
    EXPECT_EQ(bytes.size(), c.Read ? c.Size : 0u);
  }
}

TEST_F(BoundedFileTest, RefusesWhatIsNotARegularFileWithoutBlocking) {
  const std::string fifo = (Folder / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A named pipe without a writer: a blocking open would wait for one.
  for (const std::string& path :
       {Folder.string(), (Folder / "missing").string(), fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    std::vector<uint8_t> bytes;
    EXPECT_EQ(platform::ReadBoundedFile(path, {1000}, bytes), NotReadable);
  }
}

TEST_F(BoundedFileTest, FollowsALinkUnlessTold) {
  const std::string target = Write("target.bin", 10);
  const std::filesystem::path link = Folder / "link.bin";
  std::filesystem::create_symlink(target, link);
  std::vector<uint8_t> bytes;
  EXPECT_EQ(platform::ReadBoundedFile(link.string(), {100}, bytes), Read);
  EXPECT_EQ(platform::ReadBoundedFile(link.string(), {100, /*NoFollow=*/true}, bytes), NotReadable);
}

TEST_F(BoundedFileTest, AnInterruptedReadGoesOnAndAFailedOneGivesNothing) {
  const std::string path = Write("file.bin", 1000);
  ResetTestRead();
  gInterruptions = 3;
  std::vector<uint8_t> bytes;
  EXPECT_EQ(platform::ReadBoundedFile(path, {1000}, bytes, TestRead), Read);
  EXPECT_EQ(bytes.size(), 1000u);
  EXPECT_GT(gCalls, 3);
  ResetTestRead();
  gFailAfter = 2;  // two reads of 64 bytes, then an error: never a part as the whole
  EXPECT_EQ(platform::ReadBoundedFile(path, {1000}, bytes, TestRead), NotReadable);
  EXPECT_TRUE(bytes.empty());
  ResetTestRead();
}

TEST_F(BoundedFileTest, AFileGrownPastItsCapWhileReadGivesNothing) {
  const std::string path = Write("file.bin", 950);
  ResetTestRead();
  gGrowPath = path;  // 1,050 bytes once the first read has run
  std::vector<uint8_t> bytes;
  EXPECT_EQ(platform::ReadBoundedFile(path, {1000}, bytes, TestRead), TooLarge);
  EXPECT_TRUE(bytes.empty());
  ResetTestRead();
  gGrowPath = path;  // 1,150 bytes now: within a larger cap it is read as it stands
  EXPECT_EQ(platform::ReadBoundedFile(path, {2000}, bytes, TestRead), Read);
  EXPECT_EQ(bytes.size(), 1150u);
  ResetTestRead();
}
