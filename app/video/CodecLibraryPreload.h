// CodecLibraryPreload: opens FFmpeg's libraries and readies the MJPEG
// decoder on a pool thread, ahead of a camera's first frame. FFmpeg is opened
// on its first call (lazy-libraries/); left to the camera's capture thread,
// that opening (a hundred or so libraries) and the decoder's first set-up
// lie between the camera's start and its first picture.
#pragma once

class CodecLibraryPreload
{
public:
    // Starts the preload once per process; later calls do nothing. Returns
    // at once.
    static void start();
    // Whether a preload was started and has finished (for tests).
    static bool isDone();

private:
    static void run();
};
