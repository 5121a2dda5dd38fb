// Where the stored values' folder lives beyond the process. On the desktop the file is on disk and
// that is the end of it. In a browser the folder lives in memory and the page copies it to the
// browser's storage after frames that wrote it; the page may be unable to (a second tab of the game,
// or a browser that refuses storage or has run out of room), and then the values are the session's
// only.
#pragma once

#include <filesystem>

namespace platform {

class HostStorage {
  public:
    // False while what is written now would not outlive the page.
    static bool Keeps();
    // The store has just written `file`: the page copies it out before the next frame.
    static void Wrote(const std::filesystem::path& file);
    // The page copies the files whole after each write: every page of a journal is copied each time.
    static bool CopiesWholeFiles();
};

}  // namespace platform
