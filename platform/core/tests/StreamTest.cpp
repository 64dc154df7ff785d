/*
 * Takes the memory stream, the file stream and the safe file writer through normal use, limits and
 * failures, and checks the wording of errors as well as their types. Tests that touch files run on
 * a fixture that gives each one a folder of its own, so counting the folder's entries shows
 * whether a save left a temporary behind. A safe save writes to a temporary beside the target and
 * takes the target's place on Commit; without Commit the old file stays. Tests that change the
 * language, a signal handler or the file size limit put it back through scope objects, even when
 * an assertion returns early.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/core/Stream.h"
#include "platform/core/TextTable.h"
#include "platform/core/TryFinally.h"
#include "platform/testing/LocaleScope.h"
#include "platform/testing/NoRegularFiles.h"
#include "platform/testing/PipeRelease.h"
#include "platform/testing/TestSupport.h"

using platform::FileMode;
using platform::FileStream;
using platform::IOException;
using platform::MemoryStream;
using platform::SafeFileWriter;
using platform::SeekOrigin;

namespace {

class TempFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/core-stream-XXXXXX";
    // A fatal failure here makes GoogleTest skip the test body but still call TearDown; FFolder is
    // then empty and remove_all finds nothing to remove.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    FFolder = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  String Path(const char* AName) const { return platform::FromUtf8(FFolder + "/" + AName); }
  std::string ReadText(const char* AName) const {
    std::ifstream in(FFolder + "/" + AName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Counts direct entries only: a subfolder or a symbolic link is one entry, and files inside a
  // subfolder are not seen.
  size_t EntryCount() const {
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(FFolder)) ++count;
    return count;
  }
  void WriteText(const char* AName, const std::string& AText) {
    // The unnamed stream is destroyed at the end of the statement, so the text is written out and
    // the file closed before the helper returns. Earlier content is replaced.
    std::ofstream(FFolder + "/" + AName, std::ios::binary) << AText;
  }
  std::string FFolder;
};

}  // namespace

TEST(MemoryStream, ReadWriteSeekAndGuards) {
  MemoryStream stream;
  stream.WriteBuffer("hello", 5);
  EXPECT_EQ(stream.Size(), 5);
  stream.SetPosition(1);
  char buffer[8] = {};
  stream.ReadBuffer(buffer, 3);
  EXPECT_EQ(std::string(buffer, 3), "ell");
  // The position is 4 of 5, so Read hands over the one byte left and then returns 0 at the end.
  // ReadBuffer must deliver the full count and throws on a shortfall.
  EXPECT_EQ(stream.Read(buffer, 8), 1);
  EXPECT_EQ(stream.Read(buffer, 8), 0);
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), IOException);
  EXPECT_THROW(stream.Seek(-1, SeekOrigin::Begin), IOException);
  // The end is 5, so an offset of -6 would land at -1, before the start.
  EXPECT_THROW(stream.Seek(-6, SeekOrigin::End), IOException);
  EXPECT_THROW(stream.Write(buffer, -1), IOException);
  EXPECT_THROW(stream.ReadBuffer(buffer, -1), IOException);
  // Read takes a negative count as nothing to read, unlike Write and ReadBuffer, which throw.
  EXPECT_EQ(stream.Read(buffer, -1), 0);
  EXPECT_EQ(stream.Position(), 5);  // failed calls leave the position alone

  stream.Seek(2, SeekOrigin::End);  // past the end: the gap fills with zeros on write
  // The seek went to 5 + 2 = 7, so bytes 5 and 6 are the gap and the mark lands at index 7.
  stream.WriteBuffer("!", 1);
  EXPECT_EQ(stream.Data(), (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', 0, 0, '!'}));
  // The position was 8 after the write; cutting the size below it pulls it back to the new end.
  stream.SetSize(2);
  EXPECT_EQ(stream.Position(), 2);
  stream.SetPosition(0);
  EXPECT_EQ(stream.ReadAll(), (std::vector<uint8_t>{'h', 'e'}));
}

TEST(MemoryStream, CopyFrom) {
  MemoryStream source(std::vector<uint8_t>(200000, 7));
  MemoryStream target;
  source.SetPosition(10);
  EXPECT_EQ(target.CopyFrom(source, 0), 199990);  // 0: everything from the position
  source.SetPosition(0);
  EXPECT_EQ(target.CopyFrom(source, 5), 5);
  EXPECT_EQ(target.Size(), 199995);
  // One byte is left and two are asked for: a count given explicitly must be met in full, so this
  // throws instead of copying less.
  source.SetPosition(199999);
  EXPECT_THROW(target.CopyFrom(source, 2), IOException);
}

TEST_F(TempFolder, FileStreamReadsWritesAndNamesTheFileInErrors) {
  {
    FileStream file(Path("a.bin"), FileMode::Create);
    file.WriteBuffer("abcdef", 6);
    EXPECT_EQ(file.Size(), 6);
    // Six bytes were written, so position 6 would lie past the new end; it moves back to 4.
    file.SetSize(4);
    EXPECT_EQ(file.Position(), 4);
    file.Flush();
  }
  FileStream file(Path("a.bin"), FileMode::OpenRead);
  EXPECT_EQ(file.ReadAll(), (std::vector<uint8_t>{'a', 'b', 'c', 'd'}));
  EXPECT_THROW(file.Seek(-1, SeekOrigin::Begin), IOException);
  EXPECT_THROW(file.Write("x", 1), IOException);

  const String missing = Path("missing.bin");
  EXPECT_THROW_MESSAGE(FileStream(missing, FileMode::OpenRead), IOException,
                       u"Cannot open file \"" + missing + u"\". No such file or directory");
  // POSIX lets open() succeed on a folder when only reading is asked for, so the result of that
  // call alone would not reveal the mistake.
  EXPECT_THROW(FileStream(platform::FromUtf8(FFolder), FileMode::OpenRead), IOException);
  // Passed on as a C string, the name would end at the zero character and the call would open
  // a.bin itself.
  EXPECT_THROW(FileStream(Path("a.bin") + String(1, u'\0') + u"x", FileMode::Create), IOException);
  EXPECT_THROW(FileStream(u"", FileMode::OpenRead), IOException);
}

// The words a failed open or save starts with follow the interface's language; the file's name
// and the system's reason follow them. A read-only file is refused even to a process that may
// write anything.
TEST_F(TempFolder, FileErrorsSpeakTheInterfacesLanguage) {
  platform::Localizer& localizer = platform::Localizer::Instance();
  const uint32_t previous = localizer.Locale();
  // Set up before the language changes, so the earlier one comes back even if the ASSERT below
  // leaves the test early.
  const platform::ScopeExit restore([&] { localizer.SetLocale(previous); });
  localizer.SetLocale(platform::TextTable::RussianLocale);
  const String missing = Path("missing.bin");
  const String noFolder = Path("no-such-folder/book.xlsx");
  const String locked = Path("locked.docx");
  WriteText("locked.docx", "old");
  ASSERT_EQ(::chmod(platform::ToUtf8(locked).c_str(), 0444), 0);
  const platform::ScopeExit unlock([&] { ::chmod(platform::ToUtf8(locked).c_str(), 0644); });
  struct TCase {
    std::function<void()> Fail;
    String Start;
  };
  // An empty name makes Path give the folder with a trailing slash; for that last case only the
  // opening words are compared.
  const TCase cases[] = {
      {[&] { FileStream(missing, FileMode::OpenRead); }, u"Не удалось открыть файл \"" + missing + u"\". "},
      {[&] { FileStream(noFolder, FileMode::Create); }, u"Не удалось создать файл \"" + noFolder + u"\". "},
      {[&] { SafeFileWriter writer(noFolder); }, u"Не удалось создать файл \"" + noFolder + u"\". "},
      {[&] { SafeFileWriter writer(locked); }, u"Не удалось создать файл \"" + locked + u"\". "},
      {[&] { SafeFileWriter writer(Path("")); }, u"Не удалось создать файл \""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Start));
    try {
      c.Fail();
      ADD_FAILURE() << "no error";
    } catch (const IOException& AError) {
      EXPECT_EQ(AError.Message().substr(0, c.Start.size()), c.Start);
      EXPECT_GT(AError.Message().size(), c.Start.size());  // the reason follows
    }
  }
}

// A named pipe, a socket, a device and a folder are refused at once, in the interface's language,
// naming the path and what it is; a pipe's open never waits for a writer, and a save never
// replaces any of them.
TEST_F(TempFolder, WhatIsNoRegularFileIsRefusedWithoutWaiting) {
  const TdxLocaleScope russian(platform::TextTable::RussianLocale);
  // The folder stands for itself.
  const TdxNoRegularFiles others(FFolder, "pipe.docx", "socket.docx", "");
  ASSERT_TRUE(others.Made());
  for (const TdxNoRegularFiles::TEntry& c : others.Entries()) {
    SCOPED_TRACE(c.Path);
    const String name = platform::FromUtf8(c.Path);
    const String message = u"Не удалось открыть \"" + name + u"\": это " + c.Kind + u", а не файл.";
    for (const FileMode mode : {FileMode::OpenRead, FileMode::OpenReadWrite}) {
      const TdxPipeRelease release(c.Path);
      EXPECT_THROW_MESSAGE(FileStream(name, mode), IOException, message);
    }
    // The check called on its own must give the same text as opening the path does.
    EXPECT_THROW_MESSAGE(platform::CheckIsFile(name), IOException, message);
    // Nor is any of them replaced by a saved file (a folder says so in its own words).
    if (c.Path == FFolder) continue;
    EXPECT_THROW_MESSAGE(SafeFileWriter writer(name), IOException,
                         u"Не удалось записать \"" + name + u"\": это " + c.Kind + u", а не файл.");
    struct stat info;
    // stat reports what is at the path now; a save that had gone through would have left a regular
    // file there.
    ASSERT_EQ(::stat(c.Path.c_str(), &info), 0);
    EXPECT_FALSE(S_ISREG(info.st_mode));
  }
  // A regular file and a missing one pass the check; their opening says the rest.
  WriteText("plain.txt", "x");
  EXPECT_NO_THROW(platform::CheckIsFile(Path("plain.txt")));
  EXPECT_NO_THROW(platform::CheckIsFile(Path("missing.txt")));
}

TEST_F(TempFolder, SafeFileWriterReplacesOnlyOnCommit) {
  WriteText("doc.txt", "old content");
  {
    SafeFileWriter writer(Path("doc.txt"));
    writer.Stream().WriteBuffer("half", 4);
    EXPECT_EQ(EntryCount(), 2u);  // the temporary sits beside the target
    // No Commit: a failed save.
  }
  EXPECT_EQ(ReadText("doc.txt"), "old content");
  EXPECT_EQ(EntryCount(), 1u);  // and the temporary is gone

  {
    SafeFileWriter writer(Path("doc.txt"));
    writer.Stream().WriteBuffer("new", 3);
    writer.Commit();
    // Commit ends the use of the stream: asking for it afterwards is an error, so nothing more can
    // be written through the writer by mistake.
    EXPECT_THROW(writer.Stream(), platform::InvalidOperationException);
  }
  EXPECT_EQ(ReadText("doc.txt"), "new");
  EXPECT_EQ(EntryCount(), 1u);

  {
    SafeFileWriter writer(Path("fresh.txt"));  // a target that does not exist yet
    writer.Stream().WriteBuffer("x", 1);
    writer.Commit();
  }
  EXPECT_EQ(ReadText("fresh.txt"), "x");
  // The constructor itself fails, before the caller has produced any content, since the temporary
  // needs the target's folder to exist.
  EXPECT_THROW(SafeFileWriter(Path("no-such-folder/doc.txt")), IOException);

  // With the usual limit of 255 bytes, 250 leave room for five more, so a temporary named after
  // the whole target plus a longer suffix would not fit.
  const std::string longName(250, 'n');  // near NAME_MAX: the temporary must still fit
  {
    SafeFileWriter writer(Path(longName.c_str()));
    writer.Stream().WriteBuffer("y", 1);
    writer.Commit();
  }
  EXPECT_EQ(ReadText(longName.c_str()), "y");
}

// A write that the disk refuses (here the process's file size limit, as a full disk would) names
// the file the user saves, not the hidden temporary beside it; the old file stays.
TEST_F(TempFolder, AFailedWriteOfASafeWriterNamesTheTargetFile) {
  WriteText("doc.txt", "old content");
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
  // ignored, the write fails with an error code that the stream can turn into an exception.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so even an unprivileged process may raise
  // the soft one back.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  String message;
  {
    // Declared before the writer and therefore run after the writer's destructor, so the failed
    // save is cleaned up with the limit still in force, and the checks below the block read files
    // with it lifted.
    const platform::ScopeExit restore([&] {
      ::setrlimit(RLIMIT_FSIZE, &saved);
      std::signal(SIGXFSZ, previousHandler);
    });
    SafeFileWriter writer(Path("doc.txt"));
    // Twice the limit of 4096, so the block cannot be written whole.
    const std::string block(8192, 'x');
    try {
      writer.Stream().WriteBuffer(block.data(), static_cast<int64_t>(block.size()));
      // Kept inside the try so that the test holds whether the error surfaces at the write or at
      // the commit.
      writer.Commit();
    } catch (const IOException& e) {
      message = e.Message();
    }
  }
  // If nothing was thrown, the message is still empty and this check fails too.
  EXPECT_NE(message.find(u"\"" + Path("doc.txt") + u"\""), String::npos) << platform::ToUtf8(message);
  EXPECT_EQ(message.find(u".tmp"), String::npos) << platform::ToUtf8(message);
  EXPECT_EQ(ReadText("doc.txt"), "old content");
  EXPECT_EQ(EntryCount(), 1u);
}

// Two writers are open on one target at once. With a shared temporary their bytes would mix, or
// the first commit would take the file away from the other. The later commit wins: second puts "2"
// in place, then first replaces it with "1".
TEST_F(TempFolder, SafeFileWritersDoNotShareTemporaries) {
  SafeFileWriter first(Path("doc.txt"));
  SafeFileWriter second(Path("doc.txt"));
  first.Stream().WriteBuffer("1", 1);
  second.Stream().WriteBuffer("2", 1);
  second.Commit();
  first.Commit();
  EXPECT_EQ(ReadText("doc.txt"), "1");
  EXPECT_EQ(EntryCount(), 1u);
}

TEST(MemoryStream, SizesPastTheLimitAreRefusedBeforeAnyAllocation) {
  MemoryStream stream;
  stream.WriteBuffer("abc", 3);
  for (int64_t size : {int64_t{1} << 50, MemoryStream::MaxSize + 1, INT64_MAX}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(stream.SetSize(size), IOException);
    // One byte written at size - 1 would make the stream exactly size bytes long, so the write
    // meets the same limit as SetSize. The refusal must leave the three bytes as they were.
    stream.Seek(size - 1, SeekOrigin::Begin);  // a far seek itself is allowed
    EXPECT_THROW(stream.WriteBuffer("x", 1), IOException);
    EXPECT_EQ(stream.Size(), 3);
  }
  stream.SetPosition(0);
  // The literal holds two bytes, so the length has to be refused before anything is copied from
  // it. At position 0 the length alone breaks the limit.
  EXPECT_THROW(stream.Write("x", MemoryStream::MaxSize + 1), IOException);
  EXPECT_EQ(stream.Size(), 3);
  EXPECT_EQ(stream.ReadAll(), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

TEST_F(TempFolder, SafeFileWriterFollowsSymbolicLinksAndKeepsThem) {
  std::filesystem::create_directory(FFolder + "/real");
  WriteText("real/doc.txt", "old");
  struct Case {
    const char* Link;
    std::string Target;
  };
  // The order matters: chained.txt points at absolute.txt, which the first pass creates. A
  // relative target counts from the folder that holds the link, not from the working directory.
  const Case cases[] = {
      {"absolute.txt", FFolder + "/real/doc.txt"},
      {"relative.txt", "real/doc.txt"},
      {"chained.txt", "absolute.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Link);
    std::filesystem::create_symlink(c.Target, FFolder + "/" + c.Link);
    {
      SafeFileWriter writer(Path(c.Link));
      // Each pass writes the link's own name, so content left by the previous pass cannot satisfy
      // the check.
      writer.Stream().WriteBuffer(c.Link, static_cast<int64_t>(std::strlen(c.Link)));
      writer.Commit();
    }
    EXPECT_TRUE(std::filesystem::is_symlink(FFolder + "/" + c.Link));
    EXPECT_EQ(ReadText("real/doc.txt"), c.Link);
  }
  // A link to a file that does not exist yet: the save creates that file.
  std::filesystem::create_symlink("real/later.txt", FFolder + "/dangling.txt");
  {
    SafeFileWriter writer(Path("dangling.txt"));
    writer.Stream().WriteBuffer("made", 4);
    writer.Commit();
  }
  EXPECT_TRUE(std::filesystem::is_symlink(FFolder + "/dangling.txt"));
  EXPECT_EQ(ReadText("real/later.txt"), "made");
  // The five are the folder "real" and the links absolute, relative, chained and dangling; doc.txt
  // and later.txt lie inside "real" and are not counted.
  EXPECT_EQ(EntryCount(), 5u);  // no temporary left beside the links
  std::filesystem::create_symlink("loop-b.txt", FFolder + "/loop-a.txt");
  std::filesystem::create_symlink("loop-a.txt", FFolder + "/loop-b.txt");
  // The two links point at each other, so following them has no end; the writer must give up with
  // an error instead of going round.
  EXPECT_THROW(SafeFileWriter(Path("loop-a.txt")), IOException);
}

TEST_F(TempFolder, SafeFileWriterRefusesAReadOnlyFileAndKeepsOwnerAndMode) {
  WriteText("locked.txt", "keep me");
  ::chmod((FFolder + "/locked.txt").c_str(), 0444);
  try {
    // Renaming a file over another needs write permission on the folder, not on the file replaced,
    // so the system would allow it here; the writer has to look at the file's own mode.
    SafeFileWriter writer(Path("locked.txt"));
    ADD_FAILURE() << "a read-only file was opened for replacing";
  } catch (const IOException& e) {
    EXPECT_NE(platform::ToUtf8(e.Message()).find("locked.txt"), std::string::npos);
  }
  EXPECT_EQ(ReadText("locked.txt"), "keep me");
  EXPECT_EQ(EntryCount(), 1u);

  WriteText("shared.txt", "old");
  const std::string shared = FFolder + "/shared.txt";
  ::chmod(shared.c_str(), 0640);
  struct stat before;
  ASSERT_EQ(::stat(shared.c_str(), &before), 0);
  // A process with the privilege hands the file to another owner first; the save must keep it.
  const bool privileged = ::geteuid() == 0;
  // An unprivileged process cannot give a file away, so it checks only that its own ids survive.
  // For a privileged one 4321 differs from root's 0, so a replacement still owned by root would be
  // noticed.
  const uid_t owner = privileged ? 4321 : before.st_uid;
  const gid_t group = privileged ? 4321 : before.st_gid;
  if (privileged) {
    ASSERT_EQ(::chown(shared.c_str(), owner, group), 0);
  }
  {
    SafeFileWriter writer(Path("shared.txt"));
    writer.Stream().WriteBuffer("new", 3);
    writer.Commit();
  }
  struct stat after;
  ASSERT_EQ(::stat(shared.c_str(), &after), 0);
  EXPECT_EQ(ReadText("shared.txt"), "new");
  EXPECT_EQ(after.st_uid, owner);
  EXPECT_EQ(after.st_gid, group);
  // st_mode also carries the file type, so the mask keeps just the permission bits with
  // set-user-ID, set-group-ID and sticky.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}
