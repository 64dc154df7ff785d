#pragma once

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// What a user may name that is no regular file, made in a test's folder: a named pipe, a bound
// socket and a folder under the names given, and the device /dev/null; each with the word a
// refusal names it by. Made() is false when the system refused to make one (the test then
// fails). The socket closes with the scope.
class TdxNoRegularFiles {
 public:
  struct TEntry {
    std::string Path;
    std::u16string Kind;
  };

  TdxNoRegularFiles(const std::string& AFolder, const std::string& APipe, const std::string& ASocket,
                    const std::string& AFolderName) {
    const std::string pipe = AFolder + "/" + APipe, socket = AFolder + "/" + ASocket,
                      folder = AFolder + "/" + AFolderName;
    FMade = ::mkfifo(pipe.c_str(), 0600) == 0;
    FListener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    FMade = FMade && FListener >= 0 && socket.size() < sizeof address.sun_path;
    if (FMade) {
      std::strcpy(address.sun_path, socket.c_str());
      FMade = ::bind(FListener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    FMade = FMade && (AFolderName.empty() || ::mkdir(folder.c_str(), 0700) == 0);
    FEntries = {{pipe, u"именованный канал"},
                {socket, u"сокет"},
                {"/dev/null", u"устройство"},
                {AFolderName.empty() ? AFolder : folder, u"папка"}};
  }
  ~TdxNoRegularFiles() {
    if (FListener >= 0) ::close(FListener);
  }
  TdxNoRegularFiles(const TdxNoRegularFiles&) = delete;
  TdxNoRegularFiles& operator=(const TdxNoRegularFiles&) = delete;

  bool Made() const { return FMade; }
  const std::vector<TEntry>& Entries() const { return FEntries; }

 private:
  bool FMade = false;
  int FListener = -1;
  std::vector<TEntry> FEntries;
};
