/*
 * ktcam: the C interface of Orvant's USB camera library.
 *
 * This header is the only part of the library that callers see. Every
 * function returns 0 on success and KTCAM_FAILED (0x80000000) on failure.
 */
#ifndef KTCAM_H
#define KTCAM_H

#ifdef __cplusplus
extern "C" {
#endif

#if defined(KTCAM_BUILDING)
#define KTCAM_API __attribute__((visibility("default")))
#else
#define KTCAM_API
#endif

#define KTCAM_OK 0
#define KTCAM_FAILED ((int)0x80000000)

/* Receives one formatted library log line: level 0 trace .. 5 critical.
 * The text is valid only during the call; calls may come from any thread. */
typedef void (*LogCallback)(int level, const char *text);

/* 0 trace, 1 debug, 3 warn, 4 error, 5 critical, 6 off; anything else is info.
 * Always returns 0. */
KTCAM_API int ktcam_log_set_level(int level);

/* spdlog pattern syntax ("[%n] %v"); fails for a null pattern. */
KTCAM_API int ktcam_log_set_pattern(const char *pattern);

/* Adds a sink that hands every line to the callback; each call adds another
 * one. The sink keeps the level in force when it is added. Fails for null. */
KTCAM_API int ktcam_log_set_callback(LogCallback callback);

#ifdef __cplusplus
}
#endif

#endif /* KTCAM_H */
