// The picture files the app makes for itself: the map's areas in their
// colours in the cache folder, the user's saved photos in the data folder.
// They are written on a writer thread for each kind, on the storage
// installed when they are asked for, so a slow disk never holds up a frame.
// Whatever reads one waits for it (Flush), and the drawing, which reads the
// cache pictures, holds off while one of them waits (Waiting), so a frame
// never shows a picture that is not yet on disk. A cache file whose bytes
// the app keeps in memory meanwhile is written behind the drawing.
#pragma once

#include <filesystem>
#include <string>

namespace halden::platform {

class Storage;

class PictureFiles {
  public:
    // A kept picture is saved durably; a cache picture, which the app can
    // make again, is replaced whole but not synced. A file written behind is
    // a cache file the app draws (or reads) from memory until the next run:
    // written the same way, and left as it is when it holds the bytes
    // already, by a thread of its own that neither the drawing nor a reader
    // waits for.
    enum class Kind { Kept, Cache, Behind };

    // Returns at once; the folder is made when missing, and a failed write
    // logs `failure` as a warning.
    static void Write(const std::filesystem::path& path, std::string bytes, std::string failure,
                      Kind kind = Kind::Kept);
    // Whether a write of `path` waits or runs.
    static bool Writing(const std::filesystem::path& path);
    // Whether a cache picture's write waits or runs (not one written behind).
    static bool Waiting();
    // Returns once every write asked for so far is done, but those written
    // behind (which Finish waits for).
    static void Flush();
    // Waits for every write and lets the storage go: the end of a run.
    static void Finish();
    // The same, when the writes go to `storage`.
    static void FinishOn(const Storage& storage);
};

}  // namespace halden::platform
