#pragma once
// The playing time of a music file, read from its headers without decoding it: the silent backend
// lets a track "play" for exactly this long, so that the game's music logic sees a track end when it
// would with sound. Reads PCM WAV (its data size over its byte rate) and MPEG audio (the frame count
// of a Xing/Info header, or else the frames counted one by one).

#include <string>

namespace engine {

/// Seconds of sound in the file at `path`; 0 when it is no WAV or MPEG audio file this can read.
double trackSeconds(const std::string& path);

namespace track_length {
/// No more than this many frames are counted: past it a file is taken to be damaged, not music.
inline constexpr long kMaxMpegFrames = 2'000'000;  // about 14 hours at 44.1 kHz
/// How far from the start the first MPEG frame is looked for (after an ID3v2 tag).
inline constexpr long kMaxSyncSearch = 64 * 1024;
}  // namespace track_length

}  // namespace engine
